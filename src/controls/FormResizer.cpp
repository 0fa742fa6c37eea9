/*
 * Scales each window's controls with the window. StoreFormLayout records a window's size and font
 * and each control's place and font size. RescaleFormControls later multiplies those by the ratio
 * of the current size to the recorded one. The first ResizeForm call for a window only records.
 * For an MDI parent window only its size is kept; scaling it resizes every open ordinary window by
 * its own record. Records are found by object name, ignoring case, and at most kMaxForms are kept.
 */
#include "controls/FormResizer.h"

#include "controls/LineControl.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QFontInfo>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quibbo {

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

ResizeTags TagsOf(const QWidget& w) { return ParseResizeTags(w.property("Tag").toString()); }

double FontPoints(const QWidget& w)
{
    const double points = w.font().pointSizeF();
    // A font set in pixels reports −1 points; QFontInfo then gives the size actually used.
    return points > 0 ? points : QFontInfo(w.font()).pointSizeF();
}

void SetFontPoints(QWidget& w, double points)
{
    // Qt takes no size of 0 or less; such a size leaves the font as it is.
    if (!(points > 0))
        return;
    QFont f = w.font();
    f.setPointSizeF(points);
    w.setFont(f);
}

} // namespace

ResizeTags ParseResizeTags(const QString& tag)
{
    ResizeTags t;
    // The tags are case-insensitive substrings, so "AutoResize NoFontResize" sets both autoResize
    // and noFontResize.
    t.autoResize = tag.contains(QLatin1String("AutoResize"), Qt::CaseInsensitive);
    t.noResize = tag.contains(QLatin1String("NoResize"), Qt::CaseInsensitive);
    t.noFontResize = tag.contains(QLatin1String("NoFontResize"), Qt::CaseInsensitive);
    return t;
}

// A non-zero force scales every control whatever its tags. Otherwise a control needs AutoResize
// without NoResize.
bool RescalesControl(int force, const ResizeTags& tags) { return force != 0 || (tags.autoResize && !tags.noResize); }

ScaledControl ScaleControl(const ControlLayout& r, double rw, double rh, int presentLeft, bool noFontResize)
{
    ScaledControl s;
    // An empty fontSize tells the caller to leave the control's font alone. A size of 8 with rw
    // 1.5 gives 12.
    if (!noFontResize)
        s.fontSize = r.fontSize * rw;
    // A line keeps its end point as start plus scaled extent. Left 100 and width 200 at rw 1.5
    // give x1 150 and x2 450.
    if (r.isLine) {
        s.x1 = Round(rw * r.left);
        s.y1 = Round(rh * r.top);
        s.x2 = Round(rw * r.width) + s.x1;
        s.y2 = Round(rh * r.height) + s.y1;
        return s;
    }
    s.height = Round(rh * r.height);
    s.width = Round(rw * r.width);
    s.moveLeft = presentLeft >= 0;
    // A control whose present x is negative keeps that x unscaled. A control at −500 stays at
    // −500.
    s.left = s.moveLeft ? Round(rw * r.left) : presentLeft;
    s.top = Round(rh * r.top);
    return s;
}

double ShrinkFormToFit(QWidget& form, const QSize& room)
{
    const double scale = FitFactor(form.size(), room);
    // A window that already fits is left untouched.
    if (scale >= 1.0)
        return 1.0;
    FormResizer resizer;
    resizer.StoreFormLayout(form);
    const QSize smaller = FittedSize(form.size(), room);
    // A fixed-size window stays fixed at its new size; resize alone could not go below its fixed
    // minimum.
    if (form.minimumSize() == form.maximumSize())
        form.setFixedSize(smaller);
    else
        form.resize(smaller);
    // A force of 1 scales every control, whatever its tags.
    resizer.RescaleFormControls(form, 1);
    return scale;
}

bool IsMdiParent(const QWidget& form)
{
    const auto* main = qobject_cast<const QMainWindow*>(&form);
    return main && qobject_cast<QMdiArea*>(main->centralWidget()) != nullptr;
}

std::vector<QWidget*> FormResizer::FormControls(QWidget& form)
{
    std::vector<QWidget*> out;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Controls only: not other windows, not the inner parts of Qt's own
        // widgets (named "qt_..." or nothing), not widgets a layout places.
        if (w->isWindow() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QWidget* parent = w->parentWidget();
        // A widget placed by its parent's layout is skipped, since the layout would override any
        // geometry set here.
        if (parent && parent->layout() && parent->layout()->indexOf(w) >= 0)
            continue;
        bool inner = false;
        // A widget is skipped if any ancestor below the window is another window, is unnamed, or
        // is named "qt_...". Such widgets are parts of composite widgets.
        for (QWidget* p = parent; p && p != &form; p = p->parentWidget()) {
            if (p->isWindow() || p->objectName().isEmpty() || p->objectName().startsWith(QLatin1String("qt_"))) {
                inner = true;
                break;
            }
        }
        if (!inner)
            out.push_back(w);
    }
    return out;
}

