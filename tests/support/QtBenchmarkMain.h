/*
 * Defines one main for benchmark programs that need widgets.
 */
#pragma once
// The main of a benchmark program that builds windows: Google Benchmark on
// Qt's offscreen platform, or on the one QT_QPA_PLATFORM names.
#include <QApplication>
#include <benchmark/benchmark.h>

// The platform variable is set before QApplication is constructed, because the platform is chosen
// at construction. QApplication also takes its own options out of argc and argv before Google
// Benchmark reads the rest.
#define QUIBBO_QT_BENCHMARK_MAIN()                                                                                   \
    int main(int argc, char** argv)                                                                                  \
    {                                                                                                                \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                          \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                 \
        QApplication app(argc, argv);                                                                                \
        benchmark::Initialize(&argc, argv);                                                                          \
        benchmark::RunSpecifiedBenchmarks();                                                                         \
        benchmark::Shutdown();                                                                                       \
        return 0;                                                                                                    \
    }
