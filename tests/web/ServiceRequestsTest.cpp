// The service's settings file, the request address, the private reply
// files and the stored account.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quibbo::test {
namespace {

class ServiceRequestsTest : public ::testing::Test {
protected:
    ServiceRequestsTest() : store(clock, messages) { store.ProgramFolder = dir.path(); }
    std::filesystem::path Config() const { return dir / "web_voting_config.ini"; }
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Store store;
};

TEST(XmlUnescape, ReplacesFourEntitiesInOrder)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"A &amp; M", "A & M"},
        {"&AMP;", "&"},
        {"&QUOT;x&quot;", "\"x\""},
        {"&lt;b&GT;", "<b>"},
        {"&amp;lt;", "<"},  // "&amp;" goes first
        {"no entity &am", "no entity &am"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlUnescape(c.in), c.out) << c.in;
}

TEST(LastPathPart, TakesTheTrimmedLastPart)
{
    EXPECT_EQ(LastPathPart("/opt/quibbo/Classes/ Bio 101 "), "Bio 101");
    EXPECT_EQ(LastPathPart("C:\\Quibbo\\Classes\\Chem"), "Chem");
    EXPECT_EQ(LastPathPart("/opt/quibbo/"), "");
    EXPECT_EQ(LastPathPart("Course"), "Course");
}

TEST_F(ServiceRequestsTest, StoredAccountAndAddressReadTheSettingsFile)
{
    EXPECT_FALSE(WebVotingConfigExists(store));
    EXPECT_EQ(StoredEmail(store), "");
    EXPECT_EQ(BuildServiceUrl(store, "Rk4=", "UA=="), "NULL?fnc=Rk4=&param=UA==");

    // Another spelling of the name is the same file.
    WriteBytes(dir / "Web_Voting_Config.INI",
               "[WebVoting]\r\nwsHost=  https://polls.example/ws.aspx  \r\n"
               "[InstDetails]\r\nEmail= cHJvZg== \r\npwd=null\r\n");
    EXPECT_TRUE(WebVotingConfigExists(store));
    EXPECT_EQ(StoredEmail(store), "cHJvZg==");
    EXPECT_EQ(StoredPassword(store), "") << "NULL in any case reads as missing";
    // The encoder's line breaks never reach the address.
    EXPECT_EQ(BuildServiceUrl(store, "Rk4=", "QUFB\r\nQkJC"), "https://polls.example/ws.aspx?fnc=Rk4=&param=QUFBQkJC");
    EXPECT_EQ(JoinFields({"a", "b|c", ""}), "a|b|c|");
}

TEST_F(ServiceRequestsTest, ReplyFilesArePrivateAndGoWithTheReply)
{
    std::string path;
    {
        const ReplyIni reply("[Session]\r\nStatus=TRUE\r\nSessionID= 77 ");
        ASSERT_TRUE(reply.Exists());
        EXPECT_EQ(reply.Read("session", "STATUS"), "TRUE");
        EXPECT_EQ(reply.Read("Session", "InstID"), "NULL");
        path = NewTempIniPath();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(path.ends_with(".INI"));
        DeleteIfExists(path);
        EXPECT_FALSE(FileExists(path));
        DeleteIfExists(path);  // a second delete is harmless
    }
    // Nothing of a reply stays behind in the temporary folder.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        std::string name = e.path().filename().string();
        if (name.starts_with("WC") && name.size() == 12) {
            const std::string text = ReadBytes(e.path());
            EXPECT_EQ(text.find("SessionID= 77"), std::string::npos) << name;
        }
    }
}

TEST_F(ServiceRequestsTest, StoredAccountIsPrivateOneLineAndKeepsTheRest)
{
    WriteBytes(Config(), "[WebVoting]\r\nwsHost=http://127.0.0.1:9/ws\r\n[InstDetails]\r\nEmail=old\r\nPwd=old\r\n");
    ::chmod(Config().c_str(), 0644);
    const std::string longMail = "  " + std::string(70, 'm') + "@university.example.edu  ";
    ASSERT_TRUE(StoreInstructorAccount(store, longMail, " pass word "));

    struct stat st {};
    ASSERT_EQ(::stat(Config().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadIniString("WebVoting", "wsHost", Config().string()), "http://127.0.0.1:9/ws");
    // More than 57 bytes still read back whole from one line.
    EXPECT_EQ(Base64Decode(StoredEmail(store)), std::string(70, 'm') + "@university.example.edu");
    EXPECT_EQ(Base64Decode(StoredPassword(store)), "pass word");
    const std::string text = ReadBytes(Config());
    EXPECT_EQ(text.find("old"), std::string::npos);
    EXPECT_NE(text.find("pwd="), std::string::npos);
    // Nothing but the file itself is left in the program's folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// A password whose Base64 reads "NULL" in any case still reads back as the
// account, not as none; every other value is stored as it always was, and
// the files older versions wrote read as they did.
TEST_F(ServiceRequestsTest, AStoredPasswordNeverReadsAsNoAccount)
{
    const struct {
        const char* password;
        const char* line;  // the pwd line written
    } stored[] = {
        {"5IK", "pwd=NUlL="},
        {"6\xE9" "e", "pwd=Null="},
        {"\x9E\xE2\xE5", "pwd=nuLl="},
        {"s3cret", "pwd=czNjcmV0"},
        {"5IKs", "pwd=NUlLcw=="},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(StoreInstructorAccount(store, "prof@uni.edu", c.password));
        EXPECT_NE(ReadBytes(Config()).find(std::string(c.line) + "\r\n"), std::string::npos);
        EXPECT_EQ(Base64Decode(StoredPassword(store)), c.password);
        EXPECT_EQ(Base64Decode(StoredEmail(store)), "prof@uni.edu");
    }

    const struct {
        const char* line;
        const char* password;  // as read back; "" for no account
    } older[] = {
        {"Pwd=czNjcmV0", "s3cret"},
        {"pwd=null", ""},
        {"Pwd=NUlL", ""},  // written so by an older version: it always read as none
        {"Pwd=", ""},
    };
    for (const auto& c : older) {
        SCOPED_TRACE(c.line);
        WriteBytes(Config(), std::string("[InstDetails]\r\nEmail=cHJvZkB1bmkuZWR1\r\n") + c.line + "\r\n");
        EXPECT_EQ(Base64Decode(StoredPassword(store)), c.password);
    }
}

} // namespace
} // namespace quibbo::test
