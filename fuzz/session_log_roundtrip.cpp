// The session log written from tables the program can hold (questions with
// their titles, times and correct answers, anonymous ones among them;
// remotes, lent remotes and web voters with their answers, attempts and
// times), resumed by the welcome screen's Resume and written again: the two
// writes hold the same bytes, and every remote and web voter comes back in
// its place with its answers and attempts.
#include "EntryChecks.h"
#include "FuzzCourse.h"

#include "store/RemoteId.h"
#include "commandbar/QuestionBox.h"
#include "store/CourseSettings.h"
#include "store/QuestionEnd.h"
#include "support/QuietScreens.h"
#include "store/SessionLog.h"
#include "store/SessionResume.h"
#include "store/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <limits>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

// Scoring settings as the Scores tab stores them, and some it would refuse.
const char* const kSettingTexts[] = {"0", "1", ".5", "2", "-1", "", "abc", "1e2", "0.25", "3", "4", "7"};

std::string Setting(FuzzedDataProvider& in) { return in.PickValueInArray(kSettingTexts); }

// A title as the question box and the on-the-fly window make it: a line
// typed by the instructor, without leading blanks.
std::string Title(FuzzedDataProvider& in)
{
    std::string t = in.ConsumeRandomLengthString(24);
    std::erase_if(t, [](char c) { return c == '\r' || c == '\n'; });
    t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
    return t;
}

std::string TimeText(FuzzedDataProvider& in)
{
    const int ms = in.ConsumeIntegralInRange(0, 24 * 3600 * 1000 - 1);
    return TimeOfDayText(QDateTime(QDate(2026, 3, 9), QTime::fromMSecsSinceStartOfDay(ms)));
}

// Seconds since the start of the question: whole milliseconds as vote
// intake measures them, or any finite number.
double Seconds(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return 0;
    case 1: return in.ConsumeIntegralInRange<std::int64_t>(-1000, 100'000'000) / 1000.0;
    case 2: {
        const double v = in.ConsumeFloatingPoint<double>();
        return std::isfinite(v) ? v : 0;
    }
    default: return in.ConsumeIntegralInRange(0, 3600);
    }
}

struct Written {
    std::int32_t remote = 0;
    std::string webId;
};

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ClearCourse();

    const int questions = in.ConsumeIntegralInRange(1, 12);
    std::vector<bool> anonymous(static_cast<size_t>(questions) + 1, false);
    std::vector<Written> rows;
    std::string first;
    {
        CourseStore& c = FreshStore(0);
        Store& store = c.store;
        CourseSettings& s = store.settings;
        s.PERFORMANCEMAXPOINTS = Setting(in);
        s.PARTICIPATIONPOINTS = Setting(in);
        s.PARTICIPATIONREQUIREMENT = Setting(in);
        s.PERFORMANCEANYCHOICE = Setting(in);
        s.PERFORMANCECORRECTCHOICE = Setting(in);
        // The resume reads the settings the log was written with.
        if (!SaveCourseSettings(store))
            return 0;

        VoteTables& session = store.tables;
        for (int k = 1; k <= questions; ++k) {
            QuestionRecord& rec = session.Question(k);
            rec.Title = in.ConsumeBool() ? "Question " + std::to_string(k) : Title(in);
            rec.StartTime = TimeText(in);
            rec.StopTime = in.ConsumeBool() ? TimeText(in) : std::string();
            rec.Anonymous = anonymous[static_cast<size_t>(k)] = in.ConsumeIntegralInRange(0, 5) == 0;
            if (in.ConsumeBool())
                store.answers.SetCorrectAnswer(rec.Title, in.ConsumeIntegralInRange<std::int16_t>(0, 5));
        }

        const int students = in.ConsumeIntegralInRange(0, 40);
        for (int i = 0; i < students; ++i) {
            const int slot = static_cast<int>(rows.size()) + 1;
            Written w;
            const int kind = in.ConsumeIntegralInRange(0, 3);
            const std::string id = kind == 0 ? in.ConsumeBytesAsString(12) : std::string();
            if (kind == 0 && !WebIdAccepted(id))
                continue;
            StudentRecord& st = session.Students[slot];
            if (kind == 0) {
                st.WebID = w.webId = id;
                st.RemoteID = w.remote = 1;
            } else {
                st.RemoteID = w.remote = in.ConsumeIntegralInRange(1, kMaxRemoteNumber);
                if (kind == 1) {
                    const std::string name = in.ConsumeRandomLengthString(20);
                    if (StudentTextAccepted(name))
                        store.registrations.RegisterRemoteForSession(FormatRemoteID(w.remote), name);
                }
            }
            for (int k = 1; k <= questions; ++k) {
                const auto q = static_cast<size_t>(k);
                st.Answer[q] = in.ConsumeIntegralInRange<std::int16_t>(0, 6);
                st.FirstAnswer[q] = in.ConsumeIntegralInRange<std::int16_t>(0, 6);
                st.Attempts[q] = in.ConsumeIntegralInRange<std::int16_t>(0, 32000);
                st.AnswerTime[q] = Seconds(in);
                st.FirstTime[q] = Seconds(in);
            }
            rows.push_back(w);
            session.StudentCount = static_cast<std::int16_t>(slot);
        }
        session.NextQuestionNumber = static_cast<std::int16_t>(questions + 1);
        if (!EndQuestionGivingUpWebVotes(store, test::QuietEnd(), store.tables.PolledQuestion()))
            Mismatch("the log of the tables is written", "written", "not written");
        first = CourseFileBytes(store.SessionFile);

        // Resumed in a new run of the program.
        CourseStore& again = FreshStore(1);
        bool registering = false;
        std::string instructor;
        bool startUp = true;
        const SessionLogRead read = ResumeLastSession(again.store, {registering, instructor, startUp});
        ExpectSame("questions resumed", questions, read.Questions);
        ExpectSame("rows resumed", static_cast<int>(rows.size()), read.Rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            const StudentRecord& was = store.tables.Students.Get(slot);
            const StudentRecord& now = again.store.tables.Students.Get(slot);
            const std::string where = "slot " + std::to_string(slot);
            ExpectSame(where + " remote", was.RemoteID, now.RemoteID);
            ExpectSame(where + " web voter", Trim(was.WebID), now.WebID);
            for (int k = 1; k <= questions; ++k) {
                const auto q = static_cast<size_t>(k);
                const std::string at = where + " question " + std::to_string(k);
                ExpectSame(at + " attempts", was.Attempts[q], now.Attempts[q]);
                if (anonymous[q])
                    continue;  // the log hides the answers of an anonymous question
                ExpectSame(at + " answer", was.Answer[q], now.Answer[q]);
                ExpectSame(at + " first answer", was.FirstAnswer[q], now.FirstAnswer[q]);
            }
        }
        if (!EndQuestionGivingUpWebVotes(again.store, test::QuietEnd(), again.store.tables.PolledQuestion()))
            Mismatch("the resumed log is written again", "written", "not written");
        ExpectSame("session log written, resumed and written again", first,
                   CourseFileBytes(again.store.SessionFile));
    }
    return 0;
}
