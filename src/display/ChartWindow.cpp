/*
 * Shows the vote chart for one question in its own window and keeps the window's picture up to
 * date. ChartSurface draws lazily: DrawChart only records the state, and the bars are painted into
 * its image the next time that image is read, by a paint or by the chart capture. ChartWindow
 * binds reference members to the ChartWindowVars held by DisplayWindows, so the question, the data
 * and the colours outlive the window. TestData loads the counts of the question in MyQuestion and
 * computes the percentages. DrawGraph then fits the image, records the drawing and places the
 * letter and percentage labels, which are child labels of the surface and are changed only when
 * their place or text changes. The Previous and Next links move MyQuestion between 1 and the last
 * polled question.
 */
#include "display/ChartWindow.h"

#include "store/Shared.h"
#include "store/Store.h"
#include "controls/Fonts.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayStyle.h"
#include "display/DisplayWindows.h"
#include "platform/CodePage.h"
#include "store/Ini.h"
#include "store/Text.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace quibbo {

namespace {

// Window size limits, in twips. A stored size outside them makes LoadPlace fall back to the
// minimum.
constexpr int kMinWidthTwips = 6405;
constexpr int kMinHeightTwips = 5700;
constexpr int kMaxWidthTwips = 19215;
constexpr int kMaxHeightTwips = 14985;
constexpr int kHeaderWidth = 333;  // 4995 twips
constexpr int kHeaderHeight = 37;
const QColor kTeal(0, 128, 128);
constexpr int kLinkHeight = 25;  // 375 twips: a 14.25-point link

// The palette is set only when it really changes. A label with no palette of its own always gets
// one, even if the inherited colour already matches.
void SetTextColour(QLabel* label, const QColor& c)
{
    if (!label)
        return;
    QPalette pal = label->palette();
    // A label already in this colour is left as it is (the chart sets its
    // labels' colours at every redraw).
    if (label->testAttribute(Qt::WA_SetPalette) && pal.color(QPalette::Active, QPalette::WindowText) == c &&
        pal.color(QPalette::Inactive, QPalette::WindowText) == c &&
        pal.color(QPalette::Disabled, QPalette::WindowText) == c)
        return;
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

} // namespace

namespace display {

ChartSurface::ChartSurface(ChartWindow& window) : QWidget(&window), window_(window)
{
    setObjectName("picGraph");
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt does not need to clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& ChartSurface::image() const
{
    // This is the point where a recorded drawing is actually painted. However many DrawChart calls
    // came before, PaintBarChart runs once, with the last state recorded.
    if (drawingDue_) {
        drawingDue_ = false;
        PaintBarChart(image_, due_);
    }
    return image_;
}

void ChartSurface::DrawChart(ChartState& state)
{
    // When StartBarChart refuses the state, or the image has no size, nothing is recorded and any
    // earlier drawing still due stays due.
    if (!StartBarChart(state) || image_.isNull())
        return;
    // Each drawing covers the whole image: only the last one asked for shows.
    due_ = state;
    drawingDue_ = true;
    SettleSurface(state);
}

void ChartSurface::FitImage()
{
    // A fresh image cancels any drawing still due, because that drawing was meant for the old
    // size. DrawGraph therefore calls FitImage before DrawChart. A surface of zero width or height
    // gets a null image.
    if (image_.size() == size() && !image_.isNull())
        return;
    drawingDue_ = false;
    if (width() <= 0 || height() <= 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
}

void ChartSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // image() is called first to paint any drawing still due. Only then is image_ up to date to
    // draw.
    if (!image().isNull())
        p.drawImage(0, 0, image_);
}

void ChartSurface::mouseMoveEvent(QMouseEvent* e)
{
    // On an anonymous question the move is ignored, so it goes on to the parent widget, and
    // mouseMoved, which drives picGraph_MouseMove, is not emitted.
    if (!window_.ChartAcceptsMouse()) {
        e->ignore();
        return;
    }
    e->accept();
    emit mouseMoved();
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs a left-button press followed by a left-button release inside the label.
    // Dragging off the label before releasing cancels it. A disabled label accepts the click but
    // emits nothing.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click && isEnabled())
        emit clicked();
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent)
{
    setFont(WindowsFont("Trebuchet MS", 14.25));
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, kTeal);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, kTeal);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    // The width follows the text; the height is fixed at the link height.
    adjustSize();
    resize(width(), kLinkHeight);
}

BorderShape::BorderShape(QWidget* parent) : QWidget(parent)
{
    setObjectName("shpBorder");
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Draws a 5-pixel silver frame along each of the four edges and leaves the inside unpainted.
void BorderShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor silver(192, 192, 192);
    const int w = 5;
    p.fillRect(QRect(0, 0, width(), w), silver);
    p.fillRect(QRect(0, height() - w, width(), w), silver);
    p.fillRect(QRect(0, 0, w, height()), silver);
    p.fillRect(QRect(width() - w, 0, w, height()), silver);
}

} // namespace display

