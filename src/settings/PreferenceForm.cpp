/*
 * Builds the shared frame of the settings tabs and the helpers their pages use for text boxes,
 * option arrays, labels and balloons. The constructor fixes a design size converted from twips.
 * BuildFrame lays out the tab strip, the page frame Frame1 and the three action buttons, which
 * each tab's page later places with AddActionRow. Typed keys pass through an event filter that
 * asks a key filter about each character, and KeepToConfigFile adds a validator for pasted or
 * dropped text. Showing goes through ShowModeless and FitToScreen. The Set buttons, Cancel, Escape
 * and the window manager's close all end in the preferences flow's apply, cancel and return calls.
 */
#include "settings/PreferenceForm.h"

#include "controls/ClsXpToolTip.h"
#include "controls/CodePageValidator.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Screen.h"
#include "settings/SettingsScreens.h"
#include "store/CourseSettings.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quibbo {

namespace {

// The colours are written with blue in the high byte, as their trailing RGB comments show
// (0xFFC0C0 is RGB(192,192,255)); VbColor turns them into QColor values.
constexpr std::uint32_t kPageGrey = 0xEFEFEF;       // RGB(239,239,239)
constexpr std::uint32_t kTabBlue = 0xFFC0C0;        // RGB(192,192,255)
constexpr std::uint32_t kActionBlue = 0xFF8080;     // RGB(128,128,255)
constexpr std::uint32_t kCaptionBlue = 0x800000;    // RGB(0,0,128)
const char* const kFontFamily = "Trebuchet MS";

// A colour as a style-sheet colour name, through VbColor and QColor::name, for the tab strip,
// frame, help box and action button style sheets.
QString css(std::uint32_t bgr) { return VbColor(bgr).name(); }

// Outer sizes in twips: the standard forms, then each large-font form.
QSize outerSizeTwips(PrefTab tab, bool large)
{
    // Every standard form shares one size; only the large-font forms differ by tab. For example
    // the large Scores form is 7920 by 7845 twips, which the constructor turns into its fixed
    // design size with TwipsToPx.
    if (!large)
        return {11355, 10560};
    switch (tab) {
    case PrefTab::General:
    case PrefTab::Registration:
        return {7860, 7680};
    case PrefTab::Question:
        return {7980, 7920};
    case PrefTab::Scores:
        return {7920, 7845};
    }
    // Reached only for a value outside the four enumerators, which falls back to the General and
    // Registration size.
    return {7860, 7680};
}

// The character code a key filter gets for a character.
std::int16_t keyCode(QChar c)
{
    // A character the code page gives no byte for becomes '?', so a filter always sees some code.
    // The byte is read as unsigned first so codes above 127 stay positive in the int16: byte 0xE9
    // gives 233, not -23.
    const std::string ansi = ToAnsi(QString(c));
    return static_cast<std::int16_t>(static_cast<unsigned char>(ansi.empty() ? '?' : ansi[0]));
}

// True when every inserted character, once in the code page, is one ConfigFileCarries accepts. An
// edit that inserts nothing, such as a deletion, passes because all_of over an empty range is
// true.
bool fileCarries(const BoxEdit& edit)
{
    const std::string inserted = ToAnsi(edit.inserted);
    return std::all_of(inserted.begin(), inserted.end(), ConfigFileCarries);
}

// Event filter parented to its box, so it is deleted with the box. It maps each key press to a
// character code, asks the filter, and swallows the press when the filter answers 0.
class KeyFilter final : public QObject {
public:
    KeyFilter(QLineEdit& box, KeyFilterFunction f)
        : QObject(&box), box_(box), filter_(std::move(f))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses on the box itself are judged; every other event continues as normal.
        if (watched != &box_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        std::int16_t code = 0;
        switch (key->key()) {
        case Qt::Key_Backspace:
            code = 8;
            break;
        case Qt::Key_Tab:
            code = 9;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            code = 13;
            break;
        default: {
            // Keys without a character reach the box untouched: navigation,
            // shortcuts, Escape (the dialog's Cancel), and Delete, whose
            // text under X11 is DEL (127).
            const QString text = key->text();
            if (text.isEmpty() || text.at(0) == QChar(0x7F) || text.at(0).unicode() < 0x20 ||
                key->key() == Qt::Key_Delete ||
                (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            code = keyCode(text.at(0));
            break;
        }
        }
        // Judged as it lands: in place of the selection, when there is one,
        // beside what the box keeps of its text. Swallowed keys never reach
        // the box.
        QString kept = box_.text();
        if (box_.hasSelectedText())
            kept.remove(box_.selectionStart(), box_.selectedText().size());
        // The filter's nonzero code only lets the original key through unchanged; it cannot put
        // another character in its place. Returning true from an event filter stops the event.
        return filter_(code, ToAnsi(kept)) == 0;
    }

private:
    QLineEdit& box_;
    KeyFilterFunction filter_;
};

// Event filter, parented to the box, that selects the box's whole text each time the box gains
// focus.
class SelectAllOnFocus final : public QObject {
public:
    explicit SelectAllOnFocus(QLineEdit& box) : QObject(&box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &box_ && event->type() == QEvent::FocusIn) {
            // After the box's own focus handling, which may place the caret.
            QMetaObject::invokeMethod(&box_, [b = &box_] { SelectAllText(*b); }, Qt::QueuedConnection);
            // Also selected at once, so the text is already selected before the queued call runs.
            SelectAllText(box_);
        }
        // The event is never consumed, so the box still does its own focus-in handling.
        return false;
    }

private:
    QLineEdit& box_;
};

} // namespace

// ------------------------------------------------------------ helpers

void InstallKeyFilter(QLineEdit& box, KeyFilterFunction filter)
{
    // The new filter is parented to the box, so the box owns it. Each call adds one more filter.
    box.installEventFilter(new KeyFilter(box, std::move(filter)));
}

// Validator only: typed and pasted text are both judged by fileCarries on what is inserted.
void KeepToConfigFile(QLineEdit& box) { box.setValidator(new CodePageValidator(box, fileCarries)); }

void KeepToConfigFile(QLineEdit& box, KeyFilterFunction filter)
{
    // The key filter judges typed keys before they become text; the validator below then sees
    // every insertion, whether typed, pasted or dropped.
    InstallKeyFilter(box, filter);
    // Each inserted character is checked in turn against the text it would land beside: the text
    // before the edit, the inserted characters before it, then the text after. For example,
    // inserting "1.5" after "2" calls the filter for '1' with "2", for '.' with "21" and for '5'
    // with "21.".
    box.setValidator(new CodePageValidator(box, [filter](const BoxEdit& edit) {
        if (!fileCarries(edit))
            return false;
        for (qsizetype i = 0; i < edit.inserted.size(); ++i) {
            const QChar c = edit.inserted[i];
            // Backspace, tab and Enter pass the filters as keys, not as text.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return false;
            const std::string text = ToAnsi(edit.before + edit.inserted.left(i) + edit.after);
            // A single zero from the filter refuses the whole insertion, not only that character.
            if (filter(keyCode(c), text) == 0)
                return false;
        }
        return true;
    }));
}

void InstallSelectAllOnFocus(QLineEdit& box) { box.installEventFilter(new SelectAllOnFocus(box)); }

// Selects from 0 over the whole length, which leaves the caret after the last character.
void SelectAllText(QLineEdit& box) { box.setSelection(0, static_cast<int>(box.text().size())); }

// Every button is parented to the same widget and added to the group with an id equal to its
// index, so the id, the name suffix and the vector position agree.
OptionArray::OptionArray(const QString& name, const QStringList& captions, QWidget* parent)
{
    group_ = new QButtonGroup(parent);
    group_->setObjectName(name);
    group_->setExclusive(true);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], parent);
        b->setObjectName(name + "_" + QString::number(i));
        group_->addButton(b, i);
        buttons_.push_back(b);
    }
}

