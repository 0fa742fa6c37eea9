/*
 * Runs the main results chart window, built on ChartWindow with the display's histogram variables.
 * Construction places the window, prepares the chart and keeps it topmost. Marking an answer 0..4
 * as correct recolours the bars and marks the labels. It also writes the answer as 1..5 to the
 * answer key under the header title, and copies its letter into every predefined question of that
 * title. Resizing keeps the window's own size within fixed twip bounds, guarded by layoutRunning_
 * against re-entry. Mouse movement shows or hides the answer picker, and closing stores the
 * window's place in the settings and in display_'s remembered fields.
 */
#include "display/frmHistogram.h"

#include "store/Shared.h"
#include "store/Store.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayStyle.h"
#include "display/DisplayWindows.h"
#include "display/frmAnswer.h"
#include "display/frmHistogram_second.h"
#include "store/Ini.h"
#include "store/Text.h"

#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace quibbo {

namespace {

constexpr const char* kFormName = "frmHistogram";
constexpr const char* kSecondFormName = "frmHistogram_second";

} // namespace

frmHistogram::frmHistogram(Shared& session, DisplayWindows& display)
    : ChartWindow(session, display, display.histogramVars, kFormName)
{
    setMouseTracking(true);
    // cmdType is the "Compare" button; clicking it opens the compare window.
    connect(cmdType, &QPushButton::clicked, this, [this] { cmdType_Click(); });
    Form_Load();
}

BarColorSet frmHistogram::MonochromeFill() const
{
    return ChartColors::Uniform(ChartColors::MonoFill);
}

BarColorSet frmHistogram::MonochromeDepth() const
{
    return ChartColors::Uniform(ChartColors::MonoDepth);
}

void frmHistogram::Form_Load()
{
    const display::TwipsRect stored = LoadPlace();
    // Resizing first means `now` below holds the clamped size, which the default left position is
    // computed from.
    Form_Resize();
    const display::TwipsRect now = display::WindowTwips(*this);
    int top = 0;
    // Top comes from the stored place when positive, else from display_'s remembered top unless
    // that is -1, else 0.
    if (stored.Top > 0)
        top = stored.Top;
    else if (display_.HistogramTop != -1)
        top = display::Remembered(display_.HistogramTop, display_.HistogramTopTwips);
    int left = stored.Left;
    // Without a stored left, the window is right-aligned on the primary screen: a screen 28800
    // twips wide and a window 6405 wide give left 22395.
    if (left <= 0)
        left = display::PrimaryScreenWidthTwips() - now.Width;
    display::MoveTwips(*this, left, top);
    PrepareChart();
    TestData();
    SetTopMost(*this);
}

void frmHistogram::SetHighlight(int icorrect)
{
    SetBarColors(ChartColors::Highlight(icorrect, ChartColors::WrongFill, ChartColors::CorrectFill));
    SetBorderColors(ChartColors::Highlight(icorrect, ChartColors::WrongDepth, ChartColors::CorrectDepth));
    DrawGraph();
    RestoreColor();
    // Out-of-range values only recolour; the answer key stores the answer 1-based, so index 2 is
    // stored as 3.
    if (icorrect >= 0 && icorrect <= 4) {
        MarkLabelsCorrect(icorrect);
        session_.store.answers.SetCorrectAnswer(vars_.header, static_cast<std::int16_t>(icorrect + 1));
    }
}

void frmHistogram::SearchCorrectAnswer()
{
    // The answer key tells no stored answer from a stored "none": both leave
    // the chart as it is; a cleared answer was redrawn when it was cleared.
    const int a = session_.store.answers.GetCorrectAnswer(vars_.header);
    // A stored 3 (answer C) becomes index 2; values outside 1..5, including a stored "none", leave
    // the chart untouched.
    if (a >= 1 && a <= 5)
        HighlightCorrectAnswer(1, 0, 0, 0, a - 1);
}

// Index 0..4 marks the answer; a negative index only redraws the data; an index above 4 returns
// before the question's ChartState is set.
void frmHistogram::HighlightCorrectAnswer(int Button, int /*Shift*/, double /*X*/, double /*Y*/,
                                          int pVarIntCorrectAnswer)
{
    if (Button != 1)
        return;
    const int k = pVarIntCorrectAnswer;
    if (k >= 0 && k <= 4) {
        RestoreColor();
        TestData();
        SetHighlight(k);
        session_.store.answers.SetCorrectAnswer(vars_.header, static_cast<std::int16_t>(k + 1));
        MarkLabelsCorrect(k);
        StorePredefinedAnswer(k);
        ShowPercentLabels();
    } else if (k < 0) {
        TestData();
    } else {
        return;
    }
    const std::string type = Trim(session_.store.settings.CHARTTYPE);
    // A trimmed CHARTTYPE that is numeric and zero, such as " 0 ", sets ChartState 2; "1" or any
    // non-numeric text sets 1.
    const bool zero = IsNumeric(type) && Val(type) == 0;
    session_.store.tables.Question(vars_.MyQuestion).ChartState = zero ? 2 : 1;
}

