#pragma once
// The votes grid as the base link sees it: the colours of its cells, which
// run from 1 to 4,000. A cell never set is white.
#include "support/QuietScreens.h"

#include <cstdint>
#include <map>
#include <string>

namespace quibbo::test {

struct GridCells : QuietResults {
    std::map<int, std::uint32_t> cells;

    static bool CellExists(int slot) { return slot >= 1 && slot <= 4000; }
    bool GridCellColor(int slot, std::uint32_t& c) override
    {
        if (!CellExists(slot))
            return false;
        auto it = cells.find(slot);
        c = it == cells.end() ? kColorWhite : it->second;
        return true;
    }
    bool SetGridCell(int slot, const std::string&, std::uint32_t c) override
    {
        if (!CellExists(slot))
            return false;
        cells[slot] = c;
        return true;
    }
    void ClearGrid() override { cells.clear(); }
};

} // namespace quibbo::test