// Each public member here is a reference into vars. Writing to either one writes to the same state
// that DisplayWindows keeps.
ChartWindow::ChartWindow(Shared& session, DisplayWindows& display, ChartWindowVars& vars, std::string formName)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      MyQuestion(vars.MyQuestion),
      GraphTypeE(vars.chart.GraphTypeE),
      nNumData(vars.chart.nNumData),
      nCurDataPoint(vars.chart.nCurDataPoint),
      bGraphDisplayed(vars.chart.bGraphDisplayed),
      bDataIsSet(vars.chart.bDataIsSet),
      sGraphHeader(vars.sGraphHeader),
      bGridOn(vars.bGridOn),
      session_(session),
      display_(display),
      vars_(vars),
      formName_(std::move(formName))
{
    setObjectName(QString::fromStdString(formName_));
    // The window deletes itself when closed. closeEvent tells DisplayWindows to forget it first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quibbo Results"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(display::DefaultWindowFont());
    BuildControls();
    // Each time the window comes up over the others (shown, activated,
    // maximised, pressed), the command bar is to come back above it.
    WatchComingUp(*this, [this] { emit display_.resultsRaised(); });
    // A closed window's labels went with it; the next drawing makes them.
    vars_.chart.bGraphDisplayed = false;
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::BuildControls()
{
    shpBorder = new display::BorderShape(this);

    picGraph = new display::ChartSurface(*this);
    picGraph->setGeometry(15, 40, 389, 289);
    picGraph->FitImage();
    connect(picGraph, &display::ChartSurface::mouseMoved, this, [this] { picGraph_MouseMove(); });
    const BarGeometry g = BarGeometry::ForWidth(picGraph->width());
    // The bar geometry is taken from the surface's width only when both values are still zero. A
    // window opened again keeps the values stored in vars. PlaceControls always recomputes them.
    if (vars_.chart.BarWidth == 0 && vars_.chart.BarGap == 0) {
        vars_.chart.BarWidth = g.BarWidth;
        vars_.chart.BarGap = g.BarGap;
    }

    // Each label array starts with a hidden entry at index 0. EnsureLabels adds indexes 1 to 5,
    // which are the ones used for the bars.
    for (auto* arr : {&lblXLabel, &lblPercentage}) {
        auto* templ = new QLabel(picGraph);
        templ->setObjectName(arr == &lblXLabel ? "lblXLabel_0" : "lblPercentage_0");
        templ->setFont(ChartFont(true));
        templ->setAttribute(Qt::WA_TransparentForMouseEvents);
        templ->hide();
        arr->assign(1, templ);
    }

    lblGraphHeader = new QLabel(this);
    lblGraphHeader->setObjectName("lblGraphHeader");
    lblGraphHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblGraphHeader->setFont(display::WindowsFont("Trebuchet MS", 15.75, true));
    SetTextColour(lblGraphHeader, kTeal);
    // Centred over the 389-pixel default surface: (389 - 333) / 2 = 28.
    lblGraphHeader->setGeometry((picGraph->width() - kHeaderWidth) / 2, 0, kHeaderWidth, kHeaderHeight);

    cmdPrev = new display::LinkLabel(QStringLiteral("< Previous"), this);
    cmdPrev->setObjectName("cmdPrev");
    connect(cmdPrev, &display::LinkLabel::clicked, this, [this] { cmdPrev_Click(); });
    cmdNext = new display::LinkLabel(QStringLiteral("Next >"), this);
    cmdNext->setObjectName("cmdNext");
    connect(cmdNext, &display::LinkLabel::clicked, this, [this] { cmdNext_Click(); });

    cmdType = new QPushButton(QStringLiteral("Compare"), this);
    cmdType->setObjectName("cmdType");
    cmdType->setFont(display::WindowsFont("Trebuchet MS", 9.75, true));
    cmdType->setStyleSheet(QStringLiteral(
        "QPushButton { color: black; border: 1px solid #808080; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(button), stop:1 #008080); }"
        "QPushButton:hover { background: #008080; }"
        "QPushButton:disabled { color: #808080; }"));
    cmdType->resize(81, 25);
}

void ChartWindow::EnsureLabels()
{
    if (lblXLabel.size() >= 6 && lblPercentage.size() >= 6)
        return;
    for (auto* arr : {&lblXLabel, &lblPercentage}) {
        const QString base = arr == &lblXLabel ? "lblXLabel_" : "lblPercentage_";
        // Adds labels until each array holds indexes 0 to 5, starting from its current size.
        for (size_t i = arr->size(); i <= 5; ++i) {
            auto* l = new QLabel(picGraph);
            l->setObjectName(base + QString::number(i));
            l->setFont(ChartFont(true));
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            SetTextColour(l, Qt::black);
            arr->push_back(l);
        }
    }
    // New labels: placed and given their texts by the next drawing.
    labelsPlaced_ = false;
    // Clearing the cached captions makes ShowPercentLabels write text into the new labels even
    // when the percentages have not changed.
    percentsShown_ = {};
}

void ChartWindow::SetFittedText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    // Resizing happens only when the text changes. The size comes from labelSizes_.
    label->resize(labelSizes_.For(*label));
}

