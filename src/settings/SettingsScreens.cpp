/*
 * Keeps the settings dialog's eight forms in a four-by-two table and routes the dialog's return to
 * the bar, the question box and the base through BarAndBaseReturn. Form makes each form on first
 * request and emits formLoaded once for it. Filling, reading back and opening each ask
 * LargeFontSet at the moment of the call and work on that set only, so the other set's forms can
 * stay unmade. OpenPreferences reloads the course's stored settings when neither session flag is
 * set, then loads and fills the forms and shows the General tab.
 */
#include "settings/SettingsScreens.h"

#include "base/BaseSystem.h"
#include "commandbar/CycleDialogWindows.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmNewQuestion.h"
#include "controls/WindowHelpers.h"
#include "settings/FrmPrefGeneral.h"
#include "settings/FrmPrefScore.h"
#include "settings/FrmRegistrationExport.h"
#include "settings/frmPrefQuestion.h"
#include "store/CourseSettings.h"
#include "store/Roster.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDesktopServices>

namespace quibbo {

namespace {

// The enum's value is the row of forms_, whose four rows are the four tabs.
int slot(PrefTab tab) { return static_cast<int>(tab); }

// Fills one tab of the set in use (made on first use) from the course's
// settings.
template <typename Tab, typename TabState>
void fillTab(SettingsScreens& screens, Tab& (SettingsScreens::*tab)(bool),
             TabState (*fill)(const CourseSettings&))
{
    (screens.*tab)(screens.LargeFontSet()).Fill(fill(screens.session.store.settings));
}

} // namespace

BarAndBaseReturn::BarAndBaseReturn(frmCommand& bar, CycleDialogWindows& dialogs, BaseSystem& base)
    : bar_(bar), dialogs_(dialogs), base_(base)
{
}

void BarAndBaseReturn::ShowBar() { bar_.show(); }

void BarAndBaseReturn::SizeBar(bool small)
{
    if (small)
        bar_.ShrinkForm();
    else
        bar_.GrowForm();
}

void BarAndBaseReturn::MakeBarTopMost() { SetTopMost(bar_); }
void BarAndBaseReturn::UntickScreenCapture() { dialogs_.QuestionBox().UntickScreenCapture(); }
void BarAndBaseReturn::ConfigureBase() { base_.link.ConfigureBase(); }
void BarAndBaseReturn::SendInstructorRemote() { base_.link.SendInstructorRemote(); }

SettingsScreens::SettingsScreens(Shared& s, PreferencesReturn& to) : session(s), returnTo(to)
{
    // The default opens the link through the desktop shell; the member is public, so it can be
    // replaced.
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

SettingsScreens::~SettingsScreens() = default;

bool SettingsScreens::LargeFontSet() const
{
    // Compact mode picks the large-font set; nothing is cached, so a mode change between two calls
    // switches sets.
    return session.screen.Mode().Compact();
}

PreferenceForm& SettingsScreens::Form(PrefTab tab, bool large)
{
    // Column 1 holds the large-font form and column 0 the standard one; holding a reference lets a
    // new form be stored in place.
    std::unique_ptr<PreferenceForm>& f = forms_[slot(tab)][large ? 1 : 0];
    if (!f) {
        switch (tab) {
        case PrefTab::General:
            f = std::make_unique<FrmPrefGeneral>(*this, large);
            break;
        case PrefTab::Question:
            f = std::make_unique<frmPrefQuestion>(*this, large);
            break;
        case PrefTab::Scores:
            f = std::make_unique<FrmPrefScore>(*this, large);
            break;
        case PrefTab::Registration:
            f = std::make_unique<FrmRegistrationExport>(*this, large);
            break;
        }
        // Emitted only on creation, so each form is reported once, however often it is asked for.
        emit formLoaded(f.get());
    }
    return *f;
}

bool SettingsScreens::Loaded(PrefTab tab, bool large) const { return forms_[slot(tab)][large ? 1 : 0] != nullptr; }

FrmPrefGeneral& SettingsScreens::General(bool large)
{
    return static_cast<FrmPrefGeneral&>(Form(PrefTab::General, large));
}

frmPrefQuestion& SettingsScreens::Question(bool large)
{
    return static_cast<frmPrefQuestion&>(Form(PrefTab::Question, large));
}

FrmPrefScore& SettingsScreens::Scores(bool large) { return static_cast<FrmPrefScore&>(Form(PrefTab::Scores, large)); }

FrmRegistrationExport& SettingsScreens::Registration(bool large)
{
    return static_cast<FrmRegistrationExport&>(Form(PrefTab::Registration, large));
}

bool SettingsScreens::AnyVisible() const
{
    // A form not made yet is not visible: asking makes none.
    for (const auto& row : forms_)
        for (const auto& f : row)
            if (f && f->isVisible())
                return true;
    return false;
}

void SettingsScreens::LoadPreferenceForms()
{
    // The two sets make their tabs in different orders; each Form call builds any form not made
    // yet, and all four are filled only after every one exists.
    if (LargeFontSet()) {
        for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Scores, PrefTab::Question})
            Form(tab, true);
    } else {
        for (PrefTab tab : {PrefTab::General, PrefTab::Question, PrefTab::Registration, PrefTab::Scores})
            Form(tab, false);
    }
    FillPreferenceForms(*this);
}