int OptionArray::Selected() const
{
    // Scans in index order. With the group exclusive, at most one button is checked; the result is
    // -1 when all are clear.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void OptionArray::Select(int i)
{
    if (i >= 0 && i < size()) {
        buttons_[static_cast<size_t>(i)]->setChecked(true);
        return;
    }
    // An exclusive QButtonGroup will not let its checked button be unchecked. Exclusivity is
    // therefore switched off while all the buttons are cleared, then switched back on.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

void OptionArray::SetEnabled(bool enabled)
{
    for (QRadioButton* b : buttons_)
        b->setEnabled(enabled);
}

// Each call adds connections, so a second handler runs alongside the first. Only the toggle to on
// calls the handler, so a change of selection reports once, with the new index, and not for the
// button that was unchecked.
void OptionArray::OnSelect(std::function<void(int)> handler)
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        QObject::connect(buttons_[i], &QRadioButton::toggled, buttons_[i], [handler, i](bool on) {
            if (on)
                handler(static_cast<int>(i));
        });
}

void ActiveLabel::mousePressEvent(QMouseEvent* e)
{
    // The base handler runs first. Only a left press emits clicked, and it fires on the press
    // rather than on the release.
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

void ActiveLabel::mouseMoveEvent(QMouseEvent* e)
{
    QLabel::mouseMoveEvent(e);
    // The move is the label's own: passed on, it would reach the page
    // beneath, whose handler undoes what the label's just did.
    e->accept();
    emit pointerMoved();
}

void ActiveLabel::enterEvent(QEnterEvent* e)
{
    // Entering the label also reports a move, so the pointer counts as over the label from its
    // first position.
    QLabel::enterEvent(e);
    emit pointerMoved();
}

// Mouse tracking delivers moves with no button held, which pointerMoved depends on.
PageFrame::PageFrame(QWidget* parent) : QFrame(parent) { setMouseTracking(true); }

void PageFrame::mouseMoveEvent(QMouseEvent* e)
{
    QFrame::mouseMoveEvent(e);
    emit pointerMoved();
}

// ------------------------------------------------------------ the form

PreferenceForm::PreferenceForm(SettingsScreens& screens, PrefTab tab, bool large, const QString& formName)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      screens_(screens), tab_(tab), large_(large)
{
    // The dialog is modeless and fixed in size. Only the large Question form's title is cased
    // differently.
    setObjectName(formName);
    setModal(false);
    setWindowTitle(tab == PrefTab::Question && large ? QStringLiteral("Settings and Preferences")
                                                     : QStringLiteral("Settings And Preferences"));
    // The design size is converted from twips to pixels once and kept; FitToScreen starts from it
    // each time.
    const QSize twips = outerSizeTwips(tab, large);
    designSize_ = QSize(TwipsToPx(twips.width()), TwipsToPx(twips.height()));
    setFixedSize(designSize_);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(kPageGrey));
    pal.setColor(QPalette::WindowText, VbColor(kCaptionBlue));
    setPalette(pal);
    setMouseTracking(true);
    // Creates the tab and action buttons and Frame1; these members stay null until this call, and
    // subclass pages fill Frame1 afterwards.
    BuildFrame();
}

PreferenceForm::~PreferenceForm()
{
    for (auto& tip : tips_)
        tip->Destroy();
}

QFont PreferenceForm::PageFont(double standardPt, double largePt, bool bold, bool italic) const
{
    // Large-font forms use largePt and the others standardPt, in the one family named at the top.
    QFont f = ResolvedFont(QString::fromLatin1(kFontFamily), large_ ? largePt : standardPt, bold);
    f.setItalic(italic);
    return f;
}

QPushButton* PreferenceForm::TabButton(const QString& name, const QString& caption, PrefTab target)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(PageFont(15.75, 12));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-bottom: none;"
                                    " border-top-left-radius: 8px; border-top-right-radius: 8px;"
                                    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 white);"
                                    " padding: 3px 8px; }"
                                    " QPushButton:disabled { color: %1; background: white; }")
                         .arg(css(kCaptionBlue), css(kTabBlue)));
    connect(b, &QPushButton::clicked, this, [this, target] { TabButton_Click(target); });
    // The button of the form's own tab is disabled, so a click can only come from another tab's
    // button.
    b->setEnabled(target != tab_);
    return b;
}

