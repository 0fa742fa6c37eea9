/*
 * Drives the preference steps straight on a session, with no dialog forms made. ApplyPreferences
 * takes the four tabs' values and copies them into the settings, the base channel and the
 * parameters; for the course it also writes the settings file. CancelPreferences leaves the values
 * alone. ReturnFromPreferences runs after either one: it reloads the roster and, for an opening
 * from the bar, programs the base, sends the instructor's remote and brings the bar back. The base
 * and bar steps are recorded as strings in calls. The dialog's state lives in preferences, shared
 * by every step, so each case sets the flags it depends on.
 */
#include "settings/PreferencesFlow.h"

#include "store/CourseSettings.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"
#include "support/RecordingReturn.h"
#include "support/SessionRig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quibbo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// A course with a roster of one student, the dialog open with the stored
// values, and a bar and a base that record what the return asks of them.
struct PreferencesFlowTest : ::testing::Test, test::SessionRig {
    // The course folder, new for each test and holding Roster.txt and the settings file.
    test::TempDir dir;
    // Filled by returnTo in the order the return asks for bar and base steps; cases clear it
    // before each run.
    std::vector<std::string> calls;
    test::RecordingReturn returnTo{calls};

    // SessionDataFolder is created before anything is logged into it. The one-line roster makes a
    // reload show as RosterCount 1. SettingPreferences starts true, so every test begins with the
    // dialog counted as open.
    PreferencesFlowTest()
    {
        store.CourseFolder = dir.path();
        std::filesystem::create_directories(store.SessionDataFolder());
        store.log.EventLogFile = dir / "events.log";
        SetDefaultSettings(store);
        WriteBytes(dir / "Roster.txt", "Doe,Jane,AB12\r\n");
        preferences.SettingPreferences = true;
    }

    // The tabs as the instructor left them: another course name, frequency
    // C / B, the large bar.
    static PreferenceTabValues Edited()
    {
        // Frequency letters map to indexes from A at 0, so C and B come out as BaseFrequency 2 and
        // BaseRoom 1, as the tests check.
        CourseSettings s;
        s.COURSENAME = "Biology 101";
        s.FREQUENCY1 = "C";
        s.FREQUENCY2 = "B";
        s.COMMANDBARSIZE = "LARGE";
        s.CMS = "GENERAL";
        s.CLASSREGISTRATION = "2";
        PreferenceTabValues v{FillGeneral(s), FillQuestion(s), "", FillScores(s), FillRegistration(s)};
        return v;
    }
};

