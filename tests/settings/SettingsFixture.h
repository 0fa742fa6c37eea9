#pragma once
// A program with a course folder of its own, a fake clock, scripted message
// boxes, the simulated base, a screen of chosen measures and a command bar
// that records what the settings dialog asks of it.
#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "settings/FrmPrefGeneral.h"
#include "settings/FrmPrefScore.h"
#include "settings/FrmRegistrationExport.h"
#include "settings/SettingsScreens.h"
#include "settings/frmPrefQuestion.h"
#include "store/CourseSettings.h"
#include "store/Roster.h"
#include "support/RecordingReturn.h"
#include "support/TempDir.h"
#include "controls/WindowHelpers.h"
#include "support/Fakes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibbo::test {

// Records what LoadRoster hands a course-management reader.
struct RecordingCmsReader : CmsRosterReader {
    std::vector<bool> messageShownAtRead;
    bool ReadCmsRoster(Store& store, const std::string&) override
    {
        messageShownAtRead.push_back(store.roster.RosterMessageShown);
        return true;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : program(PlatformServices{clock, messages}), sim(clock)
    {
        Store& store = program.store;
        store.CourseFolder = dir.path();
        std::filesystem::create_directories(store.SessionDataFolder());
        store.log.EventLogFile = dir / "events.log";
        program.base.UseTransport(&sim);
        program.cmsRosterReader = &cmsReader;
        SetDefaultSettings(store);
        Settings(program, returnTo);
        UseScreen(1280, 1024, 96);
    }

    ~SettingsTest() override { Settings(program).UnloadAll(); }

    void UseScreen(int width, int height, int dpi)
    {
        program.screen.Set({width, height, dpi});
    }

    bool Large() { return Settings(program).LargeFontSet(); }

    // A control of the form in use by name.
    template <typename T>
    T* Control(PrefTab tab, const char* name)
    {
        T* w = Settings(program).Form(tab, Large()).findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton* Option(PrefTab tab, const char* array, int index)
    {
        const std::string name = std::string(array) + "_" + std::to_string(index);
        return Control<QRadioButton>(tab, name.c_str());
    }
    // The selected index of an option array; -1 for none.
    int Selected(PrefTab tab, const char* array, int count)
    {
        int found = -1;
        for (int i = 0; i < count; ++i)
            if (Option(tab, array, i)->isChecked()) {
                EXPECT_EQ(found, -1) << array << " has two selected options";
                found = i;
            }
        return found;
    }
    void Click(PrefTab tab, const char* button) { Control<QPushButton>(tab, button)->click(); }

    std::string ConfigText() const { return ReadBytes(program.store.ConfigFile()); }

    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program;
    SimulatedBase sim;
    RecordingCmsReader cmsReader;
    std::vector<std::string> barCalls;
    // The bar's steps recorded, the base's given to the base link.
    RecordingReturn returnTo{barCalls, &program.base};
};

} // namespace quibbo::test
