/*
 * Tests of the welcome screen, run on a program whose folders sit in a temporary directory and
 * whose clock starts at a fixed moment, so the session's file names come out the same on every
 * run. Each test builds a frmWelcome from program.session and the fake outward calls in others;
 * building it does the loading, and the tests then read what it left in program.store,
 * program.startUp and program.preferences. The click handlers are called directly, and their
 * effect shows in the StartUpMode and QuitNow flags that the welcome loop reads. The layout tests
 * set a screen mode, show the window and check widget geometry and rendered pixels.
 */
#include "app/Program.h"
#include "commandbar/frmWelcome.h"
#include "controls/CaptionFit.h"
#include "controls/WholeItems.h"
#include "platform/CodePage.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/QuestionEnd.h"
#include "store/SessionLog.h"
#include "support/QuietScreens.h"
#include "support/ProgramOnTempFolder.h"
#include "support/TempDir.h"
#include "support/Fakes.h"
#include "support/FakeWelcomeCalls.h"
#include "support/Ink.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quibbo;
using namespace quibbo::test;

namespace {

class WelcomeTest : public ProgramOnTempFolder {
protected:
    // The fixed start time is what the expected session, log and resume file names are built from.
    WelcomeTest() : ProgramOnTempFolder({.start = QDateTime(QDate(2026, 12, 14), QTime(9, 5))})
    {
        program.store.CourseFolder = dir / "Physics101";
        // The session data folder must exist before the screen loads, because the session's files
        // are named and found inside it.
        MakeDirectory(program.store.SessionDataFolder());
        // StartUpMode set means the welcome loop is running; the Start, Resume and Quit handlers
        // clear it and the Settings and Loan handlers leave it set.
        program.startUp.StartUpMode = true;
        // A 1280x1024 screen at 96 dpi gives the full layout, not the compact one (see the compact
        // layout test).
        program.screen.Set({1280, 1024, 96});
    }

