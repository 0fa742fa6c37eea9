/*
 * Builds the Question tab of the settings dialog: five headed sections for the polling timer, the
 * chart type, the votes grid, how the grid shows votes and the pop-up question box, plus two hover
 * previews of the grid. Fill copies a QuestionTabState onto the option groups and the timer list,
 * and State and TimerText read them back for ReadQuestion. The click handlers keep dependent
 * controls in step: count down enables the timer list, and displaying the grid enables the vote
 * options. The preview pictures are large, so each is painted only while it shows on screen and
 * dropped once it hides.
 */
#include "settings/frmPrefQuestion.h"

#include "controls/ClsXpToolTip.h"
#include "platform/CodePage.h"
#include "settings/SettingsScreens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quibbo {

namespace {

// A sample chart: five bars, many colours or one.
QPixmap chartPicture(bool multicolour, double scale)
{
    // With the large set's scale of 0.6 the picture is 96 by 54 pixels; at 1.0 it is 160 by 90.
    const QSize size(static_cast<int>(160 * scale), static_cast<int>(90 * scale));
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 200, 0), QColor(255, 200, 0),
                              QColor(160, 0, 160)};
    const double heights[] = {0.35, 0.75, 0.5, 0.2, 0.6};
    // At 160 pixels wide each bar is 20 wide and bar i starts at 8 + 26i, so the fifth ends at
    // 132, inside the frame.
    const double barWidth = size.width() / 8.0;
    for (int i = 0; i < 5; ++i) {
        // Heights are fractions of the height less 8-pixel margins top and bottom: 0.75 of 74 is
        // 55.5 pixels at full scale.
        const double h = heights[i] * (size.height() - 16);
        const QRectF bar(8 + i * (barWidth + 6), size.height() - 8 - h, barWidth, h);
        p.fillRect(bar, multicolour ? colours[i] : QColor(80, 80, 160));
        p.drawRect(bar);
    }
    return pm;
}

// A sample of the votes grid: voters' cells marked, or coloured by answer.
QPixmap gridPicture(bool byAnswer, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QColor answers[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 200, 0), QColor(255, 200, 0),
                              QColor(160, 0, 160)};
    const int cols = 8, rows = 6;
    // Eight columns by six rows; at 720 by 360 a cell is 90 by 60 and its label font 20 pixels.
    const double w = size.width() / static_cast<double>(cols);
    const double h = size.height() / static_cast<double>(rows);
    QFont f = p.font();
    // A third of the cell height, with a floor of 7 pixels, keeps labels legible in small cells.
    f.setPixelSize(std::max(7, static_cast<int>(h / 3)));
    p.setFont(f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int n = r * cols + c;
            const QRectF cell(c * w + 1, r * h + 1, w - 2, h - 2);
            // Since 7 and 5 share no factor, exactly the cells whose number is a multiple of 5 (0,
            // 5, 10 and so on) stay empty.
            const bool voted = (n * 7) % 5 != 0;
            QColor fill = Qt::white;
            if (voted)
                fill = byAnswer ? answers[(n * 3) % 5] : QColor(0, 200, 0);
            p.fillRect(cell, fill);
            p.setPen(QColor(128, 128, 128));
            p.drawRect(cell);
            p.setPen(Qt::black);
            // Labels are upper-case hexadecimal numbers stepping by 37 from a fixed start.
            p.drawText(cell, Qt::AlignCenter, QString::number(0x1A2B0 + n * 37, 16).toUpper());
        }
    return pm;
}

} // namespace