FormResizer::FormRecord* FormResizer::find(const QWidget& form)
{
    // Two windows with the same name, in any case, share one record.
    for (FormRecord& f : forms_)
        if (f.name.compare(form.objectName(), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool FormResizer::IsRegistered(const QWidget& form) const
{
    auto same = [&](const QString& n) { return n.compare(form.objectName(), Qt::CaseInsensitive) == 0; };
    for (const FormRecord& f : forms_)
        if (same(f.name))
            return true;
    for (const QString& n : mdiParents_)
        if (same(n))
            return true;
    return false;
}

void FormResizer::ResizeForm(QWidget& form, int force)
{
    if (!form.isVisible())
        return;
    // The first call records the layout instead of scaling, so the present size becomes the base
    // ratio 1.
    if (!IsRegistered(form)) {
        StoreFormLayout(form);
        return;
    }
    if (form.isMinimized())
        return;
    // Painting waits until every control is in place.
    const bool updates = form.updatesEnabled();
    // Updates are turned off during scaling and restored afterwards, keeping the caller's earlier
    // setting.
    form.setUpdatesEnabled(false);
    RescaleFormControls(form, force);
    form.setUpdatesEnabled(updates);
    form.update();
}

void FormResizer::StoreFormLayout(QWidget& form)
{
    if (IsMdiParent(form)) {
        if (!IsRegistered(form))
            mdiParents_.push_back(form.objectName());
        // An MDI parent keeps only its size; its controls are not recorded.
        mdiWidth_ = form.width();
        mdiHeight_ = form.height();
        return;
    }
    FormRecord* rec = find(form);
    if (!rec) {
        // The table holds twelve windows; a thirteenth is not recorded.
        if (FormCount() >= kMaxForms)
            return;
        forms_.emplace_back();
        rec = &forms_.back();
        rec->name = form.objectName();
    }
    rec->width = form.width();
    rec->height = form.height();
    rec->fontSize = FontPoints(form);
    // Each store replaces the control list with the present controls.
    rec->controls.clear();
    for (QWidget* w : FormControls(form)) {
        ControlLayout l;
        if (auto* line = qobject_cast<LineControl*>(w)) {
            l.isLine = true;
            l.left = line->X1();
            l.top = line->Y1();
            l.height = line->Y2() - line->Y1();
            l.width = line->X2() - line->X1();
        } else {
            l.left = w->x();
            l.top = w->y();
            l.height = w->height();
            l.width = w->width();
        }
        const double points = FontPoints(*w);
        // Control font sizes are stored rounded to whole points.
        l.fontSize = static_cast<int>(std::lrint(points));
        // The control keeps its own font size from now on, so a change of
        // the window's font does not reach a control that is not scaled.
        SetFontPoints(*w, points);
        rec->controls.push_back({w, l});
    }
}

void FormResizer::RescaleFormControls(QWidget& form, int force, bool restore)
{
    if (IsMdiParent(form))
        rescaleMdi(form, force, restore);
    else
        rescaleOrdinary(form, force, restore);
}

void FormResizer::rescaleOrdinary(QWidget& form, int force, bool restore)
{
    FormRecord* rec = find(form);
    if (!rec)
        return;
    // With restore, the window first returns to its recorded size, giving a ratio of 1 before
    // scaling.
    if (restore && (form.isMinimized() || form.isMaximized())) {
        form.showNormal();
        form.resize(rec->width, rec->height);
    }
    // A window recorded without a size has no ratio to scale by.
    if (rec->width <= 0 || rec->height <= 0)
        return;
    // A window recorded at 400 × 300 and now 600 × 300 gives rw 1.5 and rh 1.
    const double rw = static_cast<double>(form.width()) / rec->width;
    const double rh = static_cast<double>(form.height()) / rec->height;
    if (!TagsOf(form).noFontResize)
        SetFontPoints(form, rw * rec->fontSize);
    for (const ControlRecord& c : rec->controls) {
        QWidget* w = c.widget.data();
        if (!w)
            continue;  // the control is gone
        const ResizeTags tags = TagsOf(*w);
        if (!RescalesControl(force, tags))
            continue;
        // The control's present x is passed so that a control parked at a negative x stays there.
        const ScaledControl s = ScaleControl(c.layout, rw, rh, w->x(), tags.noFontResize);
        if (s.fontSize)
            SetFontPoints(*w, *s.fontSize);
        // A line is moved by its end points, not its geometry.
        if (auto* line = qobject_cast<LineControl*>(w); line && c.layout.isLine) {
            line->SetPoints(s.x1, s.y1, s.x2, s.y2);
            continue;
        }
        w->setGeometry(s.left, s.top, s.width, s.height);
    }
    form.update();
}

void FormResizer::rescaleMdi(QWidget& form, int force, bool restore)
{
    if (restore && (form.isMinimized() || form.isMaximized())) {
        form.showNormal();
        form.resize(mdiWidth_, mdiHeight_);
    }
    if (mdiWidth_ <= 0 || mdiHeight_ <= 0)
        return;
    const double rw = static_cast<double>(form.width()) / mdiWidth_;
    const double rh = static_cast<double>(form.height()) / mdiHeight_;
    // The open ordinary windows: the child windows, then the other windows.
    std::vector<QWidget*> open;
    // IsMdiParent has already shown that form is a QMainWindow with an MDI area.
    if (auto* area = qobject_cast<QMdiArea*>(static_cast<QMainWindow&>(form).centralWidget()))
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->isVisible())
                open.push_back(sub->widget());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !IsMdiParent(*w))
            open.push_back(w);
    for (QWidget* w : open) {
        const ResizeTags tags = TagsOf(*w);
        if (!RescalesControl(force, tags))
            continue;
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // A minimized window ends the whole pass, and the windows after it in the list are not
        // resized.
        if ((frame ? frame : w)->isMinimized())
            return;
        // Each window by its own record.
        const FormRecord* rec = find(*w);
        if (!rec)
            continue;
        if (!tags.noFontResize)
            SetFontPoints(*w, rh * rec->fontSize);
        const QSize size(static_cast<int>(std::lround(rw * rec->width)), static_cast<int>(std::lround(rh * rec->height)));
        // The frame grows by the difference, so its border is kept. A 410 × 330 frame around a 400
        // × 300 widget with a target of 600 × 450 becomes 610 × 480.
        if (frame)
            frame->resize(frame->size() + (size - w->size()));
        else
            w->resize(size);
    }
}

} // namespace quibbo
