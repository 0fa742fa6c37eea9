#pragma once
// The base link on a session over fakes (a fake clock, scripted message
// boxes, the store on a temporary folder), talking to the simulated base,
// with views that record what the link asks of the windows. No program and
// no window.
#include "base/BaseSystem.h"
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "support/GridCells.h"
#include "support/SessionRig.h"
#include "support/TempDir.h"
#include "support/Fakes.h"
#include "support/RecordingBarView.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quibbo::test {

struct RecordingDisplay : GridCells {
    std::map<int, std::string> captions;
    int myQuestion = -1, redraws = 0, clears = 0, captures = 0, chartImages = 0;
    std::vector<bool> gridVisible;
    void SetMyQuestion(int q) override { myQuestion = q; }
    void TestData() override { ++redraws; }
    bool SetGridCell(int slot, const std::string& caption, std::uint32_t c) override
    {
        if (!GridCells::SetGridCell(slot, caption, c))
            return false;
        captions[slot] = caption;
        return true;
    }
    void ClearGrid() override
    {
        ++clears;
        GridCells::ClearGrid();
    }
    void SetGridVisible(bool v) override { gridVisible.push_back(v); }
    void Capt_Screen() override { ++captures; }
    std::function<void()> onChartImage;
    void SaveChartImage() override
    {
        ++chartImages;
        if (onChartImage)
            onChartImage();
    }
};

struct RecordingRegistration : QuietRegistration {
    std::vector<std::pair<int, std::int32_t>> keys;
    bool newRemoteVisible = false;
    std::string box;
    void RegisterStudent(std::int16_t choice, std::int32_t remote) override { keys.emplace_back(choice, remote); }
    bool NewRemoteIDVisible() const override { return newRemoteVisible; }
    std::string RemoteIDText() const override { return box; }
    void SetRemoteIDText(const std::string& t) override { box = t; }
};

// Counts the session log's writes, and those of its quit copy, through the
// timing file's hook, which the end of every question calls first.
struct RecordingLog : TimingFileWriter {
    // The store whose log is written, given once it is made.
    const Store* store = nullptr;
    int writes = 0, raw = 0;
    void WriteTimingFile(int /*question*/) override { ++(store->SessionFile.ends_with("raw") ? raw : writes); }
};

// The keys the tick hands to the instructor's remote.
struct RecordingInstructor {
    std::vector<int> keys;
};

class BaseTest : public ::testing::Test {
protected:
    BaseTest() : sim(clock)
    {
        store.CourseFolder = dir.path();
        std::filesystem::create_directories(store.SessionDataFolder());
        store.log.EventLogFile = dir / "events.log";
        sessionLog.store = &store;
        store.SessionFile = "SessionData/L2612150700.csv";
        QObject::connect(&base.tick, &PollingTick::instructorKey,
                         [this](std::int16_t key) { instructor.keys.push_back(key); });
        base.UseTransport(&sim);
        QObject::connect(&base.tick, &PollingTick::quitServed, [this] { ++terminated; });
        // The clock's step has its own tests; here it is only counted.
        base.tick.clockStep = [this] { ++clockSteps; };
    }

    // Start-up's part: the base opened and programmed, numbering reset.
    void StartUp() { rig.StartUp(); }
    // The question cycle's part of a start: the record filled, the counter raised.
    void StartQuestion(const std::string& title = "Q") { rig.StartQuestion(title); }
    // The question cycle's part of a stop.
    void StopQuestion() { rig.StopQuestion(); }
    void Tick(int times = 1) { rig.Tick(times); }

    std::string EventLogText() const { return ReadBytes(dir / "events.log"); }
    std::string TraceText() const { return ReadBytes(store.SessionDataFolder() / "usbdat.log"); }

    // The payloads written, from byte 1 on, cut after `n` bytes.
    std::vector<std::vector<int>> Sent(size_t n = 6) const
    {
        std::vector<std::vector<int>> out;
        for (const auto& r : sim.Written())
            out.emplace_back(r.begin() + 1, r.begin() + 1 + static_cast<std::ptrdiff_t>(n));
        return out;
    }

    const StudentRecord& Student(std::int32_t remote)
    {
        const int s = base.votes.FindSlot(remote);
        EXPECT_GT(s, 0) << "remote " << remote << " has no slot";
        return store.tables.Students.Get(s);
    }

    TempDir dir;
    // What the link shows its work in, made before the link.
    RecordingDisplay display;
    RecordingRegistration registration;
    RecordingBarView bar;
    LaterDiagnostics diagnostics;
    // The session log's writes, counted at the end of each question.
    RecordingLog sessionLog;
    BaseRig rig{display, registration, bar, diagnostics, sessionLog};
    FakeClock& clock = rig.clock;
    ScriptedMessageBoxes& messages = rig.messages;
    Shared& session = rig.session;
    Store& store = rig.store;
    BaseSystem& base = rig.base;
    SimulatedBase sim;
    // The quits the tick served, and the clock's steps it took.
    int terminated = 0;
    int clockSteps = 0;
    RecordingInstructor instructor;
};

inline std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

} // namespace quibbo::test