QPushButton* PreferenceForm::ActionButton(const QString& name, const QString& caption)
{
    // Created inside Frame1 but not laid out yet; AddActionRow places them once a tab's page has
    // added its rows.
    auto* b = new QPushButton(caption, Frame1);
    b->setObjectName(name);
    // The action buttons do not take the focus from the box being edited,
    // so the General tab can check its instructor remote box first.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(PageFont(11.25, 7.5, true));
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 1px solid %2;"
                                    " border-radius: 6px; padding: 4px 10px; }")
                         .arg(css(kActionBlue), VbColor(kActionBlue).darker(130).name()));
    return b;
}

void PreferenceForm::BuildFrame()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(large_ ? 6 : 10, large_ ? 6 : 10, large_ ? 6 : 10, large_ ? 6 : 10);
    outer->setSpacing(0);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(2);
    CmdGeneral = TabButton(QStringLiteral("CmdGeneral"), QStringLiteral("General"), PrefTab::General);
    CmdRE = TabButton(QStringLiteral("CmdRE"), QStringLiteral("Registration / Export"), PrefTab::Registration);
    CmdQP = TabButton(QStringLiteral("CmdQP"), QStringLiteral("Question / Polling"), PrefTab::Question);
    CmdScores = TabButton(QStringLiteral("CmdScores"), QStringLiteral("Scores"), PrefTab::Scores);
    for (QPushButton* b : {CmdGeneral, CmdRE, CmdQP, CmdScores})
        strip->addWidget(b);
    strip->addStretch();
    outer->addLayout(strip);

    Frame1 = new PageFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setStyleSheet(QStringLiteral("#Frame1 { border: 1px solid %1; }").arg(css(kTabBlue)));
    // Frame1 takes all the spare height below the tab strip (stretch 1).
    outer->addWidget(Frame1, 1);

    // This is the layout Page() returns by casting Frame1->layout(), so Frame1's layout has to
    // stay this QVBoxLayout.
    auto* page = new QVBoxLayout(Frame1);
    page->setContentsMargins(large_ ? 6 : 12, large_ ? 4 : 8, large_ ? 6 : 12, large_ ? 4 : 8);
    page->setSpacing(large_ ? 1 : 3);

    CmdCourse = ActionButton(QStringLiteral("CmdCourse"), QStringLiteral("Set For &Course"));
    CmdSession = ActionButton(QStringLiteral("CmdSession"), QStringLiteral("Set For This &Session"));
    CmdCancel = ActionButton(QStringLiteral("CmdCancel"), QStringLiteral("Cancel"));
    connect(CmdCourse, &QPushButton::clicked, this, &PreferenceForm::CmdCourse_Click);
    connect(CmdSession, &QPushButton::clicked, this, &PreferenceForm::CmdSession_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &PreferenceForm::CmdCancel_Click);
}

