// Every test program runs with a QApplication on the offscreen platform, so
// widget tests need no display, and with the program's caption fitting.
#include "controls/CaptionFit.h"
#include "support/ApplicationQuitReset.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    quibbo::InstallCaptionFitting();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new quibbo::test::ApplicationQuitReset);
    return RUN_ALL_TESTS();
}
