#include "settings/SettingsScreens.h"

#include "app/Program.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmNewQuestion.h"
#include "controls/WindowHelpers.h"
#include "settings/FrmPrefGeneral.h"
#include "settings/FrmPrefScore.h"
#include "settings/FrmRegistrationExport.h"
#include "settings/frmPrefQuestion.h"
#include "store/CourseSettings.h"
#include "store/Roster.h"
#include "store/Text.h"

#include <QCheckBox>
#include <QDesktopServices>

namespace quibbo {

namespace {

int slot(PrefTab tab) { return static_cast<int>(tab); }

} // namespace

SettingsScreens::SettingsScreens(Program& p) : program(p)
{
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    configureBase = [this] { program.base.link.ConfigureBase(); };
    sendInstructorRemote = [this] { program.base.link.SendInstructorRemote(); };
}

SettingsScreens::~SettingsScreens() = default;

bool SettingsScreens::LargeFontSet() const
{
    return program.screen.Mode().Compact();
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

bool SettingsScreens::AnyVisible()
{
    bool visible = false;
    for (bool large : {false, true})
        for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores})
            visible = Form(tab, large).isVisible() || visible;
    return visible;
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
    FillPreferenceForms(program);
}

void SettingsScreens::UnloadAll()
{
    for (auto& row : forms_)
        for (auto& f : row)
            if (f && !f->Unloaded())
                f->Form_Unload();
}

SettingsScreens& Settings(Program& program)
{
    if (!program.settingsScreens)
        program.settingsScreens = std::make_shared<SettingsScreens>(program);
    return *program.settingsScreens;
}

// ------------------------------------------------------------ fill and read

void FillPreferenceForms(Program& program)
{
    FillGeneralTab(program);
    FillQuestionTab(program);
    FillRegistrationExportTab(program);
    FillScoresTab(program);
}

void FillGeneralTab(Program& program)
{
    SettingsScreens& s = Settings(program);
    s.General(s.LargeFontSet()).Fill(FillGeneral(program.store.settings));
}

void FillQuestionTab(Program& program)
{
    SettingsScreens& s = Settings(program);
    s.Question(s.LargeFontSet()).Fill(FillQuestion(program.store.settings));
}

void FillRegistrationExportTab(Program& program)
{
    SettingsScreens& s = Settings(program);
    s.Registration(s.LargeFontSet()).Fill(FillRegistration(program.store.settings));
}

void FillScoresTab(Program& program)
{
    SettingsScreens& s = Settings(program);
    s.Scores(s.LargeFontSet()).Fill(FillScores(program.store.settings));
}

void ReadPreferenceForms(Program& program)
{
    SettingsScreens& s = Settings(program);
    const bool large = s.LargeFontSet();
    CourseSettings& settings = program.store.settings;
    ReadGeneral(s.General(large).State(), settings, program.bar.BaseFrequency, program.bar.BaseRoom);
    frmPrefQuestion& question = s.Question(large);
    ReadQuestion(question.State(), question.TimerText(), settings);
    ReadScores(s.Scores(large).State(), settings);
    ReadRegistration(s.Registration(large).State(), settings);
}

// ------------------------------------------------------------ open and apply

void OpenPreferences(Program& program)
{
    Store& store = program.store;
    if (!program.bar.blnContinueSessionFromSP && !store.SessionOnlySettings) {
        store.params.LoadParameters(store.ConfigFile());
        program.bar.SettingPreferences = true;
        LoadCourseSettings(store);
    }
    SettingsScreens& s = Settings(program);
    if (s.bar.HideWelcome)
        s.bar.HideWelcome();
    s.LoadPreferenceForms();
    s.General(s.LargeFontSet()).ShowModeless();
}

void ReturnFromPreferences(Program& program)
{
    Store& store = program.store;
    CommandBarState& bar = program.bar;
    SettingsScreens& s = Settings(program);
    if (!program.flags.PreferencesCancelled)
        LoadRoster(store, program.cmsRosterReader);
    if (!bar.blnContinueSessionFromSP)
        return;  // the welcome screen's loop takes over
    bar.blnContinueSessionFromSP = false;
    bar.blnContinueSession = false;
    if (!program.flags.PreferencesCancelled) {
        if (program.flags.FrequencyChanged) {
            program.flags.FrequencyChanged = false;
            bar.BaseFrequency = FrequencyLetterIndex(store.settings.FREQUENCY1);
            bar.BaseRoom = FrequencyLetterIndex(store.settings.FREQUENCY2);
            if (s.configureBase)
                s.configureBase();
        }
        // As at start-up: trimmed and in upper case, so the instructor's
        // votes are known whatever case or blanks the box was given.
        if (!Trim(store.settings.INSTRUCTORREMOTE).empty()) {
            bar.InstructorID = InstructorIDFromSetting(store.settings.INSTRUCTORREMOTE);
            if (s.sendInstructorRemote)
                s.sendInstructorRemote();
        }
    }
    program.flags.PreferencesCancelled = false;
    if (s.bar.ShowBar)
        s.bar.ShowBar();
    ApplyDisplaySettings(program);
    if (s.bar.MakeBarTopMost)
        s.bar.MakeBarTopMost();
}

void ApplyDisplaySettings(Program& program)
{
    Store& store = program.store;
    CommandBarState& bar = program.bar;
    SettingsScreens& s = Settings(program);
    bar.ShowGrid = Upper(store.settings.SHOWGRID) == "TRUE";
    bar.ShowGridVotes = Upper(store.settings.SHOWGRIDVOTES) == "TRUE";
    bar.ScreenCaptureEnabled = ContainsText(Upper(store.params.GetParameter("CaptureScreen", "TRUE")), "TRUE");
    if (!bar.ScreenCaptureEnabled && s.bar.UntickScreenCapture)
        s.bar.UntickScreenCapture();
    if (s.bar.SizeBar)
        s.bar.SizeBar(Upper(Trim(store.settings.COMMANDBARSIZE)) == "SMALL");
}

// ------------------------------------------------------------ wiring

void ConnectSettingsScreens(Program& program, SettingsBarHooks barHooks)
{
    Settings(program).bar = std::move(barHooks);
    program.hooks.OpenPreferences = [&program] { OpenPreferences(program); };
    program.hooks.SettingsScreenVisible = [&program] { return Settings(program).AnyVisible(); };
    program.hooks.FillPreferenceForms = [&program] { FillPreferenceForms(program); };
}

void ConnectSettingsScreens(Program& program, std::function<frmCommand&()> commandBar,
                            std::function<QuestionCycle&()> questionCycle)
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
    h.UntickScreenCapture = [questionCycle] { questionCycle().QuestionBox().chkScreenCapt->setChecked(false); };
    ConnectSettingsScreens(program, std::move(h));
}

} // namespace quibbo
