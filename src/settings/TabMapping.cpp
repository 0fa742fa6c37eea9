/*
 * Converts between the course's text settings and plain per-tab control states in both directions,
 * and holds the key filters and the remote check for the tabs' text boxes. The fill side trims and
 * upper-cases each choice before comparing it, and a value it does not recognise falls back to a
 * fixed default index. The read side writes canonical texts back and turns out-of-range indices
 * into defaults. The timer and CMS tables link the two sides: the fill turns a stored number into
 * a list index, and the read maps the list's text or the option index back.
 */
#include "settings/TabMapping.h"

#include "store/RemoteId.h"
#include "store/CourseSettings.h"
#include "store/Text.h"

namespace quibbo {

// Position k is stored as TIMER k+1: "3" fills index 2, "45 seconds", and reading that text back
// writes "3".
const std::array<const char*, 16> kTimerLengths = {
    "15 seconds",           "30 seconds",           "45 seconds",           "1 minute",
    "1 minute, 15 seconds", "1 minute, 30 seconds", "1 minute, 45 seconds", "2 minutes",
    "2 minutes, 15 seconds", "2 minutes, 30 seconds", "2 minutes, 45 seconds", "3 minutes",
    "3 minutes, 15 seconds", "3 minutes, 30 seconds", "3 minutes, 45 seconds", "4 minutes",
};

// Indexed by the OptCMS option, which ReadRegistration turns into the CMS text.
const std::array<const char*, 12> kCmsValues = {
    "GENERAL", "ANGEL", "WEB CT V", "D2L", "WEB CT", "MOODLE",
    "BB", "SAKAI", "WEB CT CE 4.1", "WEB CT CE 4.1", "BB73", "BB80",
};

namespace {

// A choice setting as the fill compares it.
std::string choice(const std::string& value) { return Upper(Trim(value)); }

bool blank(const std::string& value) { return Trim(value).empty(); }

// "0".."n-1" to that index, anything else to the fallback.
int digitChoice(const std::string& value, int count, int fallback)
{
    // Only a single digit below count is accepted: with count 5, "3" gives 3, while "7" or "12"
    // gives the fallback.
    const std::string c = choice(value);
    if (c.size() == 1 && c[0] >= '0' && c[0] < '0' + count)
        return c[0] - '0';
    return fallback;
}

int letterChoice(const std::string& value)
{
    // " c " becomes "C" and gives 2; anything else, blank included, gives 0, which is A.
    const std::string c = choice(value);
    if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'D')
        return c[0] - 'A';
    return 0;
}

// A number box's fill: blank gives `blankText`, a leading number above 0
// the text as stored, anything else "0".
std::string numberBox(const std::string& value, const char* blankText)
{
    if (blank(value))
        return blankText;
    // The test trims but the kept text does not: " 2.5" stays " 2.5", while "-1" gives "0".
    return Val(Trim(value)) > 0 ? value : "0";
}

std::string indexText(int index) { return std::to_string(index); }

} // namespace

GeneralTabState FillGeneral(const CourseSettings& s)
{
    GeneralTabState t;
    t.courseName = blank(s.COURSENAME) ? "" : Trim(s.COURSENAME);
    t.freq1 = letterChoice(s.FREQUENCY1);
    t.freq2 = letterChoice(s.FREQUENCY2);
    t.alert = digitChoice(s.FREQUENCYALERT, 5, 2);
    t.barSize = choice(s.COMMANDBARSIZE) == "LARGE" ? 1 : 0;
    t.instructorRemote = blank(s.INSTRUCTORREMOTE) ? "" : Trim(s.INSTRUCTORREMOTE);
    return t;
}

