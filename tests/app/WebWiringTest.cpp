// The web client installed in the running program as the program's windows
// install it: the welcome screen's Start opens the web session, quitting
// ends the poll and the session, and once the windows are gone the end of a
// question asks the service nothing.
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "commandbar/frmWelcome.h"
#include "platform/Clock.h"
#include "platform/HttpGet.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "store/CourseSettings.h"
#include "store/QuestionEnd.h"
#include "support/FakeWebService.h"
#include "support/TempDir.h"
#include "web/WebPolling.h"
#include "support/Fakes.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace quibbo::test {
namespace {

TEST(WebWiring, StartOpensTheSessionAndQuitEndsIt)
{
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    SimulatedBase base{clock};
    FakeWebService service;
    Program program(PlatformServices{clock, messages});
    program.store.ProgramFolder = dir.path();
    program.store.CourseFolder = dir.path();
    program.base.UseTransport(&base);
    program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
    WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\nwsHost=" + service.Host() + "\r\n");
    WriteBytes(dir / "SessionData/Config.CSV", "\"ENABLEWEBVOTING\",\"TRUE\",\"\"\r\n");
    service.ReplyIni("StartSession", "[Session]\r\nStatus=TRUE\r\nSessionID=WS9\r\nInstID=I1");

    {
        ProgramWindows windows(program);  // connects the web client with the bar
        program.modals.onShown = [](QDialog& d) { dynamic_cast<frmWelcome&>(d).cmdOK_Click(); };
        ASSERT_TRUE(windows.Form_Load());
        EXPECT_EQ(program.web.WebSessionID, "WS9");
        EXPECT_EQ(service.Functions(), std::vector<std::string>{"StartSession"});

        windows.CmdQuit_Click();  // Yes to "Quit Quibbo?"
        EXPECT_TRUE(program.web.Requests().WaitIdle(20000));  // queued, not awaited
        EXPECT_EQ(service.Functions(), (std::vector<std::string>{"StartSession", "EndPolling", "EndSession"}));
        EXPECT_EQ(program.web.WebSessionID, "");
    }
    service.Clear();
    program.store.tables.NextQuestionNumber = 2;
    bool ended = false;
    EndQuestionAwaitingWebVotes(program.store, program.base.questionEnd, program.store.tables.PolledQuestion(),
                [&ended](bool) { ended = true; });
    EXPECT_TRUE(ended) << "at once";
    EXPECT_TRUE(program.web.Requests().WaitIdle(20000));
    EXPECT_TRUE(service.Functions().empty());
}

} // namespace
} // namespace quibbo::test
