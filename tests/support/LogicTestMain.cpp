// The test programs of the logic run with a QGuiApplication on the offscreen
// platform and without Qt Widgets: the clock's waits and timers need an
// event loop, nothing here may need a window.
#include "support/ApplicationQuitReset.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new quibbo::test::ApplicationQuitReset);
    return RUN_ALL_TESTS();
}
