/*
 * Turns a FileDialogRequest into a Qt file dialog, and the user's choice back into a
 * FileDialogResult. prepare applies the request's flags, title, filters and start folder through
 * SetupForFlags and QtNameFilters, then arms a one-shot centring filter. run shows the dialog
 * modally, and ChosenFilesResult splits the chosen paths into one folder and bare names. The open
 * dialog writes its choice back into request.FileText so the next one starts there; the save
 * dialog keeps at most one path.
 */
#include "platform/FileDialogs.h"

#include "platform/Modals.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace quibbo {

namespace {

// Uses Qt's local file-name encoding (QFile::decodeName/encodeName), not the code-page
// conversions.
QString FromLocal(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }
std::string ToLocal(const QString& s) { return QFile::encodeName(s).toStdString(); }

// Moves the dialog on its first Show and then takes itself away.
class CentreOnce final : public QObject {
public:
    // Parented to the dialog, so it is destroyed with a dialog that never shows.
    CentreOnce(QWidget& dialog, QWidget* owner, bool onOwner)
        : QObject(&dialog), dialog_(dialog), owner_(owner), onOwner_(onOwner)
    {
        dialog.installEventFilter(this);
    }

    // Returns false so the Show event still reaches the dialog; only the first Show centres,
    // because the filter removes itself at once.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == &dialog_ && e->type() == QEvent::Show) {
            dialog_.removeEventFilter(this);
            centre();
            deleteLater();
        }
        return false;
    }

private:
    void centre()
    {
        const QSize size = dialog_.frameGeometry().size();
        // owner_ is a QPointer, so an owner destroyed before the show reads as null and the
        // primary screen is used.
        QWidget* owner = owner_ ? owner_->window() : nullptr;
        if (onOwner_ && owner) {
            dialog_.move(CentreOnOwner(owner->frameGeometry(), size));
            return;
        }
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            dialog_.move(CentreOnScreen(screen->geometry(), size));
    }

    QWidget& dialog_;
    QPointer<QWidget> owner_;
    bool onOwner_;
};

} // namespace