void ChartWindow::PlaceLabels()
{
    if (lblXLabel.size() < 6 || lblPercentage.size() < 6)
        return;
    const BarGeometry g{vars_.chart.BarWidth, vars_.chart.BarGap};
    const int height = picGraph->height();
    // Label places are computed again only when the bar width, bar gap or surface height differ
    // from the ones they were computed for.
    if (!labelPlaces_ || labelPlaces_->barWidth != g.BarWidth || labelPlaces_->barGap != g.BarGap ||
        labelPlaces_->height != height) {
        labelPlaces_ = PlacesFor{g.BarWidth, g.BarGap, height,
                                 LabelPlaces(g, height, QFontMetrics(display::DefaultWindowFont()))};
        labelsPlaced_ = false;
    }
    // The labels stay where they were placed and show what they were given
    // until the places or the percentages change: a redraw at every poll
    // tick touches them only for that.
    if (!labelsPlaced_) {
        const ChartLabelPlaces& places = labelPlaces_->places;
        for (int i = 1; i <= 5; ++i) {
            const size_t ii = static_cast<size_t>(i);
            QLabel* letter = lblXLabel[ii];
            // 64 + i gives 'A' for i = 1, up to 'E' for i = 5: label i names bar i.
            SetFittedText(letter, QString(QChar(64 + i)));
            letter->move(places.letter[ii - 1]);
            letter->show();
            // The percentage grows to the right from where "0 %" would start.
            QLabel* percent = lblPercentage[ii];
            percent->move(places.percent[ii - 1]);
            percent->show();
        }
        labelsPlaced_ = true;
    }
    ShowPercentLabels();
}

void ChartWindow::DrawGraph()
{
    if (!vars_.chart.bDataIsSet)
        return;
    EnsureLabels();
    picGraph->FitImage();
    picGraph->DrawChart(vars_.chart);
    PlaceLabels();
    picGraph->update();
}

void ChartWindow::ComputePercentages()
{
    // The percentages are derived only from BarValues. Callers that change the values must call
    // this before the labels are shown.
    vars_.chart.BarPercents = quibbo::ComputePercentages(vars_.chart.BarValues);
}

