// A web polling service on 127.0.0.1 for the smoke run: it opens a web
// session for StartSession, gives one web voter's vote for Votes, answers
// every other call with an empty body, and appends each call's decoded
// function name to a file as it comes in. A function named "*" is every
// function; "once" delays only the first call of the function (a stall when
// it is longer than the program's time limit), "delay" every other one.
//   fakeweb <port file> <calls file> [hang <function>] [delay <function> <ms>]
//           [once <function> <ms>]...
// It writes the port it listens on to <port file> once it listens, and runs
// until it gets SIGTERM.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

std::string base64Decode(const std::string& in)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0;
    unsigned value = 0;
    for (char c : in) {
        const auto at = alphabet.find(c);
        if (at == std::string::npos)
            continue;
        value = (value << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

std::string base64Encode(const std::string& in)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (unsigned char c : in) {
        value = (value << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += alphabet[(value >> bits) & 0x3F];
        }
    }
    if (bits > 0)
        out += alphabet[(value << (6 - bits)) & 0x3F];
    while (out.size() % 4)
        out += '=';
    return out;
}

// The decoded function of a raw target "...?fnc=<Base64>&param=...".
std::string functionOf(const std::string& target)
{
    const auto at = target.find("fnc=");
    if (at == std::string::npos)
        return {};
    const auto end = target.find('&', at);
    return base64Decode(target.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: fakeweb <port file> <calls file> [hang <function>] [delay <function> <ms>] "
                     "[once <function> <ms>]...\n";
        return 2;
    }
    const std::string portFile = argv[1];
    const std::string callsFile = argv[2];
    std::set<std::string> hung;
    std::map<std::string, int> delays;
    std::map<std::string, int> once;
    for (int i = 3; i < argc; ++i) {
        const std::string what = argv[i];
        if (what == "hang" && i + 1 < argc) {
            hung.insert(argv[++i]);
        } else if ((what == "delay" || what == "once") && i + 2 < argc) {
            (what == "delay" ? delays : once)[argv[i + 1]] = std::stoi(argv[i + 2]);
            i += 2;
        } else {
            std::cerr << "fakeweb: what is " << what << "?\n";
            return 2;
        }
    }

    // SIGTERM is taken by one thread, which stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    // A hung call keeps its thread until the end, even once the program gave
    // it up: enough threads for a long class with a service that hangs.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::map<std::string, int> calls;
    // The option given for the function, or else for every function.
    const auto given = [](const auto& options, const std::string& function) {
        const auto it = options.find(function);
        return it != options.end() ? it : options.find("*");
    };
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string function = functionOf(req.target);
        int call = 0;
        {
            std::lock_guard lock(mutex);
            std::ofstream(callsFile, std::ios::app) << function << "\n";
            call = ++calls[function];
        }
        if (hung.contains(function) || hung.contains("*")) {
            // No answer until the end.
            while (!stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;
        }
        int delayMs = 0;
        if (const auto d = given(once, function); d != once.end() && call == 1)
            delayMs = d->second;
        else if (const auto e = given(delays, function); e != delays.end())
            delayMs = e->second;
        if (delayMs > 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
            while (!stopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (function == "StartSession")
            res.set_content(base64Encode("[Session]\r\nStatus=TRUE\r\nSessionID=SMOKE1\r\nInstID=I1\r\n"),
                            "text/plain");
        if (function == "Votes")
            res.set_content(base64Encode("[Vote]\r\nStatus=TRUE\r\nID=SMOKE1\r\nData=SMOKEVOTER01,1,B,0\r\n"),
                            "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::cerr << "fakeweb: no port\n";
        return 1;
    }
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        stopping = true;
        server.stop();
    });
    stopper.detach();
    std::thread announce([&] {
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ofstream(portFile + ".tmp") << port << "\n";
        std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    });
    server.listen_after_bind();
    announce.join();
    return 0;
}