void frmHistogram::StorePredefinedAnswer(int index)
{
    if (index < 0 || index > 4)
        return;
    // Index 0 gives "A" and index 4 gives "E".
    const std::string letter(1, static_cast<char>('A' + index));
    const std::string title = Upper(Trim(vars_.header));
    auto& table = session_.store.predefined;
    // Every row from 0 to kMaxRow inclusive is checked by its trimmed, uppercased title, so
    // duplicate titles all take the letter.
    for (int r = 0; r <= PredefinedQuestionTable::kMaxRow; ++r) {
        PredefinedQuestion& row = table.Row(r);
        if (Upper(Trim(row.Title)) == title)
            row.Answer = letter;
    }
}

void frmHistogram::SetCompareEnabled(bool enabled) { cmdType->setEnabled(enabled); }

void frmHistogram::ShowAskedQuestion(int q, const std::string& title)
{
    SetGraphHeader(title);
    MyQuestion = static_cast<std::int16_t>(q);
    cmdPrev->setEnabled(true);
    cmdNext->setEnabled(false);
}

void frmHistogram::Form_Activate()
{
    if (!isVisible())
        return;
    RestoreColor();
    ApplyColourMode();
    // The picker is closed before the stored answer is looked up and drawn.
    display_.UnloadAnswer();
    SearchCorrectAnswer();
    SetTopMost(*this);
    EnableLinks();
    ShowPercentLabels();
}

void frmHistogram::Form_Resize()
{
    // ResizeTwips below causes another resize; this flag makes that nested call return at once.
    if (layoutRunning_)
        return;
    layoutRunning_ = true;
    display_.UnloadAnswer();
    const display::TwipsRect r = display::WindowTwips(*this);
    // Maximised, the window keeps the size the window manager gave it.
    const bool ownSize = !SizedByWindowManager();
    // Being too small in either dimension resets both to the minimum: 8000 x 5000 becomes 6405 x
    // 5700.
    const bool tooSmall = ownSize && (r.Width < 6405 || r.Height < 5700);
    if (tooSmall) {
        display::ResizeTwips(*this, 6405, 5700);
    } else if (ownSize && (r.Width > 19215 || r.Height > 14985)) {
        // Each dimension is capped separately: 20000 x 10000 becomes 19215 x 10000.
        display::ResizeTwips(*this, std::min(r.Width, 19215), std::min(r.Height, 14985));
    }
    PlaceControls(tooSmall);
    if (ownSize)
        PullInsideDesktop();
    if (isVisible())
        ShowPercentLabels();
    layoutRunning_ = false;
}

void frmHistogram::cmdType_Click()
{
    const Store& store = session_.store;
    const int top = ReadIniInt(store, kSecondFormName, "Top");
    const int left = ReadIniInt(store, kSecondFormName, "Left");
    // Only one compare window is shown; while it is visible the click does nothing.
    if (display_.HistogramSecondVisible())
        return;
    frmHistogram_second& second = display_.HistogramSecond();
    // The compare window starts on this window's question.
    second.MyQuestion = MyQuestion;
    second.TestData();
    // If either stored coordinate is not positive, the compare window goes directly below this
    // one, at this window's top plus its height.
    if (top <= 0 || left <= 0) {
        const display::TwipsRect me = display::WindowTwips(*this);
        display::MoveTwips(second, me.Left, me.Top + me.Height);
    } else {
        display::MoveTwips(second, left, top);
    }
    second.show();
}

void frmHistogram::picGraph_MouseMove()
{
    // Once an answer is picked, hovering over the chart no longer brings the picker back.
    if (display_.AnswerPicked)
        return;
    display_.Answer().ShowOver(*this);
}

void frmHistogram::mouseMoveEvent(QMouseEvent* e)
{
    // Over the window's own background: the picker goes, and the next
    // movement over the chart brings it back.
    display_.AnswerPicked = false;
    display_.UnloadAnswer();
    e->accept();
}

void frmHistogram::Form_QueryUnload()
{
    const display::TwipsRect r = display::WindowTwips(*this);
    SaveWindowPlace(session_.store, kFormName, r.Height, r.Width, r.Top, r.Left);
    // Form_Load reads HistogramTop through Remembered with the full twips value, and -1 there
    // means nothing is remembered.
    emit display_.displayCaptionChanged("DISPLAY");
    display_.HistogramLeft = display::Fit16(r.Left);
    display_.HistogramTop = display::Fit16(r.Top);
    display_.HistogramLeftTwips = r.Left;
    display_.HistogramTopTwips = r.Top;
    display_.UnloadAnswer();
}

} // namespace quibbo
