#include "app/Program.h"
#include "courses/CourseList.h"
#include "courses/CourseScreens.h"
#include "courses/frmCourseList.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/Text.h"
#include "support/ProgramOnTempFolder.h"
#include "support/TempDir.h"
#include "support/Fakes.h"
#include "support/TypeText.h"

#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quibbo;
using namespace quibbo::test;

namespace {

class CourseListTest : public ProgramOnTempFolder {
protected:
    CourseListTest()
    {
        MakeDirectory(classes);
    }

    void Course(const std::string& name, bool webVoting = false)
    {
        MakeDirectory(classes / name);
        if (webVoting)
            WebVoting(classes / name, true);
    }
    // Web voting on or off for a course, as the sign-up leaves it.
    static void WebVoting(const std::filesystem::path& course, bool on)
    {
        WriteBytes(course / "SessionData" / "Config.CSV",
                   std::string("\"ENABLEWEBVOTING\",\"") + (on ? "TRUE" : "FALSE") + "\"\r\n");
    }

    void WebConfig() { WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\n"); }

    // Add New Course on the list: `fill` fills the dialog's boxes, then
    // Create, and Cancel when Create left the dialog open.
    void AddNewCourse(frmCourseList& list, const std::function<void(frmAddNewCourse&)>& fill)
    {
        program.modals.onShown = [&](QDialog& shown) {
            auto& d = dynamic_cast<frmAddNewCourse&>(shown);
            fill(d);
            d.CmdNewCourse_Click();
            if (d.NewFolderName.empty())
                d.cmdCancel_Click();
        };
        list.CmdNewCourse_Click();
    }

    std::filesystem::path classes = dir / "Classes";
};

TEST_F(CourseListTest, EveryCourseFolderIsListedWithItsWebVotingMark)
{
    Course("physics", true);
    Course("Biology");
    Course("art");
    WriteBytes(classes / "notes.txt", "not a course");
    frmCourseList list(program.session);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"art", "Biology", "physics (*)"}));
    EXPECT_EQ(list.lstCourses->count(), 3);
    EXPECT_TRUE(list.cmdSetAndStart->isEnabled());
    EXPECT_FALSE(list.cmdEnableZephly->isVisibleTo(&list)) << "no web polling service settings";
    EXPECT_EQ(list.SelectedItem(), "art") << "nothing remembered: the first course";

    WebConfig();
    frmCourseList withWeb(program.session, {});
    EXPECT_TRUE(withWeb.cmdEnableZephly->isVisibleTo(&withWeb));
}

TEST_F(CourseListTest, WithoutCoursesOpenIsDisabled)
{
    frmCourseList list(program.session);
    EXPECT_EQ(list.lstCourses->count(), 0);
    EXPECT_FALSE(list.cmdSetAndStart->isEnabled());
}

TEST_F(CourseListTest, TheRememberedCourseIsReadFromOptionsCsv)
{
    const struct {
        const char* file;
        const char* remembered;
    } cases[] = {
        {"\"SelectedClass\",\"Phys, 101\"\r\n", "Phys, 101"},
        {"\"Other\",\"x\"\r\nselectedclass , \"Bio\"\r\n", "Bio"},
        {"no comma here\r\n\"SELECTEDCLASS\",\"A\"\r\n\"SelectedClass\",\"B\"\r\n", "A"},
        {"\"SelectedClass\",\"Lf only\"\n", "Lf only"},
        {"\"Other\",\"x\"\r\n", ""},
        {"", ""},
        {"\"SelectedClass\",\"Zoo \"\"A\"\"\"\r\n", "Zoo \"A\""},       // doubled quotes, as written
        {"\"SelectedClass\",\"\"\"\"\"\"\r\n", "\"\""},
        {"\"SelectedClass\",\"Zoo \"A\"\"\r\n", "Zoo A"},             // single ones: every quote dropped
        {"\"SelectedClass\",Zoo\r\n", "Zoo"},
    };
    for (const auto& c : cases) {
        WriteBytes(classes / "Options.csv", c.file);
        EXPECT_EQ(ReadSelectedCourse(classes / "Options.csv"), c.remembered) << c.file;
    }
    EXPECT_EQ(ReadSelectedCourse(classes / "missing.csv"), "");
}

