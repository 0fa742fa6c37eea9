#pragma once
// The settings dialog's return as the tests see it: each step it asks of the
// bar is recorded; the base's steps are recorded too, or given to a real
// base link when one is named.
#include "base/BaseSystem.h"
#include "settings/PreferencesFlow.h"

#include <string>
#include <vector>

namespace quibbo::test {

struct RecordingReturn final : PreferencesReturn {
    explicit RecordingReturn(std::vector<std::string>& c, BaseSystem* b = nullptr) : calls(c), base(b) {}
    std::vector<std::string>& calls;
    BaseSystem* base;

    void ShowBar() override { calls.push_back("show"); }
    void SizeBar(bool small) override { calls.push_back(small ? "small" : "large"); }
    void MakeBarTopMost() override { calls.push_back("topmost"); }
    void UntickScreenCapture() override { calls.push_back("untick"); }
    void ConfigureBase() override
    {
        if (base)
            base->link.ConfigureBase();
        else
            calls.push_back("configure base");
    }
    void SendInstructorRemote() override
    {
        if (base)
            base->link.SendInstructorRemote();
        else
            calls.push_back("instructor remote");
    }
};

} // namespace quibbo::test
