#pragma once
// The windows of courses and registration in the running program: the
// roll-call screen, manual registration and the course list, one default
// instance of each, made on first use. It plays the registration part the
// polling tick calls (RegistrationScreens) and offers the calls the command
// bar, the welcome screen and the start-up make.
#include "base/BaseHooks.h"
#include "courses/frmCourseList.h"
#include "courses/frmNewRemoteID.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quibbo {

class BaseSystem;
class frmRegister;
class frmCommand;
struct Shared;

class CourseScreens final : public QObject, public RegistrationScreens, public NewRemoteIDOwner {
    Q_OBJECT

public:
    CourseScreens(Shared& session, BaseSystem& base);
    ~CourseScreens() override;
    CourseScreens(const CourseScreens&) = delete;
    CourseScreens& operator=(const CourseScreens&) = delete;

    Shared& session;
    BaseSystem& base;
    // The command bar's roll-call buttons: the roll-call screen (cmdRoster)
    // and manual registration (right button on cmdRoster).
    void ConnectBar(frmCommand& bar);

    // The default instances; a window not loaded is loaded, hidden.
    frmRegister& Register();
    frmNewRemoteID& NewRemoteID();
    bool RegisterLoaded() const { return !register_.isNull(); }
    bool NewRemoteIDLoaded() const { return !newRemoteID_.isNull(); }
    // The course list, once shown (it stays loaded, hidden, after Open).
    frmCourseList* CourseList() const { return courseList_.get(); }
    // Every loaded window (its object name is its form name).
    std::vector<QWidget*> LoadedWindows() const;

    // The Roll Call button: a fresh roll-call screen, the start request,
    // roll-call mode, scrolling at the stored speed, the screen top-most.
    void OpenRollCall() override;
    // The bar's register button: the roll-call screen visible, roll call
    // not started.
    void ShowRollCallScreen();
    // The menu's Loan/Register entry (with the Roll Call button) and the
    // welcome screen's Loan tile (without): manual registration shown
    // modally, then unloaded.
    void ShowManualRegistration(bool withRollCall);
    // The right button on the bar's register button: shown modally and
    // left loaded.
    void ShowNewRemoteIDKeepLoaded();
    // The course list at a "DEBUG" start; false when the instructor chose
    // Exit (the program then ends at once, writing nothing).
    bool ShowCourseList();
    // frmRegister.lblRegStatus, for line 1 of the base display in roll call.

    // Unloading: the roll-call screen saves the registrations as it goes.
    void UnloadRegister();
    void UnloadNewRemoteID();
    // The menu's "Anonymous Question", "Gaming Mode" and "Question On The
    // Fly": both registration windows unloaded (roll-call mode is left as is).
    void UnloadRegistrationScreens();

    // ---- RegistrationScreens (the polling tick's calls)
    void RegisterStudent(std::int16_t choice, std::int32_t remoteNumber) override;
    bool NewRemoteIDVisible() const override;
    std::string RemoteIDText() const override;
    void SetRemoteIDText(const std::string& text) override;
    void StopRollCallScrolling() override;
    // The caption of frmRegister.lblRegStatus, for the base display during
    // roll call.
    std::string RollCallStatus() const override;

    // ---- NewRemoteIDOwner (manual registration's calls)
    bool ScreenLargeEnough() override;
    bool FrequencyAlertVisible() const override;

signals:
    // The course list's "Enable Zephly" for its selected item (its text as
    // shown, mark included) and that item's course folder: the web polling
    // service's sign-up, shown modally before the list is refilled.
    void enableZephly(const std::string& selectedItem, const std::filesystem::path& courseFolder);
    // The roll-call screen came up over the other windows (shown,
    // activated, pressed): it stays on top, as the command bar does, and
    // the last one raised covers the other, so the bar raises itself again
    // to stay within the instructor's reach.
    void rollCallRaised();

private:
    bool compactScreen() const;
    void retire(QWidget* window);
    void readRegistrationsIfUnchanged();

    // The command bar, once connected: the roll-call screen opens clear of it.
    QPointer<frmCommand> bar_;
    QPointer<frmRegister> register_;
    QPointer<frmNewRemoteID> newRemoteID_;
    std::unique_ptr<frmCourseList> courseList_;
    std::vector<QPointer<QWidget>> retired_;
};

} // namespace quibbo
