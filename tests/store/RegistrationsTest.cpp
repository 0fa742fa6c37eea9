// Remote registrations: the file read and written, registering, lending,
// removing, and the lookups both ways.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/EventLog.h"
#include "store/Registrations.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace quibbo::test {
namespace {

const std::string kFixture = std::string(QUIBBO_FIXTURES) + "/registrations/RemoteID.csv";

class RegistrationsTest : public ::testing::Test {
protected:
    RegistrationsTest() : log(clock), reg(log, messages) { log.EventLogFile = dir / "events.log"; }

    TempDir dir;
    FakeClock clock;
    EventLog log;
    ScriptedMessageBoxes messages;
    Registrations reg;
};

TEST_F(RegistrationsTest, ReadsTheFileAsWrittenAndMore)
{
    reg.RegisterRemoteForSession("ABC", "lent");
    reg.ReadRemoteIDFile(kFixture);
    EXPECT_EQ(reg.SessionRegistrationCount(), 1) << "loans last for the whole run";
    ASSERT_EQ(reg.RegistrationCount(), 4);
    EXPECT_EQ(reg.Permanent()[0].RemoteID, "12AB3C85");
    EXPECT_EQ(reg.Permanent()[0].Student, "Doe, Jane");
    EXPECT_EQ(reg.Permanent()[1].RemoteID, "ABC12");
    EXPECT_EQ(reg.Permanent()[1].Student, "bob");
    // One remote twice for the same student: both rows stay.
    EXPECT_EQ(reg.Permanent()[2].RemoteID, "7F7F7F7F");
    EXPECT_EQ(reg.Permanent()[3].RemoteID, "7F7F7F7F");
    // One remote for two students: the second is dropped and logged.
    EXPECT_NE(ReadBytes(dir / "events.log")
                  .find("Error: Remote ID 12AB3C85 already assigned to Doe, Jane. Unable to assign to Smith"),
              std::string::npos);
    EXPECT_EQ(reg.FileText(),
              "#12AB3C85,\"Doe, Jane\"\r\n#ABC12,\"bob\"\r\n#7F7F7F7F,\"amy\"\r\n#7F7F7F7F,\"amy\"\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

// Whatever text a student arrives with, the registration holds the text
// the file gives back after a restart; a text with nothing storable left is
// not registered.
TEST_F(RegistrationsTest, EveryStudentTextReadsBackAsStored)
{
    const struct {
        std::string text, stored;
    } cases[] = {
        {"jdoe", "jdoe"},
        {"O\"Brien, Pat", "OBrien, Pat"},
        {"jd\noe", "jd oe"},
        {"jd\r\noe", "jd  oe"},
        {"\"quoted\"", "quoted"},
        {"Doe, \"Jr\", Jane", "Doe, Jr, Jane"},
        {"  padded  ", "padded"},
        {"a,b,,c", "a,b,,c"},
        {"#12AB", "#12AB"},
        {"tab\there", "tab\there"},
        {"\xE9l\xE8ve", "\xE9l\xE8ve"},
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
        {"\"\"", ""},
        {" \r\n ", ""},
    };
    const auto file = dir / "RemoteID.csv";
    reg.RemoteIDFile = file.string();
    int remote = 100;
    for (const auto& c : cases) {
        EXPECT_EQ(StorableStudent(c.text), c.stored) << c.text;
        EXPECT_EQ(StorableStudent(c.stored), c.stored) << "storing twice changes nothing: " << c.text;
        EXPECT_EQ(reg.RegisterRemote(std::to_string(++remote), c.text), !c.stored.empty()) << c.text;
    }
    ASSERT_TRUE(reg.WriteRemoteIDFile());

    Registrations restarted(log, messages);
    restarted.ReadRemoteIDFile(file.string());
    EXPECT_EQ(restarted.FileText(), reg.FileText());
    remote = 100;
    for (const auto& c : cases) {
        const std::string id = std::to_string(++remote);
        EXPECT_EQ(restarted.StudentForRemote(id), c.stored.empty() ? id : c.stored) << c.text;
        if (!c.stored.empty())
            EXPECT_EQ(restarted.RemoteForStudent(c.stored), id) << c.text;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RegistrationsTest, FileRowsReadBackAsWrittenAndRowsThatCannotAreDropped)
{
    const auto file = dir / "RemoteID.csv";
    WriteBytes(file, " ##00#0012ab3c85,\"Doe, Jane\"\r\n"
                     ",\"nobody\"\r\n"
                     "  ,\"blank\"\r\n"
                     "000,\"zero\"\r\n"
                     "101#00ABC12 , \r\n"
                     "\"12AB,3C85\",\"comma\"\r\n"
                     "\"#1234ABD5,Moe\r\n"
                     "#1234ABDC,\"\r\n"
                     "  \r\n");
    reg.ReadRemoteIDFile(file.string());
    ASSERT_EQ(reg.RegistrationCount(), 2);
    EXPECT_EQ(reg.Permanent()[0].RemoteID, "12AB3C85");
    EXPECT_EQ(reg.Permanent()[1].RemoteID, "0");
    const std::string events = ReadBytes(dir / "events.log");
    EXPECT_NE(events.find("no remote ID in registration line ,\"nobody\""), std::string::npos);
    EXPECT_NE(events.find("no student in registration line 101#00ABC12 , "), std::string::npos);
    EXPECT_NE(events.find("a comma in the remote ID in registration line \"12AB,3C85\""), std::string::npos);
    // A quote left open takes the line's comma, and one closing an empty
    // cell leaves no student: each is named; a blank line is not.
    EXPECT_NE(events.find("no student in registration line \"#1234ABD5,Moe"), std::string::npos) << events;
    EXPECT_NE(events.find("no student in registration line #1234ABDC,\""), std::string::npos) << events;
    EXPECT_EQ(events.find("registration line  \r\n"), std::string::npos) << events;

    // Written and read in a new run: the same rows.
    reg.RemoteIDFile = file.string();
    reg.UpdateQuibboIDFile = true;
    ASSERT_TRUE(reg.WriteRemoteIDFile());
    Registrations again(log, messages);
    again.ReadRemoteIDFile(file.string());
    ASSERT_EQ(again.RegistrationCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(again.Permanent()[i].RemoteID, reg.Permanent()[i].RemoteID);
        EXPECT_EQ(again.Permanent()[i].Student, reg.Permanent()[i].Student);
    }
}

// A double quote switches quoting on and off wherever it stands in a line,
// so a comma between two quotes is the student's. In a line whose quotes do
// not pair up, one left open where a cell starts quotes the rest of the
// line, and one within a cell is a character: a remote ID holding one is no
// remote's and is refused with a line in the event log, and a student keeps
// none, as a registration stores it. Every row read is written back as it
// reads.
TEST_F(RegistrationsTest, QuotesSwitchQuotingAndAnIdWithAQuoteIsRefused)
{
    const auto file = dir / "RemoteID.csv";
    WriteBytes(file, "#1234ABCD,Doe \"Jr, II\"\r\n"
                     "a\"b,c\r\n"
                     "#12\"34,Doe\r\n"
                     "#5678,Roe \"Jr\r\n"
                     "\"#9ABC\",\"Lee, Ann\"\r\n"
                     "#4321DCBA,\"Doe, Jane\r\n"
                     "#2468,It's 5\" long\r\n"
                     "#1357,\"Say \"yes\", no\"\r\n");
    reg.ReadRemoteIDFile(file.string());
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"1234ABCD", "Doe Jr, II"}, {"5678", "Roe Jr"},       {"9ABC", "Lee, Ann"},
        {"4321DCBA", "Doe, Jane"},  {"2468", "It's 5 long"}, {"1357", "Say yes, no"}};
    const auto read = [](const Registrations& r) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : r.Permanent())
            out.emplace_back(e.RemoteID, e.Student);
        return out;
    };
    EXPECT_EQ(read(reg), rows);
    const std::string events = ReadBytes(dir / "events.log");
    EXPECT_NE(events.find("a double quote in the remote ID in registration line a\"b,c"), std::string::npos) << events;
    EXPECT_NE(events.find("a double quote in the remote ID in registration line #12\"34,Doe"), std::string::npos);

