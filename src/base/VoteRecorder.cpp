/*
 * Records each vote in the session's student table. ProcessVote checks the choice and the polled
 * question, finds or appends the remote's slot, moves the vote history, updates the student's
 * values for the question and the answer tally, then the diagnostics labels and the grid. Slots
 * are found through a remote-to-slot index filled lazily from the table and dropped whenever the
 * table no longer matches it. The one-argument ProcessVote stamps the vote with Now() and reads
 * the rules per call; the four-argument form lets a caller read them once for a batch and call
 * ShowVoteCount afterwards. ClearVotes resets everything for a new question.
 */
#include "base/VoteRecorder.h"

#include "base/BaseLink.h"
#include "base/BaseSystem.h"
#include "store/RemoteId.h"
#include "platform/Clock.h"
#include "platform/Prefetch.h"
#include "store/Text.h"

#include <algorithm>
#include <exception>

namespace quibbo {

VoteRecorder::VoteRecorder(BaseSystem& system)
    : s_(system), idTexts_(static_cast<size_t>(kMaxStudentSlot) + 1)
{
}

VoteMoment VoteRecorder::Now() const
{
    return {s_.clock.SecondsSinceMidnight(), s_.clock.TickMs()};
}

void VoteRecorder::ForgetSlots()
{
    index_.Clear();
    indexedUpTo_ = 0;
}

int VoteRecorder::FindSlot(std::int32_t remote)
{
    const auto& students = s_.store.tables.Students;
    // The table shrank below the part already indexed, so the index starts over.
    const int count = std::clamp<int>(s_.store.tables.StudentCount, 0, kMaxStudentSlot);
    if (indexedUpTo_ > count)
        ForgetSlots();
    // A stale hit clears the index and the second pass scans the table from slot 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const int slot = index_.Find(remote); slot != 0) {
            if (slot <= count && students.Get(slot).RemoteID == remote)
                return slot;
            // The table changed under the index: build it again.
            ForgetSlots();
            continue;
        }
        // The scan resumes after the last indexed slot and stops at the match. With 10 students, 4
        // indexed and the remote in slot 7, slots 5..7 are indexed, 7 is returned, and 8..10 are
        // left for a later look-up.
        while (indexedUpTo_ < count) {
            ++indexedUpTo_;
            const std::int32_t r = students.Get(indexedUpTo_).RemoteID;
            if (!index_.Set(r, indexedUpTo_, true)) {
                // Full of remotes gone from the table: built again from the start.
                ForgetSlots();
                continue;
            }
            if (r == remote)
                return indexedUpTo_;
        }
        // 0 means that no slot of the table holds the remote.
        return 0;
    }
    return 0;
}

void VoteRecorder::Prefetch(const std::int32_t* remotes, int count) const
{
    constexpr int kMost = 16;
    // Remotes past the first 16 get nothing prefetched. Only remotes already in the index get
    // their slot's memory warmed.
    count = std::min(count, kMost);
    const VoteTables& session = s_.store.tables;
    const int q = session.PolledQuestion();
    if (!VoteTables::ValidQuestion(q))
        return;
    for (int i = 0; i < count; ++i)
        index_.Prefetch(remotes[i]);
    int found[kMost] = {};
    for (int i = 0; i < count; ++i) {
        const int s = found[i] = index_.Find(remotes[i]);
        if (s <= 0 || s > kMaxStudentSlot)
            continue;
        session.Students.PrefetchSlot(s);
        PrefetchWholeForWrite(session.VoteHistory.data() + s);
        PrefetchWhole(idTexts_.data() + s);
    }
    s_.hooks.display.PrefetchGridCells(found, count);
    for (int i = 0; i < count; ++i)
        if (found[i] > 0)
            session.Students.PrefetchRecord(found[i]);
    for (int i = 0; i < count; ++i)
        if (found[i] > 0)
            session.Students.PrefetchQuestion(found[i], static_cast<size_t>(q));
}

void VoteRecorder::ProcessVote(std::int16_t choice, std::int32_t remoteNumber)
{
    ProcessVote(choice, remoteNumber, Now());
}

void VoteRecorder::ProcessVote(std::int16_t choice, std::int32_t remoteNumber, const VoteMoment& at)
{
    // Choice 6 (login) and anything else outside 1..5 stops here, before the rules are read or the
    // count is shown.
    if (choice < 1 || choice > 5)
        return;
    ProcessVote(choice, remoteNumber, at, ReadRules());
    ShowVoteCount();
}

