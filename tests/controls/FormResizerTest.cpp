// The proportional resizer: the scaling of one control on numbers, then the
// walk over a real window's controls (record first, then scale; tags; force;
// hidden, minimised and restored windows; lines; the window table's limit).
#include "controls/FormResizer.h"
#include "controls/LineControl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace quibbo {
namespace {

// Across the table, a control is scaled without the force flag only when its tag has AutoResize
// and lacks NoResize, so NoResize overrides AutoResize. NoFontResize alone never makes a control
// scaled. Case does not matter, and the words are found anywhere in the tag text.
TEST(ResizeTagsTest, WordsFoundWithoutRegardToCase)
{
    struct Case {
        const char* tag;
        bool autoResize, noResize, noFontResize;
        bool withoutForce;  // scaled without the force flag
    };
    const Case cases[] = {
        {"", false, false, false, false},
        {"AutoResize", true, false, false, true},
        {"autoresize", true, false, false, true},
        {"x AUTORESIZE y", true, false, false, true},
        {"AutoResize NoResize", true, true, false, false},
        {"NoResize", false, true, false, false},
        {"AutoResize NoFontResize", true, false, true, true},
        {"nofontresize", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const ResizeTags t = ParseResizeTags(QString::fromLatin1(c.tag));
        EXPECT_EQ(t.autoResize, c.autoResize);
        EXPECT_EQ(t.noResize, c.noResize);
        EXPECT_EQ(t.noFontResize, c.noFontResize);
        // Zero is the flag value with no force. In the table only "AutoResize" without "NoResize"
        // gives true, whatever "NoFontResize" says.
        EXPECT_EQ(RescalesControl(0, t), c.withoutForce);
        EXPECT_TRUE(RescalesControl(-1, t));  // the force flag scales every control
        EXPECT_TRUE(RescalesControl(1, t));
    }
}

TEST(ScaleControlTest, GeometryAndFontByTheRatios)
{
    struct Case {
        const char* what;
        ControlLayout recorded;
        double rw, rh;
        int presentLeft;
        bool noFont;
        ScaledControl expected;
    };
    // The third recorded number is scaled by the height ratio and the fourth by the width ratio.
    // In the first case the width is 40 * 2.0 = 80 and the height is 30 * 1.5 = 45, while the left
    // 10 and top 20 become 20 and 30.
    const Case cases[] = {
        {"double width, 1.5 height", {10, 20, 30, 40, 8, false}, 2.0, 1.5, 10, false,
         {20, 30, 80, 45, true, 16.0}},
        {"halved, rounded to pixels", {15, 25, 11, 33, 9, false}, 0.5, 0.5, 15, false,
         {8, 13, 17, 6, true, 4.5}},
        {"parked left of the window stays", {-500, 20, 30, 40, 8, false}, 2.0, 2.0, -500, false,
         {-500, 40, 80, 60, false, 16.0}},
        {"left at 0 moves", {0, 0, 30, 40, 8, false}, 2.0, 2.0, 0, false, {0, 0, 80, 60, true, 16.0}},
        {"font left alone", {10, 20, 30, 40, 8, false}, 2.0, 2.0, 10, true, {20, 40, 80, 60, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Halves are rounded upward here: 7.5, 12.5, 16.5 and 5.5 become 8, 13, 17 and 6. The font
        // size is not rounded: 9 * 0.5 gives 4.5.
        const ScaledControl s = ScaleControl(c.recorded, c.rw, c.rh, c.presentLeft, c.noFont);
        EXPECT_EQ(s.left, c.expected.left);
        EXPECT_EQ(s.top, c.expected.top);
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
        EXPECT_EQ(s.moveLeft, c.expected.moveLeft);
        // When noFont is set, fontSize is empty rather than the unchanged size, so the caller can
        // tell that it must leave the font alone.
        EXPECT_EQ(s.fontSize, c.expected.fontSize);
    }
    // A line: X1, Y1, then the recorded extent scaled from the new first point.
    const ScaledControl line = ScaleControl({10, 20, 30, 100, 8, true}, 2.0, 0.5, 0, false);
    EXPECT_EQ(line.x1, 20);
    EXPECT_EQ(line.y1, 10);
    // X2 is 20 + 100 * 2.0 = 220 and Y2 is 10 + 30 * 0.5 = 25. Each end is measured from the
    // scaled first point, not from the recorded X2 and Y2.
    EXPECT_EQ(line.x2, 220);
    EXPECT_EQ(line.y2, 25);
}

// Every control here is created as a child of one 400x300 window with a 10-point font, so the
// expected geometries follow from the window's new size divided by 400 and 300. Only frame's label
// sits one level deeper.
class ResizerWindowTest : public ::testing::Test {
protected:
    ResizerWindowTest()
    {
        form = std::make_unique<QWidget>();
        form->setObjectName("frmOldHistogram");
        QFont f = form->font();
        f.setPointSizeF(10);
        form->setFont(f);
        form->resize(400, 300);
        label = make<QLabel>("lblTitle", 10, 20, 100, 30);
        auto_ = make<QPushButton>("cmdAuto", 50, 200, 80, 24);
        auto_->setProperty("Tag", "AutoResize");
        both = make<QPushButton>("cmdBoth", 150, 200, 80, 24);
        both->setProperty("Tag", "autoresize noresize");
        frame = make<QGroupBox>("fraKeys", 200, 20, 180, 120);
        inFrame = new QLabel(frame);
        inFrame->setObjectName("lblInFrame");
        inFrame->setGeometry(10, 30, 60, 20);
        // The line runs across the window at y 150, from x 0 to x 300. Its ends are checked
        // through X1..Y2, not through geometry.
        line = new LineControl(form.get(), "Line1", 0, 150, 300, 150);
    }

    template <class W>
    W* make(const char* name, int x, int y, int w, int h)
    {
        auto* c = new W(form.get());
        c->setObjectName(name);
        c->setGeometry(x, y, w, h);
        return c;
    }

    std::unique_ptr<QWidget> form;
    QLabel* label = nullptr;
    QPushButton* auto_ = nullptr;
    QPushButton* both = nullptr;
    QGroupBox* frame = nullptr;
    QLabel* inFrame = nullptr;
    LineControl* line = nullptr;
    FormResizer resizer;
};

TEST_F(ResizerWindowTest, HiddenWindowIsLeftAloneAndTheFirstCallOnlyRecords)
{
    // A window that is not shown is not even recorded, so a later call still starts with
    // recording.
    resizer.ResizeForm(*form, 1);
    EXPECT_FALSE(resizer.IsRegistered(*form));
    form->show();
    // This first call on a shown window only records. Nothing moves even though the size has not
    // changed.
    resizer.ResizeForm(*form, 1);
    EXPECT_TRUE(resizer.IsRegistered(*form));
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(inFrame->geometry(), QRect(10, 30, 60, 20));
}

TEST_F(ResizerWindowTest, ForceScalesEveryControlAndFontsByTheWindow)
{
    form->show();
    resizer.ResizeForm(*form, 1);
    form->resize(800, 450);
    // The expected numbers rely on ratios of exactly 2 and 1.5. If the window system refuses the
    // size, the test stops here rather than failing on every geometry.
    ASSERT_EQ(form->size(), QSize(800, 450));
    resizer.ResizeForm(*form, 1);
    EXPECT_EQ(label->geometry(), QRect(20, 30, 200, 45));
    // The force flag scales "both" even though its tag holds "NoResize".
    EXPECT_EQ(both->geometry(), QRect(300, 300, 160, 36));
    EXPECT_EQ(frame->geometry(), QRect(400, 30, 360, 180));
    // The child of the group box is scaled by the window's ratios, 2 and 1.5, not by its frame's
    // change, so (10,30,60,20) becomes (20,45,120,30).
    EXPECT_EQ(inFrame->geometry(), QRect(20, 45, 120, 30));  // inside its frame
    EXPECT_EQ(line->X1(), 0);
    EXPECT_EQ(line->Y1(), 225);
    EXPECT_EQ(line->X2(), 600);
    EXPECT_EQ(line->Y2(), 225);
    // The font doubles from 10 to 20 points while the width ratio is 2 and the height ratio is
    // 1.5.
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 20.0);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 20.0);

    // Back to the recorded size: every control is where it was.
    form->resize(400, 300);
    // Scaling always starts from the record, not from the last result. Returning to 400x300
    // therefore gives back the exact recorded geometry with no rounding drift.
    resizer.ResizeForm(*form, 1);
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(inFrame->geometry(), QRect(10, 30, 60, 20));
}

TEST_F(ResizerWindowTest, WithoutForceOnlyControlsThatAskAreScaled)
{
    label->setProperty("Tag", "NoFontResize");
    form->show();
    // With flag 0 the first call still records every control, including those that will not be
    // scaled later.
    resizer.ResizeForm(*form, 0);
    form->resize(800, 600);
    resizer.ResizeForm(*form, 0);
    // The window grew from 400x300 to 800x600, so both ratios are 2. (50,200,80,24) becomes
    // (100,400,160,48), and the font goes from 10 to 20.
    EXPECT_EQ(auto_->geometry(), QRect(100, 400, 160, 48));
    EXPECT_DOUBLE_EQ(auto_->font().pointSizeF(), 20.0);
    EXPECT_EQ(both->geometry(), QRect(150, 200, 80, 24));  // "NoResize" wins
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    // The window's font grew; a control left alone keeps its own size.
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 20.0);
    EXPECT_DOUBLE_EQ(both->font().pointSizeF(), 10.0);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10.0);

