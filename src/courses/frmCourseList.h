#pragma once
// The course list of a multi-course start ("DEBUG"): choose a course and
// open it, add a course, sign up with the web polling service for the
// selected course, or end the program.

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quibbo {

struct Shared;

// The new-course dialog.
class frmAddNewCourse : public QDialog {
    Q_OBJECT
public:
    frmAddNewCourse(Shared& session, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtCourseName = nullptr;
    QLabel* lblCourseNumber = nullptr;
    QLineEdit* txtCourseNumber = nullptr;
    QLabel* lblSectionNumber = nullptr;
    QLineEdit* txtSectionNumber = nullptr;
    QPushButton* CmdNewCourse = nullptr;
    QPushButton* cmdCancel = nullptr;

    // True when left by Cancel (or closed another way), false after Create
    // with a valid new folder name.
    bool blnAddNewCourseCancel = false;
    // The folder name that passed the checks of Create.
    std::string NewFolderName;

    void CmdNewCourse_Click();
    void cmdCancel_Click();
    // Escape or the window manager's close: as Cancel.
    void reject() override;

private:
    Shared& session_;
};

class frmCourseList : public QDialog {
    Q_OBJECT
public:
    explicit frmCourseList(Shared& session, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* lstCourses = nullptr;
    QPushButton* cmdSetAndStart = nullptr;
    QPushButton* CmdNewCourse = nullptr;
    QPushButton* cmdEnableZephly = nullptr;
    QPushButton* cmdExit = nullptr;

    // The items as shown, in list order (texts in ANSI).
    const std::vector<std::string>& Items() const { return items_; }
    // The selected item's text, "" when none is selected.
    std::string SelectedItem() const;

    void FillCourseList();
    void SelectCourse(const std::string& name);

    void cmdSetAndStart_Click();
    void CmdNewCourse_Click();
    void cmdEnableZephly_Click();
    void cmdExit_Click();

    // How the list was left: Open chose a course, Exit ends the program.
    bool Opened() const { return opened_; }
    bool ExitChosen() const { return exitChosen_; }

    // Escape: refused; the list closes only through Open or Exit.
    void reject() override;

signals:
    // "Enable Zephly": the web polling service's sign-up for the selected
    // item (its text as shown, mark included) and its course folder (empty
    // when none is selected), shown modally; the list is refilled after it.
    void enableZephly(const std::string& selectedItem, const std::filesystem::path& courseFolder);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Shared& session_;
    std::vector<std::string> items_;
    std::vector<std::string> folders_;  // each item's folder name on disk
    bool opened_ = false;
    bool exitChosen_ = false;
    bool leaving_ = false;
};

} // namespace quibbo
