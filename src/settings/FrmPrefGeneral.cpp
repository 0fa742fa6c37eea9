/*
 * Builds the General preferences page: the course name, two rows of A to D subfrequency options,
 * the frequency-alert timeout, the command-bar size with drawn previews, and the instructor's
 * remote ID. Fill puts a GeneralTabState into the controls and State reads them back.
 * optFreq_Click works out the session's FrequencyChanged flag by comparing the selected letters
 * with the stored settings; it runs on a selection in either row and on every Fill. The remote ID
 * is checked in two places: when the focus moves from its box to another control of this form
 * (eventFilter posts the check), and through ValidateBeforeLeaving when a button is clicked.
 * validating_ stops the focus moves caused by the message box from starting a second check.
 */
#include "settings/FrmPrefGeneral.h"

#include "controls/ClsXpToolTip.h"
#include "controls/TypingLimit.h"
#include "platform/CodePage.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "settings/SettingsScreens.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quibbo {

namespace {

// A picture of the command bar at its actual size, small or large.
QPixmap barPicture(bool large)
{
    // The small picture is 150 by 26 pixels and the large one 190 by 46.
    const QSize size = large ? QSize(190, 46) : QSize(150, 26);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(235, 235, 235));
    p.setPen(QColor(160, 160, 160));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    const QStringList captions = {QStringLiteral("START"), QStringLiteral("DISPLAY")};
    QFont f = p.font();
    f.setPixelSize(large ? 12 : 9);
    f.setBold(true);
    p.setFont(f);
    // Caption boxes are 18 pixels high when small and 20 when large.
    const int h = large ? 20 : 18;
    int x = 4;
    for (const QString& c : captions) {
        // The box is centred vertically and lifted 8 pixels when large: the small top is (26 - 18)
        // / 2 = 4, the large top (46 - 20) / 2 - 8 = 5, which leaves room for the timer line
        // below.
        const QRect r(x, (size.height() - h) / 2 - (large ? 8 : 0), large ? 70 : 56, h);
        p.setBrush(Qt::white);
        p.setPen(QColor(200, 200, 200));
        p.drawRoundedRect(r, 5, 5);
        p.setBrush(QColor(85, 204, 85));
        p.drawEllipse(QRect(r.left() + 4, r.center().y() - 4, 8, 8));
        p.setPen(Qt::black);
        p.drawText(r.adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, c);
        // Each caption starts 4 pixels after the last box; when small the second one starts at 4 +
        // 56 + 4 = 64.
        x += r.width() + 4;
    }
    if (large) {
        p.setPen(Qt::black);
        // Only the large bar shows the timer and vote line, at y = 46 - 16 = 30.
        p.drawText(QRect(4, size.height() - 16, size.width() - 8, 14), Qt::AlignLeft, QStringLiteral("0:00   Votes 0"));
    }
    p.setPen(Qt::black);
    // The right-most 30 pixels hold the window controls: the full height when small, the top 24
    // pixels when large.
    p.drawText(QRect(size.width() - 30, 0, 28, large ? 24 : size.height()), Qt::AlignCenter, QStringLiteral("= X"));
    return pm;
}

} // namespace

