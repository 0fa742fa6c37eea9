#include "commandbar/frmWelcome.h"

#include "controls/WholeItems.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/QuestionList.h"
#include "store/Roster.h"
#include "store/Shared.h"
#include "store/SessionLog.h"
#include "store/SessionResume.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <fstream>

namespace quibbo {

namespace {

// The window's own scale: one horizontal unit is 1.064904 twips, one
// vertical unit 1.448817 twips.
constexpr double kUnitX = 1.064904;
constexpr double kUnitY = 1.448817;

// The start picture's highlight circle lies this far outside it, drawn 3
// pixels wide; with the outer half of that line it reaches kStartRing
// outside the picture.
constexpr int kStartHighlight = 2;
constexpr int kStartRing = kStartHighlight + 2;
// How far the course's name keeps from the tiles' frames (3 pixels wide).
constexpr int kClearOfFrames = 6;

bool canOpen(const fs::path& p)
{
    std::ifstream in(FindNoCase(p), std::ios::binary);
    return static_cast<bool>(in);
}

// A tile's caption as its lines: its words stand on one line where one blank
// parts them, and a run of blanks breaks the line ("Loan   Quibbos" shows
// "Loan" over "Quibbos"), as the tiles were drawn.
QString TileCaption(const char* caption)
{
    return QString::fromLatin1(caption).replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("\n"));
}

// The part of a tile that its caption takes: inside the tile's margin, and
// clear of the start picture and its highlight where they cover a corner
// of the tile (the caption goes to the band above or below them).
QRect TileCaptionRoom(const QWidget& tile, const QWidget& start)
{
    constexpr int kMargin = 12;
    constexpr int kClearOfStart = 6;
    QRect room = tile.rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRect covered = start.geometry().translated(-tile.pos()).adjusted(-kClearOfStart, -kClearOfStart,
                                                                             kClearOfStart, kClearOfStart);
    if (!room.intersects(covered))
        return room;
    if (covered.center().y() > room.center().y())
        room.setBottom(std::min(room.bottom(), covered.top() - 1));
    else
        room.setTop(std::max(room.top(), covered.bottom() + 1));
    return room;
}

} // namespace

// ---------------------------------------------------------------- tiles

WelcomeTile::WelcomeTile(Look look, QWidget* parent) : QWidget(parent), look_(look)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void WelcomeTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    switch (look_) {
    case Look::Start: {
        QRadialGradient g(r.center(), r.width() / 2);
        g.setColorAt(0, QColor(120, 200, 90));
        g.setColorAt(1, QColor(40, 130, 40));
        p.setBrush(g);
        p.setPen(QPen(Qt::white, 4));
        p.drawEllipse(r);
        p.setPen(Qt::white);
        p.setFont(TrebuchetFont(18, true));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("START"));
        break;
    }
    case Look::Quit:
        p.setPen(QPen(QColor(128, 128, 128), 2));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    default: {
        const QColor base = look_ == Look::Settings ? QColor(40, 90, 160)
                            : look_ == Look::Resume ? QColor(200, 120, 30)
                                                    : QColor(120, 60, 150);
        p.setBrush(takesClicks_ ? base : QColor(190, 190, 190));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, 14, 14);
        break;
    }
    }
}

void WelcomeTile::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && takesClicks_)
        emit clicked();
}

void WelcomeTile::mouseMoveEvent(QMouseEvent*) { emit hovered(); }
void WelcomeTile::enterEvent(QEnterEvent*) { emit hovered(); }

// ---------------------------------------------------------------- window

