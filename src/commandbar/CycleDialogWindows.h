#pragma once
// The frequency alert and the question box of the question cycle as real
// windows. The question box is loaded at first use and kept for the run, so
// it keeps its place in the title list.
#include "commandbar/CycleDialogs.h"

#include <memory>

namespace quibbo {

struct Shared;
class CycleChartView;
class frmNewQuestion;

class CycleDialogWindows final : public CycleDialogs {
public:
    CycleDialogWindows(Shared& session, CycleChartView& chart);
    ~CycleDialogWindows() override;
    CycleDialogWindows(const CycleDialogWindows&) = delete;
    CycleDialogWindows& operator=(const CycleDialogWindows&) = delete;

    // The question box, loaded at first use.
    frmNewQuestion& QuestionBox();
    bool QuestionBoxLoaded() const { return static_cast<bool>(box_); }

    void RunFrequencyAlert() override;
    int QuestionBoxHeight() override;
    bool AskQuestion(QPoint topLeft) override;
    bool QuestionBoxVisible() const override;
    void PressQuestionBoxOk() override;
    void ShowNextTitle(const std::string& title) override;

private:
    Shared& session_;
    CycleChartView& chart_;
    std::unique_ptr<frmNewQuestion> box_;
};

} // namespace quibbo
