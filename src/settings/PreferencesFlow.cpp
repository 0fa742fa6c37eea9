#include "settings/PreferencesFlow.h"

#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Roster.h"
#include "store/Session.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdint>

namespace quibbo {

void ReadPreferenceValues(Session& session, const PreferenceTabValues& v)
{
    CourseSettings& settings = session.store.settings;
    ReadGeneral(v.general, settings, session.bar.BaseFrequency, session.bar.BaseRoom);
    ReadQuestion(v.question, v.timerText, settings);
    ReadScores(v.scores, settings);
    ReadRegistration(v.registration, settings);
}

bool ApplyPreferences(Session& session, const PreferenceTabValues& values, bool forCourse, bool clearRosterMessage)
{
    Store& store = session.store;
    const CourseSettings before = store.settings;
    const std::int16_t frequency = session.bar.BaseFrequency;
    const std::int16_t room = session.bar.BaseRoom;
    const bool rosterMessageShown = store.roster.RosterMessageShown;

    if (clearRosterMessage)
        store.roster.RosterMessageShown = false;
    ReadPreferenceValues(session, values);
    if (forCourse && !SaveCourseSettings(store)) {
        // Nothing changes when the file cannot be written: the old file and
        // the settings in memory stay, the dialog stays open, and the
        // instructor can try again, apply for this session only or cancel.
        store.settings = before;
        session.bar.BaseFrequency = frequency;
        session.bar.BaseRoom = room;
        store.roster.RosterMessageShown = rosterMessageShown;
        const std::string path = store.ConfigFile().string();
        if (store.log.Above(0))
            store.log.LogEvent("Course settings not saved: " + path + " could not be written");
        store.messages.Show("The course settings could not be saved to " + path +
                                ".\r\nNothing was changed. Please check that the course folder can be written, "
                                "or choose \"Set For This Session\".",
                            MsgButtons::Ok, MsgIcon::Critical, "Settings Not Saved");
        return false;
    }
    CopySettingsToParameters(store);
    session.bar.SettingPreferences = false;
    store.SessionOnlySettings = !forCourse;
    return true;
}

void CancelPreferences(Session& session)
{
    session.bar.SettingPreferences = false;
    session.store.SessionOnlySettings = false;
    session.flags.PreferencesCancelled = true;
}

void ReturnFromPreferences(Session& session, PreferencesReturn& to)
{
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
            to.ConfigureBase();
        }
        // As at start-up: trimmed and in upper case, so the instructor's
        // votes are known whatever case or blanks the box was given.
        if (!Trim(store.settings.INSTRUCTORREMOTE).empty()) {
            bar.InstructorID = store.settings.InstructorID();
            to.SendInstructorRemote();
        }
    }
    session.flags.PreferencesCancelled = false;
    to.ShowBar();
    ApplyDisplaySettings(session, to);
    to.MakeBarTopMost();
}

void ApplyDisplaySettings(Session& session, PreferencesReturn& to)
{
    Store& store = session.store;
    CommandBarState& bar = session.bar;
    bar.ShowGrid = store.settings.GridShown();
    bar.ShowGridVotes = store.settings.GridVotesShown();
    bar.ScreenCaptureEnabled = ContainsText(Upper(store.params.GetParameter("CaptureScreen", "TRUE")), "TRUE");
    if (!bar.ScreenCaptureEnabled)
        to.UntickScreenCapture();
    to.SizeBar(store.settings.SmallBar());
}

} // namespace quibbo
