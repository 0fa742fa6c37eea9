#pragma once
// The web polling client's state for the run: the open web session and the
// HTTP client its calls go through.
#include "platform/HttpGet.h"

#include <memory>
#include <string>

namespace quibbo {

class Clock;

struct WebState {
    // The service's ID of the open web session; empty when none is open.
    std::string WebSessionID;
    // The instructor's ID the service gave with the session (nothing reads it).
    std::string WebInstID;
    // The HTTP client of every web call; libcurl with the default limits,
    // its requests served by the program's clock, until a test installs
    // another.
    std::shared_ptr<HttpClient> http;
    Clock* clock = nullptr;
    HttpClient& Http();
    // The question whose web call ran out of time: the service is not asked
    // again for it, so a service that does not answer costs the class one
    // time limit per question at most. -1: none.
    int gaveUpQuestion = -1;
    // The limits of the calls made in class (StartPolling, EndPolling, Votes,
    // EndSession): shorter than the others, so a service that does not
    // answer holds the class less.
    HttpLimits classLimits{5000, 10000};
};

} // namespace quibbo
