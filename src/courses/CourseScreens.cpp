#include "courses/CourseScreens.h"

#include "commandbar/frmCommand.h"
#include "base/BaseSystem.h"
#include "platform/Modals.h"
#include "platform/Screen.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "commandbar/frmWarnBaseCode.h"
#include "controls/WindowHelpers.h"
#include "courses/frmNewRemoteID.h"
#include "courses/frmRegister.h"

#include <QApplication>

#include <algorithm>

namespace quibbo {

CourseScreens::CourseScreens(Shared& s, BaseSystem& b) : session(s), base(b) {}

CourseScreens::~CourseScreens()
{
    // The roll-call screen's unload saves the registrations it changed.
    UnloadRegister();
    UnloadNewRemoteID();
    for (auto& w : retired_)
        delete w.data();
    courseList_.reset();
}

void CourseScreens::ConnectBar(frmCommand& bar)
{
    bar_ = &bar;
    connect(&bar, &frmCommand::rollCallAsked, this, &CourseScreens::ShowRollCallScreen);
    connect(&bar, &frmCommand::newRemoteIDAsked, this, &CourseScreens::ShowNewRemoteIDKeepLoaded);
}

bool CourseScreens::compactScreen() const
{
    return session.screen.Mode().Compact();
}

bool CourseScreens::ScreenLargeEnough()
{
    const ScreenMode m = session.screen.Mode();
    return ScreenResolutionText(m.width, m.height, session.graphics.ScreenResolution);
}

void CourseScreens::retire(QWidget* window)
{
    // A window that closes from its own handler goes once that handler
    // has returned.
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                   retired_.end());
    retired_.emplace_back(window);
    window->deleteLater();
}

frmRegister& CourseScreens::Register()
{
    if (register_.isNull()) {
        // The bar above it, with the clock a question grows it by, covers
        // none of it where the screen leaves room beside the bar.
        const QRect bar = bar_ && bar_->isVisible() ? bar_->AreaWithClock() : QRect();
        auto* w = new frmRegister(session, base, compactScreen(), bar);
        WatchComingUp(*w, [this] { emit rollCallRaised(); });
        connect(w, &frmRegister::unloaded, this, [this, w] {
            if (register_.data() == w)
                register_ = nullptr;
            retire(w);
        });
        register_ = w;
    }
    return *register_;
}

void CourseScreens::readRegistrationsIfUnchanged()
{
    // A term registration rewrites RemoteID.csv from memory. Where nothing
    // read the file yet (the welcome screen's Loan tile skips the course
    // data once any settings file was read, as the course list's marks do),
    // memory holds none of the course's registrations and the write would
    // drop them all. While memory holds no change of its own, reading the
    // file again loses nothing; loans are kept.
    Registrations& reg = session.store.registrations;
    if (!reg.UpdateQuibboIDFile)
        reg.ReadRemoteIDFile(reg.RemoteIDFile);
}

frmNewRemoteID& CourseScreens::NewRemoteID()
{
    if (newRemoteID_.isNull()) {
        newRemoteID_ = new frmNewRemoteID(session, *this);
    }
    return *newRemoteID_;
}

std::vector<QWidget*> CourseScreens::LoadedWindows() const
{
    std::vector<QWidget*> loaded;
    if (courseList_)
        loaded.push_back(courseList_.get());
    if (!newRemoteID_.isNull())
        loaded.push_back(newRemoteID_.data());
    if (!register_.isNull())
        loaded.push_back(register_.data());
    return loaded;
}

bool CourseScreens::FrequencyAlertVisible() const
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmWarnBaseCode*>(w) && w->isVisible())
            return true;
    return false;
}

void CourseScreens::OpenRollCall()
{
    UnloadRegister();
    frmRegister& screenWindow = Register();
    base.state.StartRequest = true;
    session.remotes.Registering = true;
    screenWindow.StartScrolling();
    LoadScrollingSpeed(session.store, session.graphics);
    // Top-most before it shows: made so once shown, the window would be
    // shown anew, above the command bar that raised itself over it.
    SetTopMost(screenWindow);
    // Showing activates the screen, which selects the stored speed choice.
    screenWindow.show();
}

void CourseScreens::ShowRollCallScreen() { Register().show(); }

void CourseScreens::ShowManualRegistration(bool withRollCall)
{
    readRegistrationsIfUnchanged();
    frmNewRemoteID& dialog = NewRemoteID();
    if (!withRollCall)
        dialog.HideRollCallButton();
    session.modals.Run(dialog);
    UnloadNewRemoteID();
}

void CourseScreens::ShowNewRemoteIDKeepLoaded()
{
    readRegistrationsIfUnchanged();
    session.modals.Run(NewRemoteID());
}

bool CourseScreens::ShowCourseList()
{
    if (!courseList_)
    {
        courseList_ = std::make_unique<frmCourseList>(session);
        connect(courseList_.get(), &frmCourseList::enableZephly, this, &CourseScreens::enableZephly);
    }
    session.modals.Run(*courseList_);
    return courseList_->Opened();
}

std::string CourseScreens::RollCallStatus() const
{
    if (register_.isNull())
        return "Reg Status";
    return register_->RegStatusText();
}

void CourseScreens::UnloadRegister()
{
    if (!register_.isNull())
        register_->close();
}

void CourseScreens::UnloadNewRemoteID()
{
    if (newRemoteID_.isNull())
        return;
    QWidget* d = newRemoteID_.data();
    newRemoteID_ = nullptr;
    d->hide();
    retire(d);
}

void CourseScreens::UnloadRegistrationScreens()
{
    UnloadRegister();
    UnloadNewRemoteID();
}

void CourseScreens::RegisterStudent(std::int16_t choice, std::int32_t remoteNumber)
{
    // Roll-call mode without its screen (a menu command unloaded it): the
    // vote is dropped rather than handled by a hidden screen, where a D D
    // would release a registration that nobody sees.
    if (!register_.isNull())
        register_->RegisterStudent(choice, remoteNumber);
}

bool CourseScreens::NewRemoteIDVisible() const { return !newRemoteID_.isNull() && newRemoteID_->isVisible(); }

std::string CourseScreens::RemoteIDText() const
{
    return newRemoteID_.isNull() ? std::string() : newRemoteID_->RemoteIDText();
}

void CourseScreens::SetRemoteIDText(const std::string& text)
{
    if (!newRemoteID_.isNull())
        newRemoteID_->SetRemoteIDText(text);
}

void CourseScreens::StopRollCallScrolling()
{
    if (register_.isNull() || !register_->isVisible())
        return;
    register_->StopScrollingForPoll();
}

} // namespace quibbo