QString QtNameFilter(const FileDialogFilter& filter)
{
    QStringList patterns;
    // Example: description "Text" with pattern "*.txt; *.*;" gives "*.txt" and "*", so "Text
    // (*.txt *)".
    for (const QString& p : FromLocal(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (t.isEmpty())
            continue;
        // On Windows "*.*" also matches names without a dot.
        patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    // A pattern with no entries lists every file.
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return FromLocal(filter.description).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

QStringList QtNameFilters(const std::vector<FileDialogFilter>& filters)
{
    QStringList out;
    for (const FileDialogFilter& f : filters)
        out << QtNameFilter(f);
    return out;
}

FileDialogSetup SetupForFlags(std::uint32_t flags, bool save)
{
    FileDialogSetup s;
    // Our own dialog, so it can be placed; a desktop portal's cannot.
    s.options = QFileDialog::DontUseNativeDialog;
    if (flags & OFN_NODEREFERENCELINKS)
        s.options |= QFileDialog::DontResolveSymlinks;
    if (save) {
        s.accept = QFileDialog::AcceptSave;
        s.mode = QFileDialog::AnyFile;
        // The overwrite prompt stays on only when the flag asks for it; kSaveDialogFlags carries
        // it.
        if (!(flags & OFN_OVERWRITEPROMPT))
            s.options |= QFileDialog::DontConfirmOverwrite;
    } else {
        s.accept = QFileDialog::AcceptOpen;
        s.mode = (flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
    }
    return s;
}

FileDialogResult ChosenFilesResult(const QStringList& chosen)
{
    FileDialogResult r;
    // An empty list leaves Cancelled true and FileCount 0.
    if (chosen.isEmpty())
        return r;
    r.Cancelled = false;
    // Only the first path's folder is taken, for every name.
    const QString folder = QFileInfo(chosen.front()).absolutePath();
    if (chosen.size() == 1) {
        r.Folder = ToLocal(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    } else {
        r.Folder = ToLocal(folder);
    }
    // An empty name at index 0 keeps the names 1-based.
    r.FileNames.emplace_back();
    for (const QString& path : chosen) {
        // Index 0 counts toward the size, so at most kMaxChosenFiles names are kept: 250 paths
        // give FileCount 200, which fits the int16.
        if (static_cast<int>(r.FileNames.size()) > kMaxChosenFiles)
            break;
        r.FileNames.push_back(ToLocal(QFileInfo(path).fileName()));
    }
    r.FileCount = static_cast<std::int16_t>(r.FileNames.size() - 1);
    return r;
}

QPoint CentreOnScreen(const QRect& screen, const QSize& dialog)
{
    // Halves are taken as doubles and then rounded. Example: a 1920x1080 screen at 0,0 and a
    // 601x400 dialog give 959.5-... that is, 960-300.5 = 659.5, rounded to 660, and 540-200 = 340.
    return {static_cast<int>(std::lround(screen.x() + screen.width() / 2.0 - dialog.width() / 2.0)),
            static_cast<int>(std::lround(screen.y() + screen.height() / 2.0 - dialog.height() / 2.0))};
}

QPoint CentreOnOwner(const QRect& owner, const QSize& dialog)
{
    return {static_cast<int>(std::lround(owner.left() + owner.width() / 2.0 - dialog.width() / 2.0)),
            static_cast<int>(std::lround(owner.top() + owner.height() / 2.0 - dialog.height() / 2.0))};
}

void CentreWhenFirstShown(QWidget& dialog, QWidget* owner, bool onOwner) { new CentreOnce(dialog, owner, onOwner); }

FileDialogs::FileDialogs(Modals* modals)
{
    // Without Modals, the dialog's own exec runs it; any result other than Accepted yields an
    // empty list, which reads as cancelled.
    run = [modals](QFileDialog& d) {
        const int result = modals ? modals->Run(d) : d.exec();
        return result == QDialog::Accepted ? d.selectedFiles() : QStringList();
    };
}

// Title, filters and start folder are set only when the request has them; an empty field keeps the
// dialog's default.
void FileDialogs::prepare(QFileDialog& d, QWidget* owner, bool centreOnOwner, bool save)
{
    const FileDialogSetup s = SetupForFlags(request.Flags, save);
    d.setOptions(s.options);
    d.setAcceptMode(s.accept);
    d.setFileMode(s.mode);
    if (!request.Title.empty())
        d.setWindowTitle(FromLocal(request.Title));
    const QStringList filters = QtNameFilters(request.Filter);
    if (!filters.isEmpty())
        d.setNameFilters(filters);
    if (!request.InitialDir.empty())
        d.setDirectory(FromLocal(request.InitialDir));
    CentreWhenFirstShown(d, owner, centreOnOwner);
}

FileDialogResult FileDialogs::ShowOpenDialog(QWidget* owner, bool centreOnOwner)
{
    // Overwrites any flags the caller left in the request.
    request.Flags = kOpenDialogFlags;
    QFileDialog d(owner);
    prepare(d, owner, centreOnOwner, false);
    // The box starts from the last choice: a file is selected, a folder
    // (of several files) opened.
    if (!request.FileText.empty()) {
        const QString last = FromLocal(request.FileText);
        // A folder, left by a multi-file choice, is opened; a single file is preselected.
        if (QFileInfo(last).isDir())
            d.setDirectory(last);
        else
            d.selectFile(last);
    }
    const FileDialogResult r = ChosenFilesResult(run(d));
    // For one file, Folder already ends in "/", so the two join into the full path.
    if (!r.Cancelled)
        request.FileText = r.FileCount == 1 ? r.Folder + r.FileNames[1] : r.Folder;
    return r;
}

FileDialogResult FileDialogs::ShowSaveDialog(QWidget* owner, bool centreOnOwner)
{
    // The save dialog always asks before replacing a file, also after an
    // open dialog.
    request.Flags = kSaveDialogFlags;
    QFileDialog d(owner);
    prepare(d, owner, centreOnOwner, true);
    QStringList chosen = run(d);
    // Keeps only the first path; the save dialog never changes FileText.
    if (chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    return ChosenFilesResult(chosen);
}

} // namespace quibbo
