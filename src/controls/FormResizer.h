#pragma once
// Scales a window's controls in proportion to the window: the first call for
// a window records its size and every control's place, size and font size;
// each later call (from the window's resize handler) sets every control to
// its recorded geometry times the ratio of the window's present size to the
// recorded one. A control's "Tag" property steers it: "AutoResize" scales it
// without the force flag, "NoResize" keeps it (even beside "AutoResize"),
// "NoFontResize" leaves its font size alone.
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QSize;
class QWidget;

namespace quibbo {

struct ResizeTags {
    bool autoResize = false;
    bool noResize = false;
    bool noFontResize = false;
};
// The tag words found in a tag, without regard to case.
ResizeTags ParseResizeTags(const QString& tag);
// A control is scaled with the force flag, or when it asks for it and does
// not refuse it.
bool RescalesControl(int force, const ResizeTags& tags);

// A control as recorded: place and size in its parent's pixels (a line: X1,
// Y1, Y2 - Y1 as height, X2 - X1 as width) and the font size in whole points.
struct ControlLayout {
    int left = 0;
    int top = 0;
    int height = 0;
    int width = 0;
    int fontSize = 0;
    bool isLine = false;
};

// Where a scaled control goes.
struct ScaledControl {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool moveLeft = true;           // false: a control parked at a negative left stays there
    std::optional<double> fontSize; // none: left alone
    // A line's two points.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The recorded control scaled by the width and height ratios; presentLeft
// is where the control is now.
ScaledControl ScaleControl(const ControlLayout& recorded, double rw, double rh, int presentLeft, bool noFontResize);

// A window larger than `room` made smaller to fit in it: recorded by a
// resizer of its own, resized, and every control and font rescaled in
// proportion, so that nothing is cut. The factor it was made smaller by; 1
// (nothing done) when it fits, or the room is not known (empty). A window
// of fixed size keeps a fixed size.
double ShrinkFormToFit(QWidget& form, const QSize& room);

// A window is the parent of child windows when it is a main window whose
// centre is an MDI area; every other window is an ordinary one.
bool IsMdiParent(const QWidget& form);

class FormResizer {
public:
    static constexpr int kMaxForms = 12;

    // Nothing while the window is hidden. The first call records the window;
    // later ones rescale it unless it is minimised.
    void ResizeForm(QWidget& form, int force);
    void StoreFormLayout(QWidget& form);
    // `restore`: a minimised or maximised window first goes back to normal
    // at its recorded size.
    void RescaleFormControls(QWidget& form, int force, bool restore = false);

    bool IsRegistered(const QWidget& form) const;
    int FormCount() const { return static_cast<int>(forms_.size()); }
    // The controls the resizer walks, in the order it records them.
    static std::vector<QWidget*> FormControls(QWidget& form);

private:
    struct ControlRecord {
        QPointer<QWidget> widget;
        ControlLayout layout;
    };
    struct FormRecord {
        QString name;
        int width = 0;
        int height = 0;
        double fontSize = 0;
        std::vector<ControlRecord> controls;
    };
    FormRecord* find(const QWidget& form);
    void rescaleOrdinary(QWidget& form, int force, bool restore);
    void rescaleMdi(QWidget& form, int force, bool restore);

    std::vector<FormRecord> forms_;
    std::vector<QString> mdiParents_;
    int mdiWidth_ = 0;
    int mdiHeight_ = 0;
};

} // namespace quibbo
