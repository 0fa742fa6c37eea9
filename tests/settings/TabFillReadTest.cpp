// Each tab's fill from the course settings and its read-back, through the
// forms and their controls found by name.
#include "settings/SettingsFixture.h"
#include "store/RemoteId.h"
#include "store/Text.h"
#include "support/TypeText.h"

#include <algorithm>
#include <cctype>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace quibbo;
using namespace quibbo::test;

namespace {

using TextMember = std::string CourseSettings::*;

// Returns a copy with every byte lowered by std::tolower. The remote ID test uses it to build a
// lower-case form of a formatted ID, which shows that the check accepts either case.
std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char above 127 can be negative; the result is cast back to char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Each table-driven test runs all its rows against one program object, so every fill goes through
// FillWith. FillWith resets to defaults first, which keeps one row's setting from leaking into the
// next.
class TabFillReadTest : public SettingsTest {
protected:
    // Defaults, one setting changed, the four tabs filled.
    void FillWith(TextMember field, const char* stored)
    {
        SetDefaultSettings(program.session);
        // Writes through a pointer to member, so one helper serves every text setting. For
        // example, FillWith(&CourseSettings::CMS, "angel") sets only CMS and leaves the other
        // defaults in place.
        program.store.settings.*field = stored;
        // The forms are filled only after the change, so they show the changed value rather than
        // the default.
        FillPreferenceForms(Settings(program));
    }
};

// One row per stored value of a choice setting. Tab and array name find the option controls, and
// count is how many options Selected looks through. selected is the index expected to be checked
// after the fill, and readBack is the text that ReadPreferenceForms writes back into the same
// field.
struct OptionCase {
    TextMember field;
    const char* stored;
    PrefTab tab;
    const char* array;
    int count;
    int selected;        // -1: no option of the array selected
    const char* readBack;
};

// Read-back gives the text of the option shown, not the stored text. " b " checks index 1 and
// reads back "B", while an unknown "E" or a blank falls to index 0 and reads back "A". CMS "WEB CT
// CE 6.1" checks index 8 and reads back "WEB CT CE 4.1", and "canvas" falls to index 0, "GENERAL".
TEST_F(TabFillReadTest, ChoiceSettingsSelectTheirOptionAndReadBackWhatIsShown)
{
    // The fallback for a blank or unknown value differs per array: FREQUENCYALERT gives index 2,
    // PARTICIPATIONREQUIREMENT index 1, CLASSREGISTRATION index 2, and the other arrays index 0.
    // For optQbox, index 0 stands for "TRUE" and index 1 for "FALSE", so "yes" checks index 1 but
    // reads back "FALSE".
    const OptionCase cases[] = {
        {&CourseSettings::FREQUENCY1, " b ", PrefTab::General, "optFreq1", 4, 1, "B"},
        {&CourseSettings::FREQUENCY1, "E", PrefTab::General, "optFreq1", 4, 0, "A"},
        {&CourseSettings::FREQUENCY1, "", PrefTab::General, "optFreq1", 4, 0, "A"},
        {&CourseSettings::FREQUENCY2, "d", PrefTab::General, "optFreq2", 4, 3, "D"},
        {&CourseSettings::FREQUENCYALERT, "", PrefTab::General, "OptFreq", 5, 2, "2"},
        {&CourseSettings::FREQUENCYALERT, "9", PrefTab::General, "OptFreq", 5, 2, "2"},
        {&CourseSettings::FREQUENCYALERT, "soon", PrefTab::General, "OptFreq", 5, 2, "2"},
        {&CourseSettings::FREQUENCYALERT, "0", PrefTab::General, "OptFreq", 5, 0, "0"},
        {&CourseSettings::FREQUENCYALERT, " 4 ", PrefTab::General, "OptFreq", 5, 4, "4"},
        {&CourseSettings::COMMANDBARSIZE, "large", PrefTab::General, "optMenu", 2, 1, "LARGE"},
        {&CourseSettings::COMMANDBARSIZE, "MEDIUM", PrefTab::General, "optMenu", 2, 0, "SMALL"},
        {&CourseSettings::COMMANDBARSIZE, "", PrefTab::General, "optMenu", 2, 0, "SMALL"},
        {&CourseSettings::CHARTTYPE, "2", PrefTab::Question, "optChartType", 2, 1, "2"},
        {&CourseSettings::CHARTTYPE, "x", PrefTab::Question, "optChartType", 2, 0, "1"},
        {&CourseSettings::SHOWGRID, "true", PrefTab::Question, "optGridDisplay", 2, 1, "TRUE"},
        {&CourseSettings::SHOWGRID, "no", PrefTab::Question, "optGridDisplay", 2, 0, "FALSE"},
        {&CourseSettings::SHOWQUESTIONBOX, "", PrefTab::Question, "optQbox", 2, 0, "TRUE"},
        {&CourseSettings::SHOWQUESTIONBOX, "yes", PrefTab::Question, "optQbox", 2, 1, "FALSE"},
        {&CourseSettings::SHOWQUESTIONBOX, " true", PrefTab::Question, "optQbox", 2, 0, "TRUE"},
        {&CourseSettings::PARTICIPATIONREQUIREMENT, "3", PrefTab::Scores, "optPart", 5, 3, "3"},
        {&CourseSettings::PARTICIPATIONREQUIREMENT, "", PrefTab::Scores, "optPart", 5, 1, "1"},
        {&CourseSettings::PARTICIPATIONREQUIREMENT, "7", PrefTab::Scores, "optPart", 5, 1, "1"},
        {&CourseSettings::CLASSREGISTRATION, "0", PrefTab::Registration, "OptDisplayNames", 3, 0, "0"},
        {&CourseSettings::CLASSREGISTRATION, "1", PrefTab::Registration, "OptDisplayNames", 3, 1, "1"},
        {&CourseSettings::CLASSREGISTRATION, "", PrefTab::Registration, "OptDisplayNames", 3, 2, "2"},
        {&CourseSettings::CLASSREGISTRATION, "5", PrefTab::Registration, "OptDisplayNames", 3, 2, "2"},
        {&CourseSettings::CMS, "", PrefTab::Registration, "OptCMS", 12, 0, "GENERAL"},
        {&CourseSettings::CMS, "angel", PrefTab::Registration, "OptCMS", 12, 1, "ANGEL"},
        {&CourseSettings::CMS, "WEB CT V", PrefTab::Registration, "OptCMS", 12, 2, "WEB CT V"},
        {&CourseSettings::CMS, "d2l", PrefTab::Registration, "OptCMS", 12, 3, "D2L"},
        {&CourseSettings::CMS, "WEB CT", PrefTab::Registration, "OptCMS", 12, 4, "WEB CT"},
        {&CourseSettings::CMS, "Moodle", PrefTab::Registration, "OptCMS", 12, 5, "MOODLE"},
        {&CourseSettings::CMS, "blackboard", PrefTab::Registration, "OptCMS", 12, 6, "BB"},
        {&CourseSettings::CMS, "SAKAI", PrefTab::Registration, "OptCMS", 12, 7, "SAKAI"},
        {&CourseSettings::CMS, "WEB CT CE 6.1", PrefTab::Registration, "OptCMS", 12, 8, "WEB CT CE 4.1"},
        {&CourseSettings::CMS, " bb73 ", PrefTab::Registration, "OptCMS", 12, 10, "BB73"},
        {&CourseSettings::CMS, "BB80", PrefTab::Registration, "OptCMS", 12, 11, "BB80"},
        {&CourseSettings::CMS, "canvas", PrefTab::Registration, "OptCMS", 12, 0, "GENERAL"},
    };
    for (const OptionCase& c : cases) {
        // All rows run in one test, so the trace names the array and the stored text to show which
        // row a failed expectation belongs to.
        SCOPED_TRACE(std::string(c.array) + " <- \"" + c.stored + "\"");
        FillWith(c.field, c.stored);
        // Selected returns the index of the checked option among the first count options of the
        // array, or -1 when none is checked.
        EXPECT_EQ(Selected(c.tab, c.array, c.count), c.selected);
        ReadPreferenceForms(Settings(program));
        EXPECT_EQ(program.store.settings.*c.field, c.readBack);
    }
}

// 64 and 120 characters: longer than the course name's and the web code's boxes let one type.
const char* const kLongName = "Introduction to Organic Chemistry, Section 004 (Spring, Room 12)";
const char* const kLongCode =
    "K3Y-0123456789-0123456789-0123456789-0123456789-0123456789-0123456789-0123456789-0123456789-0123456789-01234567";

// One row per stored value of a text setting. shown is the box's text after the fill, and readBack
// is the field's text after ReadPreferenceForms. Name, remote and web code are trimmed on fill,
// while participation points keep " 7" with its leading space.
struct TextCase {
    TextMember field;
    const char* stored;
    PrefTab tab;
    const char* box;
    const char* shown;
    const char* readBack;
};

// Number boxes turn a blank into their default: "1" for participation and correct choice, "0" for
// any choice. Participation also turns "-5" or "abc" into "0". The last six rows show that the
// fill does not cut a stored text to the box's typing limit: the 64-character name and the
// 120-character code show and read back whole.
TEST_F(TabFillReadTest, TextSettingsShowAndReadBackAsTheirBoxRules)
{
    const TextCase cases[] = {
        {&CourseSettings::COURSENAME, "  Physics 101 ", PrefTab::General, "txtCourseName", "Physics 101", "Physics 101"},
        {&CourseSettings::COURSENAME, "   ", PrefTab::General, "txtCourseName", "", ""},
        {&CourseSettings::INSTRUCTORREMOTE, " 00012A4C ", PrefTab::General, "txtInstructorRemote", "00012A4C", "00012A4C"},
        {&CourseSettings::PARTICIPATIONPOINTS, "", PrefTab::Scores, "txtPartPoints", "1", "1"},
        {&CourseSettings::PARTICIPATIONPOINTS, "0", PrefTab::Scores, "txtPartPoints", "0", "0"},
        {&CourseSettings::PARTICIPATIONPOINTS, "-5", PrefTab::Scores, "txtPartPoints", "0", "0"},
        {&CourseSettings::PARTICIPATIONPOINTS, "abc", PrefTab::Scores, "txtPartPoints", "0", "0"},
        {&CourseSettings::PARTICIPATIONPOINTS, " 7", PrefTab::Scores, "txtPartPoints", " 7", " 7"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "", PrefTab::Scores, "txtPerfAnyResponse", "0", "0"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "2", PrefTab::Scores, "txtPerfAnyResponse", "2", "2"},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "", PrefTab::Scores, "txtPerfCorrect", "1", "1"},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "0", PrefTab::Scores, "txtPerfCorrect", "0", "0"},
        {&CourseSettings::WEBCODE, "  K3Y  ", PrefTab::Registration, "TxtWebSecurity", "K3Y", "K3Y"},
        {&CourseSettings::WEBCODE, "    ", PrefTab::Registration, "TxtWebSecurity", "", ""},
        // A stored value longer than its box lets one type shows and reads back whole.
        {&CourseSettings::PERFORMANCEANYCHOICE, "0.25", PrefTab::Scores, "txtPerfAnyResponse", "0.25", "0.25"},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "1000", PrefTab::Scores, "txtPerfCorrect", "1000", "1000"},
        {&CourseSettings::PARTICIPATIONPOINTS, "+0.5", PrefTab::Scores, "txtPartPoints", "+0.5", "+0.5"},
        {&CourseSettings::COURSENAME, kLongName, PrefTab::General, "txtCourseName", kLongName, kLongName},
        {&CourseSettings::INSTRUCTORREMOTE, "0012A4C85", PrefTab::General, "txtInstructorRemote", "0012A4C85",
         "0012A4C85"},
        {&CourseSettings::WEBCODE, kLongCode, PrefTab::Registration, "TxtWebSecurity", kLongCode, kLongCode},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- \"" + c.stored + "\"");
        FillWith(c.field, c.stored);
        EXPECT_EQ(Control<QLineEdit>(c.tab, c.box)->text().toStdString(), c.shown);
        ReadPreferenceForms(Settings(program));
        EXPECT_EQ(program.store.settings.*c.field, c.readBack);
    }
}