    // With the force flag the "NoFontResize" control is moved but keeps its font.
    resizer.ResizeForm(*form, 1);
    // The force flag ignores the tags for geometry but still honours NoFontResize for the font.
    EXPECT_EQ(label->geometry(), QRect(20, 40, 200, 60));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10.0);
}

TEST_F(ResizerWindowTest, MinimisedWindowWaitsAndRestoreBringsTheRecordedSize)
{
    form->show();
    resizer.ResizeForm(*form, 1);
    form->resize(800, 600);
    form->setWindowState(Qt::WindowMinimized);
    // A minimised window is not rescaled, so the 800x600 size it was given is not applied to its
    // controls.
    resizer.ResizeForm(*form, 1);
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));

    // With the third argument true, the window is taken out of the minimised state and put back to
    // its recorded 400x300. As a result the controls sit at their recorded places.
    resizer.RescaleFormControls(*form, 1, true);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(form->size(), QSize(400, 300));
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
}

TEST_F(ResizerWindowTest, ParkedAndRemovedControlsAndAWindowWithoutSize)
{
    label->move(-3000, 20);  // parked out of sight
    form->show();
    resizer.ResizeForm(*form, 1);
    // The control is deleted after its window was recorded. The next rescale must pass over it and
    // still scale the rest.
    delete auto_;
    auto_ = nullptr;
    form->resize(800, 600);
    resizer.ResizeForm(*form, 1);
    // The parked left of -3000 is kept while the top and size are scaled: 20 * 2 = 40, 100 * 2 =
    // 200 and 30 * 2 = 60.
    EXPECT_EQ(label->geometry(), QRect(-3000, 40, 200, 60));
    EXPECT_EQ(both->geometry(), QRect(300, 400, 160, 48));

    // A window recorded at no size has no ratio: nothing is touched.
    QWidget empty;
    empty.setObjectName("frmEmpty");
    auto* c = new QLabel(&empty);
    c->setObjectName("lbl");
    c->setGeometry(1, 2, 3, 4);
    empty.resize(0, 0);
    // The window is recorded at 0x0, so any ratio would divide by zero. The rescale below leaves
    // the label as it was.
    resizer.StoreFormLayout(empty);
    empty.resize(100, 100);
    resizer.RescaleFormControls(empty, 1);
    EXPECT_EQ(c->geometry(), QRect(1, 2, 3, 4));
}

