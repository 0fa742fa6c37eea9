/*
 * Drives an instructor's sign-up with the web polling service by building each request, sending it
 * through the given HttpClient and reading the Base64-decoded reply as sections and keys.
 * FetchInstructorDetails decodes the stored account, asks GetInstDetail for it and the course, and
 * fills the names, zip code and university list. LookupUniversities asks the configured host for a
 * zip code's universities. ValidateSignUp checks the form before InstRegisterFields and
 * SendInstRegister submit it, and SendInstRegister reports the reply's SaveStatus.
 */
#include "web/SignUp.h"

#include "platform/HttpGet.h"
#include "store/Ini.h"
#include "store/Store.h"
#include "store/Text.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"

namespace quibbo {

namespace {

// A text of nothing but blanks, tabs and no-break spaces shows as nothing.
bool showsNothing(const std::string& s) { return s.find_first_not_of(" \t\xA0") == std::string::npos; }

// A university entry of a reply as the list shows it; empty for an entry
// that names none ("NULL", or nothing to see once unescaped), which the
// list leaves out.
std::string universityName(const std::string& entry)
{
    // "NULL" is matched upper-cased before unescaping, so "null" or " Null " is dropped too.
    if (Upper(Trim(entry)) == "NULL")
        return {};
    std::string name = Trim(XmlUnescape(entry));
    // Trim may leave tabs or no-break spaces, which showsNothing still treats as empty.
    return showsNothing(name) ? std::string() : name;
}

// A key of the reply, trimmed; empty when the reply lacks it.
std::string replyValue(const ReplyIni& ini, const char* section, const char* key)
{
    const std::string v = Trim(ini.Read(section, key));
    // Unlike universityName, only an exact upper-case "NULL" is treated as missing here.
    return v == "NULL" ? std::string() : v;
}

} // namespace

std::string SignUpCourseSettingsFile(const std::filesystem::path& courseFolder)
{
    return (courseFolder / "SessionData" / "Config.Csv").string();
}

std::string MatchGlyph(const std::string& email, const std::string& confirm)
{
    // A blank box shows the neutral glyph before any comparison, so two blank boxes never count as
    // a match.
    if (Trim(email).empty() || Trim(confirm).empty())
        return "K";
    return SameText(email, confirm) ? "J" : "L";
}

InstructorDetails FetchInstructorDetails(HttpClient& http, const Store& store, const std::string& course)
{
    InstructorDetails d;
    d.email = Base64Decode(StoredEmail(store));
    d.password = Base64Decode(StoredPassword(store));
    // Both are cleared even when only one decodes to empty text, so a half-stored account fills
    // neither box, accountStored stays false and no request goes out.
    if (d.email.empty() || d.password.empty()) {
        d.email.clear();
        d.password.clear();
        return d;
    }
    d.accountStored = true;
    const std::string body = http.Get(BuildServiceUrl(store, Base64Encode("GetInstDetail"),
                                                      Base64Encode(JoinFields({d.email, d.password, course}))));
    // An empty body leaves accountStored true and replied false, with every detail box empty.
    if (Trim(body).empty())
        return d;
    d.replied = true;
    const ReplyIni ini(Base64Decode(body));
    d.firstName = replyValue(ini, "InstCourseDetails", "FirstName");
    d.lastName = replyValue(ini, "InstCourseDetails", "LastName");
    d.middleName = replyValue(ini, "InstCourseDetails", "MiddleName");
    d.zipCode = replyValue(ini, "InstCourseDetails", "ZipCode");
    const std::string own = Upper(XmlUnescape(Trim(ini.Read("InstCourseDetails", "Univ"))));
    for (const std::string& entry : SplitPieces(Trim(ini.Read("InstCourseDetails", "UnivAll")), '|')) {
        std::string name = universityName(entry);
        if (name.empty())
            continue;
        // The index is taken before push_back and skipped entries are not counted. For
        // "NULL|Ames|Bly" with Univ "bly", Ames is 0, Bly is 1 and selected is 1. If a name
        // appears twice, the later one wins.
        if (Upper(name) == Trim(own))
            d.selected = static_cast<int>(d.universities.size());
        d.universities.push_back(std::move(name));
    }
    return d;
}

std::vector<std::string> LookupUniversities(HttpClient& http, const Store& store, const std::string& zip)
{
    // This call's address puts both values between apostrophes.
    const std::string host = Trim(ReadIniString("WebVoting", "wsHost", WebVotingConfigFile(store).string()));
    // The query is built by hand from the wsHost setting, with each Base64 value kept on one line
    // and wrapped in apostrophes.
    const std::string url = host + "?fnc='" + Base64OneLine(Base64Encode("zip")) + "'&param='" +
                            Base64OneLine(Base64Encode(Trim(zip))) + "'";
    const ReplyIni ini(Base64Decode(http.Get(url)));
    const std::string names = Trim(ini.Read("UnivData", "UnivName"));
    std::vector<std::string> out;
    for (const std::string& entry : SplitPieces(names, '|'))
        if (std::string name = universityName(entry); !name.empty())
            out.push_back(std::move(name));
    return out;
}

std::optional<SignUpRefusal> ValidateSignUp(const SignUpForm& f)
{
    // The first failing check wins. A missing last name is only reported after the university
    // check passes.
    const auto empty = [](const std::string& s) { return Trim(s).empty(); };
    if (empty(f.email))
        return SignUpRefusal{"Please enter your email id", "Invalid email", "txtEmail"};
    if (empty(f.confirmEmail))
        return SignUpRefusal{"Please confirm your email id", "Invalid email", "txtConfirmEmail"};
    if (empty(f.firstName))
        return SignUpRefusal{"please enter your first name", "First name required", "txtFirstName"};
    if (empty(f.password))
        return SignUpRefusal{"Please enter your password", "Password required", "txtPwd"};
    if (empty(f.zipCode))
        return SignUpRefusal{"Please enter your zip code", "Zip code required", "txtZipCode"};
    if (!f.university || showsNothing(*f.university))
        return SignUpRefusal{"Please select your university", "University name required", "cmbUnivName"};
    if (empty(f.lastName))
        return SignUpRefusal{"Please enter your last name", "Last name required", "txtLastName"};
    // The comparison ignores case and only runs once every required box is filled. Because both
    // addresses must match, checking the '@' in confirmEmail alone is enough.
    if (!SameText(f.email, f.confirmEmail))
        return SignUpRefusal{"Email id(s) do not match please enter correct email id", "Error", "txtEmail"};
    if (f.confirmEmail.find('@') == std::string::npos)
        return SignUpRefusal{"Invalid email id, Please check your email id", "Email", "txtConfirmEmail"};
    return std::nullopt;
}

std::vector<std::string> InstRegisterFields(const SignUpForm& f, const std::string& course)
{
    // The field order is what InstRegister reads. The password and course go out untrimmed, and
    // two fixed "000000" fields sit between the course and the university.
    return {Trim(f.firstName),
            Trim(f.middleName),
            Trim(f.lastName),
            Trim(f.email),
            f.password,
            course,
            "000000",
            "000000",
            Trim(f.university.value_or(std::string())),
            Trim(f.zipCode),
            f.enable ? "TRUE" : "FALSE"};
}

SignUpResult SendInstRegister(HttpClient& http, const Store& store, const SignUpForm& form,
                              const std::string& course)
{
    const std::string body = SendServiceRequest(http, store, "InstRegister", InstRegisterFields(form, course));
    const ReplyIni ini(Base64Decode(body));
    SignUpResult r;
    // "TRUE" is matched in any case. A missing or empty Status leaves saved false.
    r.saved = Upper(Trim(ini.Read("SaveStatus", "Status"))) == "TRUE";
    r.message = Trim(ini.Read("SaveStatus", "Message"));
    return r;
}

} // namespace quibbo
