/*
 * Builds calls to the web polling service, sends them, keeps the service's settings file and holds
 * decoded replies in temporary INI files. A call joins its fields with "|" and Base64-encodes that
 * text and the function name. It removes the line breaks and appends both to the configured host
 * as query values for one HTTP fetch. ReplyIni writes a decoded reply to a private temporary file,
 * reads it key by key and deletes it when destroyed. The account is edited in a copy inside a
 * private temporary folder, then written back over the settings file whole.
 */
#include "web/ServiceRequests.h"

#include "courses/CourseList.h"
#include "platform/CodePage.h"
#include "platform/HttpGet.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/Store.h"
#include "store/Text.h"
#include "web/Base64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace quibbo {

namespace {

constexpr const char* kConfigName = "web_voting_config.ini";
constexpr char kFieldSeparator = '|';

std::string storedValue(const Store& store, const char* key)
{
    const std::string v = Trim(ReadIniString("InstDetails", key, WebVotingConfigFile(store).string()));
    // "NULL" in any case counts as no value, so a missing key and one stored as "null" both give
    // "".
    return Upper(v) == "NULL" ? std::string() : v;
}

// A value of the stored account as its INI line holds it: the Base64 of the
// trimmed text on one line, never reading as the missing-key "NULL".
std::string storedForm(const std::string& text)
{
    std::string encoded = Base64OneLine(Base64Encode(Trim(text)));
    // The added "=" keeps the stored text from reading as "NULL". The decoder drops every "=", so
    // the value still reads back the same.
    if (Upper(encoded) == "NULL")
        encoded += '=';
    return encoded;
}

// Every occurrence of `from` (any case) replaced by `to`.
std::string replaceNoCase(const std::string& text, const std::string& from, const std::string& to)
{
    const std::string upperText = Upper(text);
    const std::string upperFrom = Upper(from);
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t hit = upperText.find(upperFrom, at);
        if (hit == std::string::npos)
            break;
        out.append(text, at, hit - at);
        out += to;
        // The scan resumes after the match, so text put in by `to` is never searched again.
        at = hit + from.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

} // namespace

fs::path WebVotingConfigFile(const Store& store) { return FindNoCase(store.ProgramFolder / kConfigName); }

bool WebVotingConfigExists(const Store& store)
{
    return !store.ProgramFolder.empty() && FileExists(store.ProgramFolder / "Web_Voting_Config.ini");
}

std::string StoredEmail(const Store& store) { return storedValue(store, "Email"); }
std::string StoredPassword(const Store& store) { return storedValue(store, "Pwd"); }

std::string BuildServiceUrl(const Store& store, const std::string& encodedFunction,
                            const std::string& encodedParameter)
{
    const std::string host = Trim(ReadIniString("WebVoting", "wsHost", WebVotingConfigFile(store).string()));
    return host + "?fnc=" + Base64OneLine(encodedFunction) + "&param=" + Base64OneLine(encodedParameter);
}

std::string NewTempIniPath()
{
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec);
    if (ec)
        return {};
    // mkstemps keeps the last 4 characters, ".INI", replaces the six X's and creates the file with
    // owner-only access, returning it open.
    std::string tmpl = (dir / "WCXXXXXX.INI").string();
    const int fd = ::mkstemps(tmpl.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    // Only the name is returned; ReplyIni opens the file again by that name to write the reply.
    return tmpl;
}

void DeleteIfExists(const std::string& path)
{
    if (!path.empty() && FileExists(path)) {
        std::error_code ec;
        fs::remove(path, ec);
    }
}

std::string XmlUnescape(const std::string& text)
{
    // "&amp;" goes first, so "&amp;lt;" becomes "&lt;" here and then "<" in the third step.
    std::string s = replaceNoCase(text, "&amp;", "&");
    s = replaceNoCase(s, "&quot;", "\"");
    s = replaceNoCase(s, "&lt;", "<");
    return replaceNoCase(s, "&gt;", ">");
}

std::string LastPathPart(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return Trim(cut == std::string::npos ? path : path.substr(cut + 1));
}

std::string WebCourseName(const Store& store) { return WebCourseNameOf(store.CourseFolder); }

std::string WebCourseNameOf(const fs::path& courseFolder)
{
    return FileNameToAnsi(LastPathPart(courseFolder.string()));
}

std::string SharedWebCourseNameNotice(const Store& store, const fs::path& courseFolder)
{
    const fs::path classes = ClassesFolder(store);
    // Only a folder directly inside Classes is checked against its sibling folders.
    if (courseFolder.parent_path() != classes)
        return {};
    const std::string name = WebCourseNameOf(courseFolder);
    bool shared = false;
    std::error_code ec;
    // The loop stops at the first sibling with the same course name, or at the first directory
    // error.
    for (fs::directory_iterator it(classes, ec), end; !ec && it != end && !shared; it.increment(ec)) {
        std::error_code dirEc;
        // The course's own folder is skipped by its file name. The names compare without regard to
        // case, so "Bio" and "BIO" clash.
        shared = it->is_directory(dirEc) && it->path().filename() != courseFolder.filename() &&
                 SameText(WebCourseNameOf(it->path()), name);
    }
    if (!shared)
        return {};
    // lossy is true when the folder name holds a character outside the code page; the notice then
    // says so.
    const bool lossy = !OutsideCodePage(FileNameText(LastPathPart(courseFolder.string()))).isEmpty();
    return "The web polling service knows this course as \"" + name +
           "\", as it knows another course in the Classes folder" +
           (lossy ? " (a character that the code page lacks reaches it as \"?\")" : "") +
           ". It cannot tell the two courses apart: their web sessions and reports go under one name. To keep "
           "them apart, rename one of the two course folders.";
}

std::string JoinFields(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += kFieldSeparator;
        out += fields[i];
    }
    return out;
}