    // Fake of the calls the welcome screen makes to the rest of the program; tests replace its
    // members (openUsbTrace, startWebSession, openPreferences, showManualRegistration) to record
    // the calls or to make them fail.
    FakeWelcomeCalls others;
};

TEST_F(WelcomeTest, LoadingNamesTheSessionAndPreparesTheCourse)
{
    // A course folder with no settings file, no question list, no roster and no earlier log: each
    // check below is what loading does in that empty case.
    frmWelcome w(program.session, others);
    const Store& s = program.store;
    // The session file's name is derived from the fixture's start time, and the event log takes
    // the same name with a .log extension.
    EXPECT_EQ(s.SessionFile, "SessionData/L2612140905.csv");
    EXPECT_EQ(s.log.EventLogFile, s.CourseFolder / "SessionData/L2612140905.log");
    EXPECT_EQ(s.registrations.RemoteIDFile, (s.SessionDataFolder() / "RemoteID.csv").string());
    EXPECT_TRUE(FileExists(s.ConfigFile())) << "a course without settings gets the defaults";
    EXPECT_EQ(s.settings.CMS, "GENERAL");
    EXPECT_TRUE(s.QuestionListFile.empty());
    EXPECT_TRUE(s.roster.RosterFile.empty());
    EXPECT_FALSE(w.ResumeOffered()) << "no earlier log";
    // The loan tile starts highlighted, and any mouse move over the window clears it; the
    // synthetic move below stands in for the pointer.
    EXPECT_EQ(w.Highlight(), "loan") << "the loan tile's frame shows until the pointer moves";
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_EQ(w.Highlight(), "");
    EXPECT_EQ(w.findChild<QLabel*>("lblVer")->text(),
              QString::fromStdString("Version " + ProgramVersionMajor() + "." + ProgramVersionMinor() + "." +
                                     ProgramVersionRev()));
}

TEST_F(WelcomeTest, ATraceThatCannotBeOpenedIsLoggedAndTheLoadGoesOn)
{
    // A raised diagnostic level makes the load try to open the USB trace, and the fake below makes
    // that fail.
    program.store.log.DiagnosticLevel = 5;
    others.openUsbTrace = [] { return false; };
    frmWelcome w(program.session, others);
    EXPECT_TRUE(FileExists(program.store.ConfigFile())) << "the settings check still runs";
    // Unlike the plain load, no tile is left highlighted when the trace could not be opened.
    EXPECT_EQ(w.Highlight(), "");
    std::string events;
    ASSERT_TRUE(ReadWholeFile(program.store.log.EventLogFile, events));
    EXPECT_NE(events.find("Unable to open the USB trace"), std::string::npos) << events;
}

TEST_F(WelcomeTest, CourseFilesAndAnEarlierLogAreFound)
{
    // The lower-case name with an upper-case extension is still found, so the question list is
    // matched whatever its case.
    WriteBytes(program.store.CourseFolder / "questionlist.CSV", "Q1,A\r\n");
    WriteBytes(program.store.CourseFolder / "Roster.txt", "Doe,Jane,AB12\r\n");
    // Any earlier L-file in the session data folder is enough for Resume to be offered.
    WriteBytes(program.store.SessionDataFolder() / "L2612010800.csv", "x");
    frmWelcome w(program.session, others);
    EXPECT_FALSE(program.store.QuestionListFile.empty());
    EXPECT_FALSE(program.store.roster.RosterFile.empty());
    EXPECT_TRUE(w.ResumeOffered());
}

// Each case writes a settings file with only a course name, then checks the label: an empty name
// or "mycoursepc" (matched whatever its case) falls back to the folder's name, blanks around a
// name are trimmed, decomposed accents come out composed, and code-page bytes in either source are
// shown as UTF-8.
TEST_F(WelcomeTest, CourseLabelShowsTheNameOrElseTheFolder)
{
    // The folder's name is UTF-8 on disk, or the code page's bytes where an
    // older version named it; the course name is in the code page.
    struct Case {
        const char* folder;
        const char* courseName;
        const char* shown;  // UTF-8
    } cases[] = {
        {"Physics101", "", "Physics101"},
        {"Physics101", "mycoursepc", "Physics101"},
        {"Physics101", " Chemistry ", "Chemistry"},
        {"Biologie g\xC3\xA9n\xC3\xA9rale", "", "Biologie g\xC3\xA9n\xC3\xA9rale"},
        {"Qui\xCC\x81mica", "", "Qu\xC3\xAD" "mica"},  // the accent apart: composed
        {"PHYS-101 M\xE9" "canique", "MyCoursePC", "PHYS-101 M\xC3\xA9" "canique"},
        {"Physics101", "M\xE9" "canique", "M\xC3\xA9" "canique"},
    };
    for (const auto& c : cases) {
        program.store.CourseFolder = dir / c.folder;
        MakeDirectory(program.store.SessionDataFolder());
        // Settings rows are three quoted fields, key, value and an empty third, ending in CRLF.
        WriteBytes(program.store.ConfigFile(), std::string("\"COURSENAME\",\"") + c.courseName + "\",\"\"\r\n");
        frmWelcome w(program.session, others);
        // The label is filled by this call, not by the constructor, so the test calls it before
        // reading the text.
        w.ShowCourseName();
        EXPECT_EQ(w.findChild<WholeText*>("lblCourse")->text(), QString::fromUtf8(c.shown)) << c.shown;
    }
}

// While the welcome screen waits for a click, ICU builds on a thread of its
// own the rules that the Latin spelling of the roster's names needs: those
// of the file that Start will load (the export of the course's CMS, or the
// setting made for this session), and no other. A class whose names the
// code page holds builds none.
TEST_F(WelcomeTest, ShowingBuildsTheSpellingRulesOfTheRosterThatStartWillLoad)
{
    // One roster per case: the CMS decides which file Start loads, the row holds names in one
    // script, and rules lists the transforms that must have been built for it.
    const struct {
        const char* cms;  // in the course's settings file
        const char* file;
        const char* row;  // UTF-8
        std::vector<std::string> rules;
        // When set, this CMS is kept in memory for the session and overrides the settings file's
        // GENERAL, as in the case where gb_export.csv is chosen.
        const char* sessionCms = nullptr;  // set for this session only
    } cases[] = {
        {"GENERAL", "Roster.txt", "Παπαδόπουλος,Ελένη,s01", {"Greek-Latin"}},
        {"D2L", "gradesexport.csv", "u1,כהן,שרה", {"Hebrew-Latin"}},
        {"SAKAI", "sakaigradebook.csv", "u1,\"Պետրոսյան, Արամ\"", {"Armenian-Latin"}},
        {"WEB CT V", "class.txt", "u1,ბერიძე,ნინო", {"Georgian-Latin"}},
        {"ANGEL", "gradebook.csv", "ใจดี,สมชาย,u1", {"Thai-Latin"}},
        {"BB", "GB_EXPORT.CSV", "김,민준,u1", {"Hangul-Latin"}},  // found whatever its case
        {"MOODLE", "MoodleRoster.txt", "राहुल\tशर्मा\tu1", {"Devanagari-Latin"}},
        {"WEB CT CE 4.1", "class.txt", "Кириленко,Ірина,u1", {"Ukrainian-Latin/BGN"}},
        {"WEB CT CE 6.1", "class.txt", "Ђорђевић,Љубица,u1", {"Serbian-Latin/BGN"}},
        {"NONE", "Roster.txt", "রহমান,করিম,s01", {"Bengali-Latin"}},
        {"GENERAL", "gb_export.csv", "Ѓорѓиевски,Ѓорѓи,u1", {"Macedonian-Latin/BGN"}, "BB73"},
        {"GENERAL", "Roster.txt", "Müller,Jürgen,s01\r\nDvořák,Zoë,s02", {"Any-Latin"}},
        {"GENERAL", "Roster.txt", "M\xFCller,J\xFCrgen,s01", {}},  // in the code page
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.row);
        // A folder per case keeps one case's roster file from being found by the next.
        program.store.CourseFolder = dir / ("Course" + std::to_string(i));
        MakeDirectory(program.store.SessionDataFolder());
        WriteBytes(program.store.ConfigFile(), std::string("\"CMS\",\"") + c.cms + "\",\"\"\r\n");
        WriteBytes(program.store.CourseFolder / c.file, std::string("Last,First,ID\r\n") + c.row + "\r\n");
        // SessionOnlySettings is reset on every pass so that only the case with a sessionCms keeps
        // its CMS in memory.
        program.store.SessionOnlySettings = c.sessionCms != nullptr;
        if (c.sessionCms)
            program.store.settings.CMS = c.sessionCms;
        // The list of built rules grows across cases, so only what is added after this snapshot is
        // checked against this case.
        const std::vector<std::string> before = LatinRulesBuilt();
        frmWelcome w(program.session, others);
        w.show();
        // The rules are built on another thread, so the check waits for it before reading the
        // list.
        WaitForLatinSpelling();
        const std::vector<std::string> after = LatinRulesBuilt();
        for (const std::string& rules : c.rules)
            EXPECT_NE(std::find(after.begin(), after.end(), rules), after.end()) << rules;
        // Every rule built during this case must be Any-Latin or one the case expects; the last
        // case, whose names the code page holds, expects none, so only Any-Latin may appear for
        // it.
        for (size_t built = before.size(); built < after.size(); ++built)
            EXPECT_TRUE(after[built] == "Any-Latin" ||
                        std::find(c.rules.begin(), c.rules.end(), after[built]) != c.rules.end())
                << after[built] << " built for another roster";
    }
}

