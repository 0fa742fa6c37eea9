// Every window of the program, opened and drawn with the fonts the machine
// has: no caption of a label or button is cut by its control.
#include "base/frmProgramTest.h"
#include "base/frmRemote.h"
#include "base/frmVoteDisplay.h"
#include "commandbar/FrmMenu.h"
#include "app/Program.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmCommandMinimize.h"
#include "commandbar/frmNewOnTheFlyQuestion.h"
#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmWarnBaseCode.h"
#include "commandbar/frmWelcome.h"
#include "controls/CaptionFit.h"
#include "controls/CustomButton.h"
#include "controls/WholeItems.h"
#include "controls/WindowHelpers.h"
#include "courses/CourseScreens.h"
#include "courses/frmCourseList.h"
#include "courses/frmNewRemoteID.h"
#include "courses/frmRegister.h"
#include "display/DisplayWindows.h"
#include "display/frmAnswer.h"
#include "display/frmGrid.h"
#include "display/frmHistogram.h"
#include "display/frmHistogram_second.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "settings/PreferenceForm.h"
#include "settings/SettingsScreens.h"
#include "store/CourseSettings.h"
#include "support/Fakes.h"
#include "support/FakeBarWindows.h"
#include "support/FakeWelcomeCalls.h"
#include "support/Ink.h"
#include "support/RecordingReturn.h"
#include "support/TempDir.h"
#include "web/frmEnableZephly.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace quibbo;

namespace {

// Builds the failure line for one cut caption. It gives the window and control object names, the
// caption, the size needed against the size available, and the font's family, point size and pixel
// size. Qt reports -1 for whichever of the two sizes the font was not set in.
std::string Describe(const QWidget& w, const QString& text, QSizeF need, QSizeF room)
{
    std::ostringstream out;
    out << w.window()->objectName().toStdString() << "/" << w.objectName().toStdString() << " \""
        << text.toStdString() << "\" needs " << need.width() << "x" << need.height() << ", has " << room.width()
        << "x" << room.height() << " (" << w.font().family().toStdString() << " " << w.font().pointSizeF() << "pt/"
        << w.font().pixelSize() << "px)";
    return out.str();
}

// What the user would miss of a control's caption: empty when it is whole.
// Measured with Qt's own sizes: a label's size hint (or the height it needs
// at its width, when it wraps), the space a check or option needs, and the
// contents rectangle inside a push button's frame, which the caption must
// not touch.
std::string CutCaption(const QWidget& w)
{
    // CustomButton is tested first, so it is always measured against its own caption rectangle
    // rather than by a generic button rule. Only width is compared, which is why Describe gets
    // zero heights.
    if (const auto* b = qobject_cast<const CustomButton*>(&w)) {
        const QString text = b->DisplayedText();
        // The need is the tight ink width of the displayed text in the font the button draws it
        // with, plus kButtonTextGap on each side. The room is parts().caption, converted from
        // twips to pixels by kTwipsPerPixel.
        const double need = QFontMetricsF(b->DrawnCaptionFont()).tightBoundingRect(text).width() + 2 * kButtonTextGap;
        const double room = b->parts().caption.width() / kTwipsPerPixel;
        if (text.isEmpty() || need <= room)
            return {};
        return Describe(w, text, {need, 0}, {room, 0});
    }
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        // A label without text never counts as cut, whatever its size.
        if (l->text().isEmpty())
            return {};
        // A wrapping label may use as many lines as it needs, so its width is taken as given and
        // only the height it needs at that width can fail. A single-line label must fit its whole
        // size hint in both directions.
        const QSize need = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
        if (need.width() <= l->width() && need.height() <= l->height())
            return {};
        return Describe(w, l->text(), need, l->size());
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        if (b->text().isEmpty())
            return {};
        // A check box or option button must fit its size hint's width, which includes the
        // indicator. In height it only has to fit one line of its font, so a hint taller than the
        // control does not count as a cut by itself.
        if (qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b)) {
            const QSize need = b->sizeHint();
            if (need.width() <= b->width() && b->fontMetrics().height() <= b->height())
                return {};
            return Describe(w, b->text(), need, b->size());
        }
        // For push buttons, the style computes the contents rectangle left inside the frame and
        // padding, from an option filled in the way the button fills its own paint option.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        // Inside the frame and padding, and clear of the outer edges.
        const QSize need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        // Three conditions must all hold. The text width must fit the contents rectangle. It must
        // also leave kButtonTextEdge free on both sides of the whole button, which counts where
        // the style's padding is thinner than that. The text height must fit the contents
        // rectangle. TextShowMnemonic stops an ampersand from being measured as a character.
        if (need.width() <= room.width() && need.width() + 2 * kButtonTextEdge <= b->width() &&
            need.height() <= room.height())
            return {};
        return Describe(w, b->text(), need, room.size());
    }
    // Any other widget has no caption that this test measures.
    return {};
}