frmWelcome::frmWelcome(Shared& session, WelcomeCalls& calls, QWidget* parent)
    : QDialog(parent), session_(session), calls_(calls)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
    setFixedSize(qRound(7485 / kTwipsPerPixel), qRound(7470 / kTwipsPerPixel));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto makeTile = [&](WelcomeTile::Look look, const char* name) {
        auto* t = new WelcomeTile(look, this);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    cmdSettings_ = makeTile(WelcomeTile::Look::Settings, "cmdSettings");
    cmdResume_ = makeTile(WelcomeTile::Look::Resume, "cmdResume");
    ImgLoanRegisterQuibbos_ = makeTile(WelcomeTile::Look::Loan, "ImgLoanRegisterQuibbos");
    cmdOK_ = makeTile(WelcomeTile::Look::Start, "cmdOK");
    CmdQuit_ = makeTile(WelcomeTile::Look::Quit, "CmdQuit");

    auto makeLabel = [&](QWidget* parentWidget, const char* name, const QString& text, QColor colour) {
        auto* l = new QLabel(text, parentWidget);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(TrebuchetFont(14.25));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, colour);
        l->setPalette(lp);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    Label3_ = makeLabel(cmdSettings_, "Label3", TileCaption("Your     Settings   And Preferences"), Qt::white);
    Label4_ = makeLabel(cmdResume_, "Label4", TileCaption("Resume   Last  Session"), Qt::white);
    Label2_ = makeLabel(ImgLoanRegisterQuibbos_, "Label2", TileCaption("Loan   Quibbos"), Qt::white);
    Label1_ = makeLabel(this, "Label1", QStringLiteral("Course :"), QColor(40, 40, 40));
    Label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The course's name: the instructor's own, shown whole with the accents
    // of its capitals ("THERMO-200 Énergie"), however long.
    lblCourse_ = new WholeText(this);
    lblCourse_->setObjectName(QStringLiteral("lblCourse"));
    lblCourse_->setFont(TrebuchetFont(14.25));
    QPalette coursePalette = lblCourse_->palette();
    coursePalette.setColor(QPalette::WindowText, QColor(20, 60, 120));
    lblCourse_->setPalette(coursePalette);
    lblCourse_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblVer_ = makeLabel(this, "lblVer", QString(), QColor(90, 90, 90));
    lblVer_->setFont(TrebuchetFont(8));
    lblVer_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    connect(cmdOK_, &WelcomeTile::clicked, this, &frmWelcome::cmdOK_Click);
    connect(cmdResume_, &WelcomeTile::clicked, this, &frmWelcome::cmdResume_Click);
    connect(cmdSettings_, &WelcomeTile::clicked, this, &frmWelcome::cmdSettings_Click);
    connect(ImgLoanRegisterQuibbos_, &WelcomeTile::clicked, this, &frmWelcome::ImgLoanRegisterQuibbos_Click);
    connect(CmdQuit_, &WelcomeTile::clicked, this, &frmWelcome::CmdQuit_Click);
    connect(cmdOK_, &WelcomeTile::hovered, this, [this] { SetHighlight(QStringLiteral("start")); });
    connect(cmdResume_, &WelcomeTile::hovered, this, [this] { SetHighlight(QStringLiteral("resume")); });
    connect(cmdSettings_, &WelcomeTile::hovered, this, [this] { SetHighlight(QStringLiteral("settings")); });
    connect(ImgLoanRegisterQuibbos_, &WelcomeTile::hovered, this, [this] { SetHighlight(QStringLiteral("loan")); });

    Form_Load();
}

QRect frmWelcome::twipsRect(double left, double top, double width, double height) const
{
    return QRect(qRound(left / kTwipsPerPixel), qRound(top / kTwipsPerPixel),
                 qRound(width / kTwipsPerPixel), qRound(height / kTwipsPerPixel));
}

QRect frmWelcome::unitsRect(double left, double top, double width, double height) const
{
    return twipsRect(left * kUnitX, top * kUnitY, width * kUnitX, height * kUnitY);
}

void frmWelcome::ArrangeForLargeFonts()
{
    // Design layout, in twips.
    cmdOK_->setGeometry(twipsRect(2700, 2695, 2100, 2100));
    cmdSettings_->setGeometry(twipsRect(180, 3897, 3450, 3450));
    cmdResume_->setGeometry(twipsRect(3903, 3897, 3450, 3450));
    ImgLoanRegisterQuibbos_->setGeometry(twipsRect(3852, 108, 3492, 3492));
    CmdQuit_->setGeometry(twipsRect(7155, 30, 290, 297));
    Label1_->setGeometry(twipsRect(360, 1400, 2800, 420));
    lblCourse_->setGeometry(twipsRect(360, 1820, 3100, 1300));
    lblVer_->setGeometry(twipsRect(360, 3300, 1900, 300));
    shpLoan_ = twipsRect(3852, 108, 3492, 3492);
    shpSettings_ = twipsRect(180, 3897, 3450, 3450);
    shpResume_ = twipsRect(3903, 3897, 3450, 3450);

    compact_ = session_.screen.Mode().Compact();
    if (compact_) {
        const int dx800 = qRound(800 * kUnitX / kTwipsPerPixel);
        const int dx300 = qRound(300 * kUnitX / kTwipsPerPixel);
        const int dy300 = qRound(300 * kUnitY / kTwipsPerPixel);
        Label1_->move(Label1_->x() - dx300, Label1_->y() - dy300);
        lblCourse_->move(Label1_->x(), Label1_->y() + Label1_->height() + qRound(20 * kUnitY / kTwipsPerPixel));
        CmdQuit_->move(qRound(5260 * kUnitX / kTwipsPerPixel), CmdQuit_->y());
        setFixedSize(qRound(5970.413 / kTwipsPerPixel), qRound(6055.225 / kTwipsPerPixel));
        shpLoan_ = unitsRect(2861, 82.76, 2647.066, 1920.025);
        ImgLoanRegisterQuibbos_->setGeometry(shpLoan_);
        shpSettings_ = unitsRect(112.641, 2102.096, 2647.066, 1950.025);
        shpResume_ = unitsRect(2861, 2102.372, 2647.066, 1950.025);
        // The Settings and Resume tiles go to their places, drawn the size
        // of their frames: at their design size they would run into each
        // other and out of the smaller window.
        const QRect s = unitsRect(135.641, 2120.096, 0, 0);
        cmdSettings_->setGeometry(s.x(), s.y(), shpSettings_.width() - 2 * (s.x() - shpSettings_.x()),
                                  shpSettings_.bottom() - s.y() - (s.x() - shpSettings_.x()));
        const QRect r = unitsRect(2900, 2120.096, 0, 0);
        cmdResume_->setGeometry(r.x(), r.y(), cmdSettings_->width(), cmdSettings_->height());
        const QRect o = unitsRect(1993.747, 1456.571, 0, 0);
        cmdOK_->move(o.topLeft());
        // The version moves left with the course's labels, as far as they
        // go, and stays above the tiles.
        lblVer_->move(std::max(lblVer_->x() - dx800, Label1_->x()),
                      std::min(lblVer_->y(), shpSettings_.top() - lblVer_->height() - 2));
    }
    for (QWidget* tile : {static_cast<QWidget*>(cmdSettings_), static_cast<QWidget*>(cmdResume_),
                          static_cast<QWidget*>(ImgLoanRegisterQuibbos_)}) {
        if (auto* label = tile->findChild<QLabel*>())
            label->setGeometry(TileCaptionRoom(*tile, *cmdOK_));
    }
    PlaceCourseName();
    cmdOK_->raise();
}