void SettingsScreens::UnloadAll()
{
    // Forms never made are skipped, and the Unloaded() test keeps a form from unloading twice if
    // this runs again.
    for (auto& row : forms_)
        for (auto& f : row)
            if (f && !f->Unloaded())
                f->Form_Unload();
}

// ------------------------------------------------------------ fill and read

void FillPreferenceForms(SettingsScreens& screens)
{
    FillGeneralTab(screens);
    FillQuestionTab(screens);
    FillRegistrationExportTab(screens);
    FillScoresTab(screens);
}

void FillGeneralTab(SettingsScreens& screens) { fillTab(screens, &SettingsScreens::General, FillGeneral); }

void FillQuestionTab(SettingsScreens& screens) { fillTab(screens, &SettingsScreens::Question, FillQuestion); }

void FillRegistrationExportTab(SettingsScreens& screens)
{
    fillTab(screens, &SettingsScreens::Registration, FillRegistration);
}

void FillScoresTab(SettingsScreens& screens) { fillTab(screens, &SettingsScreens::Scores, FillScores); }

PreferenceTabValues ReadTabValues(SettingsScreens& s)
{
    // The set is fixed once, so all four tabs are read from the same set even if the screen test
    // would change mid-read.
    const bool large = s.LargeFontSet();
    PreferenceTabValues v;
    v.general = s.General(large).State();
    // One lookup serves both the option state and the combo's text, which ReadQuestion needs to
    // recover the timer length.
    frmPrefQuestion& question = s.Question(large);
    v.question = question.State();
    v.timerText = question.TimerText();
    v.scores = s.Scores(large).State();
    v.registration = s.Registration(large).State();
    return v;
}

void ReadPreferenceForms(SettingsScreens& s) { ReadPreferenceValues(s.session, ReadTabValues(s)); }

// ------------------------------------------------------------ open

void OpenPreferences(SettingsScreens& s)
{
    Store& store = s.session.store;
    // After "Set For This Session" (and from the bar during a session) the
    // tabs show the values in memory; otherwise the course's stored ones.
    if (!s.session.preferences.blnContinueSessionFromSP && !store.SessionOnlySettings) {
        store.params.LoadParameters(store.ConfigFile());
        LoadCourseSettings(store);
    }
    // The dialog is open, however it was opened: the welcome loop waits for
    // it and shows no welcome screen meanwhile.
    s.session.preferences.SettingPreferences = true;
    s.LoadPreferenceForms();
    // Only the General tab is shown, and modeless, so this returns at once and the dialog's
    // buttons carry the flow on.
    s.General(s.LargeFontSet()).ShowModeless();
}

} // namespace quibbo
