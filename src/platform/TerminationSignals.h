#pragma once
// SIGTERM and SIGINT (a logout, Ctrl+C) reach the program as a call on the
// window thread, so it can end by its orderly path and keep its session log.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quibbo {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; `onSignal` runs on the event loop, once per
    // signal received. Only one instance may exist at a time.
    explicit TerminationSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignal();
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quibbo