TEST_F(WelcomeTest, StartLoadsTheCourseAndEndsTheWelcomeLoop)
{
    // One roster row and one question line, so Start can be checked to have loaded each.
    WriteBytes(program.store.CourseFolder / "Roster.txt", "Doe,Jane,AB12\r\n");
    WriteBytes(program.store.CourseFolder / "QuestionList.csv", "Capital of France?,C\r\n");
    int webStarts = 0;
    others.startWebSession = [&] { ++webStarts; };
    frmWelcome w(program.session, others);
    // Start ends the welcome loop without asking to quit and accepts the dialog.
    w.cmdOK_Click();
    EXPECT_FALSE(program.startUp.StartUpMode);
    EXPECT_FALSE(program.startUp.QuitNow);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(program.store.roster.RosterCount, 1);
    ASSERT_EQ(program.store.questionTitles.size(), 2u);
    EXPECT_EQ(program.store.questionTitles[0].Title, "Capital of France?");
    // The CourseName parameter ends up empty, because the course has no name in its settings.
    EXPECT_EQ(program.store.params.GetParameter("CourseName", "none"), "");
    EXPECT_EQ(webStarts, 0) << "web voting is off for the course";

    // SessionOnlySettings keeps this flag from being read back over by the settings file when the
    // next screen loads.
    program.store.settings.ENABLEWEBVOTING = true;
    program.store.SessionOnlySettings = true;  // keeps the settings in memory
    // The first Start cleared StartUpMode, so it is set again before each new screen, as the
    // welcome loop would have it.
    program.startUp.StartUpMode = true;
    frmWelcome without(program.session, others);
    without.cmdOK_Click();
    EXPECT_EQ(webStarts, 0) << "no web service settings file in the program folder";

    // With web voting on, the web session starts only once this settings file exists in the
    // program folder.
    WriteBytes(program.store.ProgramFolder / "web_voting_config.ini", "[WebVoting]\r\n");
    program.startUp.StartUpMode = true;
    frmWelcome again(program.session, others);
    again.cmdOK_Click();
    EXPECT_EQ(webStarts, 1);
}