void ChartWindow::ShowPercentLabels()
{
    // The labels are seen only on screen (the chart's picture is the
    // surface's): a hidden chart shows its percentages when it is shown,
    // as a label's new text costs more than the rest of a redraw.
    if (!isVisible()) {
        percentsDue_ = true;
        return;
    }
    percentsDue_ = false;
    // Bar k is labelled by lblPercentage[k + 1]. The loop stops early if an array has fewer
    // entries than that.
    for (size_t k = 0; k < 5; ++k) {
        if (k + 1 >= lblPercentage.size())
            break;
        std::string caption = PercentCaption(vars_.chart.BarPercents[k]);
        // An unchanged caption is skipped, so a redraw with the same counts does not touch the
        // labels.
        if (caption == percentsShown_[k])
            continue;
        SetFittedText(lblPercentage[k + 1], QString::fromStdString(caption));
        percentsShown_[k] = std::move(caption);
    }
}

void ChartWindow::RestoreColor()
{
    // labelsBlack_ is cleared by MarkLabelsCorrect, so the labels are reset only after something
    // coloured them.
    if (labelsBlack_)
        return;
    for (QLabel* l : lblXLabel)
        SetTextColour(l, Qt::black);
    for (QLabel* l : lblPercentage)
        SetTextColour(l, Qt::black);
    labelsBlack_ = true;
}

void ChartWindow::MarkLabelsCorrect(int k)
{
    if (k < 0 || k > 4)
        return;
    // Makes sure index k + 1 exists before it is used. k runs from 0 to 4, which maps to labels 1
    // to 5.
    EnsureLabels();
    labelsBlack_ = false;
    const QColor green = ToQColor(ChartColors::CorrectLabel);
    SetTextColour(lblXLabel[static_cast<size_t>(k) + 1], green);
    SetTextColour(lblPercentage[static_cast<size_t>(k) + 1], green);
}

void ChartWindow::SetBarColors(const BarColorSet& nColors)
{
    vars_.chart.BarColors = nColors;
}

void ChartWindow::SetBorderColors(const BarColorSet& nColors)
{
    vars_.chart.BorderColors = nColors;
}

void ChartWindow::SetMultiColor()
{
    SetBarColors(ChartColors::MultiFill);
    SetBorderColors(ChartColors::MultiDepth);
    DrawGraph();
}

void ChartWindow::SetMonochrome()
{
    SetBarColors(MonochromeFill());
    SetBorderColors(MonochromeDepth());
    DrawGraph();
}

void ChartWindow::ApplyColourMode()
{
    // Only the trimmed setting "2" gives monochrome. Any other value, including an empty one,
    // gives multiple colours.
    if (Trim(session_.store.settings.CHARTTYPE) == "2")
        SetMonochrome();
    else
        SetMultiColor();
}

void ChartWindow::SetGraphHeader(const std::string& sHeader)
{
    vars_.header = sHeader;
    // vars_.header is always updated, even when the text shown is already the same.
    // GetCorrectAnswer reads it.
    if (headerShown_ && *headerShown_ == sHeader)
        return;
    headerShown_ = sHeader;
    const QString text = FromAnsi(sHeader);
    // The same title stays where it was placed (a relayout places it anew).
    if (text == lblGraphHeader->text())
        return;
    lblGraphHeader->setText(text);
    PlaceHeader();
}

void ChartWindow::PlaceHeader()
{
    // Centred over the surface in its designed width; a longer title widens
    // it, up to the surface's width, rather than lose both its ends.
    const int textWidth = lblGraphHeader->fontMetrics().horizontalAdvance(lblGraphHeader->text()) + 8;
    // Worked values on a 389-pixel surface: a 500-pixel title gives min(500, 389) = 389, then
    // max(333, 389) = 389, at left 0. A 100-pixel title gives 333, at left 28.
    const int width = std::max(kHeaderWidth, std::min(textWidth, picGraph->width()));
    lblGraphHeader->setGeometry((picGraph->width() - width) / 2, 0, width, kHeaderHeight);
    // The title starts at the window's top: room for the accents of its
    // capitals.
    lblGraphHeader->setContentsMargins(0, AccentRoom(lblGraphHeader->font()), 0, 0);
}

