// The settings dialog's four tabs filled from Config.CSV and read back, as
// "Set For Course" does with nothing changed (the standard forms, or the
// large-font ones for inputs of odd length): every setting a tab shows comes
// back as stored, up to what the tab itself shows otherwise (a choice in the
// spelling the tab gives back, a number box's default, outer blanks of the
// boxes that drop them); what no tab shows stays as it was; a second fill
// and read-back changes nothing more; and the file saved then loads back as
// read. Then a text pasted into one box (the input's last bytes) comes back
// as the box shows it, with no character replaced, never makes the box
// longer than its limit or its stored text, and is saved and loaded back
// as shown.
#include "ConfigChecks.h"
#include "FuzzCourse.h"

#include "app/Program.h"
#include "platform/CodePage.h"
#include "settings/SettingsScreens.h"
#include "settings/TabMapping.h"
#include "store/CourseSettings.h"
#include "store/Text.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

struct Rig {
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program{PlatformServices{clock, messages}};
};

Rig* rig = nullptr;

// The dialog is filled and read back here, never left: its return goes nowhere.
struct NoReturn final : PreferencesReturn {
    void ShowBar() override {}
    void SizeBar(bool) override {}
    void MakeBarTopMost() override {}
    void UntickScreenCapture() override {}
    void ConfigureBase() override {}
    void SendInstructorRemote() override {}
};

bool blank(const std::string& v) { return Trim(v).empty(); }
bool positive(const std::string& v) { return !blank(v) && Val(Trim(v)) > 0; }

// A choice setting: when stored in a spelling the tab gives back, it comes
// back as stored; otherwise as one of those spellings.
void ExpectChoice(const std::string& key, const std::string& stored, const std::string& read,
                  std::initializer_list<const char*> spellings)
{
    const bool storedIsOne = std::any_of(spellings.begin(), spellings.end(),
                                         [&](const char* s) { return stored == s; });
    if (storedIsOne) {
        ExpectSame(key + " stored as the tab gives it back", stored, read);
        return;
    }
    const bool readIsOne = std::any_of(spellings.begin(), spellings.end(),
                                       [&](const char* s) { return read == s; });
    if (!readIsOne)
        Mismatch(key + " read back in a spelling of the tab", "one of the tab's values", read);
}

