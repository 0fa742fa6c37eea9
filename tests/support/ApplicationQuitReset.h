#pragma once
// A test that ends the program (QCoreApplication::exit) leaves the
// application's quit flag set, which would end every event loop of the next
// test at once: the flag goes with a short run of the application's loop
// after each test. Both test mains install it.
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace quibbo::test {

class ApplicationQuitReset final : public ::testing::EmptyTestEventListener {
public:
    // Also for a test that starts the program again after it ended.
    static void ClearQuitFlag()
    {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QCoreApplication::exec();
    }

private:
    void OnTestEnd(const ::testing::TestInfo&) override { ClearQuitFlag(); }
};

} // namespace quibbo::test
