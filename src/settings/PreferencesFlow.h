#pragma once
// The settings dialog's transaction without its windows: what "Set For
// Course", "Set For This Session" and "Cancel" do with the values the tabs
// hold, and the return from the dialog to the roster, the base and the bar.
// The forms read their controls into PreferenceTabValues, call these and
// then hide themselves.
#include "settings/TabMapping.h"

#include <string>

namespace quibbo {

struct Shared;

// What the return from the dialog reaches besides the session: the command
// bar, the question box and the base.
class PreferencesReturn {
public:
    virtual ~PreferencesReturn() = default;
    // Show the command bar, not modal.
    virtual void ShowBar() = 0;
    // Lay the bar out small (ShrinkForm) or large (GrowForm).
    virtual void SizeBar(bool small) = 0;
    // Keep the bar above the other windows.
    virtual void MakeBarTopMost() = 0;
    // Untick the question box's hidden "Capture Screen" box.
    virtual void UntickScreenCapture() = 0;
    // The base: frequency code and instructor's remote, or the remote alone.
    virtual void ConfigureBase() = 0;
    virtual void SendInstructorRemote() = 0;
};

// The four tabs' controls as the instructor left them.
struct PreferenceTabValues {
    GeneralTabState general;
    QuestionTabState question;
    std::string timerText;  // CmbTimer's text
    ScoresTabState scores;
    RegistrationTabState registration;
};

// The read-back of the four tabs into the settings in memory; the General
// tab also gives the bar's base frequency and room.
void ReadPreferenceValues(Shared& session, const PreferenceTabValues& values);

// "Set For Course" (forCourse: the settings are saved to the course's
// Config.CSV) or "Set For This Session" (nothing is written): the values
// are read back and copied into the parameter rows, and the dialog counts
// as closed. `clearRosterMessage`: the Registration / Export tab's buttons
// let a changed course-management system report its missing roster export
// again. False when the course's file could not be written: the settings,
// the base frequency and room and the roster message stay as they were, the
// instructor is told and the dialog stays open. On true the caller hides the
// dialog and calls ReturnFromPreferences.
bool ApplyPreferences(Shared& session, const PreferenceTabValues& values, bool forCourse, bool clearRosterMessage);
// "Cancel": the values in memory stay, the dialog counts as closed and as
// cancelled, session-only settings end. The caller then hides the dialog and
// calls ReturnFromPreferences.
void CancelPreferences(Shared& session);

// The return every button of the dialog takes: the roster is reloaded unless
// the dialog was cancelled; when the dialog was opened from the bar during a
// session, the base is programmed again for a changed frequency, the
// instructor's remote is sent, and the bar comes back with the display
// settings applied.
void ReturnFromPreferences(Shared& session, PreferencesReturn& to);
// The bar's grid flags, the screen-capture choice and the bar's size.
void ApplyDisplaySettings(Shared& session, PreferencesReturn& to);

} // namespace quibbo