// A box of a tab filled with one setting, then typed and pasted into.
struct BoxEditCase {
    // pasted and at default to nullptr, so typing-only rows give six values; typed may itself be
    // nullptr for a row that only pastes.
    TextMember field;
    const char* stored;
    PrefTab tab;
    const char* box;
    const char* typed;             // at the end of the box
    const char* shown;             // after the typing and the paste
    const char* pasted = nullptr;  // then with Ctrl+V at the end, or over the whole text after a "*"
    const char* at = nullptr;      // where the typing goes instead: the box's text with the caret as "|"
                                   // or the selection in "[...]"
};

// Puts the caret, or the selection, where `at` marks it in the box's text.
void PlaceCaret(QLineEdit* box, const char* at)
{
    // marked keeps the markers for finding positions; plain drops all three so it can be compared
    // with the box's text.
    const QString marked = QString::fromUtf8(at);
    QString plain = marked;
    plain.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // A fatal assertion in a void helper returns from PlaceCaret only, so a row whose marked text
    // does not match the fill still goes on to type at the end of the box.
    ASSERT_EQ(box->text(), plain);
    // indexOf gives -1 when a marker is absent, so a row with "|" places a caret and a row without
    // one is taken as a selection.
    const auto caret = static_cast<int>(marked.indexOf(QLatin1Char('|')));
    const auto open = static_cast<int>(marked.indexOf(QLatin1Char('[')));
    // The selection starts at '[', whose index in marked equals its place in plain because no
    // marker comes before it. Its length is the index of ']' minus open minus one, the one being
    // the '[' itself. For "[1.]5": open is 0 and ']' is at 3, so the length is 2 and "1." is
    // selected. For "1|5" the caret goes to 1, between "1" and "5".
    if (caret >= 0)
        box->setCursorPosition(caret);
    else
        box->setSelection(open, static_cast<int>(marked.indexOf(QLatin1Char(']'))) - open - 1);
}