void ExpectShownSettingsReadBack(const CourseSettings& stored, const CourseSettings& read)
{
    // The boxes: shown as stored, read back as shown.
    ExpectSame("COURSENAME", Trim(stored.COURSENAME), read.COURSENAME);
    ExpectSame("INSTRUCTORREMOTE", Trim(stored.INSTRUCTORREMOTE), read.INSTRUCTORREMOTE);
    ExpectSame("WEBCODE", Trim(stored.WEBCODE), read.WEBCODE);
    ExpectSame("PARTICIPATIONPOINTS",
               blank(stored.PARTICIPATIONPOINTS) ? std::string("1")
               : positive(stored.PARTICIPATIONPOINTS) ? stored.PARTICIPATIONPOINTS
                                                      : std::string("0"),
               read.PARTICIPATIONPOINTS);
    ExpectSame("PERFORMANCEANYCHOICE",
               positive(stored.PERFORMANCEANYCHOICE) ? Trim(stored.PERFORMANCEANYCHOICE) : std::string("0"),
               read.PERFORMANCEANYCHOICE);
    ExpectSame("PERFORMANCECORRECTCHOICE",
               blank(stored.PERFORMANCECORRECTCHOICE) ? std::string("1")
               : positive(stored.PERFORMANCECORRECTCHOICE) ? Trim(stored.PERFORMANCECORRECTCHOICE)
                                                           : std::string("0"),
               read.PERFORMANCECORRECTCHOICE);
    ExpectSame("PERFORMANCEMAXPOINTS",
               positive(stored.PERFORMANCEMAXPOINTS) ? stored.PERFORMANCEMAXPOINTS : std::string("-1"),
               read.PERFORMANCEMAXPOINTS);

    // The options.
    ExpectChoice("FREQUENCY1", stored.FREQUENCY1, read.FREQUENCY1, {"A", "B", "C", "D"});
    ExpectChoice("FREQUENCY2", stored.FREQUENCY2, read.FREQUENCY2, {"A", "B", "C", "D"});
    ExpectChoice("FREQUENCYALERT", stored.FREQUENCYALERT, read.FREQUENCYALERT, {"0", "1", "2", "3", "4"});
    ExpectChoice("COMMANDBARSIZE", stored.COMMANDBARSIZE, read.COMMANDBARSIZE, {"SMALL", "LARGE"});
    ExpectChoice("TIMER", stored.TIMER, read.TIMER,
                 {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"});
    ExpectChoice("CHARTTYPE", stored.CHARTTYPE, read.CHARTTYPE, {"1", "2"});
    ExpectChoice("SHOWGRID", stored.SHOWGRID, read.SHOWGRID, {"TRUE", "FALSE"});
    // With the grid hidden, the vote display shows no choice and reads back "TRUE".
    if (read.SHOWGRID == "TRUE")
        ExpectChoice("SHOWGRIDVOTES", stored.SHOWGRIDVOTES, read.SHOWGRIDVOTES, {"TRUE", "FALSE"});
    else
        ExpectSame("SHOWGRIDVOTES with the grid hidden", std::string("TRUE"), read.SHOWGRIDVOTES);
    ExpectChoice("SHOWQUESTIONBOX", stored.SHOWQUESTIONBOX, read.SHOWQUESTIONBOX, {"TRUE", "FALSE"});
    ExpectChoice("PARTICIPATIONREQUIREMENT", stored.PARTICIPATIONREQUIREMENT, read.PARTICIPATIONREQUIREMENT,
                 {"0", "1", "2", "3", "4"});
    ExpectChoice("CLASSREGISTRATION", stored.CLASSREGISTRATION, read.CLASSREGISTRATION, {"0", "1", "2"});
    ExpectChoice("CMS", stored.CMS, read.CMS,
                 {"GENERAL", "ANGEL", "WEB CT V", "D2L", "WEB CT", "MOODLE", "BB", "SAKAI", "WEB CT CE 4.1", "BB73",
                  "BB80"});

    // What no tab shows.
    ExpectSame("INTEGRATE", stored.INTEGRATE, read.INTEGRATE);
    ExpectSame("ENABLEWEBVOTING", stored.ENABLEWEBVOTING, read.ENABLEWEBVOTING);
    ExpectSame("ACCEPTUNREGISTEREDVOTES", stored.ACCEPTUNREGISTEREDVOTES, read.ACCEPTUNREGISTEREDVOTES);
    ExpectSame("DISPLAYSTUDENTID", stored.DISPLAYSTUDENTID, read.DISPLAYSTUDENTID);
    ExpectSame("MARKORA.EXE.MAJOR", stored.MarkoraExeMajor, read.MarkoraExeMajor);
    ExpectSame("MARKORA.EXE.MINOR", stored.MarkoraExeMinor, read.MarkoraExeMinor);
    ExpectSame("MARKORA.EXE.REV", stored.MarkoraExeRev, read.MarkoraExeRev);
}

void ExpectSameSettings(const std::string& what, const CourseSettings& a, const CourseSettings& b)
{
    const auto was = TextSettings(a);
    const auto now = TextSettings(b);
    for (size_t i = 0; i < was.size(); ++i)
        ExpectSame(what + ": " + was[i].first, was[i].second, now[i].second);
}

// The boxes, the setting each fills and the number of characters one may
// type into it.
struct Box {
    PrefTab tab;
    const char* name;
    std::string CourseSettings::*setting;
    int limit;
    bool trimmed;  // read back without outer blanks
};
const Box kBoxes[] = {
    {PrefTab::General, "txtCourseName", &CourseSettings::COURSENAME, 50, false},
    {PrefTab::General, "txtInstructorRemote", &CourseSettings::INSTRUCTORREMOTE, 8, false},
    {PrefTab::Registration, "TxtWebSecurity", &CourseSettings::WEBCODE, 100, true},
    {PrefTab::Scores, "txtPartPoints", &CourseSettings::PARTICIPATIONPOINTS, 3, false},
    {PrefTab::Scores, "txtPerfAnyResponse", &CourseSettings::PERFORMANCEANYCHOICE, 3, true},
    {PrefTab::Scores, "txtPerfCorrect", &CourseSettings::PERFORMANCECORRECTCHOICE, 3, true},
};

// A paste into one box, then the read-back: the setting is the box's text
// as shown, and the box grew no longer than it may.
void PasteIntoABox(SettingsScreens& screens, const std::string_view input)
{
    const Box& box = kBoxes[input.size() % std::size(kBoxes)];
    QLineEdit* edit = screens.Form(box.tab, screens.LargeFontSet()).findChild<QLineEdit*>(QLatin1String(box.name));
    if (!edit)
        Mismatch(std::string("the box ") + box.name, "a box", "none");
    const int before = static_cast<int>(edit->text().size());
    const std::string pasted(input.substr(input.size() - std::min<size_t>(input.size(), 12)));
    // Half of the pastes hold only the code page's characters, half may not.
    const QString text = input.size() % 4 < 2 ? FromAnsi(pasted) : QString::fromUtf8(pasted.data(),
                                                                                     static_cast<qsizetype>(pasted.size()));
    edit->end(false);
    edit->insert(text);
    const QString shown = edit->text();
    if (shown.size() > std::max(box.limit, before))
        Mismatch(std::string(box.name) + " length after a paste", std::to_string(std::max(box.limit, before)),
                 std::to_string(shown.size()));
    if (!OutsideCodePage(shown).isEmpty())
        Mismatch(std::string(box.name) + " holds only characters the file can hold", "none outside",
                 ToAnsi(OutsideCodePage(shown)));
    ReadPreferenceForms(screens);
    const std::string ansi = ToAnsi(shown);
    const std::string& read = screens.session.store.settings.*box.setting;
    const bool isBlank = blank(ansi);
    std::string expected = box.trimmed ? Trim(ansi) : ansi;
    if (box.setting == &CourseSettings::PERFORMANCEANYCHOICE && isBlank)
        expected = "0";
    else if (box.setting == &CourseSettings::PERFORMANCECORRECTCHOICE && isBlank)
        expected = "1";
    else if (box.setting == &CourseSettings::PARTICIPATIONPOINTS && isBlank)
        expected = "";
    ExpectSame(std::string(box.name) + " read back as shown", expected, read);

    // "Set For Course": the file gives back what the box showed, but for
    // outer blanks, which its reader trims.
    Store& store = screens.session.store;
    const std::string saved = read;
    if (SaveCourseSettings(store)) {
        store.settings.*box.setting = "?";
        LoadCourseSettings(store);
        ExpectSame(std::string(box.name) + " loaded back as saved", Trim(saved), store.settings.*box.setting);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_settings_tabs";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    ClearCourse();
    rig = new Rig;
    return 0;
}

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    ClearCourse();
    PutCourseFile("SessionData/Config.CSV", input);
    ResetServices(rig->clock, rig->messages);
    Program& program = rig->program;
    Store& store = program.store;
    ResetStore(store);
    if (size % 2 == 1)
        program.screen.Set({1024, 768, 120});
    else
        program.screen.Set({1280, 1024, 96});
    static NoReturn noReturn;
    SettingsScreens& screens = Settings(program, noReturn);

    LoadCourseSettings(store);
    const CourseSettings stored = store.settings;
    FillPreferenceForms(screens);
    ReadPreferenceForms(screens);
    const CourseSettings once = store.settings;
    ExpectShownSettingsReadBack(stored, once);

    // The next opening, with nothing changed again, changes nothing.
    FillPreferenceForms(screens);
    ReadPreferenceForms(screens);
    ExpectSameSettings("a second fill and read-back", once, store.settings);

    // "Set For Course": the file loads back as read.
    if (SaveCourseSettings(store)) {
        store.settings = CourseSettings{};
        LoadCourseSettings(store);
        ExpectSettingsReadBack("the settings saved and loaded", once, store.settings, false);
    }

    if (size > 0) {
        store.settings = once;
        FillPreferenceForms(screens);
        PasteIntoABox(screens, input);
    }
    return 0;
}