void ChartWindow::TestData()
{
    // The tables hold questions 0..1000; a number outside them shows the
    // nearest question the tables hold.
    vars_.MyQuestion = static_cast<std::int16_t>(std::clamp<int>(vars_.MyQuestion, 0, kMaxQuestion));
    const QuestionRecord& q = session_.store.tables.Question(vars_.MyQuestion);
    ChartState& c = vars_.chart;
    c.nNumData = 5;
    SetGraphHeader(q.Title);
    // The question's Counts are read from index 1 to 5. Bar k takes Counts[k + 1].
    for (size_t k = 0; k < 5; ++k)
        c.BarValues[k] = q.Counts[k + 1];
    ComputePercentages();
    SetGraphHeader(q.Title);
    c.bDataIsSet = true;
    c.nCurDataPoint = 0;
    DrawGraph();
    // The colours are those of the shown question also while the window is
    // hidden: the chart capture saves the hidden chart.
    RestoreColor();
    ApplyColourMode();
    // A chart state of 10 to 15 becomes a highlight index of state minus 11: 11 gives 0 and 15
    // gives 4, while 10 gives -1.
    if (q.ChartState >= 10 && q.ChartState <= 15)
        SetHighlight(q.ChartState - 11);
    ShowPercentLabels();
}

bool ChartWindow::ChartAcceptsMouse() const
{
    const int q = std::clamp<int>(vars_.MyQuestion, 0, kMaxQuestion);
    // Anonymous questions take no mouse input on the chart, which is why ChartSurface ignores
    // moves over them.
    return !session_.store.tables.Question(q).Anonymous;
}

int ChartWindow::LastAskedQuestion() const
{
    return std::clamp<int>(session_.store.tables.PolledQuestion(), 0, kMaxQuestion);
}

void ChartWindow::EnableLinks()
{
    const int last = LastAskedQuestion();
    cmdNext->setEnabled(vars_.MyQuestion < last);
    cmdPrev->setEnabled(vars_.MyQuestion > 1);
    // When nothing has been polled yet, both links are disabled, whatever MyQuestion holds.
    if (last <= 0) {
        cmdNext->setEnabled(false);
        cmdPrev->setEnabled(false);
    }
}

void ChartWindow::cmdNext_Click()
{
    // The picker marks the question it was opened over: paging takes it
    // away. (A link overlaps the chart's edge, so the pointer can reach it
    // without passing over the background, which would close the picker.)
    display_.UnloadAnswer();
    const int last = LastAskedQuestion();
    // For example, question 3 with the last question 5 goes to 4. Question 5 stays 5 and disables
    // Next. The result never goes below 0.
    vars_.MyQuestion = static_cast<std::int16_t>(std::max(0, std::min<int>(vars_.MyQuestion + 1, last)));
    if (vars_.MyQuestion >= last)
        cmdNext->setEnabled(false);
    cmdPrev->setEnabled(vars_.MyQuestion > 1);
    ShowPagedQuestion();
}

void ChartWindow::cmdPrev_Click()
{
    display_.UnloadAnswer();
    const int last = LastAskedQuestion();
    // Stops at 1 going down and never goes above the last polled question. When last is 0, the
    // result is 0.
    vars_.MyQuestion = static_cast<std::int16_t>(std::min(std::max<int>(vars_.MyQuestion - 1, 1), last));
    if (vars_.MyQuestion <= 1)
        cmdPrev->setEnabled(false);
    cmdNext->setEnabled(vars_.MyQuestion < last);
    ShowPagedQuestion();
}

void ChartWindow::ShowPagedQuestion()
{
    const QuestionRecord& q = session_.store.tables.Question(vars_.MyQuestion);
    SetGraphHeader(q.Title);
    TestData();
    DrawGraph();
    RestoreColor();
    // The correct answer is looked up by the question's title, through vars_.header, which
    // SetGraphHeader has just set. Only answers 1 to 5 are shown, and never on an anonymous
    // question.
    const int a = session_.store.answers.GetCorrectAnswer(vars_.header);
    if (a > 0 && a <= 5 && !q.Anonymous) {
        SetHighlight(a - 1);
        MarkLabelsCorrect(a - 1);
    }
    ShowPercentLabels();
}

