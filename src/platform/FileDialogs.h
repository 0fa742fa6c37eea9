#pragma once
// The open-file and save-file dialogs, each centred once when it first
// shows, over its owner window or on the screen. Both fill one result: the
// number of files, their names without folder, and the folder. Nothing in
// the program opens them yet; the deciding parts are free functions that
// the tests call without a dialog.
#include <QFileDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace quibbo {

class Modals;

// The dialog flags the request carries, by their Windows values.
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::uint32_t OFN_CREATEPROMPT = 0x2000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x80000;
inline constexpr std::uint32_t OFN_NODEREFERENCELINKS = 0x100000;
inline constexpr std::uint32_t OFN_LONGNAMES = 0x200000;
inline constexpr std::uint32_t kOpenDialogFlags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_CREATEPROMPT |
                                                  OFN_EXPLORER | OFN_NODEREFERENCELINKS | OFN_LONGNAMES;
inline constexpr std::uint32_t kSaveDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER |
                                                  OFN_LONGNAMES;
// At most this many names of one choice are kept.
inline constexpr int kMaxChosenFiles = 200;

struct FileDialogFilter {
    std::string description;  // "Text files"
    std::string pattern;      // "*.txt;*.csv"
};

// What the caller sets before a dialog; it keeps its values from one call
// to the next.
struct FileDialogRequest {
    std::vector<FileDialogFilter> Filter;
    std::string Title;
    std::string InitialDir;
    std::uint32_t Flags = 0;
    // What the open dialog's file box held after its last choice (the file,
    // or the folder of several); the next open dialog starts from it.
    std::string FileText;
};

struct FileDialogResult {
    std::int16_t FileCount = 0;
    // Index 0 is unused; the names fill 1..FileCount, without folder.
    std::vector<std::string> FileNames;
    // One file: its folder with the closing "/"; several: without it.
    std::string Folder;
    bool Cancelled = true;
};

// "Text files (*.txt *.csv)"; "*.*" means every file, as on Windows.
QString QtNameFilter(const FileDialogFilter& filter);
QStringList QtNameFilters(const std::vector<FileDialogFilter>& filters);

// How a dialog with these flags is set up.
struct FileDialogSetup {
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    QFileDialog::Options options;
};
FileDialogSetup SetupForFlags(std::uint32_t flags, bool save);

// The result of a choice: the chosen paths (none: cancelled).
FileDialogResult ChosenFilesResult(const QStringList& chosen);

// The top-left corner that centres a dialog of `dialog` size.
QPoint CentreOnScreen(const QRect& screen, const QSize& dialog);
QPoint CentreOnOwner(const QRect& owner, const QSize& dialog);
// Centres the dialog once, the first time it shows: over the owner's window
// when `onOwner` and there is an owner, else on the owner's (or the
// primary) screen.
void CentreWhenFirstShown(QWidget& dialog, QWidget* owner, bool onOwner);

class FileDialogs {
public:
    // With `modals`, the dialogs run like every modal window of the program.
    explicit FileDialogs(Modals* modals = nullptr);

    FileDialogRequest request;

    // Several files may be chosen.
    FileDialogResult ShowOpenDialog(QWidget* owner, bool centreOnOwner);
    // One file at most; an existing file is only replaced after asking.
    FileDialogResult ShowSaveDialog(QWidget* owner, bool centreOnOwner);

    // Runs the dialog modally and returns the chosen paths, none when it was
    // cancelled. Tests replace it.
    std::function<QStringList(QFileDialog&)> run;

private:
    void prepare(QFileDialog& dialog, QWidget* owner, bool centreOnOwner, bool save);
};

} // namespace quibbo
