/*
 * Carries the values of the settings tabs into the session and back into the running program.
 * ApplyPreferences reads every tab into the course settings and, when applied for the course,
 * saves them; if the save fails it restores the earlier state. CancelPreferences only sets flags.
 * ReturnFromPreferences reads those flags: it reloads the roster unless the preferences were
 * cancelled. When the session continues from the settings screens, it also updates the base
 * channel and the instructor remote and refreshes the bar through ApplyDisplaySettings.
 */
#include "settings/PreferencesFlow.h"

#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Roster.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdint>

namespace quibbo {

void ReadPreferenceValues(Shared& session, const PreferenceTabValues& v)
{
    CourseSettings& settings = session.store.settings;
    // The General tab's values also write the channel's base frequency and room, beside the
    // settings.
    ReadGeneral(v.general, settings, session.channel.BaseFrequency, session.channel.BaseRoom);
    ReadQuestion(v.question, v.timerText, settings);
    ReadScores(v.scores, settings);
    ReadRegistration(v.registration, settings);
}

bool ApplyPreferences(Shared& session, const PreferenceTabValues& values, bool forCourse, bool clearRosterMessage)
{
    Store& store = session.store;
    // Copies are taken before anything is read, so a failed save can put every changed value back.
    const CourseSettings before = store.settings;
    const std::int16_t frequency = session.channel.BaseFrequency;
    const std::int16_t room = session.channel.BaseRoom;
    const bool rosterMessageShown = store.roster.RosterMessageShown;

    // Cleared before the values are read; the saved copy lets the failure path restore it.
    if (clearRosterMessage)
        store.roster.RosterMessageShown = false;
    ReadPreferenceValues(session, values);
    if (forCourse && !SaveCourseSettings(store)) {
        // Nothing changes when the file cannot be written: the old file and
        // the settings in memory stay, the dialog stays open, and the
        // instructor can try again, apply for this session only or cancel.
        store.settings = before;
        session.channel.BaseFrequency = frequency;
        session.channel.BaseRoom = room;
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
    // Reached after a successful save or for a session-only apply; only then are the settings
    // copied to the parameters and the setting mode ended.
    CopySettingsToParameters(store);
    session.preferences.SettingPreferences = false;
    // A session-only apply sets this mark, and an apply for the course clears it.
    store.SessionOnlySettings = !forCourse;
    return true;
}

void CancelPreferences(Shared& session)
{
    session.preferences.SettingPreferences = false;
    session.store.SessionOnlySettings = false;
    session.preferences.PreferencesCancelled = true;
}

void ReturnFromPreferences(Shared& session, PreferencesReturn& to)
{
    Store& store = session.store;
    // Any apply reloads the roster with the CMS roster reader; a cancel leaves the roster as it
    // was.
    if (!session.preferences.PreferencesCancelled)
        LoadRoster(store, session.cmsRosterReader);
    if (!session.preferences.blnContinueSessionFromSP)
        return;  // the welcome screen's loop takes over
    session.preferences.blnContinueSessionFromSP = false;
    session.preferences.blnContinueSession = false;
    if (!session.preferences.PreferencesCancelled) {
        if (session.preferences.FrequencyChanged) {
            session.preferences.FrequencyChanged = false;
            session.channel.BaseFrequency = store.settings.BaseFrequency();
            session.channel.BaseRoom = store.settings.BaseRoom();
            // The channel takes the saved base frequency and room before the base is configured
            // again.
            to.ConfigureBase();
        }
        // As at start-up: trimmed and in upper case, so the instructor's
        // votes are known whatever case or blanks the box was given.
        if (!Trim(store.settings.INSTRUCTORREMOTE).empty()) {
            session.remotes.InstructorID = store.settings.InstructorID();
            to.SendInstructorRemote();
        }
    }
    // Cleared only on this path; when the welcome screen takes over, the cancel flag stays set.
    session.preferences.PreferencesCancelled = false;
    to.ShowBar();
    ApplyDisplaySettings(session, to);
    to.MakeBarTopMost();
}

void ApplyDisplaySettings(Shared& session, PreferencesReturn& to)
{
    Store& store = session.store;
    session.gridFlags.ShowGrid = store.settings.GridShown();
    session.gridFlags.ShowGridVotes = store.settings.GridVotesShown();
    session.startUp.ScreenCaptureEnabled =
        ContainsText(Upper(store.params.GetParameter("CaptureScreen", "TRUE")), "TRUE");
    if (!session.startUp.ScreenCaptureEnabled)
        to.UntickScreenCapture();
    to.SizeBar(store.settings.SmallBar());
}

} // namespace quibbo
