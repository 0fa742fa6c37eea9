#include "platform/HttpGet.h"

#include "platform/SharedLibrary.h"

// The calls go through the library opened on first use, not the names.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// libcurl, opened and set up at the first request (with its own libraries
// for the secure connections, name lookups and the rest); a library that
// cannot be opened fails every request, as a network that is down would.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    bool ok = false;
};

const CurlApi& Curl()
{
    static const CurlApi api = [] {
        static const SharedLibrary library({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
        CurlApi a;
        a.ok = library.Find("curl_global_init", a.global_init) && library.Find("curl_easy_init", a.easy_init) &&
               library.Find("curl_easy_cleanup", a.easy_cleanup) && library.Find("curl_easy_setopt", a.easy_setopt) &&
               library.Find("curl_multi_init", a.multi_init) && library.Find("curl_multi_cleanup", a.multi_cleanup) &&
               library.Find("curl_multi_add_handle", a.multi_add_handle) &&
               library.Find("curl_multi_remove_handle", a.multi_remove_handle) &&
               library.Find("curl_multi_perform", a.multi_perform) && library.Find("curl_multi_poll", a.multi_poll) &&
               library.Find("curl_multi_info_read", a.multi_info_read) &&
               library.Find("curl_slist_append", a.slist_append) &&
               library.Find("curl_slist_free_all", a.slist_free_all);
        a.ok = a.ok && a.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return a;
    }();
    return api;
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
    const CurlApi& curl = Curl();
    if (!curl.ok)
        return {};
    const std::string scheme = schemeOf(url);

    std::unique_ptr<CURL, decltype(curl.easy_cleanup)> easy(curl.easy_init(), curl.easy_cleanup);
    std::unique_ptr<CURLM, decltype(curl.multi_cleanup)> multi(curl.multi_init(), curl.multi_cleanup);
    if (!easy || !multi)
        return {};
    curl_slist* headers = curl.slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl.slist_append(headers, "Pragma: no-cache");
    std::unique_ptr<curl_slist, decltype(curl.slist_free_all)> headerList(headers, curl.slist_free_all);

    Body body;
    body.cap = limits_.maxBodyBytes;
    CURL* e = easy.get();
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_USERAGENT, kAgent);
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    // libcurl reads 0 as no limit (and refuses a negative one).
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(limits_.connectTimeoutMs, 0L));
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(limits_.totalTimeoutMs, 0L));
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The proxy comes from the environment, as the system has it set; a
    // service on this machine is never reached through one.
    if (!std::getenv("no_proxy") && !std::getenv("NO_PROXY"))
        curl.easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &body);
    bool sent = false;
    if (control) {
        curl.easy_setopt(e, CURLOPT_DEBUGFUNCTION, onDebug);
        curl.easy_setopt(e, CURLOPT_DEBUGDATA, &sent);
        curl.easy_setopt(e, CURLOPT_VERBOSE, 1L);
    }
    if (limits_.maxBodyBytes > 0)
        curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));

    if (curl.multi_add_handle(multi.get(), e) != CURLM_OK)
        return {};
    int running = 1;
    CURLcode result = CURLE_OK;
    std::optional<std::chrono::steady_clock::time_point> sentAt;
    while (running) {
        if (curl.multi_perform(multi.get(), &running) != CURLM_OK) {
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
                curl.multi_remove_handle(multi.get(), e);
                return {};
            }
        }
        curl.multi_poll(multi.get(), nullptr, 0, 20, nullptr);
    }
    int queued = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi.get(), &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == e)
            result = msg->data.result;
    }
    curl.multi_remove_handle(multi.get(), e);
    if (result == CURLE_OPERATION_TIMEDOUT)
        return {{}, true};
    if (body.overflow || result == CURLE_FILESIZE_EXCEEDED)
        return {{}, false, true};
    if (result != CURLE_OK)
        return {};
    return {body.bytes, false, true};
}

} // namespace quibbo
