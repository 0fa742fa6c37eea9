#pragma once
// The request recipe of the web polling service: a call's fields joined by
// "|", the function name and that parameter text Base64-encoded into the
// service's address, one HTTP GET, and the reply (Base64 of an INI document)
// read key by key through a private temporary file. Also the service's
// settings file in the program's folder, web_voting_config.ini: the address
// (WebVoting/wsHost) and the instructor's stored account (InstDetails/Email
// and Pwd, each Base64 of the trimmed text).
#include "platform/HttpGet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quibbo {

class Store;

// web_voting_config.ini in the program's folder (found without regard to case).
std::filesystem::path WebVotingConfigFile(const Store& store);
// Its existence switches web voting on for this computer.
bool WebVotingConfigExists(const Store& store);
// The stored (still Base64) e-mail address and password, trimmed; "" when the
// file or key is missing or holds "NULL".
std::string StoredEmail(const Store& store);
std::string StoredPassword(const Store& store);

// The trimmed wsHost ("NULL" without it), "?fnc=", the encoded function,
// "&param=" and the encoded parameter. Nothing is escaped; the encoder's
// CR LF pairs, which a request line cannot carry, are left out.
std::string BuildServiceUrl(const Store& store, const std::string& encodedFunction,
                            const std::string& encodedParameter);

// A new, empty, private reply file ("WC" and a unique part, ".INI") in the
// temporary folder; "" when none can be made.
std::string NewTempIniPath();
void DeleteIfExists(const std::string& path);

// "&amp;", "&quot;", "&lt;" and "&gt;" replaced in that order, any case.
std::string XmlUnescape(const std::string& text);
// The text after the last "\" or "/", trimmed.
std::string LastPathPart(const std::string& path);
// The course name the calls send: LastPathPart of the course folder, in the
// code page (a character it lacks reads "?").
std::string WebCourseName(const Store& store);
// The same for any course folder.
std::string WebCourseNameOf(const std::filesystem::path& courseFolder);
// What the instructor is told when another folder of the Classes folder
// reaches the service under the course name of `courseFolder` (the same
// text without regard to case): the service would take the two for one
// course. "" when none does, or when the course is not one of Classes.
std::string SharedWebCourseNameNotice(const Store& store, const std::filesystem::path& courseFolder);

// Fields joined by "|", unescaped: a "|" inside a field shifts the rest.
std::string JoinFields(const std::vector<std::string>& fields);
// A text that goes into a call as one field: it holds no "|".
bool FitsOneField(const std::string& text);

// The address of one call: the function and its fields joined, encoded.
std::string ServiceCallUrl(const Store& store, const std::string& function, const std::vector<std::string>& fields);

// Sends one call and returns the reply's body, still encoded ("" for none).
std::string SendServiceRequest(HttpClient& http, const Store& store, const std::string& function,
                               const std::vector<std::string>& fields);
// The same within the given limits, telling a time-out apart.
HttpReply SendServiceRequest(HttpClient& http, const Store& store, const std::string& function,
                             const std::vector<std::string>& fields, const HttpLimits& limits);

// A decoded reply in a private temporary INI file for the life of the
// object; deleted when it goes. Without a file every key reads "NULL".
class ReplyIni {
public:
    explicit ReplyIni(const std::string& decodedText);
    ~ReplyIni();
    ReplyIni(const ReplyIni&) = delete;
    ReplyIni& operator=(const ReplyIni&) = delete;

    bool Exists() const { return !path_.empty(); }
    // ReadIniString on the reply: "NULL" when missing, at most 9,999 characters.
    std::string Read(const std::string& section, const std::string& key) const;

private:
    std::string path_;
};

// Stores the account as the sign-up does: Email and "pwd" of InstDetails,
// each the Base64 of the trimmed text on one line. A Base64 text that reads
// "NULL" in any case (the password "5IK") would read back as no account: it
// is stored with a "=" after it, which the encoder never writes after a
// whole group and every decoder drops, so it reads back as the same text.
// The file is replaced whole and readable by its owner only. False when it
// could not be written.
bool StoreInstructorAccount(const Store& store, const std::string& email, const std::string& password);

} // namespace quibbo