// Typing goes key by key, so refused characters are dropped and the rest kept. A blank
// correct-choice box shows "1" and stops at three characters, giving "123". The course name stops
// at 50 characters, so 40 stored plus "abcdefghijklm" keeps only up to "j".
TEST_F(TabFillReadTest, TypingStopsAtTheBoxLimitAndKeepsToTheCodePage)
{
    // Forty characters leave room for ten more under the course name's limit of 50.
    const std::string name40(40, 'n');
    const BoxEditCase cases[] = {
        // Typing stops at the limit (a blank setting shows "1")...
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "", PrefTab::Scores, "txtPerfCorrect", "234", "123"},
        {&CourseSettings::COURSENAME, name40.c_str(), PrefTab::General, "txtCourseName", "abcdefghijklm",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnabcdefghij"},
        // ...and a longer stored text cannot grow, however it is edited.
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "1000", PrefTab::Scores, "txtPerfCorrect", "5", "1000"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "0.25", PrefTab::Scores, "txtPerfAnyResponse", "\b\b7", "0.7"},
        {&CourseSettings::COURSENAME, kLongName, PrefTab::General, "txtCourseName", "\b\bXYZ",
         "Introduction to Organic Chemistry, Section 004 (Spring, Room 1"},
        // The boxes that go into Config.CSV keep out what its code page cannot hold.
        {&CourseSettings::COURSENAME, "Bio", PrefTab::General, "txtCourseName",
         " \xD0\x9A\xD1\x83\xD1\x80\xD1\x81 \xC3\xA9t\xC3\xA9", "Bio  \xC3\xA9t\xC3\xA9"},
        {&CourseSettings::WEBCODE, "K", PrefTab::Registration, "TxtWebSecurity", "\xC5\x81\xE2\x82\xAC", "K\xE2\x82\xAC"},
    };
    for (const BoxEditCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- \"" + c.stored + "\"");
        FillWith(c.field, c.stored);
        QLineEdit* box = Control<QLineEdit>(c.tab, c.box);
        // end(false) moves the caret to the end without selecting, so typed keys append rather
        // than replace.
        box->end(false);
        // A "\b" deletes the character before the caret. "0.25" with "\b\b7" becomes "0." and then
        // "0.7". The 64-character name drops to 62, still over 50, so all of "XYZ" is refused.
        TypeText(box, c.typed);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    }

    // A paste that holds a character outside the code page is refused, in
    // every box of the four tabs; the number boxes and the remote's hex box
    // take no such letter at all.
    const struct {
        // filtered marks the five boxes that have a key filter: the hex remote box and the four
        // number boxes. The course name and web code boxes have none.
        PrefTab tab;
        const char* name;
        bool filtered;  // a key filter judges the paste too
    } boxes[] = {
        {PrefTab::General, "txtCourseName", false},  {PrefTab::General, "txtInstructorRemote", true},
        {PrefTab::Scores, "txtPartPoints", true},    {PrefTab::Scores, "txtPerfAnyResponse", true},
        {PrefTab::Scores, "txtPerfCorrect", true},   {PrefTab::Scores, "txtPerfMaxPoints", true},
        {PrefTab::Registration, "TxtWebSecurity", false},
    };
    // One fill serves all seven boxes, because each is cleared before its inserts.
    SetDefaultSettings(program.session);
    FillPreferenceForms(Settings(program));
    for (const auto& b : boxes) {
        QLineEdit* box = Control<QLineEdit>(b.tab, b.name);
        box->clear();
        // Unlike typing, which drops only the refused character, an insert holding such a
        // character is refused whole. The "1" before it does not stay either, so every box is left
        // empty.
        box->insert(QString::fromUtf8("1\xC5\x81"));
        EXPECT_EQ(box->text(), QString()) << b.name;
        // Here the second character is one the code page holds. Boxes without a filter take "1"
        // with it, while filtered boxes still refuse the whole insert because their filter does
        // not let that letter be typed.
        box->insert(QString::fromUtf8("1\xC3\xA9"));
        EXPECT_EQ(box->text(), b.filtered ? QString() : QString::fromUtf8("1\xC3\xA9")) << b.name;
    }
}

