// Three questions in a row against the simulated base: a plain START / STOP
// whose last vote arrives only during the stop, a question box with a typed
// title and answer, and an anonymous question started and stopped from the
// instructor's remote. The session log's cells tell what was recorded.
#include "CycleFixture.h"

namespace quibbo::test {
namespace {

constexpr std::int32_t R1 = 0x100001, R2 = 0x100002, R3 = 0x100003, R4 = 0x100004, R5 = 0x100005,
                       R6 = 0x100006, kInstructor = 0x777777;

class CycleEndToEnd : public CycleFixture {
protected:
    // The log's lines split into trimmed cells.
    std::vector<std::vector<std::string>> Cells() const
    {
        std::vector<std::vector<std::string>> rows;
        std::string text = LogText();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            std::vector<std::string> fields(80);
            const int last = SplitCsvLine(text.substr(at, end - at), fields, ',', CsvQuotes::Switch);
            fields.resize(static_cast<size_t>(last + 1));
            for (auto& f : fields)
                f = Trim(f);
            rows.push_back(fields);
            at = end + 2;
        }
        return rows;
    }
    static const std::vector<std::string>& Row(const std::vector<std::vector<std::string>>& rows,
                                               const std::string& first)
    {
        for (const auto& r : rows)
            if (!r.empty() && r[0] == first)
                return r;
        static const std::vector<std::string> none;
        ADD_FAILURE() << "no row " << first;
        return none;
    }
    // Question q's cells of a remote's row: answer, score, time, attempts,
    // first answer, first time.
    static std::vector<std::string> Cells(const std::vector<std::string>& row, int q)
    {
        const size_t from = 3 + 6 * static_cast<size_t>(q - 1);
        if (row.size() < from + 6)
            return {};
        return {row.begin() + static_cast<std::ptrdiff_t>(from), row.begin() + static_cast<std::ptrdiff_t>(from + 6)};
    }
    static std::string Id(std::int32_t remote) { return "#" + FormatRemoteID(remote); }
};

TEST_F(CycleEndToEnd, ThreeQuestionsGiveTheRightSessionLog)
{
    program.remotes.InstructorID = FormatRemoteID(kInstructor);
    store.settings.PERFORMANCECORRECTCHOICE = "1";
    // Every poll replays the script from its start; each question is stopped
    // at another moment, so each sees more of it.
    sim.AddVote(200, R1, 'A');
    sim.AddVote(300, R2, 'B');
    sim.AddVote(400, R3, 'C');
    sim.AddVote(1050, R6, 'B');  // reaches question 1 only during its stop
    sim.AddVote(2000, R1, 'C');
    sim.AddVote(2200, R4, 'D');
    sim.AddVote(4000, R2, 'E');
    sim.AddVote(4100, R5, 'A');
    sim.AddVote(5000, kInstructor, 'A');
    sim.AddVote(5000, kInstructor, 'A');  // the same key in the same moment counts once

    // Question 1: START and STOP on the bar; its answer C set from the remote.
    ClickStart();
    Tick();
    PollFor(1000);
    ClickStart();
    EXPECT_EQ(base.votes.FindSlot(R6), 0) << "not read before the stop";
    Tick();
    ASSERT_TRUE(bar->cmdStart->isEnabled());
    Chart().show();
    for (int i = 0; i < 3; ++i)
        instructorKeys->InstructorCommand(5);
    Chart().hide();

    // Question 2: the question box, a typed title and answer.
    store.settings.SHOWQUESTIONBOX = "TRUE";
    ScriptBox([](frmNewQuestion& box) {
        box.TypeTitle("Capital?");
        box.txtPassword->setText("c");
        box.cmdOK_Click();
    });
    ClickStart();
    Tick();
    PollFor(3000);
    ClickStart();
    Tick();
    store.settings.SHOWQUESTIONBOX = "FALSE";

    // Question 3: anonymous, started and stopped by the instructor's key A.
    store.tables.AnonymousQuestion = true;
    bar->cmdStart->SetText("START (*)");
    instructorKeys->InstructorCommand(1);
    EXPECT_EQ(Caption(), "STOP (*)");
    Tick();
    // The key arrives inside a tick; the stop it asks for comes once that
    // tick is over, and a later tick serves it.
    const int writes = logWriter.writes;
    for (int i = 0; i < 200 && logWriter.writes == writes; ++i)
        Tick();
    ASSERT_EQ(logWriter.writes, writes + 1) << "the remote's A stopped the poll";
    Tick();
    EXPECT_FALSE(sim.Polling());
    EXPECT_EQ(Caption(), "START");
    EXPECT_TRUE(bar->cmdStart->isEnabled());
    EXPECT_EQ(store.tables.NextQuestionNumber, 4) << "the repeated A did not start a fourth question";
    EXPECT_EQ(logWriter.writes, 3);
    EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));

    const auto rows = Cells();
    const auto& titles = Row(rows, "Question");
    ASSERT_GE(titles.size(), 16u);
    EXPECT_EQ(titles[3], "Question 1");
    EXPECT_EQ(titles[9], "Capital?");
    EXPECT_EQ(titles[15], "Question 3");
    const auto& starts = Row(rows, "Start Time");
    const auto& stops = Row(rows, "Stop Time");
    ASSERT_GE(stops.size(), 16u);
    for (int q = 1; q <= 3; ++q) {
        const size_t cell = 3 + 6 * static_cast<size_t>(q - 1);
        EXPECT_EQ(starts[cell], Record(q).StartTime) << q;
        EXPECT_EQ(stops[cell], Record(q).StopTime) << q;
        EXPECT_FALSE(Record(q).StopTime.empty()) << q;
    }
    const auto& correct = Row(rows, "Correct Answer");
    EXPECT_EQ(correct[3], "3");
    EXPECT_EQ(correct[9], "3");
    EXPECT_EQ(correct[15], "0");

    // Counts per answer: question 1 A1 B2 C1, question 2 B2 C2 D1, question 3 one of each but C2.
    const std::pair<const char*, std::array<const char*, 3>> counts[] = {
        {"Response A", {"1", "0", "1"}}, {"Response B", {"2", "2", "1"}}, {"Response C", {"1", "2", "2"}},
        {"Response D", {"0", "1", "1"}}, {"Response E", {"0", "0", "1"}}};
    for (const auto& [row, perQuestion] : counts)
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(Row(rows, row)[3 + 6 * static_cast<size_t>(q - 1)], perQuestion[static_cast<size_t>(q - 1)])
                << row << " question " << q;

    struct Expect {
        std::int32_t remote;
        int q;
        const char *answer, *score, *attempts, *first;
    };
    const Expect expects[] = {
        {R1, 1, "A", "0", "1", "A"}, {R1, 2, "C", "1", "2", "A"}, {R1, 3, "X", "0", "2", "X"},
        {R2, 1, "B", "0", "1", "B"}, {R2, 3, "X", "0", "2", "X"}, {R3, 1, "C", "1", "1", "C"},
        {R3, 2, "C", "1", "1", "C"}, {R4, 1, "", "0", "0", ""},   {R4, 2, "D", "0", "1", "D"},
        {R5, 2, "", "0", "0", ""},   {R5, 3, "X", "0", "1", "X"}, {R6, 1, "B", "0", "1", "B"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(Id(e.remote) + " question " + std::to_string(e.q));
        const auto c = Cells(Row(rows, Id(e.remote)), e.q);
        ASSERT_EQ(c.size(), 6u);
        EXPECT_EQ(c[0], e.answer);
        EXPECT_EQ(c[1], e.score);
        EXPECT_EQ(c[3], e.attempts);
        EXPECT_EQ(c[4], e.first);
    }
    for (const auto& r : rows)
        EXPECT_NE(r[0], Id(kInstructor)) << "the instructor's keys are no votes";
}

} // namespace
} // namespace quibbo::test