VoteRules VoteRecorder::ReadRules() const
{
    const Store& store = s_.store;
    VoteRules rules;
    rules.registeredOnly = !store.settings.ACCEPTUNREGISTEREDVOTES && store.IsK12();
    rules.nameCaption = rules.registeredOnly && store.settings.DISPLAYSTUDENTID;
    rules.showGrid = store.settings.GridShown();
    rules.gridShowsVotes = rules.showGrid && s_.session.GridShowsVotes();
    return rules;
}

void VoteRecorder::ShowVoteCount()
{
    if (!countToShow_)
        return;
    countToShow_ = false;
    // AnswerTally[0] holds the total of the current votes.
    const int count = s_.state.AnswerTally[0];
    if (count != shownCount_) {
        shownCount_ = count;
        s_.hooks.bar.SetVoteCount(std::to_string(count));
    }
}

void VoteRecorder::ProcessVote(std::int16_t choice, std::int32_t remote, const VoteMoment& at, const VoteRules& rules)
{
    if (choice < 1 || choice > 5)
        return;
    Store& store = s_.store;
    VoteTables& session = store.tables;
    BaseState& st = s_.state;
    const int q = session.PolledQuestion();
    if (!VoteTables::ValidQuestion(q)) {
        if (store.log.Above(0))
            store.log.LogEvent("No question " + std::to_string(q) + ", vote ignored from ID = " +
                               FormatRemoteID(remote));
        return;
    }

    if (rules.registeredOnly) {
        const std::string t = FormatRemoteID(remote);
        // When the registration look-up returns the ID text itself, the vote is dropped.
        if (store.registrations.StudentForRemote(t) == t)
            return;
    }

    BaseDiagnostics* d = s_.diag();
    if (d)
        d->ShowLastVote(AnswerLetter(choice), FormatRemoteID(remote) + " 0");

    int s = FindSlot(remote);
    // An unknown remote takes the slot after the last student: with 12 students it goes to slot
    // 13.
    if (s == 0)
        s = std::max<int>(session.StudentCount, 0) + 1;
    if (s > kMaxRemoteSlot) {
        if (store.log.Above(0))
            store.log.LogEvent("Too many students, vote ignored from in ProcessVote ID = " + FormatRemoteID(remote));
        return;
    }
    StudentRecord& rec = session.Students[s];
    // Covers a new slot and a slot that held another remote: StudentCount grows to include it and
    // the index learns the remote.
    if (rec.RemoteID != remote || s > session.StudentCount) {
        session.StudentCount = static_cast<std::int16_t>(std::max<int>(session.StudentCount, s));
        rec.RemoteID = remote;
        if (!index_.Set(remote, s))
            ForgetSlots();  // built again, this slot with the rest, at the next look-up
        if (rules.nameCaption)
            rec.Name = store.registrations.StudentForRemote(FormatRemoteID(remote)).substr(0, 8);
        if (d && s < 20)
            d->SetRemoteIDLabel(s - 1, FormatRemoteID(remote));
    }

    // The question's values of the student, in one place.
    StudentQuestion& values = rec.Questions[static_cast<size_t>(q)];
    const int a = values.Answer;
    VoteHistoryEntry& h = session.VoteHistory[static_cast<size_t>(s)];
    st.NewVotesFlag = true;
    // Answer < 1 means no vote yet on this question, so the history restarts with this vote alone.
    if (a < 1) {
        ++st.InSequenceVotes;
        h = VoteHistoryEntry{};
        h.Choice[0] = choice;
        h.Time[0] = at.secondsOfDay;
    } else {
        if (st.ChangesThisTick < 32767)
            ++st.ChangesThisTick;
        // The history moves down one place: read whole, then written back
        // one further, in fixed-size copies the compiler keeps in registers.
        const VoteHistoryEntry before = h;
        std::copy(before.Choice.begin(), before.Choice.end() - 1, h.Choice.begin() + 1);
        std::copy(before.Time.begin(), before.Time.end() - 1, h.Time.begin() + 1);
        h.Choice[0] = choice;
        h.Time[0] = at.secondsOfDay;
        // Each vote is compared with the previous answer: the next letter, or A after E, counts as
        // in sequence; the same letter as repeated; anything else as out of sequence.
        if (choice == a + 1 || (choice == 1 && a == 5)) {
            ++st.InSequenceVotes;
        } else if (choice == a) {
            ++st.RepeatedVotes;
        } else {
            ++st.OutOfSequenceVotes;
            if (d)
                d->SetRemoteIDLabel(choice == 1 ? 18 : 19, std::to_string(a) + "  " + std::to_string(choice));
            if (s_.trace.Active()) {
                std::string block = "Fatal ? " + PrintNumber(remote) + PrintNumber(choice) + "\r\n";
                for (int i = kVoteHistoryLength - 1; i >= 0; --i)
                    block += PrintNumber(h.Choice[static_cast<size_t>(i)]) +
                             PrintNumber(h.Time[static_cast<size_t>(i)]) + "\r\n";
                s_.trace.Write(block);
            }
        }
        // The previous answer leaves the tally before the new one is added, so AnswerTally[0]
        // keeps one vote per student.
        if (a <= 6) {
            --st.AnswerTally[static_cast<size_t>(a)];
            --st.AnswerTally[0];
        }
    }

    // A repeat of the same choice neither counts as an attempt nor moves the answer time.
    if (choice != a) {
        auto& attempts = values.Attempts;
        if (attempts < 32000)
            ++attempts;
        // One division of whole milliseconds: 2.135 s prints as 2.135. The
        // start counts from its rounded second, up to half a second after
        // the question started: an answer before it is at 0, never below.
        const double elapsed =
            static_cast<double>(
                std::max<std::int64_t>(at.tickMs - st.QuestionStartTickMs + st.QuestionStartFractionMs, 0)) /
            1000.0;
        // 1800 ms since the start tick plus a start fraction of 335 ms gives 2.135.
        values.AnswerTime = elapsed;
        // FirstTime and FirstAnswer are set on the first attempt only and then stay fixed.
        if (attempts == 1) {
            values.FirstTime = elapsed;
            values.FirstAnswer = choice;
        }
    }
    values.Answer = choice;
    ++st.AnswerTally[0];
    ++st.AnswerTally[static_cast<size_t>(choice)];
    countToShow_ = true;
    // Per-slot vote counts are kept only for slots 1..17.
    if (s < 18) {
        ++st.SlotVoteCounts[static_cast<size_t>(s)];
        if (d)
            d->SetRemoteIDLabel(s - 1, FormatRemoteID(remote) + std::to_string(st.SlotVoteCounts[static_cast<size_t>(s)]));
    }
    if (d) {
        if (s <= 20)
            d->SetRemoteVoteLabel(s - 1, AnswerLetter(choice));
        d->SetRemoteIDLabel(15, std::to_string(st.InSequenceVotes));
        d->SetRemoteIDLabel(16, std::to_string(st.RepeatedVotes));
        d->SetRemoteIDLabel(17, std::to_string(st.OutOfSequenceVotes));
    }

    // The whole tally is copied into the question's record after every vote.
    session.Question(q).Counts = st.AnswerTally;

    if (rules.showGrid)
        updateGrid(s, choice, remote, rules);
}