frmPrefQuestion::frmPrefQuestion(SettingsScreens& screens, bool large)
    : PreferenceForm(screens, PrefTab::Question, large,
                     large ? QStringLiteral("frmPrefQuestion_120DPI") : QStringLiteral("frmPrefQuestion"))
{
    QWidget* page = Frame1;
    QVBoxLayout* v = Page();

    // The polling timer.
    AddHeadingRow(Heading(QStringLiteral("Label1"), QStringLiteral("1. Set Polling Timer To"), page), 1);
    optTimer = OptionArray(QStringLiteral("optTimer"), {QStringLiteral("Count Up"), QStringLiteral("Count Down From")},
                           page);
    CmbTimer = new QComboBox(page);
    CmbTimer->setObjectName(QStringLiteral("CmbTimer"));
    CmbTimer->setEditable(false);
    CmbTimer->setFont(PageFont(10, 8));
    {
        auto* row = new QHBoxLayout;
        row->addWidget(optTimer[0]);
        row->addWidget(optTimer[1]);
        row->addWidget(CmbTimer);
        row->addStretch(1);
        v->addLayout(row);
    }

    // Chart type.
    AddHeadingRow(Heading(QStringLiteral("Label2"), QStringLiteral("2. Chart Display Options"), page), 0);
    // The chart options carry no caption; the picture above each serves as its label, the
    // multicolour one over option 0.
    optChartType = OptionArray(QStringLiteral("optChartType"), {QString(), QString()}, page);
    {
        auto* grid = new QGridLayout;
        for (int i = 0; i < 2; ++i) {
            auto* image = new QLabel(page);
            image->setObjectName(i == 0 ? QStringLiteral("Image1") : QStringLiteral("Image2"));
            // The large set gets the smaller 0.6-scale picture.
            image->setPixmap(chartPicture(i == 0, large ? 0.6 : 1.0));
            grid->addWidget(image, 0, i, Qt::AlignLeft);
            grid->addWidget(optChartType[i], 1, i, Qt::AlignHCenter);
        }
        grid->setColumnStretch(2, 1);
        v->addLayout(grid);
    }

    // The votes grid.
    AddHeadingRow(Heading(QStringLiteral("Label3"), QStringLiteral("3. Voting Results Grid"), page), 2);
    optGridDisplay = OptionArray(QStringLiteral("optGridDisplay"), {QStringLiteral("Hide"), QStringLiteral("Display")},
                                 page);
    {
        auto* row = new QHBoxLayout;
        row->addWidget(optGridDisplay[0]);
        row->addWidget(optGridDisplay[1]);
        row->addStretch(1);
        v->addLayout(row);
    }

    // How the grid shows votes, with its previews.
    AddHeadingRow(Heading(QStringLiteral("Label4"), QStringLiteral("4. Voting Grid Display Options"), page), 3);
    optVoteDisplay = OptionArray(QStringLiteral("optVoteDisplay"),
                                 {QStringLiteral("Confirmed Vote Receipt Only"),
                                  QStringLiteral("Confirmed Vote Receipt and Vote Selection")},
                                 page);
    {
        auto* grid = new QGridLayout;
        for (int i = 0; i < 2; ++i) {
            grid->addWidget(optVoteDisplay[i], i, 0);
            auto* preview = new ActiveLabel(QStringLiteral("Preview"), page);
            preview->setObjectName(QStringLiteral("lblSampleButton_%1").arg(i));
            // Mouse tracking makes Qt deliver moves without a button held, so hovering alone shows
            // the preview.
            preview->setMouseTracking(true);
            preview->setFont(PageFont(9, 7, true));
            preview->setStyleSheet(QStringLiteral("background: #c0c0ff; padding: 1px 4px;"));
            // i is captured by value, so each preview shows its own picture: 0 voters only, 1
            // coloured by answer.
            connect(preview, &ActiveLabel::pointerMoved, this, [this, i] { lblSampleButton_MouseMove(i); });
            lblSampleButton.push_back(preview);
            grid->addWidget(preview, i, 1, Qt::AlignLeft);
        }
        grid->setColumnStretch(2, 1);
        v->addLayout(grid);
    }

    // The question box.
    // Two lines, broken after "before" on both forms.
    AddHeadingRow(Heading(QStringLiteral("Label5"),
                          QStringLiteral("5. Would you like a pop-up window to appear before\n"
                                         "each question so you can enter question information?"),
                          page),
                  4);
    optQbox = OptionArray(QStringLiteral("optQbox"), {QStringLiteral("Yes"), QStringLiteral("No")}, page);
    {
        auto* row = new QHBoxLayout;
        row->addWidget(optQbox[0]);
        row->addWidget(optQbox[1]);
        row->addStretch(1);
        v->addLayout(row);
    }

    for (const OptionArray* o : {&optTimer, &optChartType, &optGridDisplay, &optVoteDisplay, &optQbox})
        ApplyRadioFont(*o);
    AddActionRow();

    // The previews lie over the upper part of the page, hidden; each
    // picture is drawn when its preview shows and let go when it hides.
    for (int i = 0; i < 2; ++i) {
        // The pictures are children of Frame1 outside any layout, so setGeometry places them at
        // the page's top left, over its controls.
        auto* picture = new QLabel(Frame1);
        picture->setObjectName(QStringLiteral("pctsample_%1").arg(i));
        const QSize size = SampleSize();
        picture->setGeometry(8, 8, size.width(), size.height());
        // Mouse events pass through the picture to the page beneath, so moving off a preview still
        // reaches the page's handler that hides it.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->hide();
        pctsample.push_back(picture);
    }

    optTimer.OnSelect([this](int i) { optTimer_Click(i); });
    optGridDisplay.OnSelect([this](int i) { optGridDisplay_Click(i); });
    // Any pointer move over the page itself, outside the previews, hides both pictures.
    connect(Frame1, &PageFrame::pointerMoved, this, &frmPrefQuestion::HideSamplePictures);

    // The designed state until the first fill.
    optTimer.Select(0);
    CmbTimer->setEnabled(false);
    optChartType.Select(0);
    optGridDisplay.Select(0);
    optVoteDisplay.SetEnabled(false);
    optQbox.Select(0);

    // Runs last, after every control and help button exists, since it fills CmbTimer and attaches
    // balloons to them.
    Form_Load();
}