QVBoxLayout* PreferenceForm::Page() const { return static_cast<QVBoxLayout*>(Frame1->layout()); }

void PreferenceForm::AddActionRow()
{
    // The stretch pushes the action row to the bottom. Rows added after this call would fall below
    // the buttons, so it is called last.
    Page()->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CmdCourse);
    row->addWidget(CmdSession);
    row->addWidget(CmdCancel);
    Page()->addLayout(row);
}

QLabel* PreferenceForm::Heading(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setFont(PageFont(11.25, 8.25, true));
    l->setWordWrap(true);
    return l;
}

void PreferenceForm::AddHeadingRow(QLabel* caption, int help)
{
    auto* row = new QHBoxLayout;
    row->addWidget(caption, 1);
    // The help box keeps its own size (stretch 0) and sits at the top, while the caption takes the
    // rest of the row.
    row->addWidget(HelpBox(help, Frame1), 0, Qt::AlignTop);
    Page()->addLayout(row);
}

// Joins the parts with CR LF between them and none after. {"a","b"} gives "a\r\nb", and an empty
// list gives an empty string.
std::string PreferenceForm::Lines(std::initializer_list<std::string> parts)
{
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first)
            out += "\r\n";
        out += p;
        first = false;
    }
    return out;
}

QFrame* PreferenceForm::HelpBox(int index, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("FrmHelp_%1").arg(index));
    // The style sheet targets the box's indexed object name, so its background does not spread to
    // child widgets.
    box->setStyleSheet(QStringLiteral("QFrame#FrmHelp_%1 { background: %2; border: none; }").arg(index).arg(css(kTabBlue)));
    auto* label = new QLabel(QStringLiteral("Help"), box);
    label->setFont(PageFont(9.75, 7.5, true, true));
    // The label lets pointer events through to the box beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(4, 1, 4, 1);
    l->addWidget(label);
    // Fixed at its natural size so the heading row cannot stretch it.
    box->setFixedSize(box->sizeHint());
    // Recorded with its index for FrmHelp. Duplicate indexes are all kept, and FrmHelp returns the
    // first one.
    help_.emplace_back(index, box);
    return box;
}

