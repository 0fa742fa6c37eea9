#pragma once
// The web polling client's state for the run: the open web session and the
// HTTP client its calls go through.
#include <memory>
#include <string>

namespace quibbo {

class HttpClient;

struct WebState {
    // The service's ID of the open web session; empty when none is open.
    std::string WebSessionID;
    // The instructor's ID the service gave with the session (nothing reads it).
    std::string WebInstID;
    // The HTTP client of every web call; libcurl with the default limits
    // until a test or the program installs another.
    std::shared_ptr<HttpClient> http;
    HttpClient& Http();
};

} // namespace quibbo
