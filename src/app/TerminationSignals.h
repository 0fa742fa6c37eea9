#pragma once
// SIGTERM and SIGINT (a logout, Ctrl+C) reach the program as a call on the
// window thread, so it can end by its orderly path and keep its session log.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quibbo {

class Clock;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; `onSignal` runs on the event loop, once per
    // signal received, posted through the clock: never inside a request.
    // Only one instance may exist at a time.
    TerminationSignals(Clock& clock, std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignal();
    Clock& clock_;
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quibbo