// Builds a Program on a fresh temporary course folder, with the fake clock and the scripted
// message boxes as its platform services, so every window opens with default settings.
class CaptionsTest : public ::testing::Test {
protected:
    // clock, messages and dir are declared before program, so they exist when program is built
    // from them and when the body uses dir. returnTo is declared last, yet it is still initialised
    // before the body hands it to Settings.
    CaptionsTest() : program(PlatformServices{clock, messages})
    {
        program.store.CourseFolder = dir.path();
        program.store.log.EventLogFile = dir / "events.log";
        // SessionDataFolder() is derived from the CourseFolder set just above, so this creates the
        // folder inside the temporary directory.
        std::filesystem::create_directories(program.store.SessionDataFolder());
        SetDefaultSettings(program.session);
        Settings(program, returnTo);
    }
    ~CaptionsTest() override
    {
        // Windows are unloaded and the display is reset first. Then deferred deletions are
        // delivered, so widgets queued for deletion are destroyed while program, clock and
        // messages still exist.
        Settings(program).UnloadAll();
        program.display.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the window, lets it draw, and notes every cut caption in it.
    void Check(QWidget& window, const std::string& variant = {})
    {
        // Each window is really shown, and the check waits until it is exposed before taking any
        // sizes.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << window.objectName().toStdString();
        // Drawn twice: the first drawing may change sizes and lay out again.
        window.grab();
        QCoreApplication::processEvents();
        window.grab();
        // The window is prepended to the list, so a window that is itself a label or button is
        // measured as well.
        QList<QWidget*> controls = window.findChildren<QWidget*>();
        controls.prepend(&window);
        for (QWidget* c : controls) {
            // Controls hidden inside the window are skipped, because their captions are never
            // seen.
            if (!c->isVisibleTo(&window) && c != &window)
                continue;
            const std::string cut = CutCaption(*c);
            // Cuts are gathered instead of asserted one by one, so a single run lists every cut
            // caption of every window. The variant names the setting the window was in when the
            // cut appeared.
            if (!cut.empty())
                cuts.push_back(variant + (variant.empty() ? "" : ": ") + cut);
        }
        // The window is hidden again, so at most one checked window is shown at a time.
        window.hide();
    }

    FakeClock clock;
    ScriptedMessageBoxes messages;
    test::TempDir dir;
    Program program;
    // Holds every cut that Check finds during the test, reported together at the end.
    std::vector<std::string> cuts;
    std::vector<std::string> returnCalls;
    // Records the return calls made through program.base into returnCalls; the constructor hands
    // it to Settings.
    test::RecordingReturn returnTo{returnCalls, &program.base};
};

} // namespace