TEST_F(WelcomeTest, ResumeGoesOnWithTheLatestLog)
{
    // A session of two questions, written as the program writes it.
    program.store.SessionFile = "SessionData/L2612010800.csv";
    auto& t = program.store.tables;
    for (int q = 1; q <= 2; ++q) {
        t.Question(q).Title = "Question " + std::to_string(q);
        t.Question(q).StartTime = "08:00:00";
    }
    t.StudentCount = 1;
    // One student with a remote ID and an answer to question 1, so the log has a row to restore.
    t.Students[1].RemoteID = 0x12AB3C;
    t.Students[1].Answer[1] = 2;
    t.NextQuestionNumber = 3;
    // Ending the polled question writes the session's files the way a running session does; Reset
    // then empties the tables, so whatever comes back must come from disk.
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(program.store, QuietEnd(), program.store.tables.PolledQuestion()));
    t.Reset();

    // The fixture's start time would name a new session, but Resume must switch to the earlier,
    // latest log.
    frmWelcome w(program.session, others);
    ASSERT_TRUE(w.ResumeOffered());
    w.cmdResume_Click();
    EXPECT_FALSE(program.startUp.StartUpMode);
    EXPECT_EQ(program.store.SessionFile, "SessionData/L2612010800.csv");
    // NextQuestionNumber 3 and StudentCount 1 show that both the questions and the student were
    // read back.
    EXPECT_EQ(program.store.tables.NextQuestionNumber, 3);
    EXPECT_EQ(program.store.tables.StudentCount, 1);
}

TEST_F(WelcomeTest, QuitSettingsAndLoanTiles)
{
    std::vector<std::string> calls;
    others.openPreferences = [&] { calls.push_back("settings"); };
    // rollCall is recorded so that the expected list below also proves the loan tile asks for no
    // roll call.
    others.showManualRegistration = [&](bool rollCall) {
        calls.push_back(rollCall ? "loan+rollcall" : "loan");
        // SettingPreferences is checked from inside the dialog call: it is set only while the
        // dialog is open and cleared once it returns.
        EXPECT_TRUE(program.preferences.SettingPreferences) << "the welcome loop waits while the dialog is open";
    };
    {
        frmWelcome w(program.session, others);
        w.cmdSettings_Click();
        EXPECT_TRUE(program.startUp.StartUpMode) << "the welcome screen comes back after the settings";
    }
    {
        frmWelcome w(program.session, others);
        w.ImgLoanRegisterQuibbos_Click();
        EXPECT_TRUE(program.startUp.StartUpMode);
        EXPECT_FALSE(program.preferences.SettingPreferences);
    }
    // One entry per click, in click order, proves each tile made exactly its own call.
    EXPECT_EQ(calls, (std::vector<std::string>{"settings", "loan"}));
    frmWelcome w(program.session, others);
    // Quit is the only handler here that sets QuitNow; it also ends the welcome loop.
    w.CmdQuit_Click();
    EXPECT_FALSE(program.startUp.StartUpMode);
    EXPECT_TRUE(program.startUp.QuitNow);
}