void VoteRecorder::formatId(IdText& id, std::int32_t remote)
{
    id.remote = remote;
    id.text = FormatRemoteID(remote);
}

void VoteRecorder::updateGrid(int slot, int choice, std::int32_t remote, const VoteRules& rules)
{
    // A grid that fails ends the grid update only; the vote stays recorded.
    try {
        // The caption is the student's stored name when names are shown, else the remote's ID text
        // for the slot.
        const std::string& caption = rules.nameCaption ? s_.store.tables.Students.Get(slot).Name : idText(slot, remote);
        s_.hooks.display.ShowGridVote(slot, caption, choice, rules.gridShowsVotes);
    } catch (const std::exception&) {
    }
}

void VoteRecorder::ClearVotes()
{
    BaseState& st = s_.state;
    st.AnswerTally.fill(0);
    VoteTables& session = s_.store.tables;
    const int q = session.PolledQuestion();
    if (VoteTables::ValidQuestion(q)) {
        const auto i = static_cast<size_t>(q);
        // Every existing slot has its answer fields for the polled question reset, whether or not
        // it voted.
        for (int slot = 0; slot <= kMaxStudentSlot; ++slot) {
            if (!session.Students.Exists(slot))
                continue;
            StudentRecord& rec = session.Students[slot];
            rec.Answer[i] = 0;
            rec.AnswerTime[i] = 0;
            rec.FirstAnswer[i] = 0;
            rec.Attempts[i] = 0;
        }
    }
    // A new question is a good moment to rebuild the remote index: a resumed
    // session may have replaced the table.
    ForgetSlots();
    // -1 matches no count, so the next ShowVoteCount writes the bar even when the count is 0.
    shownCount_ = -1;
    countToShow_ = false;
    s_.hooks.display.ClearGrid();
}

} // namespace quibbo
