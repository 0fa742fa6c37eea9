// Every test program runs with a QApplication on the offscreen platform, so
// widget tests need no display, and with the program's caption fitting.
#include "controls/CaptionFit.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A test that ends the program (QCoreApplication::exit) leaves the
// application's quit flag set, which would end every event loop of the next
// test at once: the flag goes with a short run of the application's loop.
class ApplicationQuitReset final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QCoreApplication::exec();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    quibbo::InstallCaptionFitting();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationQuitReset);
    return RUN_ALL_TESTS();
}
