#include "settings/SettingsScreens.h"

#include "base/BaseSystem.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmNewQuestion.h"
#include "controls/WindowHelpers.h"
#include "settings/FrmPrefGeneral.h"
#include "settings/FrmPrefScore.h"
#include "settings/FrmRegistrationExport.h"
#include "settings/frmPrefQuestion.h"
#include "store/CourseSettings.h"
#include "store/Roster.h"
#include "store/Session.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDesktopServices>

namespace quibbo {

namespace {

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

SettingsScreens::SettingsScreens(Session& s, BaseSystem& base) : session(s)
{
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    configureBase = [&base] { base.link.ConfigureBase(); };
    sendInstructorRemote = [&base] { base.link.SendInstructorRemote(); };
}

SettingsScreens::~SettingsScreens() = default;

bool SettingsScreens::LargeFontSet() const
{
    return session.screen.Mode().Compact();
}

PreferenceForm& SettingsScreens::Form(PrefTab tab, bool large)
{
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
        if (onFormLoaded)
            onFormLoaded(f->objectName().toStdString(), f.get());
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

void ReadPreferenceForms(SettingsScreens& s)
{
    Session& session = s.session;
    const bool large = s.LargeFontSet();
    CourseSettings& settings = session.store.settings;
    ReadGeneral(s.General(large).State(), settings, session.bar.BaseFrequency, session.bar.BaseRoom);
    frmPrefQuestion& question = s.Question(large);
    ReadQuestion(question.State(), question.TimerText(), settings);
    ReadScores(s.Scores(large).State(), settings);
    ReadRegistration(s.Registration(large).State(), settings);
}

// ------------------------------------------------------------ open and apply

void OpenPreferences(SettingsScreens& s)
{
    Store& store = s.session.store;
    // After "Set For This Session" (and from the bar during a session) the
    // tabs show the values in memory; otherwise the course's stored ones.
    if (!s.session.bar.blnContinueSessionFromSP && !store.SessionOnlySettings) {
        store.params.LoadParameters(store.ConfigFile());
        LoadCourseSettings(store);
    }
    // The dialog is open, however it was opened: the welcome loop waits for
    // it and shows no welcome screen meanwhile.
    s.session.bar.SettingPreferences = true;
    if (s.bar.HideWelcome)
        s.bar.HideWelcome();
    s.LoadPreferenceForms();
    s.General(s.LargeFontSet()).ShowModeless();
}

void ReturnFromPreferences(SettingsScreens& s)
{
    Session& session = s.session;
    Store& store = session.store;
    CommandBarState& bar = session.bar;
    if (!session.flags.PreferencesCancelled)
        LoadRoster(store, session.cmsRosterReader);
    if (!bar.blnContinueSessionFromSP)
        return;  // the welcome screen's loop takes over
    bar.blnContinueSessionFromSP = false;
    bar.blnContinueSession = false;
    if (!session.flags.PreferencesCancelled) {
        if (session.flags.FrequencyChanged) {
            session.flags.FrequencyChanged = false;
            bar.BaseFrequency = store.settings.BaseFrequency();
            bar.BaseRoom = store.settings.BaseRoom();
            if (s.configureBase)
                s.configureBase();
        }
        // As at start-up: trimmed and in upper case, so the instructor's
        // votes are known whatever case or blanks the box was given.
        if (!Trim(store.settings.INSTRUCTORREMOTE).empty()) {
            bar.InstructorID = store.settings.InstructorID();
            if (s.sendInstructorRemote)
                s.sendInstructorRemote();
        }
    }
    session.flags.PreferencesCancelled = false;
    if (s.bar.ShowBar)
        s.bar.ShowBar();
    ApplyDisplaySettings(s);
    if (s.bar.MakeBarTopMost)
        s.bar.MakeBarTopMost();
}

void ApplyDisplaySettings(SettingsScreens& s)
{
    Store& store = s.session.store;
    CommandBarState& bar = s.session.bar;
    bar.ShowGrid = store.settings.GridShown();
    bar.ShowGridVotes = store.settings.GridVotesShown();
    bar.ScreenCaptureEnabled = ContainsText(Upper(store.params.GetParameter("CaptureScreen", "TRUE")), "TRUE");
    if (!bar.ScreenCaptureEnabled && s.bar.UntickScreenCapture)
        s.bar.UntickScreenCapture();
    if (s.bar.SizeBar)
        s.bar.SizeBar(store.settings.SmallBar());
}

// ------------------------------------------------------------ wiring

void ConnectSettingsScreens(SettingsScreens& screens, SettingsBarHooks barHooks)
{
    screens.bar = std::move(barHooks);
    auto& hooks = screens.session.hooks;
    hooks.OpenPreferences = [&screens] { OpenPreferences(screens); };
    hooks.SettingsScreenVisible = [&screens] { return screens.AnyVisible(); };
    hooks.FillPreferenceForms = [&screens] { FillPreferenceForms(screens); };
}

void ConnectSettingsScreens(SettingsScreens& screens, std::function<frmCommand&()> commandBar,
                            std::function<frmNewQuestion&()> questionBox)
{
    SettingsBarHooks h;
    h.ShowBar = [commandBar] { commandBar().show(); };
    h.SizeBar = [commandBar](bool small) {
        if (small)
            commandBar().ShrinkForm();
        else
            commandBar().GrowForm();
    };
    h.MakeBarTopMost = [commandBar] { SetTopMost(commandBar()); };
    h.UntickScreenCapture = [questionBox] { questionBox().UntickScreenCapture(); };
    ConnectSettingsScreens(screens, std::move(h));
}

} // namespace quibbo