QFrame* PreferenceForm::FrmHelp(int index) const
{
    // Linear search in creation order; the result is nullptr when no box has that index.
    for (const auto& [i, box] : help_)
        if (i == index)
            return box;
    return nullptr;
}

void PreferenceForm::AddBalloon(QWidget& control, const std::string& text, const std::string& title, int icon)
{
    // Each balloon gets the session's clock and screen. tips_ owns it, in order of creation, for
    // the form's lifetime.
    auto tip = std::make_unique<ClsXpToolTip>(screens_.session.clock, screens_.session.screen);
    SetupToolTip(*tip, control, text, title, icon);
    tips_.push_back(std::move(tip));
}

void PreferenceForm::AddButtonBalloons(const std::string& cancelText)
{
    AddBalloon(*CmdCourse, "Save your changes Permanently", "Set For Course");
    AddBalloon(*CmdSession,
               "Changes are saved for this session only. Upon exiting the settings are restored to the previously "
               "used settings.",
               "Set For This Session");
    // Only Cancel's balloon uses the warning icon; the others take the default icon 1.
    AddBalloon(*CmdCancel, cancelText, "Cancel", ClsXpToolTip::IconWarning);
    AddBalloon(*CmdGeneral, "Click to View General (Settings and Preferences) Screen", "General");
    AddBalloon(*CmdQP, "Click to View Question / Polling (Settings and Preferences) Screen", "Question / Polling");
    AddBalloon(*CmdScores, "Click to View Scores (Settings and Preferences) Screen", "Scores");
    AddBalloon(*CmdRE, "Click to View Registration / Export (Settings and Preferences) Screen",
               "Registration / Export");
}

void PreferenceForm::ApplyRadioFont(const OptionArray& options) const
{
    for (int i = 0; i < options.size(); ++i)
        options[i]->setFont(PageFont(10, 8));
}

void PreferenceForm::ShowModeless()
{
    // Centred only on the first showing; later showings keep the window where it was, pulled back
    // into the room if it no longer fits.
    FitToScreen(!shownOnce_);
    shownOnce_ = true;
    // The window manager frames the window as it shows it.
    frameUnknown_ = frameGeometry() == geometry();
    // With frameUnknown_ set, event() fits the window again once the frame appears.
    show();
    raise();
    activateWindow();
}

