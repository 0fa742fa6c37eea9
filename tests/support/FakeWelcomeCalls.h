#pragma once
// What the welcome screen opens elsewhere, played by the test: the trace
// opens, the rest does nothing unless the test puts its own in.
#include "commandbar/frmWelcome.h"

#include <functional>

namespace quibbo::test {

struct FakeWelcomeCalls final : WelcomeCalls {
    std::function<bool()> openUsbTrace = [] { return true; };
    std::function<void()> startWebSession = [] {};
    std::function<void()> openPreferences = [] {};
    std::function<void(bool)> showManualRegistration = [](bool) {};

    bool OpenUsbTrace() override { return openUsbTrace(); }
    void StartWebSession() override { startWebSession(); }
    void OpenPreferences() override { openPreferences(); }
    void ShowManualRegistration(bool withRollCall) override { showManualRegistration(withRollCall); }
};

} // namespace quibbo::test
