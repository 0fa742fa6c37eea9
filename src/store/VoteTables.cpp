/*
 * Makes a student record only on the first write to its slot and hands out one shared empty record
 * for slots never written. Reset puts every table and counter back to the start of a run.
 */
#include "store/VoteTables.h"

#include <stdexcept>

namespace quibbo {

StudentRecord& StudentTable::make(int slot)
{
    if (!ValidSlot(slot))
        throw std::out_of_range("student slot " + std::to_string(slot));
    auto& p = slots_[static_cast<size_t>(slot)];
    // The record is made once; later calls return the one already there.
    if (!p)
        p = std::make_unique<StudentRecord>();
    return *p;
}

const StudentRecord& StudentTable::Empty()
{
    static const StudentRecord empty;
    return empty;
}

void StudentTable::Clear()
{
    for (auto& p : slots_)
        p.reset();
}

VoteTables::VoteTables()
    : QuestionTable(kMaxQuestion + 1), VoteHistory(kMaxStudentSlot + 1)
{
}

void VoteTables::Reset()
{
    QuestionTable.assign(kMaxQuestion + 1, QuestionRecord{});
    Students.Clear();
    VoteHistory.assign(kMaxStudentSlot + 1, VoteHistoryEntry{});
    StudentCount = 0;
    NextQuestionNumber = 1;
    AnonymousQuestion = false;
}

} // namespace quibbo