// What a box holds is what Config.CSV gives back: the file cannot carry a
// comma or a double quote, and a number box takes, pasted too, only what
// its key filter lets one type. Whatever was typed or pasted, "Set For
// Course" writes the box's text and the next opening shows it unchanged.
TEST_F(TabFillReadTest, WhatConfigCsvCannotGiveBackNeverReachesABoxTypedOrPasted)
{
    // A typed comma or double quote is dropped key by key: "Physics 101" with ", Section \"B\""
    // ends as "Physics 101 Section B". A paste holding one is refused whole. The same happens to a
    // pasted newline, a comma or space in the hex box, "G7", and number pastes such as "2,5", "
    // 5", "5\t" or "..". An accepted paste lands entire: "C0DE" after "12AB", "5" after "1."
    // giving "1.5", and "*.5" replacing "3".
    const BoxEditCase cases[] = {
        {&CourseSettings::COURSENAME, "Physics 101", PrefTab::General, "txtCourseName", ", Section \"B\"",
         "Physics 101 Section B"},
        {&CourseSettings::COURSENAME, "Physics 101", PrefTab::General, "txtCourseName", nullptr, "Physics 101",
         ", Section \"B\""},
        {&CourseSettings::COURSENAME, "Physics", PrefTab::General, "txtCourseName", nullptr, "Physics", " 101\nLab"},
        {&CourseSettings::COURSENAME, "Physics", PrefTab::General, "txtCourseName", nullptr, "Physics 101 (Lab)",
         " 101 (Lab)"},
        {&CourseSettings::WEBCODE, "ab", PrefTab::Registration, "TxtWebSecurity", "cd,ef\"", "abcdef"},
        {&CourseSettings::WEBCODE, "ab", PrefTab::Registration, "TxtWebSecurity", nullptr, "ab", ",cd\"ef"},
        {&CourseSettings::WEBCODE, "ab", PrefTab::Registration, "TxtWebSecurity", nullptr, "ab-cd'ef", "-cd'ef"},
        {&CourseSettings::INSTRUCTORREMOTE, "", PrefTab::General, "txtInstructorRemote", nullptr, "", "12A4,C85"},
        {&CourseSettings::INSTRUCTORREMOTE, "", PrefTab::General, "txtInstructorRemote", nullptr, "", "12A4 C85"},
        {&CourseSettings::INSTRUCTORREMOTE, "12AB", PrefTab::General, "txtInstructorRemote", nullptr, "12AB", "G7"},
        {&CourseSettings::INSTRUCTORREMOTE, "12AB", PrefTab::General, "txtInstructorRemote", nullptr, "12ABC0DE",
         "C0DE"},
        {&CourseSettings::PARTICIPATIONPOINTS, "", PrefTab::Scores, "txtPartPoints", nullptr, "1", "*2,5"},
        {&CourseSettings::PARTICIPATIONPOINTS, "", PrefTab::Scores, "txtPartPoints", nullptr, "1", "*ab"},
        {&CourseSettings::PARTICIPATIONPOINTS, "", PrefTab::Scores, "txtPartPoints", nullptr, "2.5", "*2.5"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "2", PrefTab::Scores, "txtPerfAnyResponse", nullptr, "3-", "*3-"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "2", PrefTab::Scores, "txtPerfAnyResponse", nullptr, "2", " 5"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "2", PrefTab::Scores, "txtPerfAnyResponse", nullptr, "2", "5\t"},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "2", PrefTab::Scores, "txtPerfCorrect", nullptr, "2", ".."},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "1.", PrefTab::Scores, "txtPerfCorrect", nullptr, "1.5", "5"},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "3", PrefTab::Scores, "txtPerfCorrect", nullptr, ".5", "*.5"},
        // A stored text the filter would not let one type stays editable;
        // what it holds is not judged again, what comes in is.
        {&CourseSettings::PERFORMANCEMAXPOINTS, "4x", PrefTab::Scores, "txtPerfMaxPoints", "\b\b9", "90", "0"},
        {&CourseSettings::PERFORMANCEMAXPOINTS, "4x", PrefTab::Scores, "txtPerfMaxPoints", nullptr, "4x", "y"},
        {&CourseSettings::PERFORMANCEMAXPOINTS, "4x", PrefTab::Scores, "txtPerfMaxPoints", nullptr, "4x0", "0"},
        // A key is judged by the text it makes: a selected "." or "-" is
        // replaced, not counted; one left beside the caret or the selection is.
        {&CourseSettings::PARTICIPATIONPOINTS, "+0.5", PrefTab::Scores, "txtPartPoints", ".75", ".75", nullptr,
         "[+0.5]"},
        {&CourseSettings::PERFORMANCECORRECTCHOICE, "1.5", PrefTab::Scores, "txtPerfCorrect", ".2", ".25", nullptr,
         "[1.]5"},
        {&CourseSettings::PERFORMANCEANYCHOICE, "1.5", PrefTab::Scores, "txtPerfAnyResponse", ".2", "2.5", nullptr,
         "[1].5"},
        {&CourseSettings::PERFORMANCEMAXPOINTS, "5.", PrefTab::Scores, "txtPerfMaxPoints", ".", "5.", nullptr, "|5."},
        {&CourseSettings::PERFORMANCEMAXPOINTS, "15", PrefTab::Scores, "txtPerfMaxPoints", ".", "1.5", nullptr, "1|5"},
    };
    // Each row is filled fresh, typed or pasted into, and checked. It is then taken through a save
    // and a reload, and the box is checked again.
    for (const BoxEditCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- \"" + c.stored + "\" typed \"" + (c.typed ? c.typed : "") +
                     "\" at \"" + (c.at ? c.at : "") + "\" pasted \"" + (c.pasted ? c.pasted : "") + "\"");
        FillWith(c.field, c.stored);
        QLineEdit* box = Control<QLineEdit>(c.tab, c.box);
        // The caret goes to the end first, so rows without an at value append their typing;
        // PlaceCaret then moves it for rows that have one.
        box->end(false);
        // In "[1].5" a "." would make "..5", so it is refused and the selection stays; "2" then
        // replaces "1" to give "2.5". In "[1.]5" the "." replaces "1." to give ".5", and "2" makes
        // ".25". "|5." refuses the ".", while "1|5" takes it to make "1.5".
        if (c.at)
            PlaceCaret(box, c.at);
        if (c.typed)
            TypeText(box, c.typed);
        if (c.pasted) {
            // A leading "*" marks a paste over the whole text; c.pasted + 1 skips the marker so it
            // never reaches the clipboard.
            const bool overAll = c.pasted[0] == '*';
            // The paste goes through the application clipboard and a Ctrl+V key click, so the
            // box's own paste handling and any filter on it both run.
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted + (overAll ? 1 : 0)));
            if (overAll)
                box->selectAll();
            else
                box->end(false);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(box->text().toStdString(), c.shown);

        // "Set For Course", then the next opening.
        ReadPreferenceForms(Settings(program));
        const std::string read = program.store.settings.*c.field;
        // This assertion is fatal because after a failed save, the load below would not be
        // checking what was written.
        ASSERT_TRUE(SaveCourseSettings(program.store));
        // Overwriting with "?" makes the comparison below fail unless LoadCourseSettings actually
        // restores the saved text.
        program.store.settings.*c.field = "?";
        LoadCourseSettings(program.store);
        EXPECT_EQ(program.store.settings.*c.field, read);
        // Filling again from the reloaded value must show exactly the text the box held after
        // editing.
        FillPreferenceForms(Settings(program));
        EXPECT_EQ(Control<QLineEdit>(c.tab, c.box)->text().toStdString(), c.shown);
    }

    // An undo brings back what the box held; what comes in after it is
    // still judged.
    FillWith(&CourseSettings::PERFORMANCEMAXPOINTS, "4x");
    // Two backspaces delete the stored "4x", and Ctrl+Z brings it back, a text the filter would
    // not let one type.
    QLineEdit* box = Control<QLineEdit>(PrefTab::Scores, "txtPerfMaxPoints");
    box->end(false);
    TypeText(box, "\b\b");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "4x");
    // Pasted after the undo, ",y" is refused whole and the box keeps "4x".
    QGuiApplication::clipboard()->setText(QStringLiteral(",y"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "4x");
}