bool FitsOneField(const std::string& text) { return text.find(kFieldSeparator) == std::string::npos; }

std::string SendServiceRequest(HttpClient& http, const Store& store, const std::string& function,
                               const std::vector<std::string>& fields)
{
    return SendServiceRequest(http, store, function, fields, http.limits).body;
}

std::string ServiceCallUrl(const Store& store, const std::string& function, const std::vector<std::string>& fields)
{
    // Base64Encode returns "" for blank text, so a call with no fields or only one blank field
    // sends an empty param.
    return BuildServiceUrl(store, Base64Encode(function), Base64Encode(JoinFields(fields)));
}

HttpReply SendServiceRequest(HttpClient& http, const Store& store, const std::string& function,
                             const std::vector<std::string>& fields, const HttpLimits& limits)
{
    return http.Fetch(ServiceCallUrl(store, function, fields), limits);
}

ReplyIni::ReplyIni(const std::string& decodedText) : path_(NewTempIniPath())
{
    if (path_.empty())
        return;
    // The file made for the name is ours and private; the reply goes into it.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    // The reply gets a closing CR LF, so its last line is ended like the others.
    const bool ok = fd >= 0 && WriteAll(fd, decodedText + "\r\n");
    if (fd >= 0)
        ::close(fd);
    // When the write fails, the file is removed and the name cleared. Exists is then false and
    // every Read gives "NULL".
    if (!ok) {
        DeleteIfExists(path_);
        path_.clear();
    }
}

ReplyIni::~ReplyIni() { DeleteIfExists(path_); }

std::string ReplyIni::Read(const std::string& section, const std::string& key) const
{
    return path_.empty() ? std::string("NULL") : ReadIniString(section, key, path_);
}

bool StoreInstructorAccount(const Store& store, const std::string& email, const std::string& password)
{
    if (store.ProgramFolder.empty())
        return false;
    // The INI edits run on a copy in a private folder, so the account is
    // never readable by others, not even half-way.
    std::error_code ec;
    // mkdtemp replaces the six X's and creates the folder with owner-only access.
    std::string tmpl = (fs::temp_directory_path(ec) / "quibbo-account-XXXXXX").string();
    if (ec || ::mkdtemp(tmpl.data()) == nullptr)
        return false;
    const fs::path work = tmpl;
    const fs::path copy = work / kConfigName;
    const fs::path target = WebVotingConfigFile(store);
    std::string bytes;
    bool ok = true;
    // When no settings file exists, nothing is copied and the edits start from no file.
    if (FileExists(target))
        ok = ReadWholeFile(target, bytes) && WriteFileAtomic(copy, bytes);
    // Each step runs only if the steps before it succeeded. The target is replaced only after both
    // keys are in the copy.
    ok = ok && WriteIniString("InstDetails", "Email", storedForm(email), copy.string()) &&
         WriteIniString("InstDetails", "pwd", storedForm(password), copy.string()) &&
         ReadWholeFile(copy, bytes) && WritePrivateFileAtomic(target, bytes);
    // The work folder is removed whether or not the steps succeeded.
    fs::remove_all(work, ec);
    return ok;
}

} // namespace quibbo