void frmWelcome::PlaceCourseName()
{
    // Its room: left of the Loan tile's frame, above the version and the
    // Settings tile's frame...
    QRect room = lblCourse_->geometry();
    room.setRight(std::min(room.right(), shpLoan_.left() - kClearOfFrames));
    for (const QRect& below : {lblVer_->geometry(), shpSettings_})
        if (below.top() > room.top())
            room.setBottom(std::min(room.bottom(), below.top() - kClearOfFrames));
    lblCourse_->setGeometry(room);
    // ...and its lines end where the start picture with its highlight
    // reaches into it.
    const QRectF start = QRectF(cmdOK_->geometry()).translated(-room.topLeft());
    const double radius = start.width() / 2 + kStartRing;
    QPainterPath ring;
    ring.addEllipse(start.center(), radius, radius);
    lblCourse_->SetKeepClear(ring);
}

void frmWelcome::Form_Load()
{
    Store& store = session_.store;
    ArrangeForLargeFonts();
    // The loan tile's frame shows until the pointer moves.
    highlight_ = QStringLiteral("loan");
    NewSessionFileName(store);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    lblVer_->setText(QStringLiteral("Version %1.%2.%3")
                         .arg(QString::fromStdString(ProgramVersionMajor()),
                              QString::fromStdString(ProgramVersionMinor()),
                              QString::fromStdString(ProgramVersionRev())));
    store.registrations.RemoteIDFile = (store.SessionDataFolder() / "RemoteID.csv").string();
    const bool resumable = !Trim(LatestSessionFile(store)).empty();
    cmdResume_->SetTakesClicks(resumable);
    const fs::path questions = store.CourseFolder / "QuestionList.csv";
    store.QuestionListFile = canOpen(questions) ? questions.string() : std::string();
    const fs::path roster = store.CourseFolder / "Roster.txt";
    store.roster.RosterFile = canOpen(roster) ? roster.string() : std::string();
    SetEventLogFile(store);
    if (!calls_.OpenUsbTrace()) {
        // The session runs without a trace; the screen drops its loan frame
        // and course name until it is activated.
        if (store.log.Above(0))
            store.log.LogEvent("Unable to open the USB trace " + (store.SessionDataFolder() / "usbdat.log").string());
        highlight_.clear();
        lblCourse_->clear();
    }
    if (!FileExists(store.ConfigFile())) {
        SetDefaultSettings(session_);
        SaveCourseSettings(store);
        LoadCourseSettings(store);
    }
}

bool frmWelcome::ResumeOffered() const { return cmdResume_->TakesClicks(); }

void frmWelcome::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// The welcome loop shows the screen only while no settings dialog is open,
// so the screen never has to step aside (hiding a window from inside its
// own showing would leave its native window mapped, modal and dead).
void frmWelcome::Form_Activate()
{
    ShowCourseName();
    PrepareRosterSpelling();
}

void frmWelcome::closeEvent(QCloseEvent* e)
{
    if (AnswerWindowManagerClose(*this, *e, [this] {
            if (isVisible())
                CmdQuit_Click();
        }))
        return;
    QDialog::closeEvent(e);
}