// Both buttons run on the same fixture, so the loop resets the file, the settings and the flags on
// each pass.
TEST_F(PreferencesFlowTest, SetForCourseSavesTheFileAndSetForThisSessionWritesNothing)
{
    for (const bool forCourse : {true, false}) {
        SCOPED_TRACE(forCourse ? "for the course" : "for this session");
        // Removed so that the file's existence at the end shows what this pass alone wrote.
        std::filesystem::remove(store.ConfigFile());
        SetDefaultSettings(store);
        preferences.SettingPreferences = true;
        store.SessionOnlySettings = forCourse;

        // The last argument is false here; when it is true, the call clears RosterMessageShown, as
        // the end of the next test shows.
        ASSERT_TRUE(ApplyPreferences(session, Edited(), forCourse, false));
        EXPECT_EQ(store.settings.COURSENAME, "Biology 101");
        EXPECT_EQ(channel.BaseFrequency, 2);
        EXPECT_EQ(channel.BaseRoom, 1);
        EXPECT_EQ(store.params.GetParameter("CourseName", ""), "Biology 101");
        EXPECT_FALSE(preferences.SettingPreferences) << "the dialog counts as closed";
        EXPECT_EQ(store.SessionOnlySettings, !forCourse);
        EXPECT_EQ(std::filesystem::exists(store.ConfigFile()), forCourse);
        if (forCourse) {
            // The saved file holds exactly the text of the settings now in memory.
            EXPECT_EQ(ReadBytes(store.ConfigFile()), CourseSettingsText(store.settings));
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

// The failing save comes first; the same values then go through for this session only.
TEST_F(PreferencesFlowTest, AFailedSaveChangesNothingAndKeepsTheDialogOpen)
{
    // A folder where the file should be: it cannot be replaced.
    std::filesystem::create_directories(store.ConfigFile());
    const std::string before = CourseSettingsText(store.settings);
    // Non-default markers, so any copy into the channel or any clearing of the roster flag would
    // be seen.
    channel.BaseFrequency = 0;
    channel.BaseRoom = 0;
    store.roster.RosterMessageShown = true;

    EXPECT_FALSE(ApplyPreferences(session, Edited(), true, true));
    EXPECT_EQ(CourseSettingsText(store.settings), before);
    EXPECT_EQ(channel.BaseFrequency, 0);
    EXPECT_EQ(channel.BaseRoom, 0);
    EXPECT_TRUE(store.roster.RosterMessageShown);
    // "none" comes back only when no CourseName row exists, so nothing reached the parameters.
    EXPECT_EQ(store.params.GetParameter("CourseName", "none"), "none") << "nothing copied to the parameters";
    EXPECT_TRUE(preferences.SettingPreferences) << "the dialog stays open";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Settings Not Saved");
    // The failed write leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(store.ConfigFile()));

    // The same values for this session only go through.
    EXPECT_TRUE(ApplyPreferences(session, Edited(), false, true));
    EXPECT_EQ(store.settings.COURSENAME, "Biology 101");
    EXPECT_FALSE(store.roster.RosterMessageShown) << "the Registration / Export tab's Set clears it";
}

TEST_F(PreferencesFlowTest, CancelKeepsTheValuesAndEndsSessionOnlySettings)
{
    store.settings.COURSENAME = "Kept";
    store.SessionOnlySettings = true;
    CancelPreferences(session);
    EXPECT_EQ(store.settings.COURSENAME, "Kept");
    EXPECT_FALSE(preferences.SettingPreferences);
    EXPECT_FALSE(store.SessionOnlySettings);
    EXPECT_TRUE(preferences.PreferencesCancelled);
    EXPECT_FALSE(std::filesystem::exists(store.ConfigFile()));
}

// Each row gives the opening (welcome screen or bar), whether it was cancelled, and the expected
// roster, bar and base steps along with the flags afterwards.
TEST_F(PreferencesFlowTest, TheReturnReloadsTheRosterAndProgramsTheBaseAsOpenedAndLeft)
{
    struct Case {
        const char* name;
        bool cancelled;
        bool fromBar;
        bool frequencyChanged;
        const char* instructorRemote;
        bool rosterReloaded;
        std::vector<std::string> calls;
        bool frequencyChangedAfter;
        bool cancelledAfter;
    };
    // In the remote column, " 00ab12 " reaches the remotes as "AB12": it is trimmed, upper-cased
    // and loses its leading zeros. A blank one gives no "instructor remote" call. Frequency
    // changes are cleared only by a bar return that was not cancelled. The cancel flag is cleared
    // only by a bar return.
    const Case cases[] = {
        {"from the welcome screen", false, false, true, "00AB12", true, {}, true, false},
        {"cancelled from the welcome screen", true, false, false, "", false, {}, false, true},
        {"from the bar, frequency changed",
         false, true, true, " 00ab12 ", true,
         {"configure base", "instructor remote", "show", "large", "topmost"}, false, false},
        {"from the bar, no change, no remote", false, true, false, "  ", true, {"show", "large", "topmost"}, false,
         false},
        {"cancelled from the bar", true, true, true, "AB12", false, {"show", "large", "topmost"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Reset each pass so that 1 shows the one-student roster was reloaded on this pass.
        store.roster.RosterCount = 0;
        // D and B give the indexes 3 and 1 the base is expected to hold when it is programmed.
        store.settings.FREQUENCY1 = "D";
        store.settings.FREQUENCY2 = "B";
        store.settings.COMMANDBARSIZE = "LARGE";
        store.settings.INSTRUCTORREMOTE = c.instructorRemote;
        channel.BaseFrequency = channel.BaseRoom = 0;
        // A marker, so a remote that was not sent leaves "before" in place.
        remotes.InstructorID = "before";
        // Both continue flags follow the opening; whatever the case, the return always clears the
        // SP one.
        preferences.blnContinueSessionFromSP = preferences.blnContinueSession = c.fromBar;
        preferences.PreferencesCancelled = c.cancelled;
        preferences.FrequencyChanged = c.frequencyChanged;

        ReturnFromPreferences(session, returnTo);
        EXPECT_EQ(store.roster.RosterCount, c.rosterReloaded ? 1 : 0);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(preferences.FrequencyChanged, c.frequencyChangedAfter);
        EXPECT_EQ(preferences.PreferencesCancelled, c.cancelledAfter);
        EXPECT_FALSE(preferences.blnContinueSessionFromSP);
        // The base is programmed only from the bar, without a cancel and with the frequency
        // changed.
        const bool programmed = c.fromBar && !c.cancelled && c.frequencyChanged;
        EXPECT_EQ(channel.BaseFrequency, programmed ? 3 : 0);
        EXPECT_EQ(channel.BaseRoom, programmed ? 1 : 0);
        // The remote goes out from any bar return that was not cancelled and whose trimmed text is
        // not empty, even when the frequency did not change.
        const bool remoteSent = c.fromBar && !c.cancelled && !Trim(c.instructorRemote).empty();
        EXPECT_EQ(remotes.InstructorID, remoteSent ? "AB12" : "before");
    }
}

} // namespace
} // namespace quibbo