// What the instructor sees first: the course's name drawn whole on the welcome
// screen, on every screen and in both layouts, a long one (wrapped at its
// blanks, or anywhere in a long word, and drawn smaller where it must) too:
// within its room, clear of the Loan tile's frame, the start picture with
// its highlight, the version and the Settings tile, and nothing of it cut.
// The screen is also saved when QUIBBO_RENDER_DIR names a folder, for a look
// by eye.
TEST_F(WelcomeTest, TheCourseNameIsDrawnWholeOnTheWelcomeScreen)
{
    // Five screen modes, among them an 800x600 screen, so the name is checked in both layouts.
    const ScreenMode screens[] = {{1280, 1024, 96}, {1024, 768, 120}, {1024, 768, 120, 819, 614},
                                  {1366, 768, 120}, {800, 600, 96}};
    // A short name, a long one with blanks to wrap at, and a long one with no blanks, which has to
    // break inside the word.
    const char* names[] = {"Organic Chemistry 2",
                           ("Thermodynamique et M\xC3\xA9" "canique Statistique Avanc\xC3\xA9" "e, Groupe 12B"),
                           ("\xC3\x89" "COLE_Thermodynamique_et_Mecanique_Statistique_Avancee_Grp12B")};
    for (const ScreenMode& screen : screens) {
        for (const char* utf8 : names) {
            const QString name = QString::fromUtf8(utf8);
            const std::string trace = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "@" +
                                      std::to_string(screen.dpi) + " " + utf8;
            SCOPED_TRACE(trace);
            // The settings file holds the name in the code page, so the UTF-8 name is converted
            // before it is written.
            WriteBytes(program.store.ConfigFile(), "\"COURSENAME\",\"" + ToAnsi(name) + "\",\"\"\r\n");
            program.screen.Set(screen);
            frmWelcome w(program.session, others);
            w.show();
            w.ShowCourseName();
            auto* course = w.findChild<WholeText*>("lblCourse");
            ASSERT_NE(course, nullptr);
            EXPECT_EQ(course->text(), name);
            // The label's rectangle in window coordinates, so it can be compared with its sibling
            // widgets' geometry.
            const QRect place(course->mapTo(&w, QPoint(0, 0)), course->size());
            EXPECT_TRUE(w.rect().contains(place)) << "the name's room lies within the window";
            const QRect loan = w.findChild<QWidget*>("ImgLoanRegisterQuibbos")->geometry();
            // The name must end more than 2 pixels left of the Loan tile, leaving room for the
            // tile's frame.
            EXPECT_LT(place.right(), loan.left() - 2) << "clear of the Loan tile's frame";
            EXPECT_FALSE(place.intersects(w.findChild<QWidget*>("lblVer")->geometry()));
            // An 8-pixel margin around the Settings tile must also stay free of the name.
            EXPECT_FALSE(place.intersects(w.findChild<QWidget*>("cmdSettings")->geometry().adjusted(-8, -8, 8, 8)));

            // The name as its room draws it: nothing cut at its edges, and
            // none of it under the start picture or its highlight circle.
            QImage alone(course->size(), QImage::Format_RGB32);
            alone.fill(Qt::white);
            QPainter(&alone).drawPixmap(0, 0, course->grab());
            // InkIn gives the box of pixels that differ from white; an invalid box would mean
            // nothing was drawn.
            const QRect ink = InkIn(alone, alone.rect(), Qt::white);
            ASSERT_TRUE(ink.isValid());
            // Ink in the first or last row or the last column would mean the glyphs run past the
            // label's edges.
            EXPECT_GT(ink.top(), 0) << "the accents are cut";
            EXPECT_LT(ink.bottom(), alone.height() - 1) << "the last line is cut";
            EXPECT_LT(ink.right(), alone.width() - 1) << "the end is cut";
            const QRectF start = w.findChild<QWidget*>("cmdOK")->geometry();
            // Half the start picture's width plus 3.5 pixels reaches past its highlight circle; no
            // inked pixel of the name may lie within that radius of its centre.
            const double ring = start.width() / 2 + 3.5;
            int underStart = 0;
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int x = ink.left(); x <= ink.right(); ++x)
                    if (InkIn(alone, QRect(x, y, 1, 1), Qt::white).isValid() &&
                        QLineF(start.center(), QPointF(place.topLeft() + QPoint(x, y))).length() <= ring)
                        ++underStart;
            EXPECT_EQ(underStart, 0) << "the name runs under the start picture";

            const QImage shown = w.grab().toImage();
            const QByteArray out = qgetenv("QUIBBO_RENDER_DIR");
            if (!out.isEmpty())
                shown.save(QString::fromLocal8Bit(out) + "/welcome-" + QString::number(screen.width) + "x" +
                           QString::number(screen.height) + "-" + QString::number(screen.dpi) + "-" +
                           QString::number(name.size()) + ".png");
            // Clearing the label and grabbing again gives a picture without the name; the pixels
            // that differ between the two are the name's ink.
            course->clear();
            const QImage empty = w.grab().toImage();
            // The name's ink: what changes when the name goes, all of it at the
            // label's place, and enough of it to read.
            int drawn = 0, elsewhere = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != empty.pixel(x, y))
                        ++(place.contains(x, y) ? drawn : elsewhere);
            // At least 20 changed pixels per character, so a name covered by another widget fails
            // here.
            EXPECT_GT(drawn, 20 * name.size()) << "the name is drawn, not covered";
            EXPECT_EQ(elsewhere, 0);
        }
    }
}