// The font check comes first because every measurement below depends on how fonts resolve on this
// machine. A missing font then fails here, instead of as scattered cuts.
TEST_F(CaptionsTest, EveryCaptionOfEveryWindowIsWhole)
{
    // The design font's stand-in is installed (scripts/setup).
    ASSERT_EQ(ResolveFontFamily(QStringLiteral("Trebuchet MS")), QStringLiteral("Lato"));

    // The command bar in each size, with an anonymous question's caption,
    // and its minimised form.
    {
        test::FakeBarWindows windows;
        frmCommand bar(program.session, program.base, windows);
        bar.SetUpButtons();
        // Three bar sizes times three start captions give nine checks, each labelled like "SMALL
        // STOP (*)".
        for (const char* size : {"LARGE", "MEDIUM", "SMALL"}) {
            program.store.settings.COMMANDBARSIZE = size;
            bar.ApplyBarSize();
            for (const char* start : {"START", "START (*)", "STOP (*)"}) {
                bar.cmdStart->SetText(QString::fromLatin1(start));
                // ApplyButtonFont runs after every new caption, so each variant is measured with
                // the font the bar applies for that caption and size.
                bar.ApplyButtonFont();
                Check(bar, std::string(size) + " " + start);
            }
        }
        // Minimising creates the minimised bar, which is then checked as a window of its own.
        bar.cmdMin_Click();
        ASSERT_NE(bar.MinimizedBar(), nullptr);
        Check(*bar.MinimizedBar());
    }
    {
        // This is a minimal owner: cancelling does nothing, and AnonymousChoiceOpen answers true,
        // so the menu is checked in that state.
        struct : MenuOwner {
            void ClearPreferencesCancelled() override {}
            bool AnonymousChoiceOpen() const override { return true; }
        } owner;
        FrmMenu menu(program.session, owner);
        Check(menu);
    }
    {
        frmNewQuestion box(program.session, quibbo::Display(program));
        Check(box);
    }
    {
        frmNewOnTheFlyQuestion onTheFly(program.session);
        Check(onTheFly);
    }
    {
        frmWarnBaseCode alert(program.session);
        Check(alert);
    }
    {
        test::FakeWelcomeCalls others;
        frmWelcome welcome(program.session, others);
        Check(welcome);
    }
    {
        frmCourseList list(program.session);
        Check(list);
        frmAddNewCourse add(program.session);
        Check(add);
    }
    // The register window is built twice, full and compact, and only the compact one is labelled
    // in the report.
    for (bool compact : {false, true}) {
        frmRegister roll(program.session, program.base, compact);
        Check(roll, compact ? "compact" : "");
    }
    {
        Check(Courses(program).NewRemoteID());
    }
    {
        frmEnableZephly zephly(program.session, program.web, std::string(), std::filesystem::path());
        Check(zephly);
    }
    {
        frmProgramTest test(program.base);
        Check(test);
        frmRemote remote(program.base);
        Check(remote);
        frmVoteDisplay votes(program.base);
        Check(votes);
    }
    // The display windows are reached through the display, so they outlive these checks; the
    // fixture's destructor resets the display.
    DisplayWindows& display = quibbo::Display(program);
    Check(display.Histogram());
    Check(display.HistogramSecond());
    Check(display.Grid());
    Check(display.Answer());
    // Two sizes times four preference tabs give eight forms; those of the large size are labelled
    // "large".
    for (bool large : {false, true})
        for (PrefTab tab : {PrefTab::General, PrefTab::Question, PrefTab::Scores, PrefTab::Registration})
            Check(Settings(program).Form(tab, large), large ? "large" : "");

    std::string all;
    for (const std::string& c : cuts)
        all += c + "\n";
    // One expectation covers the whole test, and its message lists every cut on its own line.
    EXPECT_TRUE(cuts.empty()) << all;
}

