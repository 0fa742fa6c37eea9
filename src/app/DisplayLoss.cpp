#include "app/DisplayLoss.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <utility>

namespace quibbo {

namespace {

std::function<void()> g_save;
QtMessageHandler g_previous = nullptr;

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previous)
        g_previous(type, context, message);
    // Qt ends the process right after this message; it comes from the event
    // loop of the program's thread, where the tables are never half changed.
    if (type != QtDebugMsg && type != QtInfoMsg && g_save && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread() &&
        DisplayLossGuard::SaysDisplayLost(message))
        std::exchange(g_save, nullptr)();
}

} // namespace

DisplayLossGuard::DisplayLossGuard(std::function<void()> save)
{
    g_save = std::move(save);
    g_previous = qInstallMessageHandler(onQtMessage);
}

DisplayLossGuard::~DisplayLossGuard()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_save = nullptr;
}

bool DisplayLossGuard::SaysDisplayLost(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

} // namespace quibbo
