#pragma once
// What the four settings tabs share: the window "Settings And Preferences",
// the tab strip, the page frame Frame1 with its "Help" boxes, the three
// action buttons, the balloons, and option-button arrays reached by name
// ("optFreq1_0" is optFreq1(0)).
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QVBoxLayout;
class QPushButton;
class QRadioButton;

namespace quibbo {

class ClsXpToolTip;
class SettingsScreens;

enum class PrefTab { General, Registration, Question, Scores };

// A group of option buttons named name_0, name_1... of which at most one is
// selected. A selection change, by a click or from code, runs the handler
// with the newly selected index.
class OptionArray {
public:
    OptionArray() = default;
    OptionArray(const QString& name, const QStringList& captions, QWidget* parent);

    QRadioButton* operator[](int i) const { return buttons_.at(static_cast<size_t>(i)); }
    int size() const { return static_cast<int>(buttons_.size()); }
    // The first selected button in index order; -1 when none is.
    int Selected() const;
    // Selects button i; -1 (or any index outside the array) clears them all.
    void Select(int i);
    void SetEnabled(bool enabled);
    void OnSelect(std::function<void(int)> handler);

private:
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_ = nullptr;
};

// A label that reports clicks, pointer moves and rests (for links, preview
// labels and labels that act on an option).
class ActiveLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void pointerMoved();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
};

// A page or frame that reports pointer moves over its free area.
class PageFrame : public QFrame {
    Q_OBJECT
public:
    explicit PageFrame(QWidget* parent = nullptr);

signals:
    void pointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

class PreferenceForm : public QDialog {
    Q_OBJECT
public:
    PreferenceForm(SettingsScreens& screens, PrefTab tab, bool large, const QString& formName);
    ~PreferenceForm() override;

    PrefTab Tab() const { return tab_; }
    bool Large() const { return large_; }

    // The tab strip and the action buttons.
    QPushButton* CmdGeneral = nullptr;
    QPushButton* CmdRE = nullptr;
    QPushButton* CmdQP = nullptr;
    QPushButton* CmdScores = nullptr;
    QPushButton* CmdCourse = nullptr;
    QPushButton* CmdSession = nullptr;
    QPushButton* CmdCancel = nullptr;
    PageFrame* Frame1 = nullptr;

    // "Set For &Course", "Set For This &Session", "Cancel".
    void CmdCourse_Click();
    void CmdSession_Click();
    void CmdCancel_Click();
    // A tab button: another tab hides this form first; the own one only
    // shows this tab of the set in use.
    void TabButton_Click(PrefTab target);

    // The balloons of the form, in their order of creation.
    const std::vector<std::unique_ptr<ClsXpToolTip>>& Balloons() const { return tips_; }
    // The end of the program: the balloons are destroyed and the window closes.
    void Form_Unload();
    bool Unloaded() const { return unloaded_; }

    // Shows the form, centred on the screen the first time, and never larger
    // than the room the screen gives it.
    void ShowModeless();

protected:
    // The General tab's instructor remote check; false keeps the user there.
    virtual bool ValidateBeforeLeaving() { return true; }
    // The Registration / Export tab's Set buttons clear the roster message
    // flag.
    virtual bool ClearsRosterMessage() const { return false; }

    // Page building helpers: the page's layout inside Frame1, and the row
    // of action buttons at its bottom right (added last).
    QVBoxLayout* Page() const;
    void AddActionRow();
    QFont PageFont(double standardPt, double largePt, bool bold = false, bool italic = false) const;
    QLabel* Heading(const QString& name, const QString& caption, QWidget* parent);
    QFrame* HelpBox(int index, QWidget* parent);
    // A row of the page: the caption across, the "Help" box at its top right.
    void AddHeadingRow(QLabel* caption, int help);
    // A balloon's text: the parts on lines of their own (CR LF between).
    static std::string Lines(std::initializer_list<std::string> parts);
    QFrame* FrmHelp(int index) const;
    // Balloons: the "Help" boxes first (in the tab's order), then the seven
    // of the buttons.
    void AddBalloon(QWidget& control, const std::string& text, const std::string& title, int icon = 1);
    void AddButtonBalloons(const std::string& cancelText);
    void ApplyRadioFont(const OptionArray& options) const;

    // Escape: Cancel.
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

    SettingsScreens& screens_;

private:
    void BuildFrame();
    QPushButton* TabButton(const QString& name, const QString& caption, PrefTab target);
    QPushButton* ActionButton(const QString& name, const QString& caption);
    // The apply path shared by both Set buttons; false when the settings
    // could not be saved (the dialog stays open).
    bool Apply(bool forCourse);
    // The window as large as designed, or as the room its screen gives
    // windows allows (the window manager's frame included), never smaller
    // than its page needs: the page gives up the free space between its
    // rows. Then moved into the room, centred when `centre`.
    void FitToScreen(bool centre);

    PrefTab tab_;
    bool large_;
    QSize designSize_;
    bool shownOnce_ = false;
    // Shown before the window manager had framed it: fitted again once the
    // frame is known.
    bool frameUnknown_ = false;
    bool unloaded_ = false;
    std::vector<std::pair<int, QFrame*>> help_;
    std::vector<std::unique_ptr<ClsXpToolTip>> tips_;
};

// The text box keys of the settings forms: the filter gets the character
// code of each typed key (backspace 8, tab 9, Enter 13) and the text the
// key lands in: the box's text without the selection the key replaces (with
// "+0.5" selected, "." lands in an empty box). It returns the code to keep
// or 0 to swallow the key. Keys without a character (arrows, Delete) pass
// untouched.
using KeyFilterFunction = std::function<std::int16_t(std::int16_t, const std::string&)>;
void InstallKeyFilter(QLineEdit& box, KeyFilterFunction filter);
// A box whose text goes into Config.CSV takes, typed or pasted, only the
// code page's characters that the file gives back as written: never a
// comma, a double quote or a line end.
void KeepToConfigFile(QLineEdit& box);
// The same for a box with a key filter, which also judges what is pasted or
// dropped: each character as if typed where it lands, the characters before
// it in place; a paste the filter would swallow any of is refused whole.
void KeepToConfigFile(QLineEdit& box, KeyFilterFunction filter);
// Got-focus of a box: select its whole text.
void InstallSelectAllOnFocus(QLineEdit& box);
void SelectAllText(QLineEdit& box);

} // namespace quibbo