// TIMER indexes the 16 lengths of CmbTimer, with "0" or blank meaning count up. "4" shows "1
// minute" and "16" shows "4 minutes". "17", "-3" and "abc" fall to index 1, "15 seconds", and
// "2.9" lands on index 3, "45 seconds". In count-up mode the list is disabled and the value reads
// back as "0".
TEST_F(TabFillReadTest, TimerShowsCountUpOrItsLengthAndReadsBackItsPosition)
{
    struct Case {
        const char* stored;
        int mode;
        bool listEnabled;
        const char* shown;
        const char* readBack;
    };
    // The list keeps "30 seconds" from its load while counting up.
    const Case cases[] = {
        {"", 0, false, "30 seconds", "0"},        {"0", 0, false, "30 seconds", "0"},
        {"4", 1, true, "1 minute", "4"},          {" 16 ", 1, true, "4 minutes", "16"},
        {"17", 1, true, "15 seconds", "1"},       {"-3", 1, true, "15 seconds", "1"},
        {"abc", 1, true, "15 seconds", "1"},      {"2.9", 1, true, "45 seconds", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TIMER \"") + c.stored + "\"");
        // The forms are unloaded and the screens dropped and reopened for every row. The list then
        // shows what a fresh load puts in it, "30 seconds" in count-up mode, and not the previous
        // row's pick.
        Settings(program).UnloadAll();
        program.settingsScreens.reset();
        Settings(program, returnTo);
        UseScreen(1280, 1024, 96);
        FillWith(&CourseSettings::TIMER, c.stored);
        EXPECT_EQ(Selected(PrefTab::Question, "optTimer", 2), c.mode);
        QComboBox* list = Control<QComboBox>(PrefTab::Question, "CmbTimer");
        EXPECT_EQ(list->isEnabled(), c.listEnabled);
        // The list holds 16 entries whatever the mode.
        EXPECT_EQ(list->count(), 16);
        EXPECT_EQ(list->currentText().toStdString(), c.shown);
        ReadPreferenceForms(Settings(program));
        EXPECT_EQ(program.store.settings.TIMER, c.readBack);
    }
    // A list text that names none of the lengths reads back as 2 minutes.
    CourseSettings s;
    QuestionTabState t;
    t.timerMode = 1;
    ReadQuestion(t, "5 minutes", s);
    EXPECT_EQ(s.TIMER, "8");
    // The text is matched after trimming and regardless of case: " 1 MINUTE, 15 SECONDS " gives
    // index 5, one after "1 minute" at 4.
    ReadQuestion(t, " 1 MINUTE, 15 SECONDS ", s);
    EXPECT_EQ(s.TIMER, "5");
}

