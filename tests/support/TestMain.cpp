// Every test program runs with a QApplication on the offscreen platform, so
// widget tests need no display (or on the platform QT_QPA_PLATFORM names:
// the scenarios run on the X display too), and with the program's caption
// fitting.
#include "controls/CaptionFit.h"
#include "support/ApplicationQuitReset.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qgetenv("DISPLAY").isEmpty()) {
        // Asked for the X display where there is none: skipped (77), or a
        // failure where every test must run.
        const bool noSkip = !qgetenv("QUIBBO_NO_SKIP").isEmpty();
        std::fprintf(stderr, "no X display for the xcb platform%s\n",
                     noSkip ? " (QUIBBO_NO_SKIP is set: these tests must run here)" : "; skipped");
        return noSkip ? 1 : 77;
    }
    QApplication app(argc, argv);
    quibbo::InstallCaptionFitting();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new quibbo::test::ApplicationQuitReset);
    return RUN_ALL_TESTS();
}