TEST_F(CourseListTest, OpenRemembersTheItemAndMakesItsFolderTheCourseFolder)
{
    Course("Art");
    Course("Phys, 101", true);
    frmCourseList list(program.session);
    list.SelectCourse("phys, 101 (*)");
    ASSERT_EQ(list.SelectedItem(), "Phys, 101 (*)");
    list.cmdSetAndStart_Click();
    EXPECT_TRUE(list.Opened());
    EXPECT_EQ(program.store.CourseFolder, classes / "Phys, 101") << "the mark is not part of the folder";
    for (const char* folder : {"SessionData", "Reports", "Images"})
        EXPECT_TRUE(FolderExists(classes / "Phys, 101" / folder)) << folder;
    EXPECT_EQ(ReadBytes(classes / "Options.csv"), "\"SelectedClass\",\"Phys, 101 (*)\"\r\n");

    // The next start selects it again, comma and all.
    program.store.CourseFolder = dir.path();
    frmCourseList again(program.session, {});
    EXPECT_EQ(again.SelectedItem(), "Phys, 101 (*)");
}

// A folder copied in by hand whose name holds double quotes is opened and
// selected again at the next start.
TEST_F(CourseListTest, AFolderNameWithDoubleQuotesIsRememberedAsItIs)
{
    const struct {
        const char* folder;
        const char* stored;
    } cases[] = {
        {"Zoo \"A\"", "\"SelectedClass\",\"Zoo \"\"A\"\"\"\r\n"},
        {"\"Quoted\"", "\"SelectedClass\",\"\"\"Quoted\"\"\"\r\n"},
        {"A\"\"B, 2", "\"SelectedClass\",\"A\"\"\"\"B, 2\"\r\n"},
    };
    Course("Zoo A");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Course(c.folder);
        frmCourseList list(program.session);
        list.SelectCourse(c.folder);
        ASSERT_EQ(list.SelectedItem(), c.folder);
        list.cmdSetAndStart_Click();
        EXPECT_EQ(program.store.CourseFolder, classes / c.folder);
        EXPECT_EQ(ReadBytes(classes / "Options.csv"), c.stored);

        program.store.CourseFolder = dir.path();
        frmCourseList again(program.session, {});
        EXPECT_EQ(again.SelectedItem(), c.folder);
    }
}

TEST_F(CourseListTest, ARememberedCourseThatIsGoneLeavesNoSelectionAndOpenWaits)
{
    Course("Art");
    WriteBytes(classes / "Options.csv", "\"SelectedClass\",\"Chem (*)\"\r\n");  // its folder has gone since
    frmCourseList list(program.session);
    EXPECT_EQ(list.SelectedItem(), "");
    list.cmdSetAndStart_Click();
    EXPECT_FALSE(list.Opened());
    EXPECT_EQ(program.store.CourseFolder, dir.path());
    ASSERT_EQ(messages.shown.size(), 1u);
}

TEST_F(CourseListTest, ExitEndsWithoutWritingAndTheListClosesOnlyByItsButtons)
{
    Course("Art");
    CourseScreens screens(program.session, program.base);
    bool refused = false;
    program.modals.onShown = [&](QDialog& d) {
        auto& list = dynamic_cast<frmCourseList&>(d);
        list.reject();  // Escape
        list.close();   // the window's close command
        refused = list.isVisible();
        list.cmdExit_Click();
    };
    EXPECT_FALSE(screens.ShowCourseList());
    EXPECT_TRUE(refused);
    EXPECT_FALSE(FileExists(classes / "Options.csv"));
    EXPECT_EQ(program.store.CourseFolder, dir.path());

    program.modals.onShown = [](QDialog& d) { dynamic_cast<frmCourseList&>(d).cmdSetAndStart_Click(); };
    EXPECT_TRUE(screens.ShowCourseList());
    EXPECT_EQ(program.store.CourseFolder, classes / "Art");
}

