/*
 * Gives each fuzz process its own program folder in the temporary folder, with the course folder
 * "Classes/Bio 101" under it, plus helpers that lay input bytes down as course files and read them
 * back. The folder is made by the first call that needs it. FreshStore keeps two stores for the
 * whole process. ResetStore and ResetServices put a store back into a new run's state, and
 * PrepareStore then points it at the course files present. Mismatch prints both sides through
 * Printable and aborts.
 */
#include "FuzzCourse.h"

#include "store/Files.h"
#include "store/SessionLog.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace quibbo::fuzz {

namespace fs = std::filesystem;

namespace {

// The process's folder in the temporary folder, removed at exit. A run that
// crashes leaves it behind for a look.
struct ProcessFolder {
    fs::path root;
    ProcessFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "quibbo-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside tmpl's own buffer, so on success tmpl holds the real
        // folder name; without that folder no target can run, so failure aborts.
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root = tmpl;
    }
    ~ProcessFolder()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

ProcessFolder& folder()
{
    // A function-local static is built at the first call and destroyed at normal exit, and its
    // destructor removes the whole tree.
    static ProcessFolder f;
    return f;
}

} // namespace

const fs::path& ProgramFolder() { return folder().root; }

const fs::path& CourseFolder()
{
    static const fs::path course = folder().root / "Classes" / "Bio 101";
    return course;
}

void ClearCourse()
{
    std::error_code ec;
    // Errors are swallowed through ec: the first call finds no course folder, and remove_all of a
    // missing path is not a failure.
    fs::remove_all(CourseFolder(), ec);
    fs::create_directories(CourseFolder() / "SessionData", ec);
}

void PutCourseFile(const std::string& relative, std::string_view bytes)
{
    const fs::path p = CourseFolder() / relative;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CourseFileBytes(const std::string& relative)
{
    std::string bytes;
    ReadWholeFile(CourseFolder() / relative, bytes);
    return bytes;
}

void PrepareStore(Store& store)
{
    store.ProgramFolder = ProgramFolder();
    store.CourseFolder = CourseFolder();
    store.registrations.RemoteIDFile = (store.SessionDataFolder() / "RemoteID.csv").string();
    const fs::path questions = store.CourseFolder / "QuestionList.csv";
    // An empty path when the file is absent, so the store treats the course as having no question
    // list.
    store.QuestionListFile = FileExists(questions) ? questions.string() : std::string();
    const fs::path roster = store.CourseFolder / "Roster.txt";
    store.roster.RosterFile = FileExists(roster) ? roster.string() : std::string();
    NewSessionFileName(store);
    SetEventLogFile(store);
}

CourseStore::CourseStore() { PrepareStore(store); }

void ResetStore(Store& s)
{
    // Everything a run starts without, member by member.
    s.ProgramName = "quibbo";
    s.log.DiagnosticLevel = 5;
    s.settings = CourseSettings{};
    s.SessionOnlySettings = false;
    s.SettingsLoaded = false;
    s.params.LoadParameters({});  // no file: an empty table
    s.tables.Reset();
    s.predefined = PredefinedQuestionTable{};
    s.questionTitles.clear();
    s.answers = AnswerKey{};
    Registrations& reg = s.registrations;
    reg.ReadRemoteIDFile({});  // no file: no permanent rows
    // Loans are taken off from the back, one per pass, until the list is empty.
    while (!reg.Loans().empty())
        reg.UnregisterRemote(reg.Loans().back().RemoteID);
    reg.LookupFromSession = false;
    reg.nRegistered = 0;
    reg.UpdateQuibboIDFile = false;
    s.roster.ClearRoster();
    s.roster.RosterCount = 0;
    s.roster.RosterMessageShown = false;
    // Runs last, after every member is cleared, so the paths it sets match the course files as
    // they stand now.
    PrepareStore(s);
}

void ResetServices(FakeClock& clock, ScriptedMessageBoxes& messages)
{
    clock.Set(FakeClock::DefaultStart());
    messages.answers.clear();
    messages.shown.clear();
}

CourseStore& FreshStore(int which)
{
    // Two stores let a round trip write with stores[0] and read with stores[1]; which is not
    // range-checked and must be 0 or 1.
    static CourseStore stores[2];
    CourseStore& c = stores[which];
    ResetServices(c.clock, c.messages);
    ResetStore(c.store);
    return c;
}

std::string Printable(const std::string& s)
{
    constexpr std::size_t kShown = 4000;
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            // For example, a line feed becomes \x0A and byte 0xE9 becomes \xE9.
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    // A 5000-byte value shows its first 4000 bytes followed by " ... (5000 bytes)".
    if (s.size() > kShown)
        out += " ... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

void Mismatch(const std::string& what, const std::string& expected, const std::string& got)
{
    std::fprintf(stderr, "\n==== ROUND TRIP MISMATCH: %s\n  written: %s\n  read:    %s\n", what.c_str(),
                 expected.c_str(), got.c_str());
    std::fflush(stderr);
    // Aborting, rather than returning, makes libFuzzer treat the input as a crash and keep it.
    std::abort();
}

} // namespace quibbo::fuzz