// With the grid hidden, neither vote option is checked, both are disabled, and read-back gives
// "TRUE" whatever was stored. With the grid shown, "true" checks option 1 and reads back "TRUE". A
// blank or unknown value checks option 0 and reads back "FALSE".
TEST_F(TabFillReadTest, VoteDisplayFollowsTheGridChoice)
{
    struct Case {
        const char* grid;
        const char* votes;
        int selected;
        bool enabled;
        const char* readBack;
    };
    const Case cases[] = {
        {"FALSE", "FALSE", -1, false, "TRUE"},  // hidden grid: neither option, read back TRUE
        {"TRUE", "true", 1, true, "TRUE"},
        {"TRUE", "", 0, true, "FALSE"},
        {"TRUE", "maybe", 0, true, "FALSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + "/" + c.votes);
        SetDefaultSettings(program.session);
        program.store.settings.SHOWGRID = c.grid;
        program.store.settings.SHOWGRIDVOTES = c.votes;
        FillPreferenceForms(Settings(program));
        EXPECT_EQ(Selected(PrefTab::Question, "optVoteDisplay", 2), c.selected);
        EXPECT_EQ(Option(PrefTab::Question, "optVoteDisplay", 0)->isEnabled(), c.enabled);
        EXPECT_EQ(Option(PrefTab::Question, "optVoteDisplay", 1)->isEnabled(), c.enabled);
        ReadPreferenceForms(Settings(program));
        EXPECT_EQ(program.store.settings.SHOWGRIDVOTES, c.readBack);
    }
    // Clicking Display after Hide always picks the first vote option.
    Option(PrefTab::Question, "optVoteDisplay", 1)->click();
    Option(PrefTab::Question, "optGridDisplay", 0)->click();
    EXPECT_EQ(Selected(PrefTab::Question, "optVoteDisplay", 2), -1);
    EXPECT_FALSE(Option(PrefTab::Question, "optVoteDisplay", 0)->isEnabled());
    // Showing the grid again checks vote option 0, not the option 1 picked before the hide.
    Option(PrefTab::Question, "optGridDisplay", 1)->click();
    EXPECT_EQ(Selected(PrefTab::Question, "optVoteDisplay", 2), 0);
    EXPECT_TRUE(Option(PrefTab::Question, "optVoteDisplay", 1)->isEnabled());
}

// A cap of "-1", "0", blank or "x" checks No (option 0), empties and disables the box, and reads
// back "-1". "5", " 12", "1000" and "2.75" check Yes and are shown and read back as stored, with "
// 12" keeping its space.
TEST_F(TabFillReadTest, PerformanceCapShowsYesWithItsNumberOrNoWithAnEmptyDisabledBox)
{
    struct Case {
        const char* stored;
        int selected;
        const char* shown;
        bool enabled;
        const char* readBack;
    };
    const Case cases[] = {
        {"-1", 0, "", false, "-1"}, {"0", 0, "", false, "-1"},   {"", 0, "", false, "-1"},
        {"x", 0, "", false, "-1"},  {"5", 1, "5", true, "5"},    {" 12", 1, " 12", true, " 12"},
        {"1000", 1, "1000", true, "1000"}, {"2.75", 1, "2.75", true, "2.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PERFORMANCEMAXPOINTS \"") + c.stored + "\"");
        FillWith(&CourseSettings::PERFORMANCEMAXPOINTS, c.stored);
        EXPECT_EQ(Selected(PrefTab::Scores, "optPerf", 2), c.selected);
        QLineEdit* box = Control<QLineEdit>(PrefTab::Scores, "txtPerfMaxPoints");
        EXPECT_EQ(box->text().toStdString(), c.shown);
        EXPECT_EQ(box->isEnabled(), c.enabled);
        ReadPreferenceForms(Settings(program));
        EXPECT_EQ(program.store.settings.PERFORMANCEMAXPOINTS, c.readBack);
    }
    // Yes with an emptied box stores a blank cap, which the next fill shows as No.
    Option(PrefTab::Scores, "optPerf", 1)->click();
    EXPECT_TRUE(Control<QLineEdit>(PrefTab::Scores, "txtPerfMaxPoints")->isEnabled());
    Control<QLineEdit>(PrefTab::Scores, "txtPerfMaxPoints")->setText("");
    ReadPreferenceForms(Settings(program));
    EXPECT_EQ(program.store.settings.PERFORMANCEMAXPOINTS, "");
    FillPreferenceForms(Settings(program));
    EXPECT_EQ(Selected(PrefTab::Scores, "optPerf", 2), 0);
    // No stores -1 whatever the box holds; emptied number boxes read back their defaults.
    Option(PrefTab::Scores, "optPerf", 1)->click();
    Control<QLineEdit>(PrefTab::Scores, "txtPerfMaxPoints")->setText("9");
    Option(PrefTab::Scores, "optPerf", 0)->click();
    EXPECT_FALSE(Control<QLineEdit>(PrefTab::Scores, "txtPerfMaxPoints")->isEnabled());
    Control<QLineEdit>(PrefTab::Scores, "txtPartPoints")->setText(" ");
    Control<QLineEdit>(PrefTab::Scores, "txtPerfAnyResponse")->setText("");
    Control<QLineEdit>(PrefTab::Scores, "txtPerfCorrect")->setText("  ");
    ReadPreferenceForms(Settings(program));
    EXPECT_EQ(program.store.settings.PERFORMANCEMAXPOINTS, "-1");
    EXPECT_EQ(program.store.settings.PARTICIPATIONPOINTS, "");
    EXPECT_EQ(program.store.settings.PERFORMANCEANYCHOICE, "0");
    EXPECT_EQ(program.store.settings.PERFORMANCECORRECTCHOICE, "1");
}

