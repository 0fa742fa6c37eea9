#pragma once
// The vote read-out: twenty rows of remote and vote labels that the link,
// the tick and vote recording write their progress into, a box that copies
// itself into the bar's LCD flag, and the button that shows the software
// remotes. No command shows it.
#include <QWidget>

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quibbo {

class BaseSystem;

class frmVoteDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 20;

    // Constructing the window loads it (hidden, centred on the screen).
    explicit frmVoteDisplay(BaseSystem& base, QWidget* parent = nullptr);

    std::array<QLabel*, kRows> lblRemoteID{};
    std::array<QLabel*, kRows> lblRemoteVote{};
    QCheckBox* chkShowVote = nullptr;
    QPushButton* Command1 = nullptr;

    void Form_Load();
    void ClearVoteDisplay();
    // A row's remote and vote labels (0 .. kRows - 1), texts in the
    // program's code page.
    void SetRemoteIDText(int row, const std::string& text);
    void SetRemoteVoteText(int row, const std::string& text);
    void chkShowVote_Click();
    // Asks for the next software remote (showRemote); the window that owns
    // the remotes answers it.
    void Command1_Click();
    // Lists the first twenty slots with their answers (box checked) or the
    // students still to answer (box clear). Nothing calls it in a run.
    void UpdateVoteDisplay();

signals:
    void showRemote();

private:
    BaseSystem& base_;
};

} // namespace quibbo