QuestionTabState FillQuestion(const CourseSettings& s)
{
    QuestionTabState t;
    const std::string timer = choice(s.TIMER);
    // Blank or "0" is count up with the list disabled; the list's selection is left as it was.
    if (timer.empty() || timer == "0") {
        t.timerMode = 0;
        t.timerListEnabled = false;
        t.timerIndex = -1;  // the list keeps its selection
    } else {
        t.timerMode = 1;
        t.timerListEnabled = true;
        // The list takes a whole index, rounded as the program rounds.
        const double index = RoundHalfEven(Val(Trim(s.TIMER)) - 1);
        t.timerIndex = (index >= 0 && index < static_cast<double>(kTimerLengths.size()))
                           ? static_cast<int>(index)
                           : 0;
    }
    t.chartType = choice(s.CHARTTYPE) == "2" ? 1 : 0;
    t.gridDisplay = choice(s.SHOWGRID) == "TRUE" ? 1 : 0;
    // Vote options are offered only while the grid is displayed; with the grid hidden, none is
    // selected and the group is disabled.
    if (t.gridDisplay == 1) {
        t.voteDisplay = choice(s.SHOWGRIDVOTES) == "TRUE" ? 1 : 0;
        t.voteDisplayEnabled = true;
    } else {
        t.voteDisplay = -1;
        t.voteDisplayEnabled = false;
    }
    const std::string qbox = choice(s.SHOWQUESTIONBOX);
    // Blank counts as Yes: only a non-blank text other than TRUE selects No.
    t.questionBox = (qbox.empty() || qbox == "TRUE") ? 0 : 1;
    return t;
}

ScoresTabState FillScores(const CourseSettings& s)
{
    ScoresTabState t;
    t.partPoints = numberBox(s.PARTICIPATIONPOINTS, "1");
    t.partRequirement = digitChoice(s.PARTICIPATIONREQUIREMENT, 5, 1);
    t.perfAny = numberBox(s.PERFORMANCEANYCHOICE, "0");
    t.perfCorrect = numberBox(s.PERFORMANCECORRECTCHOICE, "1");
    // The cap is on only for a positive leading number; "-1", "0" or blank leave it off with its
    // box empty.
    if (!blank(s.PERFORMANCEMAXPOINTS) && Val(Trim(s.PERFORMANCEMAXPOINTS)) > 0) {
        t.perfCap = 1;
        t.perfMax = s.PERFORMANCEMAXPOINTS;
        t.perfMaxEnabled = true;
    } else {
        t.perfCap = 0;
        t.perfMax.clear();
        t.perfMaxEnabled = false;
    }
    return t;
}

RegistrationTabState FillRegistration(const CourseSettings& s)
{
    RegistrationTabState t;
    const std::string cms = choice(s.CMS);
    struct Row {
        const char* value;
        int option;
    };
    static const Row rows[] = {
        {"ANGEL", 1},  {"WEB CT V", 2},      {"D2L", 3},           {"WEB CT", 4}, {"MOODLE", 5}, {"BB", 6},
        {"BLACKBOARD", 6}, {"SAKAI", 7}, {"WEB CT CE 4.1", 8}, {"WEB CT CE 6.1", 8}, {"BB73", 10}, {"BB80", 11},
    };
    t.cms = 0;
    // The last matching row wins, and an unknown name stays 0, GENERAL; BB and BLACKBOARD both
    // select 6.
    for (const Row& r : rows)
        if (cms == r.value)
            t.cms = r.option;
    // Three options; a digit from 3 to 9 or any other text falls back to 2.
    t.displayNames = digitChoice(s.CLASSREGISTRATION, 3, 2);
    t.webCode = blank(s.WEBCODE) ? "" : Trim(s.WEBCODE);
    return t;
}

void ReadGeneral(const GeneralTabState& t, CourseSettings& s, std::int16_t& baseFrequency,
                 std::int16_t& baseRoom)
{
    s.COURSENAME = t.courseName;
    s.COMMANDBARSIZE = t.barSize == 0 ? "SMALL" : "LARGE";
    s.FREQUENCYALERT = (t.alert >= 0 && t.alert <= 4) ? indexText(t.alert) : "2";
    // An out-of-range option becomes A (0) for both the stored letter and the base value, so the
    // two agree.
    const int f1 = (t.freq1 >= 0 && t.freq1 <= 3) ? t.freq1 : 0;
    const int f2 = (t.freq2 >= 0 && t.freq2 <= 3) ? t.freq2 : 0;
    s.FREQUENCY1 = FrequencyLetter(f1);
    baseFrequency = static_cast<std::int16_t>(f1);
    s.FREQUENCY2 = FrequencyLetter(f2);
    baseRoom = static_cast<std::int16_t>(f2);
    s.INSTRUCTORREMOTE = t.instructorRemote;
}

