#pragma once
// A web polling service on 127.0.0.1 for the tests: it records every request
// (the raw target and its decoded function and parameter) and answers each
// function with the Base64 of an INI text, a raw body, or nothing.
#include "web/Base64.h"

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <chrono>
#include <algorithm>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quibbo::test {

class FakeWebService {
public:
    struct Request {
        std::string target;    // path and query as sent
        std::string function;  // decoded
        std::string param;     // decoded
    };

    FakeWebService()
    {
        // A request held or hung keeps its thread until it is answered, even
        // once the program gave it up: enough threads for a long class with
        // a service that answers nothing.
        server_.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be lost and the join
        // would never return. (Requests queue on the bound socket meanwhile.)
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~FakeWebService() { Stop(); }
    // The service goes away: its port refuses connections.
    void Stop()
    {
        Release();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    FakeWebService(const FakeWebService&) = delete;
    FakeWebService& operator=(const FakeWebService&) = delete;

    int Port() const { return port_; }
    // The service page's address, as wsHost holds it.
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ws/service.aspx"; }

    // Answers `function` with the Base64 of the INI text.
    void ReplyIni(const std::string& function, const std::string& ini)
    {
        ReplyRaw(function, Base64EncodeBytes(ini));
    }
    // Answers `function` with the body as it is.
    void ReplyRaw(const std::string& function, const std::string& body, int status = 200)
    {
        std::lock_guard lock(mutex_);
        replies_[function] = {body, status};
    }
    // Answers `function` with a redirect to `location`.
    void ReplyRedirect(const std::string& function, const std::string& location)
    {
        std::lock_guard lock(mutex_);
        redirects_[function] = location;
    }
    // Holds every reply, after recording its request, until Release.
    void Hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Answers the requests held now; later ones are still held.
    void AnswerHeld()
    {
        {
            std::lock_guard lock(mutex_);
            answeredBelow_ = arrived_;
        }
        cv_.notify_all();
    }
    // The requests that have come so far (Clear does not reset it).
    int Arrived() const
    {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    // The request that came last waits for the test: held (`hung` false)
    // or hung (`hung` true).
    bool LastWaits(bool* hung = nullptr) const
    {
        std::lock_guard lock(mutex_);
        const int last = arrived_ - 1;
        if (last < 0 || !waiting_.contains(last) || released(last, lastFunction_))
            return false;
        if (hung)
            *hung = hung_.contains(lastFunction_);
        return true;
    }
    void Release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
            hung_.clear();
            delays_.clear();
            delayMs_ = 0;
            ++releases_;
        }
        cv_.notify_all();
    }
    // The requests of `function` get no answer until Release (or the end).
    void Hang(const std::string& function)
    {
        std::lock_guard lock(mutex_);
        hung_.insert(function);
    }
    // Every answer comes this late (until Release).
    void Delay(int ms)
    {
        std::lock_guard lock(mutex_);
        delayMs_ = ms;
    }
    // The answers of `function` come this late (until Release).
    void Delay(const std::string& function, int ms)
    {
        std::lock_guard lock(mutex_);
        delays_[function] = ms;
    }
    // The functions answered so far, in the order answered.
    std::vector<std::string> Answered() const
    {
        std::lock_guard lock(mutex_);
        return answered_;
    }
    // The most requests that were being served at one time.
    int MostAtOnce() const
    {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }

    std::vector<Request> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::string> Functions() const
    {
        std::vector<std::string> out;
        for (const auto& r : Requests())
            out.push_back(r.function);
        return out;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

    // The decoded value between "name=" and the next "&" of a raw query;
    // apostrophes around it are dropped.
    static std::string QueryValue(const std::string& target, const std::string& name)
    {
        const auto q = target.find('?');
        if (q == std::string::npos)
            return {};
        std::string query = target.substr(q + 1);
        size_t at = 0;
        while (at <= query.size()) {
            size_t amp = query.find('&', at);
            if (amp == std::string::npos)
                amp = query.size();
            const std::string pair = query.substr(at, amp - at);
            if (pair.starts_with(name + "=")) {
                std::string v = pair.substr(name.size() + 1);
                if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'')
                    v = v.substr(1, v.size() - 2);
                return Base64Decode(v);
            }
            at = amp + 1;
        }
        return {};
    }

private:
    static constexpr size_t kThreads = 64;

    void serve(const httplib::Request& req, httplib::Response& res)
    {
        Request r{req.target, QueryValue(req.target, "fnc"), QueryValue(req.target, "param")};
        std::unique_lock lock(mutex_);
        requests_.push_back(r);
        const int id = arrived_++;
        lastFunction_ = r.function;
        mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
        struct Leave {
            int& n;
            ~Leave() { --n; }
        } leave{atOnce_};
        waiting_.insert(id);
        cv_.wait(lock, [this, &r, id] { return released(id, r.function); });
        waiting_.erase(id);
        const auto delay = delays_.find(r.function);
        const int ms = delay != delays_.end() ? delay->second : delayMs_;
        if (ms > 0) {
            const int releases = releases_;
            cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return releases_ != releases; });
        }
        answered_.push_back(r.function);
        if (const auto to = redirects_.find(r.function); to != redirects_.end()) {
            res.set_redirect(to->second);
            return;
        }
        const auto it = replies_.find(r.function);
        if (it == replies_.end()) {
            res.status = 200;
            return;
        }
        res.status = it->second.second;
        res.set_content(it->second.first, "text/plain");
    }

    // Request `id` of `function` may be answered; the lock is held.
    bool released(int id, const std::string& function) const
    {
        return !hung_.contains(function) && (!held_ || id < answeredBelow_);
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool held_ = false;
    // Requests numbered below it are answered though held.
    int answeredBelow_ = 0;
    int arrived_ = 0;
    std::string lastFunction_;
    // The requests waiting to be answered, by number.
    std::set<int> waiting_;
    std::set<std::string> hung_;
    int delayMs_ = 0;
    std::map<std::string, int> delays_;
    int releases_ = 0;
    int atOnce_ = 0;
    int mostAtOnce_ = 0;
    std::map<std::string, std::pair<std::string, int>> replies_;
    std::map<std::string, std::string> redirects_;
    std::vector<Request> requests_;
    std::vector<std::string> answered_;
};

} // namespace quibbo::test