void frmPrefQuestion::Form_Load()
{
    for (const char* length : kTimerLengths)
        CmbTimer->addItem(QString::fromLatin1(length));
    // Index 1 is "30 seconds", the list's selection until a fill gives a stored length.
    CmbTimer->setCurrentIndex(1);

    AddBalloon(*FrmHelp(1),
               Lines({"This timer counts while a question is active (i.e. while you are polling). ",
                      "You can either set the timer to count upwards (starting at zero) or preset the timer to "
                      "count down toward zero. ",
                      "In count down mode, when zero is reached, polling automatically stops."}),
               "Set Polling Timer");
    AddBalloon(*FrmHelp(0),
               Lines({"You can choose either a multicolor or a monochromatic histogram to display the voting "
                      "results. ",
                      "To highlight the correct answer, you may either click on the appropriate bar or use E on "
                      "your instructor ",
                      "remote to toggle to the correct answer. The correct answer will change to green in both "
                      "display options."}),
               "Chart Type");
    AddBalloon(*FrmHelp(2),
               Large() ? Lines({"By displaying the voting results grid, you can give students another opportunity "
                                "to confirm their votes were received. ",
                                "Note that the green 'Vote Status' light indicates to students that their votes "
                                "were both sent and received by the Quibbo base."})
                       : Lines({"By displaying the voting results grid, you can give students another opportunity "
                                "to confirm their votes were received. ",
                                "Note: that the green 'Vote Status' light indicates to students that their votes "
                                "were both sent and received by the Quibbo base."}),
               "Voting Results Grid");
    AddBalloon(*FrmHelp(3),
               Lines({"You may display the grid in one of two ways: one option allows students to see their vote "
                      "was received but ",
                      "doesn't indicate their choice, while the second option allows students to see both their "
                      "vote receipt and choice on the screen."}),
               "Voting Grid Display Option");
    AddBalloon(*FrmHelp(4),
               Lines({"The benefit to the pop-up question window: it allows you to assign a title to each question "
                      "and designate ",
                      "the correct answer (invisible to students). The drawback: some instructors find it "
                      "distracting in lecture. ",
                      "You will need to enable this in order to use the pre-programmed question option "
                      "(questionlist.csv)."}),
               "Pop-Up Window");
    AddButtonBalloons("Changes made (If Any) will be completely lost ");
}

void frmPrefQuestion::Fill(const QuestionTabState& s)
{
    optTimer.Select(s.timerMode);
    CmbTimer->setEnabled(s.timerListEnabled);
    // A timerIndex of -1 or beyond the list leaves the current selection.
    if (s.timerIndex >= 0 && s.timerIndex < CmbTimer->count())
        CmbTimer->setCurrentIndex(s.timerIndex);
    optChartType.Select(s.chartType);
    optGridDisplay.Select(s.gridDisplay);
    // -1 clears the group's selection; the fill pairs it with a disabled group.
    optVoteDisplay.Select(s.voteDisplay);
    optVoteDisplay.SetEnabled(s.voteDisplayEnabled);
    optQbox.Select(s.questionBox);
}

