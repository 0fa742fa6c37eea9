/*
 * Builds two dialogs laid out in twips: a new-course dialog that checks a course name and hands
 * back a folder name, and the course list that fills itself from the classes folder and reselects
 * the remembered course. The list keeps two parallel vectors, items_ for the texts in list order
 * and folders_ for each item's folder on disk. FillCourseList refills both together before any row
 * is used as an index into them. Open saves the choice to Options.csv, sets store.CourseFolder and
 * makes its subfolders. Add New Course runs the dialog modally and then makes and selects the new
 * folder. The leaving_ flag lets reject and closeEvent tell Open or Exit apart from Escape or a
 * window-manager close.
 */
#include "courses/frmCourseList.h"

#include "store/Shared.h"
#include "store/Store.h"
#include "controls/CodePageValidator.h"
#include "controls/WholeItems.h"
#include "controls/WindowHelpers.h"
#include "courses/CourseList.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Modals.h"
#include "store/Files.h"
#include "store/Text.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quibbo {

namespace {

// Sets the size before centering, so the centering uses the final rect; without
// setAutoFillBackground the palette's Window colour would not be painted.
void greyForm(QWidget& w, double widthTwips, double heightTwips)
{
    w.setFixedSize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
    QPalette p = w.palette();
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    w.setPalette(p);
    w.setAutoFillBackground(true);
    w.setFont(TrebuchetFont(9.75));
    // With no primary screen the window keeps its position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        w.move(s->geometry().center() - w.rect().center());
}

// The button is parented, so Qt deletes it with its parent.
QPushButton* kitButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(TrebuchetFont(11.25, true));
    return b;
}

} // namespace

// ------------------------------------------------------------ new course

frmAddNewCourse::frmAddNewCourse(Shared& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), session_(session)
{
    setObjectName(QStringLiteral("frmAddNewCourse"));
    greyForm(*this, 5715, 2565);
    // Every label shares the left column and size; only its top differs.
    const auto label = [this](const char* name, const char* text, int top) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        PlaceTwips(l, 240, top, 1800, 315);
        return l;
    };
    const auto box = [this](const char* name, int top) {
        auto* e = new QLineEdit(this);
        // The object name matters: CmdNewCourse_Click finds the box to focus by the name that
        // CheckNewCourse returns.
        e->setObjectName(QString::fromLatin1(name));
        // The name becomes a folder and a line of Options.csv.
        KeepToCodePage(*e);
        PlaceTwips(e, 2100, top, 3360, 345);
        return e;
    };
    Label1 = label("Label1", "Course Name:", 240);
    txtCourseName = box("txtCourseName", 240);
    lblCourseNumber = label("lblCourseNumber", "Course Number:", 720);
    txtCourseNumber = box("txtCourseNumber", 720);
    lblSectionNumber = label("lblSectionNumber", "Section Number:", 1200);
    txtSectionNumber = box("txtSectionNumber", 1200);
    CmdNewCourse = kitButton(this, "CmdNewCourse", "&Create");
    PlaceTwips(CmdNewCourse, 2100, 1800, 1560, 480);
    cmdCancel = kitButton(this, "cmdCancel", "&Cancel");
    PlaceTwips(cmdCancel, 3900, 1800, 1560, 480);
    connect(CmdNewCourse, &QPushButton::clicked, this, &frmAddNewCourse::CmdNewCourse_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddNewCourse::cmdCancel_Click);

    // The course and section number make part of a course's name only for
    // the web polling service.
    const bool web = WebVotingConfigPresent(session_.store);
    // Without the web voting config, the number boxes and their labels are hidden and stay empty,
    // so CheckNewCourse receives empty numbers.
    for (QWidget* w : {static_cast<QWidget*>(lblCourseNumber), static_cast<QWidget*>(txtCourseNumber),
                       static_cast<QWidget*>(lblSectionNumber), static_cast<QWidget*>(txtSectionNumber)})
        w->setVisible(web);
}

void frmAddNewCourse::CmdNewCourse_Click()
{
    // The web flag is read again at click time rather than taken from the constructor, and each
    // text is passed in the program's code page.
    const NewCourseCheck c =
        CheckNewCourse(ToAnsi(txtCourseName->text()), ToAnsi(txtCourseNumber->text()),
                       ToAnsi(txtSectionNumber->text()), WebVotingConfigPresent(session_.store),
                       ClassesFolder(session_.store));
    if (!c.ok) {
        session_.messages.Show(c.message, MsgButtons::Ok, MsgIcon::Information, c.title);
        // findChild returns null when no line edit has the returned name, and then focus stays
        // where it is.
        if (auto* box = findChild<QLineEdit*>(QString::fromStdString(c.focus)))
            box->setFocus();
        return;
    }
    // The results are set before done(), so the caller reads them once Run returns.
    blnAddNewCourseCancel = false;
    NewFolderName = c.folderName;
    hide();
    done(QDialog::Accepted);
}