TEST(FormControlsTest, WalksNamedControlsNotQtsInnerParts)
{
    QWidget form;
    form.setObjectName("frm");
    auto* combo = new QComboBox(&form);
    combo->setObjectName("cboList");
    combo->setEditable(true);
    auto* spin = new QSpinBox(&form);
    spin->setObjectName("spnCount");
    auto* laidOutBox = new QWidget(&form);
    laidOutBox->setObjectName("pnlLaidOut");
    auto* layout = new QVBoxLayout(laidOutBox);
    auto* laidOut = new QLabel("x", laidOutBox);
    laidOut->setObjectName("lblLaidOut");
    layout->addWidget(laidOut);
    auto* plain = new QLabel(&form);
    plain->setObjectName("lblPlain");
    new QLabel(&form);  // no name: not a control of this window

    QStringList names;
    // The combo box and spin box appear once each, without the widgets Qt builds inside them. The
    // label placed by the panel's layout is not listed either.
    for (QWidget* w : FormResizer::FormControls(form))
        names << w->objectName();
    // The order is the order in which the controls were created.
    EXPECT_EQ(names, (QStringList{"cboList", "spnCount", "pnlLaidOut", "lblPlain"}));
}

TEST(FormTableTest, TwelveWindowsAreRecordedAndNamesMatchWithoutCase)
{
    FormResizer resizer;
    std::vector<std::unique_ptr<QWidget>> forms;
    // Thirteen windows are made so that one more than the table holds is offered.
    for (int i = 0; i < 13; ++i) {
        forms.push_back(std::make_unique<QWidget>());
        forms.back()->setObjectName(QStringLiteral("frm%1").arg(i));
        forms.back()->resize(100, 100);
        forms.back()->show();
        resizer.ResizeForm(*forms.back(), 1);
    }
    // Only the first twelve windows were recorded; the thirteenth call had no effect on the table.
    EXPECT_EQ(resizer.FormCount(), 12);
    EXPECT_TRUE(resizer.IsRegistered(*forms[11]));
    EXPECT_FALSE(resizer.IsRegistered(*forms[12]));
    resizer.ResizeForm(*forms[12], 1);  // still not recorded, still no harm
    EXPECT_EQ(resizer.FormCount(), 12);

    QWidget twin;
    twin.setObjectName("FRM3");
    // twin is never shown or recorded. It matches "frm3" by name alone, without regard to case.
    EXPECT_TRUE(resizer.IsRegistered(twin));
}