FrmPrefGeneral::FrmPrefGeneral(SettingsScreens& screens, bool large)
    : PreferenceForm(screens, PrefTab::General, large,
                     large ? QStringLiteral("FrmGeneral_120DPI") : QStringLiteral("FrmPrefGeneral"))
{
    QWidget* page = Frame1;
    QVBoxLayout* v = Page();
    auto plain = [&](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(name);
        l->setFont(PageFont(10, 8));
        return l;
    };

    // Course name.
    AddHeadingRow(Heading(QStringLiteral("Label1"), QStringLiteral("1. Enter Your Course Name"), page), 1);
    txtCourseName = new QLineEdit(page);
    txtCourseName->setObjectName(QStringLiteral("txtCourseName"));
    // The course name is limited to 50 characters as it is typed.
    LimitTyping(*txtCourseName, 50);
    KeepToConfigFile(*txtCourseName);
    txtCourseName->setFont(PageFont(10, 8));
    v->addWidget(txtCourseName);

    // Frequency code.
    AddHeadingRow(Heading(QStringLiteral("Label2"), QStringLiteral("2. Select Frequency Code"), page), 2);
    const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    optFreq1 = OptionArray(QStringLiteral("optFreq1"), letters, page);
    auto* frame2 = new QFrame(page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    // The second row lives in frame2, which is placed in the grid as a single cell.
    optFreq2 = OptionArray(QStringLiteral("optFreq2"), letters, frame2);
    {
        auto* grid = new QGridLayout;
        grid->addWidget(plain(QStringLiteral("Label3"), QStringLiteral("Subfrequency Code 1")), 0, 0);
        for (int i = 0; i < 4; ++i)
            grid->addWidget(optFreq1[i], 0, i + 1);
        grid->addWidget(plain(QStringLiteral("Label4"), QStringLiteral("Subfrequency Code 2")), 1, 0);
        auto* row2 = new QHBoxLayout(frame2);
        row2->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            row2->addWidget(optFreq2[i]);
        // frame2 spans columns 1 to 4 so that its buttons sit under the first row's; the stretch
        // in column 5 pushes both rows to the left.
        grid->addWidget(frame2, 1, 1, 1, 4);
        grid->setColumnStretch(5, 1);
        v->addLayout(grid);
    }

    // Frequency change alert.
    AddHeadingRow(Heading(QStringLiteral("Label10"),
                       QStringLiteral("3.Frequency Change alert to disappear automatically after"), page),
               3);
    auto* frame4 = new QFrame(page);
    frame4->setObjectName(QStringLiteral("Frame4"));
    OptFreq = OptionArray(QStringLiteral("OptFreq"),
                          {QStringLiteral("Close Manually"), QStringLiteral("5 Seconds"), QStringLiteral("15 Seconds"),
                           QStringLiteral("30 Seconds"), QStringLiteral("Do not display the change alert at all")},
                          frame4);
    {
        auto* grid = new QGridLayout(frame4);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            grid->addWidget(OptFreq[i], 0, i);
        // The fifth choice, which turns the alert off, gets its own row across all four columns.
        grid->addWidget(OptFreq[4], 1, 0, 1, 4);
        v->addWidget(frame4);
    }

    // Bar size.
    {
        auto* row = new QHBoxLayout;
        // The heading keeps to one line: wrapped, the row's layout would
        // break it around "(Actual Size)".
        QLabel* heading = Heading(QStringLiteral("Label5"), QStringLiteral("4. Floating Quibbo Bar Size"), page);
        heading->setWordWrap(false);
        row->addWidget(heading);
        row->addWidget(plain(QStringLiteral("Label6"), QStringLiteral("(Actual Size)")));
        row->addStretch(1);
        row->addWidget(HelpBox(4, page), 0, Qt::AlignTop);
        v->addLayout(row);
    }
    auto* frame3 = new QFrame(page);
    frame3->setObjectName(QStringLiteral("Frame3"));
    optMenu = OptionArray(QStringLiteral("optMenu"), {QStringLiteral(" SMALL"), QStringLiteral("  LARGE")}, frame3);
    {
        auto* grid = new QGridLayout(frame3);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            grid->addWidget(optMenu[i], 0, i);
            auto* image = new QLabel(frame3);
            image->setObjectName(i == 0 ? QStringLiteral("Image1") : QStringLiteral("Image2"));
            QPixmap pm = barPicture(i == 1);
            // On the large form the preview is shrunk to three quarters of its size.
            if (large)
                pm = pm.scaled(pm.size() * 0.75, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            image->setPixmap(pm);
            grid->addWidget(image, 1, i, Qt::AlignLeft | Qt::AlignTop);
        }
        grid->setColumnStretch(2, 1);
        v->addWidget(frame3);
    }

    // Instructor's remote.
    AddHeadingRow(Heading(QStringLiteral("Label7"), QStringLiteral("5. Designated Instructor's Remote"), page), 5);
    txtInstructorRemote = new QLineEdit(page);
    txtInstructorRemote->setObjectName(QStringLiteral("txtInstructorRemote"));
    // Typing is capped at 8 characters, the length the remote check requires.
    LimitTyping(*txtInstructorRemote, 8);
    KeepToConfigFile(*txtInstructorRemote,
                     [](std::int16_t key, const std::string&) { return InstructorRemoteKeyFilter(key); });
    txtInstructorRemote->setFont(PageFont(10, 8));
    txtInstructorRemote->setMaximumWidth(large ? 120 : 160);
    v->addWidget(txtInstructorRemote);

    for (const OptionArray* o : {&optFreq1, &optFreq2, &OptFreq, &optMenu})
        ApplyRadioFont(*o);
    AddActionRow();

    // Both rows ignore the selected index and recompute the flag from both rows together.
    optFreq1.OnSelect([this](int) { optFreq_Click(); });
    optFreq2.OnSelect([this](int) { optFreq_Click(); });
    InstallSelectAllOnFocus(*txtCourseName);
    InstallSelectAllOnFocus(*txtInstructorRemote);
    txtInstructorRemote->installEventFilter(this);

    // Form_Load runs last, after the help boxes that its balloons attach to have been created.
    Form_Load();
}

void FrmPrefGeneral::Form_Load()
{
    // Help boxes 1 to 5 match the numbered headings built above.
    AddBalloon(*FrmHelp(1),
               Lines({"Quibbo can now include your course name (and section number, if you so choose) ",
                      "on the opening welcome screen. Your course name will also be included in the HTML ",
                      "reports run by Markora. (Note: this is not the same as creating new Quibbo folders for ",
                      "each course or section. You will need to copy a separate folder for each section or ",
                      "course for which you are using Quibbo)."}),
               "Course Name");
    AddBalloon(*FrmHelp(2),
               Lines({"The default frequency channel is AA. However, to avoid interference "
                      "(i.e. if someone is using Quibbo in close proximity),",
                      "you will want to set a different sub-channel (such as BB) and should likely set this for "
                      "the entire term. ",
                      "", "Note: if Quibbo is adopted institutionally, check with your campus administrator. ",
                      "S/he may have designated a code for certain classroom(s) already. "}),
               "Frequency Code");
    AddBalloon(*FrmHelp(3),
               Lines({"When asking your students to change their Quibbo remote frequency, ",
                      "an alert will appear when you begin polling with the proper instructions to change "
                      "their Quibbo frequency.",
                      "Once changed, the code will remain in place for the duration "
                      "of the lecture (as long as the remote is on).",
                      "Here, you may select the length of time "
                      "you'd like the alert to appear before closing automatically.",
                      "", "You also have a choice to disable the frequency alert entirely (it will never display)."}),
               "Frequency Change Alert");
    AddBalloon(*FrmHelp(4),
               Lines({"The Quibbo menu bar will float on top of your course presentation materials (such as "
                      "PowerPoint).",
                      "This option enables you to choose the size of the floating menu bar. ", "",
                      "Note: You may now minimize the Quibbo bar when you are not polling."}),
               "Floating Command Bar Size");
    AddBalloon(*FrmHelp(5),
               Lines({"You may program one of your remotes for your own use in class, "
                      "which enables you to control polling,",
                      "as well as your presentation, without having to stand near your computer. ",
                      "Enter the remote ID (located on the bottom of your Quibbo remote) to enable this feature. ",
                      "", "See your quick start guide for more details."}),
               "Instructor's Remote");
    AddButtonBalloons("Changes made (if any) will be completely lost ");
}

void FrmPrefGeneral::Fill(const GeneralTabState& s)
{
    // The stored text is converted from the code page with FromAnsi; State converts it back with
    // ToAnsi.
    ShowWholeText(*txtCourseName, FromAnsi(s.courseName));
    optFreq1.Select(s.freq1);
    optFreq2.Select(s.freq2);
    // The flag is worked out at every fill, also when a row's selection
    // stays as it was.
    optFreq_Click();
    OptFreq.Select(s.alert);
    optMenu.Select(s.barSize);
    ShowWholeText(*txtInstructorRemote, FromAnsi(s.instructorRemote));
}

GeneralTabState FrmPrefGeneral::State() const
{
    GeneralTabState s;
    s.courseName = ToAnsi(txtCourseName->text());
    s.freq1 = optFreq1.Selected();
    s.freq2 = optFreq2.Selected();
    s.alert = OptFreq.Selected();
    s.barSize = optMenu.Selected();
    s.instructorRemote = ToAnsi(txtInstructorRemote->text());
    return s;
}

void FrmPrefGeneral::optFreq_Click()
{
    const CourseSettings& settings = screens_.session.store.settings;
    // A row with nothing selected (an index below 0) gives an empty string in place of a letter.
    auto rowLetter = [](const OptionArray& row) {
        const int i = row.Selected();
        return i >= 0 ? FrequencyLetter(i) : std::string();
    };
    // The flag is set when either row differs from the saved code; with A and A saved, choosing B
    // in the second row sets it to true.
    screens_.session.preferences.FrequencyChanged = !SameText(rowLetter(optFreq1), settings.FREQUENCY1) ||
                                                    !SameText(rowLetter(optFreq2), settings.FREQUENCY2);
}

bool FrmPrefGeneral::txtInstructorRemote_Validate()
{
    const RemoteCheck check = CheckInstructorRemote(ToAnsi(txtInstructorRemote->text()));
    if (check == RemoteCheck::Accepted)
        return true;
    MessageBoxes& messages = screens_.session.store.messages;
    // Held while the message box shows and the focus is restored, so the FocusOut events this
    // causes are not checked a second time in eventFilter.
    validating_ = true;
    if (check == RemoteCheck::TooShort)
        messages.Show("Instructor's remote should be 8 characters long", MsgButtons::Ok, MsgIcon::Information,
                      "Min Required 8 Characters");
    else
        messages.Show("Invalid Remote ID", MsgButtons::Ok, MsgIcon::Information, "Instructor Remote");
    // The focus returns to the box with its whole text selected, so the next keys replace the
    // rejected ID.
    txtInstructorRemote->setFocus(Qt::OtherFocusReason);
    SelectAllText(*txtInstructorRemote);
    validating_ = false;
    return false;
}

bool FrmPrefGeneral::ValidateBeforeLeaving()
{
    // The check runs when the focus leaves the box; the buttons take no
    // focus, so a click on one leaves the focus in the box until checked.
    if (!txtInstructorRemote->hasFocus())
        return true;
    return txtInstructorRemote_Validate();
}

bool FrmPrefGeneral::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus losses of the remote box count, and none that happen while a check is running.
    if (watched == txtInstructorRemote && event->type() == QEvent::FocusOut && !validating_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        // Another control of this form takes the focus: check the box, and
        // when it refuses bring the focus back once the move is done.
        if ((reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) &&
            next && next != txtInstructorRemote && next->window() == this &&
            CheckInstructorRemote(ToAnsi(txtInstructorRemote->text())) != RemoteCheck::Accepted) {
            // Posted rather than run in the focus event, so the focus move finishes before the box
            // takes the focus back; the QPointer drops the check when the form is gone or hidden
            // by then.
            screens_.session.clock.Post([guard = QPointer<FrmPrefGeneral>(this)] {
                if (guard && guard->isVisible())
                    guard->txtInstructorRemote_Validate();
            });
        }
    }
    // The base filter still sees every event, this one included.
    return PreferenceForm::eventFilter(watched, event);
}

} // namespace quibbo
