#pragma once
// The results windows as the command bar reaches them, played by the test:
// each call runs what the test put in, or nothing.
#include "commandbar/BarWindows.h"

#include <functional>

namespace quibbo::test {

struct FakeBarWindows final : BarWindows {
    std::function<void()> showResults;
    std::function<void()> unloadResults;
    std::function<bool()> resultsVisible;
    std::function<void()> unloadAnswerPicker;

    void ShowResults() override { Run(showResults); }
    void UnloadResults() override { Run(unloadResults); }
    bool ResultsVisible() const override { return resultsVisible && resultsVisible(); }
    void UnloadAnswerPicker() override { Run(unloadAnswerPicker); }

private:
    static void Run(const std::function<void()>& f)
    {
        if (f)
            f();
    }
};

} // namespace quibbo::test
