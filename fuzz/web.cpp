// The web polling service's replies, each through the call that reads it:
// the reply body is the input (Base64 of it, as the service sends its INI
// documents, or the raw body when the input starts with "!"). The build
// names the call (QUIBBO_FUZZ_WEB): the session start, the poll reports,
// the votes (merged into the student table, written to the session log and
// read back: every web voter comes back with its answer), the instructor's
// details, the university lookup, the sign-up.
#include "EntryChecks.h"
#include "FuzzCourse.h"

#include "app/Program.h"
#include "platform/HttpGet.h"
#include "store/QuestionEnd.h"
#include "store/SessionLog.h"
#include "store/SessionResume.h"
#include "store/Text.h"
#include "support/QuietScreens.h"
#include "web/Base64.h"
#include "web/SignUp.h"
#include "web/WebPolling.h"

#include <QApplication>

#include <fstream>

using namespace quibbo;
using namespace quibbo::fuzz;

#define QUIBBO_WEB_SESSION 1
#define QUIBBO_WEB_POLLING 2
#define QUIBBO_WEB_VOTES 3
#define QUIBBO_WEB_INSTRUCTOR 4
#define QUIBBO_WEB_UNIVERSITY 5
#define QUIBBO_WEB_SIGNUP 6

namespace {

// The service: every request gets the same reply.
struct InputService final : HttpClient {
    std::string body;
    HttpReply Fetch(const std::string&, const HttpLimits&, const HttpControl*) override { return {body, false, true}; }
};

// The program with its web client, whose vote fetch ends each question
// (without the timing file or the bar's buttons); made once, on the
// offscreen platform.
struct Web {
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program{PlatformServices{clock, messages}};
    WebPolling* client = program.webClient.get();
    test::QuietQuestionEnd quiet;
    QuestionEndCalls questionEnd{quiet, *client, quiet};
    std::shared_ptr<InputService> service = std::make_shared<InputService>();

    Web()
    {
        // The account the program stored at the sign-up.
        std::ofstream(ProgramFolder() / "web_voting_config.ini", std::ios::binary)
            << "[WebVoting]\r\nwsHost=http://127.0.0.1:9/ws/service.aspx\r\n[InstDetails]\r\n"
               "Email=cHJvZkB1bmkuZWR1\r\npwd=czNjcmV0\r\n";
    }

    // A new run with web voting on for the course.
    void Reset()
    {
        ResetServices(clock, messages);
        ResetStore(program.store);
        program.web.WebSessionID.clear();
        program.web.WebInstID.clear();
        program.web.http = service;
        program.store.settings.ENABLEWEBVOTING = true;
    }
};

Web* web = nullptr;

// The votes merged at question 1, written to the log at its stop and read
// back in a new run: every web voter in its place with its answer, first
// answer and attempts. Only when every voter ID is one the log row carries.
void VotesRoundTrip(Program& program)
{
    Store& store = program.store;
    VoteTables& session = store.tables;
    session.Question(1).Title = "Q1";
    session.NextQuestionNumber = 2;
    program.web.WebSessionID = "WS42";
    // The reply comes from the queue's worker, through the event loop.
    bool ended = false;
    bool written = false;
    EndQuestionAwaitingWebVotes(store, web->questionEnd, store.tables.PolledQuestion(), [&](bool ok) {
        ended = true;
        written = ok;
    });
    for (int i = 0; i < 1000 && !ended; ++i) {
        program.web.Requests().WaitIdle(10);
        QCoreApplication::processEvents();
    }
    if (!written)
        return;
    for (int slot = 1; slot <= session.StudentCount; ++slot)
        if (!WebIdAccepted(session.Students.Get(slot).WebID))
            return;
    CourseStore& again = FreshStore();
    const SessionLogRead read = LoadSessionLog(again.store, store.SessionFile);
    ExpectSame("web voters read back", static_cast<int>(session.StudentCount), read.Rows);
    for (int slot = 1; slot <= session.StudentCount; ++slot) {
        const StudentRecord& was = session.Students.Get(slot);
        const StudentRecord& now = again.store.tables.Students.Get(slot);
        const std::string at = "web voter " + Printable(was.WebID);
        ExpectSame(at + " ID", was.WebID, now.WebID);
        ExpectSame(at + " answer", was.Answer[1], now.Answer[1]);
        ExpectSame(at + " first answer", was.FirstAnswer[1], now.FirstAnswer[1]);
        ExpectSame(at + " attempts", was.Attempts[1], now.Attempts[1]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_web";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    ClearCourse();
    web = new Web;
    return 0;
}

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(AsText(data, size));
    web->service->body = !input.empty() && input[0] == '!' ? input.substr(1) : Base64EncodeBytes(input);
    ClearCourse();
    web->Reset();
    Program& program = web->program;
    Store& store = program.store;

#if QUIBBO_FUZZ_WEB == QUIBBO_WEB_SESSION
    StartWebSession(program.session, program.web);
    const std::string id = program.web.WebSessionID;
    if (!id.empty() && (Trim(id) != id || Upper(id) == "NULL"))
        Mismatch("the session ID taken", "a trimmed ID", id);
#elif QUIBBO_FUZZ_WEB == QUIBBO_WEB_POLLING
    program.web.WebSessionID = "WS42";
    store.tables.NextQuestionNumber = 2;
    web->client->PollStarted();
    web->client->PollEnded();
    web->client->EndWebSession();
    // The calls went to the queue's worker: done, and their ends served,
    // before the next input.
    program.web.Requests().WaitIdle(10000);
    QCoreApplication::processEvents();
#elif QUIBBO_FUZZ_WEB == QUIBBO_WEB_VOTES
    VotesRoundTrip(program);
#elif QUIBBO_FUZZ_WEB == QUIBBO_WEB_INSTRUCTOR
    const InstructorDetails d = FetchInstructorDetails(*web->service, store, "Bio 101");
    if (d.selected >= static_cast<int>(d.universities.size()))
        Mismatch("the account's university", "one of the list", std::to_string(d.selected));
    for (const std::string& u : d.universities)
        if (Upper(Trim(u)) == "NULL" || Trim(u).empty())
            Mismatch("a university of the details", "a name", u);
#elif QUIBBO_FUZZ_WEB == QUIBBO_WEB_UNIVERSITY
    for (const std::string& u : LookupUniversities(*web->service, store, "12345"))
        if (Upper(Trim(u)) == "NULL" || Trim(u).empty())
            Mismatch("a university of the lookup", "a name", u);
#elif QUIBBO_FUZZ_WEB == QUIBBO_WEB_SIGNUP
    SignUpForm form;
    form.email = form.confirmEmail = "prof@uni.edu";
    form.password = "s3cret";
    form.firstName = "Ada";
    form.lastName = "Lovelace";
    form.zipCode = "12345";
    form.university = "State University";
    form.enable = true;
    SendInstRegister(*web->service, store, form, "Bio 101");
#else
#error QUIBBO_FUZZ_WEB names no call
#endif
    return 0;
}