TEST(MdiResizeTest, ChildWindowsFollowTheParentByTheirOwnRecords)
{
    QMainWindow parent;
    parent.setObjectName("mdiMain");
    auto* area = new QMdiArea(&parent);
    parent.setCentralWidget(area);
    parent.resize(600, 400);
    parent.show();

    auto* child = new QWidget;
    child->setObjectName("frmChild");
    // Only this child carries AutoResize, so it alone follows the parent when the parent is scaled
    // with flag 0.
    child->setProperty("Tag", "AutoResize");
    child->resize(200, 100);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->show();
    auto* other = new QWidget;
    other->setObjectName("frmOther");
    other->resize(120, 80);
    area->addSubWindow(other)->show();

    FormResizer resizer;
    resizer.ResizeForm(*child, 1);
    resizer.ResizeForm(*other, 1);
    // Each child is recorded before the parent, so each has its own record to be scaled from.
    resizer.ResizeForm(parent, 1);
    ASSERT_TRUE(resizer.IsRegistered(parent));
    // The sizes are read after recording because the sub-window may already have changed them.
    const QSize childRecorded = child->size();
    const QSize otherRecorded = other->size();

    parent.resize(1200, 600);
    resizer.ResizeForm(parent, 0);  // only the child that asks for it
    // The parent went from 600x400 to 1200x600, so the child's width doubles and its height grows
    // by 3/2, taken from the child's own recorded size.
    EXPECT_EQ(child->size(), QSize(childRecorded.width() * 2, childRecorded.height() * 3 / 2));
    EXPECT_EQ(other->size(), otherRecorded);
}

} // namespace
} // namespace quibbo