const char* const kReadsBack = "Please enter a course name without \"(*)\", double quotes or line breaks";

TEST_F(CourseListTest, NewCoursesAreCheckedNamedAndSelected)
{
    Course("Art");
    Course("Physics-101-2");
    const struct {
        bool web;
        const char *name, *number, *section;
        const char* folder;   // made, or "" when refused
        const char* message;  // shown when refused
        const char* title;
        const char* focus;
    } cases[] = {
        {true, " Chem ", " 201 ", " 3 ", "Chem-201-3", "", "", ""},
        {false, "Physics", "101", "2", "Physics", "", "", ""},
        {true, "Physics", "", "2", "", "Please enter your course number", "Quibbo", "txtCourseNumber"},
        {true, "Physics", "101", " ", "", "Please enter your section number", "Quibbo", "txtSectionNumber"},
        {false, "  ", "", "", "", "Please enter your course name", "Quibbo", "txtCourseName"},
        {true, "Physics", "101", "2", "", "Folder already exists please specify a unique folder name", "Foler Exists", ""},
        {false, "art", "", "", "", "Folder already exists please specify a unique folder name", "Foler Exists", ""},
        {false, "../Escape", "", "", "", "Please enter a course name without \"\\\", \"/\" or \"..\"", "Quibbo", "txtCourseName"},
        {false, "a/b", "", "", "", "Please enter a course name without \"\\\", \"/\" or \"..\"", "Quibbo", "txtCourseName"},
        {true, "Physics", "..", "2", "", "Please enter a course name without \"\\\", \"/\" or \"..\"", "Quibbo", "txtCourseNumber"},
        // Names the list would give back as another folder: the web voting
        // mark is taken off an item, quotes off the remembered item.
        {false, "Bio(*)", "", "", "", kReadsBack, "Quibbo", "txtCourseName"},
        {false, "Bio (*) 2", "", "", "", kReadsBack, "Quibbo", "txtCourseName"},
        {false, "Say \"hi\"", "", "", "", kReadsBack, "Quibbo", "txtCourseName"},
        {true, "Bio", "1(*)", "2", "", kReadsBack, "Quibbo", "txtCourseNumber"},
        {true, "Bio", "1", "\"2\"", "", kReadsBack, "Quibbo", "txtSectionNumber"},
        {false, "Bio(*", "", "", "Bio(*", "", "", ""},
        {false, "Phys, 101 (x)", "", "", "Phys, 101 (x)", "", "", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir / "web_voting_config.ini");
        if (c.web)
            WebConfig();
        messages.shown.clear();
        frmCourseList list(program.session);
        bool numbersShown = false;
        std::string focused;
        program.modals.onShown = [&](QDialog& shown) {
            auto& d = dynamic_cast<frmAddNewCourse&>(shown);
            numbersShown = d.txtCourseNumber->isVisibleTo(&d);
            d.txtCourseName->setText(c.name);
            d.txtCourseNumber->setText(c.number);
            d.txtSectionNumber->setText(c.section);
            d.CmdNewCourse_Click();
            focused = d.focusWidget() ? d.focusWidget()->objectName().toStdString() : std::string();
            if (d.NewFolderName.empty())
                d.cmdCancel_Click();
        };
        const auto before = list.Items();
        list.CmdNewCourse_Click();
        EXPECT_EQ(numbersShown, c.web) << c.name;
        if (*c.folder) {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
            EXPECT_TRUE(FolderExists(classes / c.folder)) << c.folder;
            EXPECT_EQ(list.SelectedItem(), c.folder);
            std::filesystem::remove(classes / c.folder);
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.name;
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_EQ(messages.shown[0].title, c.title);
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
            EXPECT_EQ(list.Items(), before) << c.name;
            if (*c.focus) {
                EXPECT_EQ(focused, c.focus) << c.name;
            }
        }
    }
    EXPECT_FALSE(FolderExists(dir / "Escape"));
    EXPECT_FALSE(FolderExists(classes / "a"));
}

