#pragma once
// The command bar's pop-up menu: "Loan/Register Quibbos", "Question On The
// Fly", "Settings And Preferences" and the " Anonymous Question" choice.
// The menu does no work itself: each entry raises one event that the bar
// handles (see MenuCommands). It closes itself 5 seconds after it opens.
#include <QWidget>

class QCheckBox;
class QFrame;
class QPushButton;

namespace quibbo {

class Timer;

struct Shared;

// What the menu asks of the part that opens it; given when the menu is made.
class MenuOwner {
public:
    virtual ~MenuOwner() = default;
    // Clears the settings screens' "Cancelled" mark before they open.
    virtual void ClearPreferencesCancelled() = 0;
    // Whether the anonymous choice can be made now. The choice is cleared
    // by the session-log write that closes a poll, so it cannot be made
    // while that write is still to come.
    virtual bool AnonymousChoiceOpen() const = 0;
};

class FrmMenu final : public QWidget {
    Q_OBJECT
public:
    FrmMenu(Shared& session, MenuOwner& owner, QWidget* parent = nullptr);

    static constexpr int kWidthTwips = 3345;
    static constexpr int kHeightTwips = 2070;
    static constexpr int kKillMs = 5000;

    // Controls (object names as here).
    QPushButton* CmdRegister = nullptr;
    QPushButton* CmdOnTheFly = nullptr;
    QPushButton* CmdSP = nullptr;
    QCheckBox* chkAnonymousVoting = nullptr;
    // In a frame below the window's visible area: no one reaches it.
    QFrame* fraGamingMode = nullptr;
    QPushButton* cmdGamingMode = nullptr;
    Timer* TmrKill = nullptr;

    // Loading runs the load steps once; unloading hides the window and
    // switches its timer off. Both may be repeated.
    void Load();
    void Unload();
    bool Loaded() const { return loaded_; }
    // The entries the bar's arrow opens the menu with: "Question On The
    // Fly" always, "Gaming Mode" when asked.
    void EnableEntries(bool gamingMode);

    void Form_Load();
    // Each showing: the check box from AnonymousQuestion, the close timer.
    void Form_Activate();
    void TmrKill_Timer();
    void CmdRegister_Click();
    void CmdOnTheFly_Click();
    void CmdSP_Click();
    void chkAnonymousVoting_Click();
    void cmdGamingMode_Click();
    // A mouse move over an entry; changes nothing.
    void ButtonHover(const QString& name);

signals:
    void Register();
    void OnTheFly();
    void SettingsAndPreferences();
    void AnonymousVoting();
    void GamingMode();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Shared& session_;
    MenuOwner& owner_;
    bool loaded_ = false;
    // Set from the load to the end of the activation: the check box's
    // handler ignores the value the activation puts into it.
    bool loading_ = false;
};

} // namespace quibbo
