// The test programs of the logic run with a QGuiApplication on the offscreen
// platform and without Qt Widgets: the clock's waits and timers need an
// event loop, nothing here may need a window.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// As in the window tests: a test that ends the application's loop leaves
// its quit flag set, which a short run of the loop clears.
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
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationQuitReset);
    return RUN_ALL_TESTS();
}
