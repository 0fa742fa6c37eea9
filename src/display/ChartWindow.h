#pragma once
// The common body of the two chart windows: the chart surface with its
// letter and percent labels, the header, the paging links, the frame, and
// the loading, drawing, paging and layout they share. frmHistogram and
// frmHistogram_second add what differs.
#include "controls/LabelSizes.h"
#include "display/BarChart.h"
#include "display/DisplayStyle.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace quibbo {

struct Shared;
class ChartWindow;
class DisplayWindows;

// A form's variables outlive its window: closing a chart window destroys the
// widgets, while these stay with the program until it ends.
struct ChartWindowVars {
    std::int16_t MyQuestion = 0;
    std::string sGraphHeader;  // declared for the callers; nothing reads it
    bool bGridOn = false;
    ChartState chart;
    std::string header;  // the shown title, in the program's code page
};

namespace display {

// The chart surface: shows the persistent image that the chart is drawn on.
class ChartSurface : public QWidget {
    Q_OBJECT
public:
    // A child of `window`, which says whether a mouse move over the surface
    // is the surface's own; when not, the move goes on to the window beneath.
    explicit ChartSurface(ChartWindow& window);
    // The persistent image, with the last drawing asked for on it.
    const QImage& image() const;
    // Makes the image the widget's size (white when it changes).
    void FitImage();
    // DrawBarChart of `state` on the image, the state left as the drawing
    // leaves it; the picture itself is made when the image is next shown or
    // read, from the state as it is now. A chart redrawn at every poll tick
    // while hidden is drawn only when seen or saved.
    void DrawChart(ChartState& state);

signals:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    ChartWindow& window_;
    mutable QImage image_;
    // The state of the drawing asked for and not yet made.
    ChartState due_;
    mutable bool drawingDue_ = false;
};

// A label that raises a click (press and release over it, left button).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

// A label used as a link: teal text, grey while disabled (no click then).
class LinkLabel : public ClickLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);
};

// The frame drawn around the whole client area; takes no mouse.
class BorderShape : public QWidget {
public:
    explicit BorderShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace display

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    ~ChartWindow() override;

    // Public variables of the form. They live in the program's display
    // state, so they keep their values while the window is closed.
    std::int16_t& MyQuestion;
    std::int32_t& GraphTypeE;
    std::int16_t& nNumData;
    std::int16_t& nCurDataPoint;
    bool& bGraphDisplayed;
    bool& bDataIsSet;
    std::string& sGraphHeader;
    bool& bGridOn;

    // Controls (objectName as the control's name).
    display::ChartSurface* picGraph = nullptr;
    QLabel* lblGraphHeader = nullptr;
    display::LinkLabel* cmdPrev = nullptr;
    display::LinkLabel* cmdNext = nullptr;
    QPushButton* cmdType = nullptr;
    display::BorderShape* shpBorder = nullptr;
    // Elements 0..5; element 0 is the hidden template, 1..5 are made by the
    // first drawing after the window is loaded.
    std::vector<QLabel*> lblXLabel;
    std::vector<QLabel*> lblPercentage;

    // Loads question MyQuestion into the chart and redraws it.
    void TestData();
    // Highlight colours with bar `icorrect` (0..4) green, redraw.
    virtual void SetHighlight(int icorrect) = 0;
    void SetMultiColor();
    void SetMonochrome();
    void SetBarColors(const BarColorSet& nColors);
    void SetBorderColors(const BarColorSet& nColors);
    void SetGraphHeader(const std::string& sHeader);
    void DrawGraph();
    // Every letter and percent label back to black.
    void RestoreColor();
    void ComputePercentages();
    void ShowPercentLabels();
    // The chart surface takes the mouse unless the shown question is
    // anonymous: asked at every move, so it holds however the window came
    // into view and whichever question it shows.
    bool ChartAcceptsMouse() const;

    // The header text as the program keeps it (code-page bytes).
    const std::string& HeaderText() const { return vars_.header; }
    // The chart's persistent image, as last drawn (the chart capture saves it).
    const QImage& ChartImage() const { return picGraph->image(); }
    const ChartState& Chart() const { return vars_.chart; }
    const std::string& FormName() const { return formName_; }

    // Shows question MyQuestion as paging shows it: its chart, and its stored
    // correct answer unless it is anonymous.
    void ShowPagedQuestion();

    // Event handlers, callable directly.
    virtual void Form_Activate() = 0;
    virtual void Form_Resize() = 0;
    void cmdNext_Click();
    void cmdPrev_Click();
    // The save and notifications of closing, without closing the window.
    virtual void Form_QueryUnload() = 0;

protected:
    ChartWindow(Shared& session, DisplayWindows& display, ChartWindowVars& vars, std::string formName);

    // Load steps common to both windows: size from the window-place file,
    // flags, multicolour, TestData, top-most. Returns the stored place.
    display::TwipsRect LoadPlace();
    void PrepareChart();

    // The course's colour mode: monochrome when CHARTTYPE is exactly `mono`.
    void ApplyColourMode();
    virtual BarColorSet MonochromeFill() const = 0;
    virtual BarColorSet MonochromeDepth() const = 0;
    // Paints the letter and percent labels of bar `k` (0..4) green.
    void MarkLabelsCorrect(int k);
    // The last question the tables hold that has been asked (0 before any).
    int LastAskedQuestion() const;
    void EnableLinks();
    // Applies the sizing of a layout and places every control. `resetToDefault`
    // puts the surface at 389 by 289 pixels.
    void PlaceControls(bool resetToDefault);
    void PullInsideDesktop();
    void PlaceHeader();
    // Maximised or full screen: the window manager decides the window's
    // place and size, and the layout leaves them alone (a resize would end
    // the window manager's maximised state, and its button would not
    // restore the window).
    bool SizedByWindowManager() const { return isMaximized() || isFullScreen(); }

    // Mouse movement over the chart surface while it takes the mouse.
    virtual void picGraph_MouseMove() {}

    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    Shared& session_;
    DisplayWindows& display_;
    ChartWindowVars& vars_;
    const std::string formName_;
    bool layoutRunning_ = false;

private:
    void EnsureLabels();
    void PlaceLabels();
    void BuildControls();

    // The label places last measured, for the bar geometry and surface
    // height they were measured for.
    struct PlacesFor {
        int barWidth = 0, barGap = 0, height = 0;
        ChartLabelPlaces places;
    };
    std::optional<PlacesFor> labelPlaces_;
    // A letter or percent label's text, the label fitted to it.
    void SetFittedText(QLabel* label, const QString& text);
    // The labels' sizes for their texts.
    LabelSizes labelSizes_;
    // What this window last gave its labels: placed at labelPlaces_, the
    // percent captions, every label black, the header's title.
    bool labelsPlaced_ = false;
    std::array<std::string, 5> percentsShown_;
    // The percentages changed while the window was hidden.
    bool percentsDue_ = false;
    bool labelsBlack_ = false;
    std::optional<std::string> headerShown_;
};

} // namespace quibbo