// A folder name outside the files' code page would be made as "????" (and
// the next such name refused as existing): the boxes keep such characters
// out, typed or pasted, so the course made is the one shown.
TEST_F(CourseListTest, NewCourseBoxesKeepOutWhatTheCodePageCannotHold)
{
    WebConfig();
    const struct {
        const char *typed, *pasted;  // into each of the three boxes, UTF-8
        const char* folder;          // made, or "" when refused
        const char* message;
    } cases[] = {
        {"\xD0\x9A\xD1\x83\xD1\x80\xD1\x81", nullptr, "", "Please enter your course number"},
        {"Bio\xD0\x9A", nullptr, "Bio-Bio-Bio", ""},
        {nullptr, "Bio \xD0\xA2\xD0\xB5\xD1\x81\xD1\x82", "", "Please enter your course number"},
        {"Caf\xC3\xA9", nullptr, "Caf\xC3\xA9-Caf\xC3\xA9-Caf\xC3\xA9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        messages.shown.clear();
        frmCourseList list(program.session);
        AddNewCourse(list, [&](frmAddNewCourse& d) {
            for (QLineEdit* box : {d.txtCourseName, d.txtCourseNumber, d.txtSectionNumber}) {
                if (c.typed)
                    TypeText(box, c.typed);
                if (c.pasted)
                    box->insert(QString::fromUtf8(c.pasted));
            }
        });
        if (*c.folder) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_TRUE(FolderExists(classes / c.folder));
            EXPECT_EQ(list.SelectedItem(), ToAnsi(QString::fromUtf8(c.folder)));
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.message);
        }
    }
    // Nothing but the two courses was made.
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(classes))
        made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"Bio-Bio-Bio", "Caf\xC3\xA9-Caf\xC3\xA9-Caf\xC3\xA9"}));
}

// Folder names are UTF-8 on disk; the list shows each course under its
// folder's own name, Options.csv carries it in the code page (one holding
// characters the code page lacks by its own name, escaped), and Open opens
// that very folder: one made by hand, one an older version named in the code
// page's bytes, one holding characters the code page lacks, one whose accent
// stands apart from its letter (listed composed, opened as it is on disk).
TEST_F(CourseListTest, CourseFoldersAreNamedInUtf8AndListedInTheCodePage)
{
    const struct {
        const char* folder;  // on disk
        const char* item;    // code page
        const char* shown;   // UTF-8
        const char* kept;    // in Options.csv
    } cases[] = {
        {"Biologie g\xC3\xA9n\xC3\xA9rale", "Biologie g\xE9n\xE9rale", "Biologie g\xC3\xA9n\xC3\xA9rale",
         "Biologie g\xE9n\xE9rale"},
        {"M\xE9" "canique", "M\xE9" "canique", "M\xC3\xA9" "canique", "M\xE9" "canique"},
        {"Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Chimie ??", "Chimie \xE5\x8C\x96\xE5\xAD\xA6",
         "/Chimie%20%E5%8C%96%E5%AD%A6"},
        // The accent apart from its letter, as macOS writes it: composed.
        {"Qui\xCC\x81mica", "Qu\xED" "mica", "Qu\xC3\xAD" "mica", "Qu\xED" "mica"},
        {"Art", "Art", "Art", "Art"},
    };
    for (const auto& c : cases)
        Course(c.folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        program.store.CourseFolder = dir.path();
        frmCourseList list(program.session);
        list.SelectCourse(c.item);
        ASSERT_EQ(list.SelectedItem(), c.item);
        EXPECT_EQ(list.lstCourses->currentItem()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(CourseFolderPath(classes, c.item), classes / c.folder) << "a new course's name is taken";
        list.cmdSetAndStart_Click();
        EXPECT_EQ(program.store.CourseFolder, classes / c.folder);
        EXPECT_EQ(ReadBytes(classes / "Options.csv"), std::string("\"SelectedClass\",\"") + c.kept + "\"\r\n");
        frmCourseList again(program.session, {});
        EXPECT_EQ(again.SelectedItem(), c.item) << "remembered";
    }

    // A new course is made under its UTF-8 name; one that reads as an
    // existing folder's name is refused.
    const struct {
        const char* typed;   // UTF-8
        const char* folder;  // made, or "" when refused
    } added[] = {
        {"PHYS-101 M\xC3\xA9" "canique", "PHYS-101 M\xC3\xA9" "canique"},
        {"M\xC3\xA9" "canique", ""},
    };
    for (const auto& a : added) {
        SCOPED_TRACE(a.typed);
        messages.shown.clear();
        frmCourseList list(program.session);
        AddNewCourse(list, [&](frmAddNewCourse& d) { d.txtCourseName->setText(QString::fromUtf8(a.typed)); });
        if (*a.folder) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_TRUE(std::filesystem::is_directory(classes / a.folder));
            EXPECT_EQ(list.SelectedItem(), ToAnsi(QString::fromUtf8(a.typed)));
            EXPECT_EQ(list.lstCourses->currentItem()->text(), QString::fromUtf8(a.typed));
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].title, "Foler Exists");
        }
    }
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(classes))
        if (e.is_directory())
            made.push_back(e.path().filename().string());
    EXPECT_EQ(made.size(), std::size(cases) + 1);
}