// Only the settings the tabs hold are rewritten. The frequency letters also set the channel's base
// values, counting from A as 0: "C" gives BaseFrequency 2 and "b" gives BaseRoom 1, and FREQUENCY2
// is stored in upper case. ENABLEWEBVOTING, INTEGRATE and the exe major field come through
// unchanged.
TEST_F(TabFillReadTest, ReadBackSetsTheBaseLettersAndLeavesTheOtherSettingsAlone)
{
    SetDefaultSettings(program.session);
    CourseSettings& s = program.store.settings;
    s.FREQUENCY1 = "C";
    s.FREQUENCY2 = "b";
    s.ENABLEWEBVOTING = true;
    s.INTEGRATE = "3";
    s.MarkoraExeMajor = "7";
    FillPreferenceForms(Settings(program));
    ReadPreferenceForms(Settings(program));
    EXPECT_EQ(program.channel.BaseFrequency, 2);
    EXPECT_EQ(program.channel.BaseRoom, 1);
    EXPECT_EQ(s.FREQUENCY2, "B");
    EXPECT_TRUE(s.ENABLEWEBVOTING);
    EXPECT_EQ(s.INTEGRATE, "3");
    EXPECT_EQ(s.MarkoraExeMajor, "7");
}

// "web ct" is matched regardless of case and checks option 4 even though that option is hidden, so
// no visible option appears chosen. The value reads back "WEB CT" until another option, here index
// 7, is clicked.
TEST_F(TabFillReadTest, AStoredWebCtLeavesNoVisibleOptionAndStaysUntilAnotherIsChosen)
{
    FillWith(&CourseSettings::CMS, "web ct");
    EXPECT_TRUE(Option(PrefTab::Registration, "OptCMS", 4)->isChecked());
    EXPECT_TRUE(Option(PrefTab::Registration, "OptCMS", 4)->isHidden());
    for (int i = 0; i < 12; ++i)
        if (i != 4) {
            EXPECT_FALSE(Option(PrefTab::Registration, "OptCMS", i)->isChecked()) << i;
        }
    ReadPreferenceForms(Settings(program));
    EXPECT_EQ(program.store.settings.CMS, "WEB CT");
    Option(PrefTab::Registration, "OptCMS", 7)->click();
    ReadPreferenceForms(Settings(program));
    EXPECT_EQ(program.store.settings.CMS, "SAKAI");
}

