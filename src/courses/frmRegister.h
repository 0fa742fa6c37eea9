#pragma once
// The roll-call screen: the board of RollCall.h on the projected screen,
// with its scroll, blink and clear-prompt timers, the scrolling speed choice
// and the Close button that ends roll call.
#include "courses/RollCall.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quibbo {

class BaseSystem;
class Timer;

struct Shared;

class frmRegister : public QWidget {
    Q_OBJECT
public:
    // Constructing the window loads it; `compact` is the arrangement for a
    // 1024 x 768 screen with large fonts. The window is centred on its
    // screen's room, clear of `keepClear` (the command bar with its clock,
    // which stays above it) where the room allows (fitToScreen).
    frmRegister(Shared& session, BaseSystem& base, bool compact, const QRect& keepClear = {},
                QWidget* parent = nullptr);
    ~frmRegister() override;

    RollCallBoard board;

    QWidget* Frame1_0 = nullptr;
    QWidget* Frame3_0 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QLabel* Label5 = nullptr;
    QLabel* lblRegister = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lblStep2 = nullptr;
    QLabel* lblStep3 = nullptr;
    // Label1(0..19) the names, Label1(21) the clear status; (20) is unused.
    std::vector<QLabel*> Label1;
    std::vector<QLabel*> label3;  // first-letter boxes
    std::vector<QLabel*> Label2;  // second-letter boxes
    QWidget* Frame5 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* CmdCloseNew = nullptr;
    QPushButton* cmdClose = nullptr;       // hidden: the close procedure
    QPushButton* cmdStart = nullptr;       // hidden; a poll start names it "Start"
    QLabel* lblLastAction = nullptr;       // hidden trace of the last vote
    QLabel* lblRegStatus = nullptr;        // hidden; "Reg Status"

    Timer* tmrScroll = nullptr;
    Timer* tmrblink = nullptr;
    Timer* tmrbutton = nullptr;

    bool Compact() const { return compact_; }
    // The window's size against its design (1, or less on a small screen).
    double Scale() const { return scale_; }
    // The caption of the bottom bar Frame5 (the clear prompt's state).
    std::string Frame5Caption() const { return board.BarCaption; }

    // Handlers, called by their timers and controls; tests call them directly.
    void tmrScroll_Timer();
    void tmrblink_Timer();
    void tmrbutton_Timer();
    void Option1_Click(int index);
    void Form_Activate();
    void CmdCloseNew_Click();
    // The close procedure: stores the speed choice, stops scrolling, asks the
    // base to stop, saves the registrations, unloads the screen and ends
    // roll-call mode.
    void cmdClose_Click();
    void RegisterStudent(std::int16_t vote, std::int32_t remoteNumber);

    // Shows the board's state on the controls.
    void Render();

    // Scrolling of the names, for the roll call's opening and for a poll
    // that starts over it (which also names the hidden start button "Start").
    void StartScrolling();
    void StopScrollingForPoll();
    // The hidden status label's text in the program's code page.
    std::string RegStatusText() const;

    bool Unloaded() const { return unloaded_; }

signals:
    // The screen has unloaded (the owner lets it go).
    void unloaded();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void arrangeCompact();
    // A window larger than the room its screen gives is made smaller, every
    // control and font in proportion (the form resizer), and placed on the
    // screen whole, clear of `keepClear`. Where it has no place clear of
    // it, it is made smaller still, to the room beside it, but never too
    // small for the class to read: it then lies where keepClear covers the
    // least of it (RoomClearOf).
    void fitToScreen(const QRect& keepClear);
    // A place on the row area in pixels, at the window's scale.
    int px(double twips) const;
    void Form_Unload();

    Shared& session_;
    BaseSystem& base_;
    bool compact_ = false;
    bool unloaded_ = false;
    bool savedByClose_ = false;
    // 1 at the design size; less where the window was made smaller to fit
    // its screen.
    double scale_ = 1.0;
    int nameLeft_ = 5490;
    int firstLeft_ = 11550;
    int secondLeft_ = 12270;
    struct Shown {
        bool valid = false;
        LetterBox box;
    };
    std::array<Shown, RollCallBoard::kRows> shownFirst_{}, shownSecond_{};
    std::uint32_t shownStatusColor_ = 0xFFFFFFFF;
};

} // namespace quibbo