// A label given a text wider than its 80 pixels must not be cut. It must return to the 12 point
// design size once the text fits again, and a bold weight set on it must stay while it shrinks and
// after.
TEST(CaptionFitTest, ALabelShrinksOnlyWhileItsTextNeedsIt)
{
    QWidget window;
    window.resize(300, 100);
    auto* label = new QLabel(&window);
    label->setGeometry(10, 10, 80, 24);
    const QFont design = TrebuchetFont(12);
    label->setFont(design);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Step {
        const char* text;
        bool giveBold;    // the program gives the label a bold font first
        bool designSize;  // shown at the size it was given
        bool bold;
    };
    // "Short" fits at the design size, and the longer caption needs a smaller font. Going back to
    // "Short" restores the size. A bold font given before the long caption then stays bold at the
    // smaller size, and stays bold when "Short" restores the size.
    const Step steps[] = {
        {"Short", false, true, false},
        {"Longer caption", false, false, false},
        {"Short", false, true, false},
        {"Longer caption", true, false, true},
        {"Short", false, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        if (s.giveBold) {
            QFont bold = design;
            bold.setBold(true);
            label->setFont(bold);
        }
        label->setText(QString::fromLatin1(s.text));
        // The label is drawn before each check, so its size and font are the ones it shows.
        window.grab();
        EXPECT_EQ(CutCaption(*label), "");
        EXPECT_EQ(label->font().pointSizeF() == design.pointSizeF(), s.designSize) << label->font().pointSizeF();
        EXPECT_EQ(label->font().bold(), s.bold);
    }
}

// The names the instructor gives are shown as given: the course's name on
// the welcome screen, a question's title over its chart and the course
// list's items keep the accents of their capitals (Lato sets them above its
// ascent), and a long course name keeps its end and its web voting mark.
TEST_F(CaptionsTest, TheInstructorsNamesShowWholeWithTheirAccentsAndMarks)
{
    // The course folder's name, used as the expected caption of the welcome screen's course label.
    const QString accented = QString::fromUtf8("THERMO-200 \xC3\x89nergie");
    const std::filesystem::path course = dir / "THERMO-200 \xC3\x89nergie";
    std::filesystem::create_directories(course / "SessionData");
    SetDefaultSettings(program.session);
    program.store.CourseFolder = course;
    program.store.tables.Question(1).Title = "\xC9nergie: quelle unit\xE9 ?";
    program.store.tables.NextQuestionNumber = 2;
    // The label alone, as it draws itself and clips what it draws.
    const auto checkLabel = [](QWidget& label, const QString& text) {
        SCOPED_TRACE(label.objectName().toStdString());
        const QImage shown = label.grab().toImage();
        // Ink is everything that differs from the bottom-left pixel's colour. Its height may fall
        // at most one pixel short of the text's full ink height.
        const QRect ink = test::InkIn(shown, shown.rect(), shown.pixelColor(0, shown.height() - 1));
        EXPECT_GE(ink.height(), test::InkHeight(text, label.font()) - 1) << "the accent is cut";
        // The ink must start below the top row; a raised accent clipped by the label would touch
        // that row.
        EXPECT_GT(ink.top(), 0);
    };
    // The welcome screen is checked once at 96 dpi and once at 120 dpi on a smaller screen, so the
    // name is checked at two font scales.
    for (const ScreenMode mode : {ScreenMode{1280, 1024, 96}, ScreenMode{1024, 768, 120}}) {
        SCOPED_TRACE(mode.dpi);
        program.screen.Set(mode);
        test::FakeWelcomeCalls others;
        frmWelcome welcome(program.session, others);
        welcome.show();
        // After activation, lblCourse is expected to hold the name of the course folder set above.
        welcome.Form_Activate();
        auto* name = welcome.findChild<WholeText*>("lblCourse");
        ASSERT_EQ(name->text(), accented);
        checkLabel(*name, name->text());
    }
    DisplayWindows& display = quibbo::Display(program);
    // Both histogram windows are checked, each given question 1 and test data so that its header
    // shows that question's title.
    for (ChartWindow* chart : {static_cast<ChartWindow*>(&display.Histogram()),
                               static_cast<ChartWindow*>(&display.HistogramSecond())}) {
        chart->show();
        chart->MyQuestion = 1;
        chart->TestData();
        ASSERT_EQ(chart->lblGraphHeader->text(), QString::fromUtf8("\xC3\x89nergie: quelle unit\xC3\xA9 ?"));
        checkLabel(*chart->lblGraphHeader, chart->lblGraphHeader->text());
    }

    // The list: short names with accents, and a name too long for one line
    // whose end is the web voting mark.
    program.store.ProgramFolder = dir.path();
    const std::filesystem::path classes = dir / "Classes";
    const char* folders[] = {"THERMO-200 \xC3\x89nergie", "\xC3\x89" "COLE \xC3\x89t\xC3\xA9",
                             "Physics-101-2 Thermodynamics and Statistical Mechanics",
                             "Thermodynamique_et_m\xC3\xA9" "canique_statistique_avanc\xC3\xA9" "e"};
    for (const char* folder : folders) {
        std::filesystem::create_directories(classes / folder / "SessionData");
        // Each course folder gets a config with web voting enabled, so each list item is expected
        // to end with the " (*)" mark.
        std::ofstream(classes / folder / "SessionData" / "Config.CSV") << "\"ENABLEWEBVOTING\",\"TRUE\"\r\n";
    }
    frmCourseList list(program.session);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(list.lstCourses->count(), 4);
    // No row is selected or current, so no highlight is painted behind the items. The paper colour
    // sampled near the bottom-right corner then holds for the whole view.
    list.lstCourses->clearSelection();
    list.lstCourses->setCurrentRow(-1);
    QWidget* view = list.lstCourses->viewport();
    const QImage shown = view->grab().toImage();
    const QColor paper = shown.pixelColor(view->width() - 2, view->height() - 2);
    // A horizontal scroll range of zero means that no item runs past the view's right edge.
    EXPECT_EQ(list.lstCourses->horizontalScrollBar()->maximum(), 0) << "nothing lies beyond the list's right edge";
    for (int i = 0; i < list.lstCourses->count(); ++i) {
        const QListWidgetItem* item = list.lstCourses->item(i);
        SCOPED_TRACE(item->text().toStdString());
        ASSERT_TRUE(item->text().endsWith(QStringLiteral(" (*)")));
        const QRect rect = list.lstCourses->visualItemRect(item);
        const QRect ink = test::InkIn(shown, rect.intersected(view->rect()), paper);
        ASSERT_TRUE(ink.isValid());
        // Clear of every edge it would be cut at.
        EXPECT_GT(ink.top(), rect.top()) << "the accents are cut";
        EXPECT_LT(ink.bottom(), rect.bottom());
        EXPECT_LT(ink.right(), view->width() - 1) << "the end is cut";
        // A name whose width is under the view's width less 8 pixels is taken as one line and must
        // show its full ink height. A longer name must be taller than two ascents, showing that it
        // runs onto more lines.
        if (QFontMetrics(list.lstCourses->font()).horizontalAdvance(item->text()) < view->width() - 8) {
            EXPECT_GE(ink.height(), test::InkHeight(item->text(), list.lstCourses->font()) - 1) << "the accent is cut";
        } else {
            EXPECT_GT(ink.height(), 2 * QFontMetrics(list.lstCourses->font()).ascent()) << "on more lines";
        }
    }
}
