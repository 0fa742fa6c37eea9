#pragma once
// The instructor's remote: its keys become commands of the command bar. A
// is START / STOP, pressed as the bar's button is (or Ok of an open
// question box, whoever opened it), B
// shows or hides the results, C and D step the presentation forward and
// back, E adds time to a countdown or, between questions, steps the correct
// answer of the last question. The polling tick hands over each key that
// passed its repeat filter, by its signal.
#include <QObject>

#include <cstdint>

namespace quibbo {

struct Shared;
class BaseSystem;
class CycleChartView;
class BarView;
class QuestionCycle;
class KeySender;

class InstructorKeys final : public QObject {
    Q_OBJECT

public:
    InstructorKeys(Shared& session, CycleChartView& chart, BarView& bar, QuestionCycle& cycle, KeySender& keys);

    // key: 1..5 = A..E, 6 = the login key.
    void InstructorCommand(std::int16_t key);

private:
    void ToggleResults();
    void StepCorrectAnswer();

    Shared& session_;
    CycleChartView& chart_;
    BarView& bar_;
    QuestionCycle& cycle_;
    KeySender& keys_;
};

} // namespace quibbo