void PreferenceForm::FitToScreen(bool centre)
{
    // With an empty room the window keeps its design size, centred with CentreWindow only when
    // asked.
    const QRect room = screens_.session.screen.Mode().Room();
    if (room.isEmpty()) {
        setFixedSize(designSize_);
        if (centre)
            CentreWindow(*this, room);
        return;
    }
    // The window manager's frame takes room of its own (none until known).
    const QSize frame = frameGeometry().size() - size();
    // Each side is shrunk to the room less the frame, independently. A design height of 700 px in
    // a room 650 px high with a 30 px frame becomes 620 px.
    QSize fitted = designSize_.boundedTo(room.size() - frame);
    // Never smaller than the page needs: its rows would run into each other.
    const QLayout* page = layout();
    fitted = fitted.expandedTo(page->totalMinimumSize());
    // Word-wrapped labels make the page's minimum height depend on its width, so the height is
    // raised to what the layout needs at the fitted width.
    if (page->hasHeightForWidth())
        fitted.setHeight(std::max(fitted.height(), page->totalMinimumHeightForWidth(fitted.width())));
    setFixedSize(fitted);
    const QSize outer = fitted + frame;
    // The position is computed for the outer, framed size, so the frame stays inside the room too.
    move(centre ? CentreInRoom(outer, room) : KeepInRoom(QRect(pos(), outer), room));
}

bool PreferenceForm::event(QEvent* e)
{
    // The base handler runs first, so the move, resize or activation has taken effect before the
    // frame is compared.
    const bool handled = QDialog::event(e);
    // Framed by the window manager once shown: fitted again with the frame.
    const QEvent::Type type = e->type();
    if (frameUnknown_ && isVisible() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) &&
        frameGeometry() != geometry()) {
        // Cleared before refitting, so the refit's own move and resize events do not set off
        // another refit.
        frameUnknown_ = false;
        FitToScreen(false);
    }
    return handled;
}

void PreferenceForm::reject()
{
    // Escape is the dialog's Cancel, as the window manager's close is; not
    // at the program's end, which closes every form.
    if (!unloaded_ && isVisible())
        CmdCancel_Click();
}

void PreferenceForm::closeEvent(QCloseEvent* e)
{
    // The window manager's close is the dialog's Cancel.
    if (!unloaded_ && AnswerWindowManagerClose(*this, *e, [this] {
            if (isVisible())
                CmdCancel_Click();
        }))
        return;
    // The program's end unloads every form: the balloons go with it.
    for (auto& tip : tips_)
        tip->Destroy();
    // From here on, Escape and any later close no longer cancel.
    unloaded_ = true;
    QDialog::closeEvent(e);
}

void PreferenceForm::Form_Unload()
{
    for (auto& tip : tips_)
        tip->Destroy();
    // Set before close(), so closeEvent skips the Cancel path and goes straight to unloading.
    unloaded_ = true;
    close();
}

// ------------------------------------------------------------ the buttons

void PreferenceForm::TabButton_Click(PrefTab target)
{
    if (target != tab_) {
        // A failed check keeps this form shown and shows no other tab.
        if (!ValidateBeforeLeaving())
            return;
        hide();
    }
    // The target is looked up in the font set in use and shown through ShowModeless, so it is
    // fitted and, on its first showing, centred.
    screens_.Form(target, screens_.LargeFontSet()).ShowModeless();
}

bool PreferenceForm::Apply(bool forCourse)
{
    // On failure nothing is read or saved, and the form stays as it is.
    if (!ValidateBeforeLeaving())
        return false;
    // The values of every tab are read through ReadTabValues, not only this form's.
    // ClearsRosterMessage lets the Registration tab reset the roster message flag.
    if (!ApplyPreferences(screens_.session, ReadTabValues(screens_), forCourse, ClearsRosterMessage()))
        return false;
    // Hidden only after a successful apply; a failed save has already returned with the dialog
    // still open.
    hide();
    ReturnFromPreferences(screens_.session, screens_.returnTo);
    return true;
}

void PreferenceForm::CmdCourse_Click() { Apply(true); }

void PreferenceForm::CmdSession_Click() { Apply(false); }

void PreferenceForm::CmdCancel_Click()
{
    // Cancel reads no values. It marks the preferences cancelled, which ReturnFromPreferences
    // checks before it reloads the roster.
    CancelPreferences(screens_.session);
    hide();
    ReturnFromPreferences(screens_.session, screens_.returnTo);
}

} // namespace quibbo