// Two folders that the code page shows under one name (characters it
// lacks read "?"; a UTF-8 name beside an older version's code-page name or
// beside the same name with its accent apart) or
// that differ only in case stay two courses: the course opened is the one
// selected at the next start, Options.csv leading back to exactly its
// folder. A name the code page carries, that no other folder reads as (web
// voting marks aside) and that leads back is kept as before; any other is
// its folder's own name escaped after a "/", which no folder name holds, so
// an older version finds no course by it.
TEST_F(CourseListTest, TwinFoldersStayTwoCoursesAcrossARestart)
{
    const struct {
        const char* folders[2];  // on disk; "" for a course alone
        const char* kept[2];     // what Options.csv keeps for each
        int marked = -1;         // the folder with web voting on
    } cases[] = {
        {{"\xE5\x8C\x96\xE5\xAD\xA6", "\xE7\x89\xA9\xE7\x90\x86"}, {"/%E5%8C%96%E5%AD%A6", "/%E7%89%A9%E7%90%86"}},
        {{"Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Chimie \xE7\x89\xA9\xE7\x90\x86"},
         {"/Chimie%20%E5%8C%96%E5%AD%A6", "/Chimie%20%E7%89%A9%E7%90%86"}},
        {{"Qu\xC3\xAD" "mica", "Qu\xED" "mica"}, {"/Qu%C3%AD" "mica", "/Qu%ED" "mica"}},
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, {"/Qu%C3%AD" "mica", "/Qui%CC%81mica"}},
        {{"Art", "art"}, {"Art", "art"}},
        // One of the two with web voting on: their items differ, but not
        // the names they would lead back to once the marks change.
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, {"/Qu%C3%AD" "mica (*)", "/Qui%CC%81mica"}, 0},
        {{"K", "\xE2\x84\xAA"}, {"/K", "/%E2%84%AA (*)"}, 1},
        {{"Art", "art"}, {"Art (*)", "art"}, 0},
        // One course of each kind beside another: kept as before, or, where
        // the code page lacks a character, escaped.
        {{"Qu\xC3\xAD" "mica", "Art"}, {"Qu\xED" "mica", "Art"}},
        {{"Qu\xED" "mica", "Art"}, {"Qu\xED" "mica", "Art"}},
        {{"Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Art"}, {"/Chimie%20%E5%8C%96%E5%AD%A6", "Art"}},
        {{"BIO", "Bio"}, {"BIO", "Bio (*)"}, 1},
        {{"Bio", ""}, {"Bio", ""}},
        // "(*)" in a folder's name: inside it, not the web voting mark; at
        // its end, read as one, so the folder is kept by its escaped name.
        {{"A(*)B", "AB"}, {"A(*)B (*)", "AB"}, 0},
        {{"A(*)B", ""}, {"A(*)B", ""}},
        {{"Bio (*)", "Art"}, {"/Bio%20%28%2A%29", "Art"}},
        {{"Bio(*)", ""}, {"/Bio%28%2A%29", ""}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(classes);
        const int courses = *c.folders[1] ? 2 : 1;
        for (int i = 0; i < courses; ++i)
            Course(c.folders[i], i == c.marked);
        for (int row = 0; row < courses; ++row) {
            SCOPED_TRACE(std::string(c.folders[0]) + " / " + c.folders[1] + ", row " + std::to_string(row));
            program.store.CourseFolder = dir.path();
            frmCourseList list(program.session);
            list.lstCourses->setCurrentRow(row);
            list.cmdSetAndStart_Click();
            const std::filesystem::path opened = program.store.CourseFolder;
            const std::string name = opened.filename().string();
            const int which = name == c.folders[0] ? 0 : 1;
            ASSERT_EQ(name, c.folders[which]);
            EXPECT_EQ(ReadBytes(classes / "Options.csv"),
                      std::string("\"SelectedClass\",\"") + c.kept[which] + "\"\r\n");

            // An older version, listing each folder as its bytes or in the
            // code page, selects no other course by it.
            const std::string remembered = ReadSelectedCourse(classes / "Options.csv");
            if (remembered.starts_with("/")) {
                for (const char* folder : c.folders)
                    for (const std::string& item : {std::string(folder), FileNameToAnsi(folder)})
                        EXPECT_NE(Upper(Trim(item)), Upper(remembered));
            }

            // The next start selects it, and Open opens it again; also
            // after its web voting was turned on or off since.
            for (const bool turned : {false, true}) {
                SCOPED_TRACE(turned ? "web voting turned" : "as it was");
                const bool on = CourseWebVotingEnabled(program.store, opened.string());
                if (turned)
                    WebVoting(opened, !on);
                program.store.CourseFolder = dir.path();
                frmCourseList again(program.session, {});
                EXPECT_NE(again.SelectedItem(), "");
                again.cmdSetAndStart_Click();
                EXPECT_EQ(program.store.CourseFolder, opened);
                if (turned)
                    WebVoting(opened, on);
            }
        }
        // What an earlier version kept for either of two folders that read
        // alike names neither: the instructor chooses.
        const std::string before = Trim(FileNameToAnsi(c.folders[0]));
        if (c.marked < 0 && courses == 2 && before == Trim(FileNameToAnsi(c.folders[1]))) {
            WriteBytes(classes / "Options.csv", "\"SelectedClass\",\"" + before + "\"\r\n");
            frmCourseList earlier(program.session, {});
            EXPECT_EQ(earlier.SelectedItem(), "") << before;
        }
    }
}