void frmWelcome::ShowCourseName()
{
    Store& store = session_.store;
    store.params.LoadParameters(store.ConfigFile());
    const std::string name = Trim(store.params.GetParameter("COURSENAME", "MyCoursePC"));
    if (!name.empty() && Upper(name) != "MYCOURSEPC") {
        lblCourse_->setText(FromAnsi(name));
    } else {
        lblCourse_->setText(FileNameText(store.CourseFolder.filename().string()));
    }
}

void frmWelcome::PrepareRosterSpelling()
{
    // The roster that Start will load: its CMS setting is the course file's,
    // unless the settings were set for this session only.
    Store& store = session_.store;
    const std::string cms =
        store.SessionOnlySettings ? store.settings.CMS : store.params.GetParameter("CMS", store.settings.CMS);
    PrepareLatinSpelling(RosterFileToLoad(store, cms, session_.cmsRosterReader));
}

void frmWelcome::cmdOK_Click()
{
    // One tile's work at a time: a second click while the first loads the
    // course (or waits for the web service) does nothing.
    if (busy_)
        return;
    busy_ = true;
    Store& store = session_.store;
    if (!store.SessionOnlySettings) {
        LoadCourseSettings(store);
        CopySettingsToParameters(store);
    }
    LoadQuestionList(store.QuestionListFile, store.predefined, store.questionTitles);
    LoadRoster(store, session_.cmsRosterReader);
    // Only with the web polling service's settings file in the program
    // folder. The welcome screen waits for the reply; a quit meanwhile (the
    // Quit tile, the window manager's close, a logout) ends the wait and the
    // program, still at the welcome screen.
    const bool webConfig = FileExists(store.ProgramFolder / "Web_Voting_Config.ini");
    if (webConfig && store.settings.ENABLEWEBVOTING)
        calls_.StartWebSession();
    busy_ = false;
    if (session_.startUp.QuitNow) {
        done(QDialog::Rejected);
        return;
    }
    session_.remotes.Registering = false;
    session_.remotes.InstructorID.clear();
    session_.startUp.StartUpMode = false;
    hide();
    done(QDialog::Accepted);
}

void frmWelcome::cmdResume_Click()
{
    if (busy_ || !cmdResume_->TakesClicks())
        return;
    ResumeLastSession(session_.store, ResumeBarState{session_.remotes.Registering, session_.remotes.InstructorID,
                                                     session_.startUp.StartUpMode});
    done(QDialog::Accepted);
}

void frmWelcome::cmdSettings_Click()
{
    if (busy_)
        return;
    hide();
    calls_.OpenPreferences();
    done(QDialog::Rejected);
}

void frmWelcome::ImgLoanRegisterQuibbos_Click()
{
    if (busy_)
        return;
    Store& store = session_.store;
    if (!store.SessionOnlySettings && !store.SettingsLoaded) {
        LoadCourseSettings(store);
        CopySettingsToParameters(store);
    }
    // The dialog lists the roster's students: read it even when the settings
    // were loaded already (after the Settings tile, or on a course's first
    // run), or the list would be empty.
    LoadRoster(store, session_.cmsRosterReader);
    session_.preferences.SettingPreferences = true;
    hide();
    calls_.ShowManualRegistration(false);
    session_.preferences.SettingPreferences = false;
    done(QDialog::Rejected);
}

void frmWelcome::CmdQuit_Click()
{
    session_.startUp.StartUpMode = false;
    session_.startUp.QuitNow = true;
    // During Start's wait for the web service the quit ends that wait, and
    // Start ends the showing.
    if (busy_)
        return;
    done(QDialog::Rejected);
}

void frmWelcome::SetHighlight(const QString& which)
{
    if (highlight_ == which)
        return;
    highlight_ = which;
    update();
}

void frmWelcome::mouseMoveEvent(QMouseEvent*) { SetHighlight(QString()); }

void frmWelcome::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Artwork: the program's name over the free corner.
    p.setPen(QColor(40, 130, 40));
    p.setFont(TrebuchetFont(26, true));
    p.drawText(QRect(16, 10, width() / 2 - 20, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quibbo"));
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 3));
    if (highlight_ == QLatin1String("loan"))
        p.drawRect(shpLoan_);
    else if (highlight_ == QLatin1String("resume"))
        p.drawRect(shpResume_);
    else if (highlight_ == QLatin1String("settings"))
        p.drawRect(shpSettings_);
    else if (highlight_ == QLatin1String("start")) {
        const QRectF g = cmdOK_->geometry();
        p.drawEllipse(g.center(), g.width() / 2 + kStartHighlight, g.height() / 2 + kStartHighlight);
    }
}

} // namespace quibbo
