#include "web/WebState.h"

#include "platform/HttpGet.h"

namespace quibbo {

HttpClient& WebState::Http()
{
    if (!http)
        http = std::make_shared<CurlHttpClient>(HttpLimits{}, clock);
    return *http;
}

} // namespace quibbo