// Cancel also empties the boxes and the name, so the caller sees blnAddNewCourseCancel true
// together with an empty NewFolderName.
void frmAddNewCourse::cmdCancel_Click()
{
    txtCourseName->clear();
    txtCourseNumber->clear();
    txtSectionNumber->clear();
    blnAddNewCourseCancel = true;
    NewFolderName.clear();
    hide();
    done(QDialog::Rejected);
}

// Escape or the window manager's close: as Cancel.
void frmAddNewCourse::reject() { cmdCancel_Click(); }

// ------------------------------------------------------------ course list

frmCourseList::frmCourseList(Shared& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session)
{
    setObjectName(QStringLiteral("frmCourseList"));
    setWindowTitle(QStringLiteral("Welcome to Quibbo"));
    greyForm(*this, 5205, 4440);

    Label1 = new QLabel(QStringLiteral("Choose your course:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(TrebuchetFont(12, true));
    PlaceTwips(Label1, 240, 240, 3000, 375);
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(Image1, 3960, 120, 960, 480);
    lstCourses = new QListWidget(this);
    lstCourses->setObjectName(QStringLiteral("lstCourses"));
    PlaceTwips(lstCourses, 240, 720, 2880, 3240);
    // A course's name, accents and web voting mark included, shows whole.
    ShowItemsWhole(*lstCourses);
    cmdSetAndStart = kitButton(this, "cmdSetAndStart", "&Open Quibbo");
    CmdNewCourse = kitButton(this, "CmdNewCourse", "&Add New Course");
    cmdEnableZephly = kitButton(this, "cmdEnableZephly", "&Enable Zephly");
    cmdExit = kitButton(this, "cmdExit", "&Exit");
    // The buttons stack down the right column 600 twips apart: 720, 1320, 1920, 2520. Each is 480
    // twips tall, which leaves a 120-twip gap.
    int top = 720;
    for (QPushButton* b : {cmdSetAndStart, CmdNewCourse, cmdEnableZephly, cmdExit}) {
        PlaceTwips(b, 3240, top, 1800, 480);
        top += 600;
    }
    connect(cmdSetAndStart, &QPushButton::clicked, this, &frmCourseList::cmdSetAndStart_Click);
    connect(CmdNewCourse, &QPushButton::clicked, this, &frmCourseList::CmdNewCourse_Click);
    connect(cmdEnableZephly, &QPushButton::clicked, this, &frmCourseList::cmdEnableZephly_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCourseList::cmdExit_Click);

    // The load.
    FillCourseList();
    // Whether the config is present is read once, when the dialog is built.
    cmdEnableZephly->setVisible(WebVotingConfigPresent(session_.store));
    // An empty name makes SelectCourse fall back to the course remembered in Options.csv.
    SelectCourse(std::string());
}

std::string frmCourseList::SelectedItem() const
{
    const int row = lstCourses->currentRow();
    // A current row alone is not enough: SelectCourse clears the selection, so the row must also
    // be in range and its item selected.
    if (row < 0 || row >= static_cast<int>(items_.size()) || !lstCourses->item(row)->isSelected())
        return {};
    return items_[static_cast<std::size_t>(row)];
}

void frmCourseList::FillCourseList()
{
    std::string error;
    // CourseListItems fills items_ and folders_ in the same order, and the displayed text is built
    // from the folder name rather than from items_.
    const bool listed = CourseListItems(session_.store, ClassesFolder(session_.store), items_, error, &folders_);
    lstCourses->clear();
    // Each course under its folder's own name, also where the code page
    // lacks one of its characters.
    for (std::size_t i = 0; i < items_.size(); ++i)
        lstCourses->addItem(FileNameText(folders_[i]).trimmed() +
                            (items_[i].ends_with(kWebVotingMark) ? QString::fromLatin1(kWebVotingMark) : QString()));
    cmdSetAndStart->setEnabled(!items_.empty());
    // A failure is shown only when the classes folder exists, so a missing folder yields an empty
    // list and no message.
    if (!listed && FolderExists(ClassesFolder(session_.store)))
        session_.messages.Show(error);
}

void frmCourseList::SelectCourse(const std::string& name)
{
    // An explicit name wins over the remembered one. With neither, the first row is chosen. A
    // remembered name that matches no row leaves nothing selected, so Open then asks for a choice.
    std::string wanted = Trim(name);
    if (wanted.empty())
        wanted = Trim(ReadSelectedCourse(ClassesFolder(session_.store) / "Options.csv"));
    // Clearing first keeps a selection from before a refill from surviving.
    lstCourses->setCurrentRow(-1);
    lstCourses->clearSelection();
    if (wanted.empty()) {
        if (!items_.empty())
            lstCourses->setCurrentRow(0);
        return;
    }
    // The course the name leads back to, never one of two that read alike.
    const int row = ListedCourseRow(items_, folders_, wanted);
    // A row of -1 means no match, and the list stays without a selection.
    if (row >= 0)
        lstCourses->setCurrentRow(row);
}

void frmCourseList::cmdSetAndStart_Click()
{
    const std::string item = SelectedItem();
    if (item.empty()) {
        // Nothing chosen (a remembered course that is gone): the course
        // folder stays as it is and the list stays open.
        session_.messages.Show("Please choose your course.", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    Store& store = session_.store;
    // The row is in range here, because SelectedItem returned a non-empty item.
    const auto row = static_cast<std::size_t>(lstCourses->currentRow());
    // Remembered so that it leads back to this very folder.
    SaveSelectedCourse(ClassesFolder(store) / "Options.csv", RememberedItem(items_, folders_, row), &store.log);
    // The very folder the item was listed from.
    store.CourseFolder = ClassesFolder(store) / folders_[row];
    // The results of MakeDirectory are not checked for these subfolders.
    for (const char* folder : {"SessionData", "Reports", "Images"})
        MakeDirectory(store.CourseFolder / folder);
    // leaving_ is set before hide and done, so reject and closeEvent let the dialog go.
    opened_ = true;
    leaving_ = true;
    hide();
    done(QDialog::Accepted);
}

void frmCourseList::CmdNewCourse_Click()
{
    std::string newName;
    {
        // The dialog lives in an inner scope, so it is destroyed before the list is refilled; its
        // results are copied out first.
        frmAddNewCourse dialog(session_, this);
        session_.modals.Run(dialog);
        if (!dialog.blnAddNewCourseCancel)
            newName = dialog.NewFolderName;
    }
    newName = Trim(newName);
    // Only a name that passed the dialog's checks becomes a folder.
    if (newName.empty() || !IsSafeFolderName(newName))
        return;
    // A failure to make the folder is only logged, and the list is refilled either way.
    if (!MakeDirectory(ClassesFolder(session_.store) / AnsiToFileName(newName)))
        session_.store.log.LogEvent("Unable to make the course folder " + newName);
    FillCourseList();
    SelectCourse(newName);
}

void frmCourseList::cmdEnableZephly_Click()
{
    const std::string item = SelectedItem();
    // The folder comes from folders_ at the current row, or stays empty when nothing is selected,
    // in which case the signal carries an empty path.
    const std::string folder =
        item.empty() ? std::string() : folders_[static_cast<std::size_t>(lstCourses->currentRow())];
    emit enableZephly(item, folder.empty() ? std::filesystem::path() : ClassesFolder(session_.store) / folder);
    FillCourseList();
    // The same course again: its new mark may have moved it in the list.
    const auto at = std::find(folders_.begin(), folders_.end(), folder);
    // The match is made by folder rather than by text or row, because the item's text and position
    // may change with its mark.
    if (!folder.empty() && at != folders_.end())
        lstCourses->setCurrentRow(static_cast<int>(at - folders_.begin()));
}

void frmCourseList::cmdExit_Click()
{
    exitChosen_ = true;
    leaving_ = true;
    hide();
    done(QDialog::Rejected);
}

// The list closes only through Open or Exit.
void frmCourseList::reject()
{
    // Escape and other rejects do nothing until Open or Exit has set leaving_.
    if (leaving_)
        QDialog::reject();
}

void frmCourseList::closeEvent(QCloseEvent* e)
{
    // The window manager's close is Exit.
    if (!leaving_ && AnswerWindowManagerClose(*this, *e, [this] {
            if (isVisible() && !leaving_)
                cmdExit_Click();
        }))
        return;
    // Any other close is accepted only once Open or Exit has run.
    if (leaving_)
        e->accept();
    else
        e->ignore();
}

} // namespace quibbo
