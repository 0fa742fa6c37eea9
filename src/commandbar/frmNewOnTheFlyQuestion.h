#pragma once
// The on-the-fly question window: while the command bar keeps running, the
// instructor types a short title, the question in a large font for the
// class to read, and the correct answer letter (masked). While the window
// is open a START takes its title and answer from here. Close only hides
// it; its texts stay until it is unloaded or opened afresh.
#include "commandbar/BarLayout.h"
#include "commandbar/QuestionCycle.h"

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStyle;

namespace quibbo {

struct Shared;

// Where the window's controls go, in twips of the window.
struct OnTheFlyLayout {
    double width = 0, height = 0;
    TwipsRect lblLabels_0, TxtTitle, lblLabels_2, TxtQuestion, lblLabels_3, txtPassword, CmdNewCancel, cmdQuit;
    bool operator==(const OnTheFlyLayout&) const = default;
};

// The window as designed: 14085 x 8925.
OnTheFlyLayout DesignOnTheFlyLayout();
// The arrangement for a compact screen (1024 x 768 with large fonts):
// 12000 x 8000, the boxes narrowed, the question box shortened, the answer
// row and Close stacked below it, the corner button just right of Close
// (both kept inside the window).
OnTheFlyLayout CompactOnTheFlyLayout(const OnTheFlyLayout& design);

class frmNewOnTheFlyQuestion final : public QWidget, public OnTheFlyWindow {
    Q_OBJECT
public:
    explicit frmNewOnTheFlyQuestion(Shared& session, QWidget* parent = nullptr);
    ~frmNewOnTheFlyQuestion() override;

    // Controls (object names as here).
    QLabel* lblLabels_0 = nullptr;
    QLabel* lblLabels_2 = nullptr;
    QLabel* lblLabels_3 = nullptr;
    QLineEdit* TxtTitle = nullptr;
    QPlainTextEdit* TxtQuestion = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* CmdNewCancel = nullptr;
    QPushButton* cmdQuit = nullptr;

    // Loading runs the load steps once; unloading hides the window and
    // forgets its texts, so the next load starts empty.
    void Load();
    void Unload();
    bool Loaded() const { return loaded_; }
    // Empties the title, the question and the answer.
    void ClearTexts();

    // The load steps: the compact arrangement on a compact screen.
    // Lays the window out for the program's screen, made smaller where the
    // screen gives it less room.
    void Form_Load();
    // Each activation keeps the window above the others.
    void Form_Activate();
    void CmdNewCancel_Click();
    void cmdQuit_Click();
    void HideWindow();
    void CancelAndUnload();

    const OnTheFlyLayout& Layout() const { return layout_; }
    // The window's size against its layout (1, or less on a small screen).
    double Scale() const { return scale_; }

    // ---- What the question cycle reads and writes (texts in ANSI)
    bool Visible() const override;
    void Hide() override;
    // Loads the window when needed and shows it, not modal; centred on the
    // screen's room at its first showing after a load.
    void Show() override;
    std::string TitleText() const override;
    void SetTitleText(const std::string& text) override;
    std::string AnswerText() const override;
    std::string QuestionText() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void ApplyLayout();

    Shared& session_;
    OnTheFlyLayout layout_;
    std::unique_ptr<QStyle> maskStyle_;
    double scale_ = 1.0;
    bool loaded_ = false;
    bool centred_ = false;
};

} // namespace quibbo