QuestionTabState frmPrefQuestion::State() const
{
    QuestionTabState s;
    s.timerMode = optTimer.Selected();
    s.timerListEnabled = CmbTimer->isEnabled();
    s.timerIndex = CmbTimer->currentIndex();
    s.chartType = optChartType.Selected();
    s.gridDisplay = optGridDisplay.Selected();
    s.voteDisplay = optVoteDisplay.Selected();
    // The group's enabled state is read from its first button alone.
    s.voteDisplayEnabled = optVoteDisplay[0]->isEnabled();
    s.questionBox = optQbox.Selected();
    return s;
}

// Converted to the program's code page so ReadQuestion can compare it with kTimerLengths.
std::string frmPrefQuestion::TimerText() const { return ToAnsi(CmbTimer->currentText()); }

void frmPrefQuestion::optTimer_Click(int index)
{
    if (index == 1) {
        CmbTimer->setEnabled(true);
        // Focus moves to the list only while the form is on screen.
        if (isVisible())
            CmbTimer->setFocus(Qt::OtherFocusReason);
    } else {
        CmbTimer->setEnabled(false);
    }
}

void frmPrefQuestion::optGridDisplay_Click(int index)
{
    if (index == 1) {
        optVoteDisplay.SetEnabled(true);
        // Displaying the grid starts at "Confirmed Vote Receipt Only"; hiding it leaves no option
        // selected, as FillQuestion does for a hidden grid.
        optVoteDisplay.Select(0);
    } else {
        optVoteDisplay.Select(-1);
        optVoteDisplay.SetEnabled(false);
    }
}

// The large-font set's previews are smaller: 500 by 250 against 720 by 360.
QSize frmPrefQuestion::SampleSize() const { return Large() ? QSize(500, 250) : QSize(720, 360); }

void frmPrefQuestion::lblSampleButton_MouseMove(int index)
{
    // The other preview is hidden first, so at most one shows, and raise puts it above the page's
    // controls; at() throws for an index outside the two previews.
    for (size_t i = 0; i < pctsample.size(); ++i)
        if (static_cast<int>(i) != index)
            pctsample[i]->hide();
    pctsample.at(static_cast<size_t>(index))->show();
    pctsample.at(static_cast<size_t>(index))->raise();
    keepSamplePictures(isVisible());
}

void frmPrefQuestion::HideSamplePictures()
{
    for (QLabel* p : pctsample)
        p->hide();
    keepSamplePictures(isVisible());
}

void frmPrefQuestion::keepSamplePictures(bool formShown)
{
    // A megabyte each: a sample's picture is drawn when it shows on screen
    // and let go when it no longer does.
    for (size_t i = 0; i < pctsample.size(); ++i) {
        QLabel& sample = *pctsample[i];
        // isHidden is the picture's own flag, so the form's state comes in as formShown; a picture
        // counts as shown only when both allow it.
        const bool shows = formShown && !sample.isHidden();
        // Preview 1 is drawn coloured by answer and preview 0 with voters only, each at
        // SampleSize.
        if (shows && sample.pixmap().isNull())
            sample.setPixmap(gridPicture(i == 1, SampleSize()));
        else if (!shows && !sample.pixmap().isNull())
            sample.setPixmap(QPixmap());
    }
}

void frmPrefQuestion::showEvent(QShowEvent* e)
{
    PreferenceForm::showEvent(e);
    // After the base class, any preview left unhidden gets its picture back.
    keepSamplePictures(true);
}

void frmPrefQuestion::hideEvent(QHideEvent* e)
{
    PreferenceForm::hideEvent(e);
    // Hiding the form drops every picture, while the previews keep their own hidden flags.
    keepSamplePictures(false);
}

void frmPrefQuestion::mouseMoveEvent(QMouseEvent* e)
{
    PreferenceForm::mouseMoveEvent(e);
    // A move over the form outside the page hides both previews too.
    HideSamplePictures();
}

} // namespace quibbo
