/*
 * Gives each test a fresh Program built on a fake clock and scripted message boxes, with its
 * course folder in a temporary folder and chart type "1". Tests fill question records with Ask,
 * then read the chart windows' pixels and labels through the static helpers. The destructor tears
 * the display down before the members go.
 */
#pragma once
// A fresh program per test with its course folder in a temporary folder,
// and helpers to fill questions and read the chart windows.
#include "app/Program.h"
#include "display/DisplayWindows.h"
#include "display/frmAnswer.h"
#include "display/frmHistogram.h"
#include "display/frmHistogram_second.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Ini.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace quibbo::test {

struct DisplayFixture : ::testing::Test {
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    // Declared after clock and boxes so that both exist when the program is built from them.
    Program program{PlatformServices{clock, boxes}};

    DisplayFixture()
    {
        program.store.CourseFolder = dir.path();
        program.store.settings.CHARTTYPE = "1";
    }
    ~DisplayFixture() override
    {
        program.display.reset();
        // Flushes windows queued for deferred deletion, so they are destroyed while the program
        // and folder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DisplayWindows& display() { return Display(program); }
    frmHistogram& hist() { return display().Histogram(); }
    frmHistogram_second& second() { return display().HistogramSecond(); }

    // Question q asked with these counts of A..E; the next question is q + 1.
    void Ask(int q, const std::string& title, std::array<int, 5> counts, bool anonymous = false)
    {
        QuestionRecord& r = program.store.tables.Question(q);
        r.Title = title;
        r.Anonymous = anonymous;
        r.ChartState = 1;
        int sum = 0;
        for (size_t k = 0; k < 5; ++k) {
            r.Counts[k + 1] = static_cast<std::int16_t>(counts[k]);
            sum += counts[k];
        }
        // Slot 0 holds the total and slots 1..5 hold A..E; counts {1, 2, 0, 0, 0} give Counts[0] =
        // 3.
        r.Counts[0] = static_cast<std::int16_t>(sum);
        // Only raises the next number: Ask(3) then Ask(1) leaves it at 4.
        if (program.store.tables.NextQuestionNumber <= q)
            program.store.tables.NextQuestionNumber = static_cast<std::int16_t>(q + 1);
    }

    static QColor Pixel(const ChartWindow& w, int x, int y) { return w.ChartImage().pixelColor(x, y); }
    static QColor TextColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }
    static QString Percent(const ChartWindow& w, int i) { return w.lblPercentage.at(static_cast<size_t>(i))->text(); }
    static std::array<QString, 5> Percents(const ChartWindow& w)
    {
        std::array<QString, 5> out;
        // Percentage labels are indexed 1..5, so each is stored one place lower in the array.
        for (int i = 1; i <= 5; ++i)
            out[static_cast<size_t>(i - 1)] = Percent(w, i);
        return out;
    }
};

} // namespace quibbo::test