// What Options.csv holds, as this version or the last one wrote it, finds
// the folder it was written for after web voting was turned on or off or
// moved between two folders that read alike, or else none, never the other
// folder.
TEST_F(CourseListTest, ARememberedCourseIsFoundByItsFolderAfterItsMarkChanged)
{
    // A name of 240 bytes on disk, its accent composed and apart.
    const std::string longName = "Qu\xC3\xAD" "mica " + std::string(233, 'x');
    const std::string longApart = "Qui\xCC\x81mica " + std::string(233, 'x');
    const std::string longItem = "Qu\xED" "mica " + std::string(233, 'x');
    const struct {
        std::string folders[2];  // on disk; "" for a course alone
        int marked;              // the folder with web voting on now, -1 for none
        std::string kept;        // in Options.csv
        int selected;            // the folder selected, -1 for none
    } cases[] = {
        // A name kept by the last version, or by this one while its course
        // was alone, that both folders read as: neither, whether the marks
        // are as they were or moved from one to the other since.
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, 1, "Qu\xED" "mica (*)", -1},
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, 0, "Qu\xED" "mica (*)", -1},
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, 1, "Qu\xED" "mica", -1},
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, -1, "Qu\xED" "mica", -1},
        {{"Kelvin", "\xE2\x84\xAA" "elvin"}, 1, "Kelvin", -1},
        {{longName, longApart}, 1, longItem + " (*)", -1},
        {{longName, longApart}, 1, longItem, -1},
        // The folder's own name, with or without the mark it had: that
        // folder, whatever its mark now.
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, 0, "/Qui%CC%81mica (*)", 1},
        {{"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"}, 1, "/Qu%C3%AD" "mica (*)", 0},
        {{longName, longApart}, 0, "/Qu%C3%AD" "mica%20" + std::string(233, 'x'), 0},
        {{"\xC3\x85" "ngstr\xC3\xB6m", "\xE2\x84\xAB" "ngstr\xC3\xB6m"}, 0, "/%E2%84%AB" "ngstr%C3%B6m", 1},
        {{"Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Chimie \xE7\x89\xA9\xE7\x90\x86"}, -1,
         "/Chimie%20%E5%8C%96%E5%AD%A6 (*)", 0},
        {{"Art", "Bio"}, 0, "/Bio", 1},
        // A course without a twin whose web voting was turned on or off
        // since: that course, also beside one whose name differs in case
        // alone, and with "(*)" inside its name. Another case only where no
        // course goes by the name as written.
        {{"Bio", ""}, 0, "Bio", 0},
        {{"Bio", ""}, -1, "Bio (*)", 0},
        {{"Qu\xC3\xAD" "mica", ""}, 0, "Qu\xED" "mica", 0},
        {{"BIO", "Bio"}, 0, "BIO", 0},
        {{"Art", "art"}, 1, "Art (*)", 0},
        {{"Art", "art"}, 0, "art (*)", 1},
        {{"Art", "art"}, 0, "ART (*)", 0},
        {{"Art", "Bio"}, -1, "ART", 0},
        {{"A(*)B", ""}, 0, "A(*)B", 0},
        {{"A(*)B", "AB"}, -1, "AB", 1},
        {{"A(*)B", "AB"}, 0, "A(*)B", 0},
        // A name no folder is written as.
        {{"Art", "Bio"}, -1, "/Chem", -1},
        {{"Art", "Bio"}, -1, "/Art (x)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.substr(0, 40) + ", marked " + std::to_string(c.marked));
        std::filesystem::remove_all(classes);
        for (int i = 0; i < 2; ++i)
            if (!c.folders[i].empty())
                Course(c.folders[i], i == c.marked);
        WriteBytes(classes / "Options.csv", std::string("\"SelectedClass\",\"") + c.kept + "\"\r\n");
        frmCourseList list(program.session);
        if (c.selected < 0 || list.SelectedItem().empty()) {
            EXPECT_EQ(c.selected, -1) << "no course selected";
            EXPECT_EQ(list.SelectedItem(), "");
            continue;
        }
        list.cmdSetAndStart_Click();
        EXPECT_EQ(program.store.CourseFolder, classes / c.folders[c.selected]);
        program.store.CourseFolder = dir.path();
    }
}

