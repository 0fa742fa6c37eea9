#pragma once
// The welcome screen: the first window of every run. It names a new session
// each time it loads and offers Start, Resume, Settings, Loan and Quit.
#include <QDialog>
#include <QRectF>

class QLabel;

namespace quibbo {

struct Shared;
class WholeText;

// What the welcome screen opens in other parts of the program; given when
// the screen is made.
class WelcomeCalls {
public:
    virtual ~WelcomeCalls() = default;
    // The base link's USB trace for this session; false when it could not
    // be created.
    virtual bool OpenUsbTrace() = 0;
    // The web polling service's StartSession, awaited.
    virtual void StartWebSession() = 0;
    // The settings dialog.
    virtual void OpenPreferences() = 0;
    // Manual registration, shown modally (the Loan tile: without the Roll
    // Call button).
    virtual void ShowManualRegistration(bool withRollCall) = 0;
};

// A clickable area of the welcome screen (a tile or the start picture).
class WelcomeTile : public QWidget {
    Q_OBJECT
public:
    enum class Look { Start, Settings, Resume, Loan, Quit };
    WelcomeTile(Look look, QWidget* parent);
    void SetTakesClicks(bool on) { takesClicks_ = on; update(); }
    bool TakesClicks() const { return takesClicks_; }

signals:
    void clicked();
    void hovered();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    Look look_;
    bool takesClicks_ = true;
};

class frmWelcome : public QDialog {
    Q_OBJECT
public:
    // Constructing the window loads it (its load steps run).
    frmWelcome(Shared& session, WelcomeCalls& calls, QWidget* parent = nullptr);

    // Window events as handlers that tests call directly.
    void Form_Load();
    void Form_Activate();
    void ShowCourseName();
    // While the screen waits for a click, ICU builds on a thread of its own
    // the rules that the Latin spelling of the roster's names needs, so that
    // Start finds them (PrepareLatinSpelling).
    void PrepareRosterSpelling();
    void cmdOK_Click();
    void cmdResume_Click();
    void cmdSettings_Click();
    void ImgLoanRegisterQuibbos_Click();
    void CmdQuit_Click();

    // The hover highlight now shown: "start", "resume", "settings", "loan" or "".
    QString Highlight() const { return highlight_; }
    bool ResumeOffered() const;
    bool Compact() const { return compact_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    // The window manager's close is the screen's own X: Quit.
    void closeEvent(QCloseEvent* e) override;

private:
    void ArrangeForLargeFonts();
    // The course's name within its room, clear of the tiles and the start
    // picture.
    void PlaceCourseName();
    void SetHighlight(const QString& which);
    QRect twipsRect(double left, double top, double width, double height) const;
    QRect unitsRect(double left, double top, double width, double height) const;

    Shared& session_;
    WelcomeCalls& calls_;
    bool compact_ = false;
    bool busy_ = false;
    QString highlight_;
    WelcomeTile* cmdOK_ = nullptr;
    WelcomeTile* cmdSettings_ = nullptr;
    WelcomeTile* cmdResume_ = nullptr;
    WelcomeTile* ImgLoanRegisterQuibbos_ = nullptr;
    WelcomeTile* CmdQuit_ = nullptr;
    QLabel* Label1_ = nullptr;
    WholeText* lblCourse_ = nullptr;
    QLabel* lblVer_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Label4_ = nullptr;
    QRect shpLoan_, shpResume_, shpSettings_;
};

} // namespace quibbo
