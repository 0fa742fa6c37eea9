#pragma once
// The display fixture with the program's results display (the base link's,
// and the timing file of the end of a question), its temporary bitmaps kept in the
// test's folder, and a question started as the polling tick starts one.
#include "DisplayFixture.h"

#include "display/DisplayResults.h"
#include "display/frmGrid.h"
#include "store/Files.h"

#include <QPixmap>

namespace quibbo::test {

struct ResultsFixture : DisplayFixture {
    DisplayResults& results = *program.results;

    ResultsFixture()
    {
        results.captures.TempFolder = dir / "tmp";
        std::filesystem::create_directories(dir / "tmp");
        std::filesystem::create_directories(dir / "SessionData");
        std::filesystem::create_directories(dir / "Images");
        program.store.log.EventLogFile = dir / "events.log";
        program.store.SessionFile = "SessionData/L0901131530.csv";
        program.store.settings.SHOWGRID = "TRUE";
        program.store.settings.SHOWGRIDVOTES = "TRUE";
    }

    frmGrid& grid() { return results.Grid(); }

    // The next question starts as the tick starts it (grid cleared, hidden,
    // screen captured, shown as the bar says).
    void StartQuestion(const std::string& title = "Q")
    {
        auto& s = program.store.tables;
        s.Question(s.NextQuestionNumber).Title = title;
        ++s.NextQuestionNumber;
        program.base.tick.StartVoting();
    }
    void Vote(int choice, std::int32_t remote)
    {
        clock.Advance(100);
        program.base.votes.ProcessVote(static_cast<std::int16_t>(choice), remote);
    }

    std::string EventLogText() const { return ReadBytes(dir / "events.log"); }

    // What the grid shows in the middle of cell i's left margin (no text there).
    QColor CellPixel(int cell)
    {
        const QImage shot = grid().grab().toImage();
        const QRect r = grid().CellRect(cell);
        return shot.pixelColor(r.left() + 2, r.center().y());
    }
};

} // namespace quibbo::test