// The tab readers are called directly with every option index at -1, as when nothing is checked.
// Some fallbacks differ from the fill's: COMMANDBARSIZE reads back "LARGE" here, while a blank
// value fills as index 0, "SMALL".
TEST_F(TabFillReadTest, NoOptionSelectedReadsBackTheFallbacks)
{
    CourseSettings s;
    // Both values start at 9, so the zeros expected below show that ReadGeneral wrote them.
    std::int16_t frequency = 9, room = 9;
    GeneralTabState g;
    g.freq1 = g.freq2 = g.alert = g.barSize = -1;
    ReadGeneral(g, s, frequency, room);
    EXPECT_EQ(s.FREQUENCY1, "A");
    EXPECT_EQ(frequency, 0);
    EXPECT_EQ(room, 0);
    EXPECT_EQ(s.FREQUENCYALERT, "2");
    EXPECT_EQ(s.COMMANDBARSIZE, "LARGE");
    QuestionTabState q;
    q.timerMode = q.chartType = q.gridDisplay = q.voteDisplay = q.questionBox = -1;
    // With timerMode at -1, the list text still decides TIMER: "45 seconds" reads back "3".
    ReadQuestion(q, "45 seconds", s);
    EXPECT_EQ(s.TIMER, "3");
    EXPECT_EQ(s.CHARTTYPE, "2");
    EXPECT_EQ(s.SHOWGRID, "TRUE");
    EXPECT_EQ(s.SHOWGRIDVOTES, "TRUE");
    EXPECT_EQ(s.SHOWQUESTIONBOX, "FALSE");
    ScoresTabState sc;
    sc.partRequirement = sc.perfCap = -1;
    // With no cap option checked, perfMax passes through unchanged.
    sc.perfMax = "4";
    ReadScores(sc, s);
    EXPECT_EQ(s.PARTICIPATIONREQUIREMENT, "1");
    EXPECT_EQ(s.PERFORMANCEMAXPOINTS, "4");
    RegistrationTabState r;
    r.displayNames = r.cms = -1;
    ReadRegistration(r, s);
    EXPECT_EQ(s.CLASSREGISTRATION, "2");
    EXPECT_EQ(s.CMS, "GENERAL");
}

// NumericKeyFilter returns the key when it may go into a box holding the given text, and 0 when it
// is swallowed. The rows allow one "." and one "-": "." fails on "1.5" and " . ", and "-" fails on
// "-3" but passes on "1.5" and "5". Letters, space, "+" and carriage return (13) are swallowed;
// backspace (8) and tab (9) pass.
TEST(NumericKeyFilterTest, KeysPassOrAreSwallowedByTheWholeText)
{
    struct Case {
        char key;
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {'5', "", true},    {'.', "1.5", false}, {'-', "1.5", true},  {'-', "-3", false}, {'.', " 12 ", true},
        {'-', "5", true},   {'a', "", false},    {' ', "1", false},   {13, "1", false},   {8, "1.5", true},
        {9, "", true},      {'0', "-.", true},   {'+', "", false},    {'.', " . ", false},
    };
    for (const Case& c : cases) {
        const std::int16_t got = NumericKeyFilter(c.key, c.text);
        // The result is an int16_t, so it is compared with the key widened from char, or with 0.
        EXPECT_EQ(got, c.passes ? c.key : 0) << "key " << int(c.key) << " text \"" << c.text << "\"";
    }
}

// The remote key filter passes hex digits in either case, backspace and carriage return, and
// swallows the other keys listed. Unlike NumericKeyFilter, it lets 13 through.
TEST(InstructorRemoteTest, KeyFilterAndCheck)
{
    for (char k : {'a', 'F', '0', '9', char(8), char(13)})
        EXPECT_EQ(InstructorRemoteKeyFilter(k), k) << int(k);
    for (char k : {'g', '-', ' ', 'Z', '.'})
        EXPECT_EQ(InstructorRemoteKeyFilter(k), 0) << k;

    // valid has seven characters; the cases below put a "0" before it to make the eight-character
    // form.
    const std::string valid = FormatRemoteID(0x12A4C);  // "12A4C" and its check digits
    ASSERT_EQ(valid.size(), 7u);
    struct Case {
        std::string text;
        RemoteCheck result;
    };
    const Case cases[] = {
        {"", RemoteCheck::Accepted},
        {"   ", RemoteCheck::Accepted},
        {"12A4C6", RemoteCheck::TooShort},
        {"0" + valid, RemoteCheck::Accepted},
        {" 0" + Lower(valid) + " ", RemoteCheck::Accepted},
        {"0" + valid.substr(0, 5) + "00", RemoteCheck::Invalid},
        {"ZZZZZZZZ", RemoteCheck::Invalid},
    };
    // Blank or all-space text is accepted, and six characters are TooShort. The eight-character
    // form is accepted with surrounding spaces and in lower case. A leading "0", valid's first
    // five characters and then "00" is Invalid, as are non-hex letters.
    for (const Case& c : cases)
        EXPECT_EQ(CheckInstructorRemote(c.text), c.result) << "\"" << c.text << "\"";
}

} // namespace
