// How long one whole drawing of the results chart takes: the chart is
// redrawn several times per poll tick that brings votes.
#include "display/BarChart.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void DrawChart(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    quibbo::ChartState s;
    const quibbo::BarGeometry g = quibbo::BarGeometry::ForWidth(w);
    s.BarWidth = g.BarWidth;
    s.BarGap = g.BarGap;
    s.BarValues = {12, 48, 7, 3, 130};
    s.bDataIsSet = true;
    QImage img(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        quibbo::DrawBarChart(img, s);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(DrawChart)->Args({389, 289})->Args({1250, 900});

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
