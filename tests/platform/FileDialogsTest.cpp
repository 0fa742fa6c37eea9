// The file dialogs: the result of a choice, the name filters, the set-up by
// flags, the centring once at the first show, and the service's memory from
// one call to the next, with the modal run replaced.
#include "platform/FileDialogs.h"
#include "support/TempDir.h"

#include <QDialog>
#include <QFileDialog>
#include <QScreen>

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using test::TempDir;
using test::WriteBytes;

// Each case pairs what the dialog hands back with the expected result. A single file keeps the
// folder's closing slash, several files drop it, and an empty list means cancelled.
TEST(FileDialogResultTest, OneFileSeveralFilesOrCancel)
{
    struct Case {
        const char* what;
        QStringList chosen;
        int count;
        std::string folder;
        // The names as they are expected from index 1 on. Index 0 of FileNames is always checked
        // to be empty for a choice that was not cancelled.
        std::vector<std::string> names;  // from index 1
        bool cancelled;
    };
    const Case cases[] = {
        {"one file: folder with its closing slash", {"/home/t/Class/roster.txt"}, 1, "/home/t/Class/", {"roster.txt"}, false},
        {"one file at the root", {"/a.csv"}, 1, "/", {"a.csv"}, false},
        {"several: folder without it, names in the dialog's order",
         {"/home/t/Class/b.txt", "/home/t/Class/a.txt", "/home/t/Class/c d.txt"}, 3, "/home/t/Class",
         {"b.txt", "a.txt", "c d.txt"}, false},
        {"cancelled", {}, 0, "", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileDialogResult r = ChosenFilesResult(c.chosen);
        EXPECT_EQ(r.FileCount, c.count);
        EXPECT_EQ(r.Folder, c.folder);
        EXPECT_EQ(r.Cancelled, c.cancelled);
        if (c.cancelled) {
            EXPECT_TRUE(r.FileNames.empty());
        } else {
            // The extra slot is the empty entry at index 0, so a choice of three files gives four
            // entries.
            ASSERT_EQ(r.FileNames.size(), c.names.size() + 1);
            EXPECT_EQ(r.FileNames[0], "");
            EXPECT_EQ(std::vector<std::string>(r.FileNames.begin() + 1, r.FileNames.end()), c.names);
        }
    }

    // 250 paths go in, but the result keeps only the first 200 in the order given.
    QStringList many;
    for (int i = 0; i < 250; ++i)
        many << QStringLiteral("/f/%1.txt").arg(i);
    const FileDialogResult r = ChosenFilesResult(many);
    EXPECT_EQ(r.FileCount, 200);
    // Index 200 holds the 200th name, "199.txt", because the names after it were dropped rather
    // than the first ones.
    EXPECT_EQ(r.FileNames.back(), "199.txt");
}

TEST(FileDialogSetupTest, NameFiltersAndFlags)
{
    struct FilterCase {
        FileDialogFilter filter;
        const char* qt;
    };
    // Semicolons between patterns become spaces in the Qt filter, while both "*.*" and an empty
    // pattern become "*".
    const FilterCase filters[] = {
        {{"Text files", "*.txt"}, "Text files (*.txt)"},
        {{"Rosters", "*.txt;*.csv"}, "Rosters (*.txt *.csv)"},
        {{"All files", "*.*"}, "All files (*)"},
        {{"Nothing", ""}, "Nothing (*)"},
    };
    for (const FilterCase& c : filters)
        EXPECT_EQ(QtNameFilter(c.filter), QString::fromLatin1(c.qt));

    // These pin the two flag sets bit for bit, so any change to either constant fails here before
    // the setup checks below.
    EXPECT_EQ(kOpenDialogFlags, 0x382204u);
    EXPECT_EQ(kSaveDialogFlags, 0x280006u);
    const FileDialogSetup open = SetupForFlags(kOpenDialogFlags, false);
    EXPECT_EQ(open.accept, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.mode, QFileDialog::ExistingFiles);
    EXPECT_TRUE(open.options.testFlag(QFileDialog::DontResolveSymlinks));
    EXPECT_TRUE(open.options.testFlag(QFileDialog::DontUseNativeDialog));
    // Clearing only the multi-select bit turns ExistingFiles into ExistingFile, with the other
    // open flags left as they are.
    EXPECT_EQ(SetupForFlags(kOpenDialogFlags & ~OFN_ALLOWMULTISELECT, false).mode, QFileDialog::ExistingFile);
    const FileDialogSetup save = SetupForFlags(kSaveDialogFlags, true);
    EXPECT_EQ(save.accept, QFileDialog::AcceptSave);
    EXPECT_EQ(save.mode, QFileDialog::AnyFile);
    // The save flags leave overwrite confirmation on, and a save with no flags at all turns it
    // off.
    EXPECT_FALSE(save.options.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(SetupForFlags(0, true).options.testFlag(QFileDialog::DontConfirmOverwrite));
}

TEST(FileDialogCentreTest, OverTheOwnerOrOnTheScreen)
{
    struct Case {
        QRect area;
        QSize dialog;
        QPoint onScreen, onOwner;
    };
    // Each offset is half the spare room. For example, x is 0 + (1024 − 400) / 2 = 312 and y is
    // (768 − 300) / 2 = 234. The same sums give 2260 on the second screen, and −90 when the dialog
    // is larger than its area.
    const Case cases[] = {
        {{0, 0, 1024, 768}, {400, 300}, {312, 234}, {312, 234}},
        {{100, 50, 301, 201}, {100, 100}, {201, 101}, {201, 101}},  // halves to the nearest pixel
        {{1920, 0, 1280, 1024}, {600, 400}, {2260, 312}, {2260, 312}},
        {{10, 10, 100, 100}, {300, 300}, {-90, -90}, {-90, -90}},  // larger than its owner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentreOnScreen(c.area, c.dialog), c.onScreen);
        EXPECT_EQ(CentreOnOwner(c.area, c.dialog), c.onOwner);
    }
}

TEST(FileDialogCentreTest, CentresOnceAtTheFirstShow)
{
    QWidget owner;
    owner.setGeometry(200, 100, 600, 400);
    owner.show();
    QDialog dialog(&owner);
    dialog.resize(200, 100);
    CentreWhenFirstShown(dialog, &owner, true);
    dialog.show();
    // The check compares frame geometry, so the window frame counts in the centring and not only
    // the client area.
    const QRect frame = owner.frameGeometry();
    EXPECT_EQ(dialog.frameGeometry().center(), frame.center());
    dialog.hide();
    // After the dialog has been moved by hand, a later show must not centre it again.
    dialog.move(5, 5);
    dialog.show();  // the second show keeps its place
    EXPECT_EQ(dialog.pos(), QPoint(5, 5));

    QDialog onScreen;
    onScreen.resize(200, 100);
    CentreWhenFirstShown(onScreen, nullptr, true);  // no owner: the screen
    onScreen.show();
    const QRect screen = onScreen.screen()->geometry();
    // Without an owner, the frame's top-left must match CentreOnScreen over the whole screen
    // geometry, computed from the frame's size.
    EXPECT_EQ(onScreen.frameGeometry().topLeft(), CentreOnScreen(screen, onScreen.frameGeometry().size()));
}

TEST(FileDialogServiceTest, OpenThenSaveKeepsTheRequestAndTheLastChoice)
{
    TempDir dir;
    WriteBytes(dir / "a.txt", "a");
    WriteBytes(dir / "b.txt", "b");
    const QString folder = QString::fromStdString(dir.path().string());

    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    FileDialogs dialogs;
    dialogs.request.Title = "Choose a roster";
    dialogs.request.InitialDir = dir.path().string();
    dialogs.request.Filter = {{"Text files", "*.txt"}, {"All files", "*.*"}};

    QStringList answer;
    std::vector<QString> seenTitles, seenSelected;
    std::vector<QFileDialog::FileMode> seenModes;
    std::vector<QFileDialog::AcceptMode> seenAccept;
    std::vector<QPoint> seenCentres;
    // Replacing run skips the modal loop. The lambda records how each dialog was set up and hands
    // back the answer prepared for that call.
    dialogs.run = [&](QFileDialog& d) {
        seenTitles.push_back(d.windowTitle());
        seenModes.push_back(d.fileMode());
        seenAccept.push_back(d.acceptMode());
        seenSelected.push_back(d.selectedFiles().value(0));
        EXPECT_EQ(d.nameFilters(), (QStringList{"Text files (*.txt)", "All files (*)"}));
        d.show();  // shown without its modal loop: centred all the same
        seenCentres.push_back(d.frameGeometry().center());
        d.hide();
        return answer;
    };

    answer = {folder + "/b.txt"};
    FileDialogResult r = dialogs.ShowOpenDialog(&owner, true);
    EXPECT_EQ(r.FileCount, 1);
    // For one file the folder ends with a slash, and FileText keeps the full path so that the next
    // dialog can select it again.
    EXPECT_EQ(r.Folder, dir.path().string() + "/");
    EXPECT_EQ(r.FileNames.at(1), "b.txt");
    EXPECT_EQ(dialogs.request.FileText, dir.path().string() + "/b.txt");
    EXPECT_EQ(seenCentres.back(), owner.frameGeometry().center());

    // Cancel: the next open dialog still starts from b.txt.
    answer = {};
    // A cancel leaves FileText alone, so the call after it still starts from b.txt.
    r = dialogs.ShowOpenDialog(&owner, false);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.FileCount, 0);
    EXPECT_EQ(seenSelected.back(), folder + "/b.txt");

    answer = {folder + "/a.txt", folder + "/b.txt"};
    r = dialogs.ShowOpenDialog(nullptr, true);
    EXPECT_EQ(r.FileCount, 2);
    EXPECT_EQ(r.Folder, dir.path().string());
    // After a choice of several files, FileText keeps only the folder without a slash.
    EXPECT_EQ(dialogs.request.FileText, dir.path().string());

    // The save dialog after an open one: one name, and it asks before
    // replacing a file.
    answer = {folder + "/new.csv", folder + "/other.csv"};
    // The save dialog keeps only the first of the two paths given, and it replaces the request's
    // flags with the save set.
    r = dialogs.ShowSaveDialog(&owner, true);
    EXPECT_EQ(r.FileCount, 1);
    EXPECT_EQ(r.FileNames, (std::vector<std::string>{"", "new.csv"}));
    EXPECT_EQ(dialogs.request.Flags, kSaveDialogFlags);
    EXPECT_EQ(seenAccept.back(), QFileDialog::AcceptSave);
    // The first dialog shown was the multi-select open one.
    EXPECT_EQ(seenModes.front(), QFileDialog::ExistingFiles);
    EXPECT_EQ(seenTitles.back(), "Choose a roster");
    // Since FileText held only the folder after the choice of two files, the save dialog starts
    // with just that folder selected.
    EXPECT_EQ(seenSelected.back(), folder);  // a fresh name box: only the folder
}

} // namespace
} // namespace quibbo
