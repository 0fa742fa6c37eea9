#pragma once
// The web polling service on the fake clock. The program's calls reach the
// fake service; the replies it holds are given a set time after each call
// came (on the clock), and a call runs out only by its limit on the clock,
// the client itself never giving up. Time moves only while the calls rest:
// none is under way, or the one under way waits at the service and does not
// leave on its own. So no verdict depends on how fast the machine is.
#include "platform/HttpGet.h"
#include "platform/HttpQueue.h"
#include "support/FakeWebService.h"
#include "support/Fakes.h"
#include "web/WebState.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quibbo::test {

// libcurl without limits of its own: only the program's clock ends a call.
class PatientClient final : public HttpClient {
public:
    explicit PatientClient(const FakeWebService& service) : service_(service) {}

    HttpReply Fetch(const std::string& url, const HttpLimits& limits, const HttpControl* control) override
    {
        {
            std::lock_guard lock(mutex_);
            underWay_ = true;
            control_ = control;
            arrivedBefore_ = service_.Arrived();
        }
        HttpLimits patient = limits;
        patient.connectTimeoutMs = patient.totalTimeoutMs = 120000;
        HttpReply reply = curl_.Fetch(url, patient, control);
        std::lock_guard lock(mutex_);
        underWay_ = false;
        control_ = nullptr;
        return reply;
    }

    // No call is under way, or the one under way waits at the service for
    // the test, and neither leaves on its own once it has gone out nor is
    // ended by the program.
    bool Resting(const HttpQueue& queue) const
    {
        std::lock_guard lock(mutex_);
        if (!underWay_)
            return queue.Idle();
        return service_.Arrived() > arrivedBefore_ && service_.LastWaits() &&
               !(control_ && (control_->leaveOnceSent || control_->abort));
    }

private:
    const FakeWebService& service_;
    CurlHttpClient curl_;
    mutable std::mutex mutex_;
    bool underWay_ = false;
    const HttpControl* control_ = nullptr;
    int arrivedBefore_ = 0;
};

class WebOnTheClock {
public:
    // For the program's calls: the patient client goes into `web`. A held
    // reply is given `answerAfterMs` on the clock after its call came.
    WebOnTheClock(FakeClock& clock, FakeWebService& service, WebState& web, int answerAfterMs)
        : WebOnTheClock(clock, service, answerAfterMs)
    {
        web.http = client_;
        queue_ = [&web]() -> const HttpQueue& { return web.Requests(); };
    }
    // For a queue of the test's own, made with Client() and the clock.
    WebOnTheClock(FakeClock& clock, FakeWebService& service, int answerAfterMs)
        : clock_(clock), service_(service), client_(std::make_shared<PatientClient>(service)),
          answerAfterMs_(answerAfterMs)
    {
    }
    std::shared_ptr<PatientClient> Client() const { return client_; }
    void Watch(const HttpQueue& queue)
    {
        queue_ = [&queue]() -> const HttpQueue& { return queue; };
    }

    // Waits (in real time) until the calls rest, giving the held replies
    // that are due, and serves the events they posted; again while those
    // events send more.
    void Settle()
    {
        const auto began = std::chrono::steady_clock::now();
        for (;;) {
            if (!client_->Resting(queue_())) {
                if (std::chrono::steady_clock::now() - began > std::chrono::seconds(60)) {
                    ADD_FAILURE() << "the web calls never rest";
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (const int arrived = service_.Arrived(); arrived != seen_) {
                seen_ = arrived;
                cameMs_ = clock_.TickMs();
            }
            bool hung = false;
            if (service_.LastWaits(&hung) && !hung && clock_.TickMs() - cameMs_ >= answerAfterMs_) {
                service_.AnswerHeld();
                continue;
            }
            QCoreApplication::processEvents();
            if (client_->Resting(queue_()) && service_.Arrived() == seen_)
                return;
        }
    }
    // The clock moves on by `ms` once the calls rest.
    void Step(std::int64_t ms)
    {
        Settle();
        clock_.Advance(ms);
        Settle();
    }

private:
    FakeClock& clock_;
    FakeWebService& service_;
    std::shared_ptr<PatientClient> client_;
    std::function<const HttpQueue&()> queue_;
    int answerAfterMs_;
    int seen_ = 0;
    std::int64_t cameMs_ = 0;
};

} // namespace quibbo::test
