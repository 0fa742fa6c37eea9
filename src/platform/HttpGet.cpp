#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace quibbo {

namespace {

constexpr const char* kAgent = "Quibbo";
// A request left once sent still gets this long for its reply: the peer
// reads it whole before the connection goes.
constexpr std::int64_t kSentGraceMs = 200;

std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// "http" or "https", or "" for any other address.
std::string schemeOf(const std::string& url)
{
    const std::string head = lowerAscii(url.substr(0, 8));
    if (head.starts_with("https://"))
        return "https";
    if (head.starts_with("http://"))
        return "http";
    return {};
}

struct Body {
    std::string bytes;
    std::size_t cap = 0;
    bool overflow = false;
};

size_t onData(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->bytes.size() + n > body->cap) {
        body->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    body->bytes.append(data, n);
    return n;
}

// Told what libcurl sends and receives: notes when the request's head has
// gone out (a GET has no body).
int onDebug(CURL*, curl_infotype type, char*, size_t, void* user)
{
    if (type == CURLINFO_HEADER_OUT)
        *static_cast<bool*>(user) = true;
    return 0;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool IsWebAddress(const std::string& url)
{
    if (schemeOf(url).empty())
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

CurlHttpClient::CurlHttpClient(HttpLimits limits) : HttpClient(limits) {}

HttpReply CurlHttpClient::Fetch(const std::string& url, const HttpLimits& limits_, const HttpControl* control)
{
    if (!IsWebAddress(url))
        return {};
    globalInit();
    const std::string scheme = schemeOf(url);

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!easy || !multi)
        return {};
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);

    Body body;
    body.cap = limits_.maxBodyBytes;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The proxy comes from the environment, as the system has it set; a
    // service on this machine is never reached through one.
    if (!std::getenv("no_proxy") && !std::getenv("NO_PROXY"))
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    bool sent = false;
    if (control) {
        curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, onDebug);
        curl_easy_setopt(e, CURLOPT_DEBUGDATA, &sent);
        curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    }
    if (limits_.maxBodyBytes > 0)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));

    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK)
        return {};
    int running = 1;
    CURLcode result = CURLE_OK;
    std::optional<std::chrono::steady_clock::time_point> sentAt;
    while (running) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running)
            break;
        if (control) {
            if (sent && !sentAt)
                sentAt = std::chrono::steady_clock::now();
            const bool leave = control->leaveOnceSent && sentAt &&
                               std::chrono::steady_clock::now() - *sentAt >= std::chrono::milliseconds(kSentGraceMs);
            if (control->abort || leave) {
                curl_multi_remove_handle(multi.get(), e);
                return {};
            }
        }
        curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == e)
            result = msg->data.result;
    }
    curl_multi_remove_handle(multi.get(), e);
    if (result == CURLE_OPERATION_TIMEDOUT)
        return {{}, true};
    if (result != CURLE_OK || body.overflow)
        return {};
    return {body.bytes, false};
}

} // namespace quibbo
