#pragma once
// The main of a benchmark program that builds windows: Google Benchmark on
// Qt's offscreen platform.
#include <QApplication>
#include <benchmark/benchmark.h>

#define QUIBBO_QT_BENCHMARK_MAIN()                                                                                   \
    int main(int argc, char** argv)                                                                                  \
    {                                                                                                                \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                     \
        QApplication app(argc, argv);                                                                                \
        benchmark::Initialize(&argc, argv);                                                                          \
        benchmark::RunSpecifiedBenchmarks();                                                                         \
        benchmark::Shutdown();                                                                                       \
        return 0;                                                                                                    \
    }
