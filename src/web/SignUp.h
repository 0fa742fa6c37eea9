#pragma once
// The instructor's sign-up with the web polling service: the stored
// account's details (GetInstDetail), the universities of a zip code ("zip"),
// the form's checks and the sign-up itself (InstRegister). The dialog
// frmEnableZephly reads its boxes, calls these and writes its boxes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quibbo {

class HttpClient;
class Store;

inline const char* const kUniversityPrompt = "<Select your university>";

// The course's settings file: its folder (the program's folder, "Classes",
// the folder listed as the course), "SessionData" and "Config.Csv".
std::string SignUpCourseSettingsFile(const std::filesystem::path& courseFolder);

// The match glyph of the two e-mail boxes: "K" (neutral) when either is
// blank, "J" (smiling) when they agree trimmed and in any case, else "L".
std::string MatchGlyph(const std::string& email, const std::string& confirm);

struct InstructorDetails {
    // An account is stored (both texts decode to something); else nothing
    // was asked and every box stays empty.
    bool accountStored = false;
    // The service answered something.
    bool replied = false;
    std::string email, password;  // the stored account, decoded
    std::string firstName, lastName, middleName, zipCode;
    // The reply's universities (unescaped, trimmed) and the index of the
    // account's own among them, -1 for none.
    std::vector<std::string> universities;
    int selected = -1;
};
// GetInstDetail for the stored account and the course. A key missing from
// the reply leaves its box empty.
InstructorDetails FetchInstructorDetails(HttpClient& http, const Store& store, const std::string& course);

// The "zip" lookup: the reply's UnivName split at "|", "NULL" entries
// dropped, each unescaped and trimmed; empty when the service knows none.
std::vector<std::string> LookupUniversities(HttpClient& http, const Store& store, const std::string& zip);

// The dialog's boxes as they stand.
struct SignUpForm {
    std::string email, confirmEmail, password;
    std::string firstName, middleName, lastName, zipCode;
    // The chosen row's text; nullopt when no row or the prompt row is chosen.
    std::optional<std::string> university;
    bool enable = false;
};

struct SignUpRefusal {
    std::string message;
    std::string title;
    std::string focus;  // the control's name
};
// The form's checks in order; the first that fails, or nullopt.
std::optional<SignUpRefusal> ValidateSignUp(const SignUpForm& form);

// The eleven InstRegister fields.
std::vector<std::string> InstRegisterFields(const SignUpForm& form, const std::string& course);

struct SignUpResult {
    bool saved = false;
    // The service's Message (trimmed), "NULL" when it gave none.
    std::string message;
};
// Sends InstRegister; saved when the reply's SaveStatus/Status is "TRUE".
SignUpResult SendInstRegister(HttpClient& http, const Store& store, const SignUpForm& form,
                              const std::string& course);

} // namespace quibbo