display::TwipsRect ChartWindow::LoadPlace()
{
    const Store& store = session_.store;
    display::TwipsRect stored;
    stored.Width = ReadIniInt(store, formName_, "Width");
    stored.Height = ReadIniInt(store, formName_, "Height");
    stored.Left = ReadIniInt(store, formName_, "Left");
    stored.Top = ReadIniInt(store, formName_, "Top");
    int w = stored.Width;
    int h = stored.Height;
    // If either dimension is out of range, both go back to the minimum size. The returned value
    // still holds the stored numbers exactly as read.
    if (w < kMinWidthTwips || w > kMaxWidthTwips || h < kMinHeightTwips || h > kMaxHeightTwips) {
        w = kMinWidthTwips;
        h = kMinHeightTwips;
    }
    display::ResizeTwips(*this, w, h);
    return stored;
}

void ChartWindow::PrepareChart()
{
    vars_.chart.bDataIsSet = false;
    vars_.chart.bGraphDisplayed = false;
    // Clears the flags that DrawGraph and the label code rely on, then puts back the multi-colour
    // set.
    vars_.chart.ResetSurface();
    SetBarColors(ChartColors::MultiFill);
    SetBorderColors(ChartColors::MultiDepth);
}

void ChartWindow::PlaceControls(bool resetToDefault)
{
    const int prevHeight = cmdPrev->height();
    // A reset keeps the surface's x position and only restores the default size. Otherwise the
    // surface fills the window, with 15-pixel side margins and room below for the links.
    if (resetToDefault)
        picGraph->setGeometry(picGraph->x(), 40, 389, 289);
    else
        picGraph->setGeometry(15, 40, std::max(1, width() - 30), std::max(1, height() - (prevHeight + 40)));

    lblGraphHeader->setFont(display::WindowsFont("Trebuchet MS", 20, true));
    PlaceHeader();

    const int right = picGraph->x() + picGraph->width();
    // Links and button sit 5 pixels above the surface's bottom edge, overlapping it.
    const int top = picGraph->y() + picGraph->height() - 5;
    cmdNext->move(right - cmdNext->width(), top);
    cmdPrev->move(picGraph->x(), top);
    cmdType->move((picGraph->x() + picGraph->width()) / 2, top);

    const BarGeometry g = BarGeometry::ForWidth(picGraph->width());
    vars_.chart.BarWidth = g.BarWidth;
    vars_.chart.BarGap = g.BarGap;

    // The frame covers the whole window and is kept at the back. The header, links and button are
    // raised above the surface.
    shpBorder->setGeometry(rect());
    shpBorder->lower();
    lblGraphHeader->raise();
    cmdPrev->raise();
    cmdNext->raise();
    cmdType->raise();

    picGraph->FitImage();
    DrawGraph();
}

void ChartWindow::PullInsideDesktop()
{
    const display::TwipsRect r = display::WindowTwips(*this);
    const int desktopRight = display::DesktopRightTwips(*this);
    // Only the right edge is checked. A desktop edge of 0 or less is treated as unknown and leaves
    // the window where it is.
    if (desktopRight > 0 && r.Left + r.Width > desktopRight)
        display::MoveTwips(*this, desktopRight - r.Width, r.Top);
}

void ChartWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void ChartWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Percentages recorded while the window was hidden are written now that the labels can be
    // seen.
    if (percentsDue_)
        ShowPercentLabels();
    Form_Resize();
}

void ChartWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Form_Activate runs only when the window gains activation, not when it loses it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void ChartWindow::closeEvent(QCloseEvent* e)
{
    Form_QueryUnload();
    e->accept();
    // Forget runs after the close is accepted. The window then deletes itself, because
    // WA_DeleteOnClose is set.
    display_.Forget(this);
}

} // namespace quibbo