// The tiles and their captions, and the version, in both layouts: each tile
// within the window and clear of the others, its caption inside it, clear of
// the start picture and drawn whole, a run of blanks in it a line break and
// never a gap; the version whole within the window and clear of the tiles.
TEST_F(WelcomeTest, TilesCaptionsAndTheVersionAreDrawnWholeAndApart)
{
    // Only the two layouts: the full one and the compact one at 1024x768 and 120 dpi.
    struct Case {
        int w, h, dpi;
    } cases[] = {{1280, 1024, 96}, {1024, 768, 120}};
    struct Tile {
        const char* name;
        const char* label;
        const char* caption;
        QStringList lines;
    };
    // Each caption has runs of blanks; each run must become a line break, giving the listed lines.
    const Tile tiles[] = {
        {"cmdSettings", "Label3", "Your     Settings   And Preferences", {"Your", "Settings", "And Preferences"}},
        {"cmdResume", "Label4", "Resume   Last  Session", {"Resume", "Last", "Session"}},
        {"ImgLoanRegisterQuibbos", "Label2", "Loan   Quibbos", {"Loan", "Quibbos"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.dpi));
        program.screen.Set({c.w, c.h, c.dpi});
        frmWelcome w(program.session, others);
        w.show();
        // Grabbing paints the window once, which fits the captions; without it the labels would be
        // read before fitting.
        w.grab();  // captions are fitted as they are drawn
        const QRect start = w.findChild<QWidget*>("cmdOK")->geometry();
        std::vector<QRect> placed;
        for (const Tile& t : tiles) {
            SCOPED_TRACE(t.name);
            auto* tile = w.findChild<QWidget*>(t.name);
            auto* label = w.findChild<QLabel*>(t.label);
            ASSERT_TRUE(tile && label);
            const QRect place = tile->geometry();
            EXPECT_TRUE(w.rect().contains(place)) << "within the window";
            for (const QRect& other : placed)
                EXPECT_FALSE(place.intersects(other)) << "clear of the other tiles";
            placed.push_back(place);
            // Lines are joined with '|' so that a failing comparison shows where the breaks fell.
            EXPECT_EQ(label->text().split('\n').join('|').toStdString(), t.lines.join('|').toStdString());
            // Simplified text must match, so fitting dropped no word from the caption.
            EXPECT_EQ(label->text().simplified(), QString::fromLatin1(t.caption).simplified());
            const QRect caption(label->mapTo(&w, QPoint(0, 0)), label->size());
            EXPECT_TRUE(place.contains(caption)) << "inside its tile";
            EXPECT_FALSE(caption.intersects(start)) << "clear of the start picture";
            EXPECT_TRUE(CaptionFitsIn(*label, label->font()));
        }
        auto* version = w.findChild<QLabel*>("lblVer");
        const QRect place = version->geometry();
        EXPECT_TRUE(w.rect().contains(place)) << "the version within the window";
        // The version text must fit its label's width at the label's own font.
        EXPECT_LE(version->fontMetrics().horizontalAdvance(version->text()), place.width());
        for (const QRect& tile : placed)
            EXPECT_FALSE(place.intersects(tile)) << "the version clear of the tiles";
        EXPECT_FALSE(place.intersects(start));
    }
}

