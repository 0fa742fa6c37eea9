#pragma once
// The question box: before a question is polled it asks for the question's
// title (picked from the predefined questions and default titles, or typed)
// and its correct answer, a letter typed into a masked box. "Ok" fills the
// next question's record and advances the counter; "Cancel" changes nothing.
// The box is loaded once and only hidden between questions, so it keeps its
// place in the title list for the whole run.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyle;

namespace quibbo {

class CustomButton;
class CycleChartView;
struct Shared;
class ShapeControl;

class frmNewQuestion : public QDialog {
    Q_OBJECT
public:
    // Constructing the box loads it.
    frmNewQuestion(Shared& session, CycleChartView& chart, QWidget* parent = nullptr);
    ~frmNewQuestion() override;

    static constexpr int kWidthTwips = 3870;
    static constexpr int kHeightTwips = 1335;

    // The outcome of the last showing: true after "Ok", false after "Cancel".
    bool LoginSucceeded = false;
    // Cleared by "Ok" once the question is taken.
    bool WaitOnQuestionBox = false;
    // The list position of the last entry "Ok" took or inserted; -1 for none.
    // The next showing preselects the entry after it.
    int LastPredefinedQuestion = -1;

    // Controls (object names as here).
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    CustomButton* CmdOK = nullptr;
    CustomButton* CmdCancel = nullptr;
    QLabel* lblLabels_0 = nullptr;
    QLabel* lblLabels_1 = nullptr;
    QCheckBox* chkScreenCapt = nullptr;
    ShapeControl* Shape1 = nullptr;
    ShapeControl* Shape2 = nullptr;
    // Hidden buttons without handlers.
    QPushButton* cmdOKbck = nullptr;
    QPushButton* cmdCancelbck = nullptr;
    CustomButton* cmdOK_Old = nullptr;
    CustomButton* cmdCancel_Old = nullptr;

    void Form_Load();
    // Runs each time the box is shown: preselects the next entry and its answer.
    void Form_Activate();
    // Picking a list entry shows its stored answer.
    void Combo1_Click();
    void cmdOK_Click();
    void CmdCancel_Click();
    // Closing the box any other way cancels it.
    void reject() override;

    // The list entries again from the program's title list (the question
    // list loader, the session resume and the question cycle change it).
    void RefreshList();
    // A question started without the box: the list again, and the next
    // question's default title in the title box.
    void ShowNextTitle(const std::string& title);
    // The list position "Ok" would take: -1 when the title was typed or a
    // picked entry's text was edited.
    int SelectedEntry() const;
    // Sets the title field's text as typing would (no entry selected).
    void TypeTitle(const QString& text);
    // Screen capture is off for the run: the box's capture choice unticked.
    void UntickScreenCapture();

    // The texts in the program's code page.
    std::string TitleText() const;
    std::string AnswerText() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SelectEntry(int index);
    void ShowAnswerOfEntry(int index);

    Shared& session_;
    CycleChartView& chart_;
    // The title was typed or edited after the last pick.
    bool edited_ = false;
    std::unique_ptr<QStyle> maskStyle_;
};

} // namespace quibbo
