// The session log read back by the welcome screen's Resume. The input is the
// newest log of the course folder. Whatever the reader takes must come back
// the same through the writer: resumed, written, resumed and written again,
// the two writes hold the same bytes.
#include "FuzzCourse.h"
#include "store/QuestionEnd.h"
#include "support/QuietScreens.h"

#include "store/SessionLog.h"
#include "store/SessionResume.h"

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

const char* const kLog = "SessionData/L2603091000.csv";

// Resumes the course's newest log in a new run and writes it as after its last question;
// the bytes written, or nothing when the log was not readable.
bool ResumeAndWrite(int run, std::string& written)
{
    CourseStore& c = FreshStore(run);
    bool registering = true;
    std::string instructor;
    bool startUp = true;
    const SessionLogRead read = ResumeLastSession(c.store, {registering, instructor, startUp});
    if (!read.Readable())
        return false;
    if (!EndQuestionGivingUpWebVotes(c.store, test::QuietEnd(), c.store.tables.PolledQuestion()))
        Mismatch("a resumed log is written again", "written", "not written");
    written = CourseFileBytes(kLog);
    return true;
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearCourse();
    PutCourseFile(kLog, AsText(data, size));
    std::string first, second;
    if (!ResumeAndWrite(0, first))
        return 0;
    if (!ResumeAndWrite(1, second))
        Mismatch("the written log resumes", "readable", "not readable");
    ExpectSame("session log written, resumed and written again", first, second);
    return 0;
}
