#pragma once
// What each settings tab shows for the course settings, and what the tab's
// controls give back: plain data, no widgets. The forms copy a TabState to
// their controls (the fill) and build one from their controls (the read).
//
// Option groups are kept as the index of the selected button, -1 when no
// button of the group is selected. Texts are in the program's code page.
#include <array>
#include <cstdint>
#include <string>

namespace quibbo {

struct CourseSettings;

struct GeneralTabState {
    std::string courseName;        // txtCourseName
    int freq1 = 0;                 // optFreq1(0..3): A..D
    int freq2 = 0;                 // optFreq2(0..3)
    int alert = 2;                 // OptFreq(0..4)
    int barSize = 0;               // optMenu(0..1): SMALL, LARGE
    std::string instructorRemote;  // txtInstructorRemote
};

// The sixteen countdown lengths of CmbTimer, 15 s to 4 min.
extern const std::array<const char*, 16> kTimerLengths;

struct QuestionTabState {
    int timerMode = 0;        // optTimer(0..1): count up, count down
    bool timerListEnabled = false;
    int timerIndex = -1;      // CmbTimer's ListIndex; -1 leaves it as it is
    int chartType = 0;        // optChartType(0..1)
    int gridDisplay = 0;      // optGridDisplay(0..1): Hide, Display
    int voteDisplay = -1;     // optVoteDisplay(0..1); -1 none
    bool voteDisplayEnabled = false;
    int questionBox = 0;      // optQbox(0..1): Yes, No
};

struct ScoresTabState {
    std::string partPoints;   // txtPartPoints
    int partRequirement = 1;  // optPart(0..4)
    std::string perfAny;      // txtPerfAnyResponse
    std::string perfCorrect;  // txtPerfCorrect
    int perfCap = 0;          // optPerf(0..1): No, Yes
    std::string perfMax;      // txtPerfMaxPoints
    bool perfMaxEnabled = false;
};

struct RegistrationTabState {
    int displayNames = 2;     // OptDisplayNames(0..2)
    int cms = 0;              // OptCMS(0..11); 4 and 9 are never visible
    std::string webCode;      // TxtWebSecurity
};

// The CMS value each OptCMS option gives back, by index.
extern const std::array<const char*, 12> kCmsValues;

// ---- Fill: settings to control states
GeneralTabState FillGeneral(const CourseSettings& s);
QuestionTabState FillQuestion(const CourseSettings& s);
ScoresTabState FillScores(const CourseSettings& s);
RegistrationTabState FillRegistration(const CourseSettings& s);

// ---- Read-back: control states to settings. The general tab also gives
// the base frequency and room (0 = A .. 3 = D).
void ReadGeneral(const GeneralTabState& t, CourseSettings& s, std::int16_t& baseFrequency,
                 std::int16_t& baseRoom);
// `timerText` is CmbTimer's text.
void ReadQuestion(const QuestionTabState& t, const std::string& timerText, CourseSettings& s);
void ReadScores(const ScoresTabState& t, CourseSettings& s);
void ReadRegistration(const RegistrationTabState& t, CourseSettings& s);

// ---- Key filters
// The number boxes of the Scores tab: digits, ".", "-", backspace (8) and
// tab (9) pass; "." or "-" only while the trimmed text it lands in holds
// none. Returns the key to keep, 0 to swallow it.
std::int16_t NumericKeyFilter(std::int16_t keyAscii, const std::string& text);
// The instructor remote box: hexadecimal digits (either case, kept as
// typed), backspace and Enter pass.
std::int16_t InstructorRemoteKeyFilter(std::int16_t keyAscii);

// ---- The instructor remote box's check when the focus leaves it.
enum class RemoteCheck { Accepted, TooShort, Invalid };
RemoteCheck CheckInstructorRemote(const std::string& text);

// The letter an option of a frequency row stands for.
std::string FrequencyLetter(int index);

} // namespace quibbo