// Only a 1024x768 screen above 96 dpi gives the compact layout; the same screen at 96 dpi and a
// larger screen at 120 dpi do not.
TEST_F(WelcomeTest, CompactLayoutOnlyOnA1024By768ScreenAboveNinetySixDpi)
{
    struct Case {
        int w, h, dpi;
        bool compact;
    } cases[] = {{1024, 768, 120, true}, {1024, 768, 96, false}, {1280, 1024, 120, false}};
    for (const auto& c : cases) {
        program.screen.Set({c.w, c.h, c.dpi});
        frmWelcome w(program.session, others);
        EXPECT_EQ(w.Compact(), c.compact) << c.w << "x" << c.h << "@" << c.dpi;
        // The window's width tells the layouts apart as well: under 450 pixels only when compact.
        EXPECT_EQ(w.width() < 450, c.compact);
    }
}

TEST_F(WelcomeTest, LoanListsTheRosterAlsoWhenTheSettingsWereLoadedBefore)
{
    // A course's first run: the welcome screen writes and loads the default
    // settings, which marks them loaded.
    WriteBytes(program.store.CourseFolder / "Roster.txt", "Doe,Jane,AB12\r\nRoe,Rick,CD34\r\n");
    // Starts at -1 so that a loan dialog that never opens fails the check.
    int studentsShown = -1;
    others.showManualRegistration = [&](bool) { studentsShown = program.store.roster.RosterCount; };
    frmWelcome w(program.session, others);
    // Loading wrote and loaded the default settings, so the roster must still be loaded for the
    // loan dialog even though the settings were loaded already.
    ASSERT_TRUE(program.store.SettingsLoaded);
    w.ImgLoanRegisterQuibbos_Click();
    EXPECT_EQ(studentsShown, 2);
}

} // namespace

namespace {

// Default settings reset the channel's base frequency and room to 0.
TEST_F(WelcomeTest, DefaultSettingsClearTheBarsBaseFrequencyAndRoom)
{
    program.channel.BaseFrequency = 2;
    program.channel.BaseRoom = 3;
    SetDefaultSettings(program.session);
    EXPECT_EQ(program.channel.BaseFrequency, 0);
    EXPECT_EQ(program.channel.BaseRoom, 0);
    // Trims blanks, drops leading zeros and upper-cases: " 00a1b2c " gives "A1B2C", and "0000"
    // gives an empty ID.
    EXPECT_EQ(InstructorIDFromSetting(" 00a1b2c "), "A1B2C");
    EXPECT_EQ(InstructorIDFromSetting("0000"), "");
}

} // namespace