    reg.RemoteIDFile = file.string();
    reg.UpdateQuibboIDFile = true;
    ASSERT_TRUE(reg.WriteRemoteIDFile());
    Registrations again(log, messages);
    again.ReadRemoteIDFile(file.string());
    EXPECT_EQ(read(again), rows);
}

TEST_F(RegistrationsTest, MissingFileMeansNoRegistrations)
{
    reg.RegisterRemote("101", "x");
    reg.RegisterRemoteForSession("15051", "y");
    reg.ReadRemoteIDFile((dir / "RemoteID.csv").string());
    EXPECT_EQ(reg.RegistrationCount(), 0);
    EXPECT_EQ(reg.SessionRegistrationCount(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RegistrationsTest, AtMost4000Rows)
{
    std::string text;
    for (int i = 1; i <= 4010; ++i)
        text += std::to_string(100000 + i) + ",s" + std::to_string(i) + "\r\n";
    WriteBytes(dir / "RemoteID.csv", text);
    reg.ReadRemoteIDFile((dir / "RemoteID.csv").string());
    EXPECT_EQ(reg.RegistrationCount(), 4000);
    EXPECT_EQ(reg.Permanent().back().Student, "s4000");
}

TEST_F(RegistrationsTest, WrittenWholeOnlyWhenChanged)
{
    const auto file = dir / "SessionData" / "RemoteID.csv";
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, "old");
    reg.RemoteIDFile = file.string();
    EXPECT_TRUE(reg.WriteRemoteIDFile());
    EXPECT_EQ(ReadBytes(file), "old") << "nothing changed, nothing written";

    ASSERT_TRUE(reg.RegisterRemote("12ab3c85", "jdoe"));
    EXPECT_TRUE(reg.UpdateQuibboIDFile);
    EXPECT_EQ(reg.nRegistered, 1);
    EXPECT_TRUE(reg.WriteRemoteIDFile());
    EXPECT_EQ(ReadBytes(file), "#12AB3C85,\"jdoe\"\r\n");

    // A file that cannot be written: the message, the flag kept, the old file whole.
    reg.RemoteIDFile = (dir / "missing" / "RemoteID.csv").string();
    EXPECT_FALSE(reg.WriteRemoteIDFile());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Unable to write remote id file " + reg.RemoteIDFile + " new registrations not stored.");
    EXPECT_TRUE(reg.UpdateQuibboIDFile);
    EXPECT_EQ(ReadBytes(file), "#12AB3C85,\"jdoe\"\r\n");
}

TEST_F(RegistrationsTest, RegisteringAndLendingRefuseATakenRemote)
{
    ASSERT_TRUE(reg.RegisterRemoteForSession("15051", "borrower"));
    EXPECT_FALSE(reg.RegisterRemote("15051", "jdoe"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Sorry, remote 15051 already assigned to borrower");
    EXPECT_EQ(messages.shown[0].title, "Remote already assigned");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);

    ASSERT_TRUE(reg.RegisterRemote("12AB3C85", "jdoe"));
    EXPECT_FALSE(reg.RegisterRemoteForSession(" 12ab3c85", "other"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Sorry remote  12ab3c85 already assigned to jdoe");
    EXPECT_EQ(messages.shown[1].title, "Quibbo");
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::None);
    EXPECT_EQ(reg.RegistrationCount(), 1);
    EXPECT_EQ(reg.SessionRegistrationCount(), 1);
}

TEST_F(RegistrationsTest, LookupsBothWays)
{
    reg.RegisterRemote(" 12ab3c85 ", "jdoe");
    reg.RegisterRemoteForSession("15051 ", "loaned");
    struct Case {
        std::string id, student;
        bool fromSession;
    };
    // IDs are held trimmed and upper case, so loans and permanent rows match alike.
    const Case cases[] = {
        {"12AB3C85", "jdoe", false}, {" 12ab3c85", "jdoe", false}, {"15051", "loaned", true},
        {" 15051 ", "loaned", true}, {"101", "101", true},  // unknown: the ID back, flag unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reg.StudentForRemote(c.id), c.student) << c.id;
        EXPECT_EQ(reg.LookupFromSession, c.fromSession) << c.id;
    }
    EXPECT_EQ(reg.RemoteForStudent(" JDOE "), "12AB3C85");
    EXPECT_EQ(reg.RemoteForStudent("Loaned"), "15051");
    EXPECT_EQ(reg.RemoteForStudent("nobody"), "Not Registered");
}

TEST_F(RegistrationsTest, Removing)
{
    reg.RegisterRemote("101", "a");
    reg.RegisterRemote("15051", "b");
    reg.RegisterRemote("12AB3C85", "c");
    reg.RegisterRemoteForSession("ABC12", "lent");
    reg.UpdateQuibboIDFile = false;

    reg.UnregisterRemote("15051");
    EXPECT_EQ(reg.RegistrationCount(), 2);
    EXPECT_EQ(reg.Permanent()[1].Student, "c");
    EXPECT_EQ(reg.nRegistered, 2);
    EXPECT_TRUE(reg.UpdateQuibboIDFile);
    EXPECT_EQ(reg.StudentForRemote("12AB3C85"), "c") << "the lookup follows the closed gap";

    reg.UpdateQuibboIDFile = false;
    reg.UnregisterRemote("abc12");
    EXPECT_EQ(reg.SessionRegistrationCount(), 0);
    EXPECT_FALSE(reg.UpdateQuibboIDFile) << "a loan is not in the file";

    reg.UnregisterRemote("777");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Remote 777 NOT assigned 777");
    EXPECT_EQ(reg.RegistrationCount(), 2);
}

} // namespace
} // namespace quibbo::test