// The sign-up gets the selected item and its folder; the selection stays on
// that course, also where its new mark moves it in the list.
TEST_F(CourseListTest, AfterTheSignUpTheMarkFollowsTheCourseAndTheSelectionStays)
{
    WebConfig();
    const struct {
        const char* courses[2];
        const char* selected;
        std::vector<std::string> after;
    } cases[] = {
        {{"Art", "Biology"}, "Biology", {"Art", "Biology (*)"}},
        {{"Bio", "Bio !"}, "Bio", {"Bio !", "Bio (*)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        std::filesystem::remove_all(classes);
        for (const char* course : c.courses)
            Course(course);
        std::string signedUpFor;
        std::filesystem::path folder;
        frmCourseList list(program.session);
        QObject::connect(&list, &frmCourseList::enableZephly,
                         [&](const std::string& item, const std::filesystem::path& courseFolder) {
                             signedUpFor = item;
                             folder = courseFolder;
                             MakeDirectory(courseFolder / "SessionData");
                             UpdateCourseWebVoting(program.store,
                                                   (courseFolder / "SessionData" / "Config.Csv").string(), true);
                         });
        list.SelectCourse(c.selected);
        list.cmdEnableZephly_Click();
        EXPECT_EQ(signedUpFor, c.selected);
        EXPECT_EQ(folder, classes / c.selected);
        EXPECT_EQ(list.Items(), c.after);
        EXPECT_EQ(list.SelectedItem(), c.selected + std::string(" (*)"));
    }
}

} // namespace