void ReadQuestion(const QuestionTabState& t, const std::string& timerText, CourseSettings& s)
{
    if (t.timerMode == 0) {
        s.TIMER = "0";
    } else {
        const std::string text = Upper(Trim(timerText));
        // A text matching no length writes "8"; a match writes its position plus one, so "2
        // minutes" also gives "8".
        s.TIMER = "8";
        for (size_t k = 0; k < kTimerLengths.size(); ++k)
            if (text == Upper(kTimerLengths[k])) {
                s.TIMER = std::to_string(k + 1);
                break;
            }
    }
    s.CHARTTYPE = t.chartType == 0 ? "1" : "2";
    s.SHOWGRID = t.gridDisplay == 0 ? "FALSE" : "TRUE";
    // Only index 0 writes FALSE, so -1, no option with the grid hidden, writes TRUE.
    s.SHOWGRIDVOTES = t.voteDisplay == 0 ? "FALSE" : "TRUE";
    s.SHOWQUESTIONBOX = t.questionBox == 0 ? "TRUE" : "FALSE";
}

void ReadScores(const ScoresTabState& t, CourseSettings& s)
{
    s.PARTICIPATIONPOINTS = blank(t.partPoints) ? "" : t.partPoints;
    s.PARTICIPATIONREQUIREMENT =
        (t.partRequirement >= 0 && t.partRequirement <= 4) ? indexText(t.partRequirement) : "1";
    s.PERFORMANCEANYCHOICE = blank(t.perfAny) ? "0" : Trim(t.perfAny);
    s.PERFORMANCECORRECTCHOICE = blank(t.perfCorrect) ? "1" : Trim(t.perfCorrect);
    // No cap is stored as "-1", which FillScores reads back as no cap.
    if (t.perfCap == 0)
        s.PERFORMANCEMAXPOINTS = "-1";
    else
        s.PERFORMANCEMAXPOINTS = blank(t.perfMax) ? "" : t.perfMax;
}

void ReadRegistration(const RegistrationTabState& t, CourseSettings& s)
{
    s.CLASSREGISTRATION = t.displayNames == 0 ? "0" : t.displayNames == 1 ? "1" : "2";
    s.CMS = (t.cms >= 0 && t.cms < static_cast<int>(kCmsValues.size())) ? kCmsValues[static_cast<size_t>(t.cms)]
                                                                        : "GENERAL";
    s.WEBCODE = blank(t.webCode) ? "" : Trim(t.webCode);
}

std::int16_t NumericKeyFilter(std::int16_t keyAscii, const std::string& text)
{
    const std::string t = Trim(text);
    if (keyAscii == '.' && t.find('.') != std::string::npos)
        return 0;
    if (keyAscii == '-' && t.find('-') != std::string::npos)
        return 0;
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == 8 || keyAscii == 9 ||
        keyAscii == '-')
        return keyAscii;
    return 0;
}

std::int16_t InstructorRemoteKeyFilter(std::int16_t keyAscii)
{
    // Lower-case letters are tested as upper case but returned unchanged.
    const int upper = (keyAscii >= 'a' && keyAscii <= 'z') ? keyAscii - 'a' + 'A' : keyAscii;
    if ((upper >= 'A' && upper <= 'F') || (upper >= '0' && upper <= '9') || keyAscii == 8 || keyAscii == 13)
        return keyAscii;
    return 0;
}

RemoteCheck CheckInstructorRemote(const std::string& text)
{
    std::string t = Trim(text);
    if (t.empty())
        return RemoteCheck::Accepted;
    // The length test comes before leading zeros are stripped, so "00000ABC" passes it and is then
    // checked as "ABC".
    if (t.size() < 8)
        return RemoteCheck::TooShort;
    StripLeadingZeros(t);
    return IsValidRemoteID(t) ? RemoteCheck::Accepted : RemoteCheck::Invalid;
}

std::string FrequencyLetter(int index)
{
    return (index >= 0 && index <= 3) ? std::string(1, static_cast<char>('A' + index)) : "A";
}

} // namespace quibbo
