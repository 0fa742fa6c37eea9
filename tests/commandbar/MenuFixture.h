#pragma once
// A question cycle with the real pop-up menu connected to its bar and the
// real on-the-fly question window. The registration dialog and the settings screens are
// played by the fixture, which records what they were asked, in one list with the
// modal windows, so their order shows.
#include "CycleFixture.h"

#include "commandbar/FrmMenu.h"
#include "commandbar/MenuCommands.h"
#include "commandbar/frmNewOnTheFlyQuestion.h"

#include <QPlainTextEdit>

namespace quibbo::test {

class MenuFixture : public CycleFixture, public MenuWindows {
protected:
    MenuFixture() : CycleFixture(Deferred{})
    {
        fly = std::make_unique<frmNewOnTheFlyQuestion>(program.session);
        MakeCycle(*fly, web);
        menu = std::make_unique<MenuCommands>(program.session, Display(program), *bar, *cycle, *dialogs, *fly, *this);
        ConnectMenu(*bar, *menu);
        program.modals.onShown = [this](QDialog& d) {
            events.push_back("modal:" + d.objectName().toStdString());
            PlayModal(d);
        };
    }

    ~MenuFixture() override
    {
        menu.reset();
        instructorKeys.reset();
        cycle.reset();
    }

    // The registration and settings screens, recorded.
    void ShowManualRegistration(bool withRollCall) override
    {
        events.push_back(withRollCall ? "registration with roll call" : "registration");
    }
    void OpenPreferences() override
    {
        events.push_back("preferences");
        // Hiding a welcome screen that is not loaded loads it, and its
        // load starts the question count again.
        store.tables.NextQuestionNumber = 1;
    }
    void UnloadRegistrationWindows() override { events.push_back("unload registration"); }
    void ClearPreferencesCancelled() override { events.push_back("clear cancelled"); }

    FrmMenu& Menu() { return menu->MenuForm(); }
    frmNewOnTheFlyQuestion& Fly() { return menu->OnTheFlyWindow(); }

    // The arrow on the bar.
    void ClickArrow() { bar->cmdLoan_Click(); }
    // Opens the on-the-fly window through the menu and types into it.
    void OpenOnTheFly(const QString& title, const QString& question, const QString& answer)
    {
        ClickArrow();
        Menu().CmdOnTheFly->click();
        Fly().TxtTitle->setText(title);
        Fly().TxtQuestion->setPlainText(question);
        Fly().txtPassword->setText(answer);
        events.clear();
    }

    std::unique_ptr<frmNewOnTheFlyQuestion> fly;
    std::unique_ptr<MenuCommands> menu;
    std::vector<std::string> events;
};

} // namespace quibbo::test
