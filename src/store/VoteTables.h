#pragma once
// The session's data: one record per question asked, one per remote (or web
// voter) that voted, the question counter and the anonymous-question flag.
#include "platform/Prefetch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quibbo {

constexpr int kMaxQuestion = 1000;  // questions 1..1000; record 0 unused
constexpr int kMaxStudentSlot = 4000;  // slots 0..4000; 0 unused
constexpr int kMaxRemoteSlot = 3999;  // vote intake opens slots below 4000
constexpr int kVoteHistoryLength = 11;

// A table whose index is checked on every access: a number past either end
// throws std::out_of_range and nothing is read or written there.
template <class T>
struct CheckedVector : std::vector<T> {
    using std::vector<T>::vector;
    T& operator[](size_t i) { return this->at(i); }
    const T& operator[](size_t i) const { return this->at(i); }
};

// One value per question number 0..1000, each 0 until written. Only the
// values up to the highest question reached through a non-const table are
// held: a class of a thousand
// remotes over twenty questions keeps a few dozen values a remote, not a
// thousand. A number past 1000 throws std::out_of_range and nothing is read
// or written there.
template <class T>
class PerQuestion {
public:
    static constexpr size_t size() { return kMaxQuestion + 1; }
    T& operator[](size_t i) { return at(i); }
    const T& operator[](size_t i) const { return at(i); }
    T& at(size_t i)
    {
        check(i);
        if (i >= values_.size()) [[unlikely]]
            grow(i);
        return values_[i];
    }
    const T& at(size_t i) const
    {
        check(i);
        static const T zero{};
        return i < values_.size() ? values_[i] : zero;
    }
    // A hint that question i's value is read soon; reads nothing itself.
    void Prefetch(size_t i) const
    {
        if (i < values_.size())
            PrefetchWholeForWrite(values_.data() + i);
    }
    // Room for questions 0..last in one step (a row of a log read back).
    void Reserve(size_t last)
    {
        check(last);
        if (last >= values_.size())
            values_.resize(last + 1);
    }

private:
    // Kept small enough to be inlined: vote intake reads these at every vote.
    static void check(size_t i)
    {
        if (i >= size()) [[unlikely]]
            outOfRange(i);
    }
    [[noreturn, gnu::noinline, gnu::cold]] static void outOfRange(size_t i)
    {
        throw std::out_of_range("question " + std::to_string(i));
    }
    // Room for question i and, as questions are asked one after the other,
    // for the next ones too.
    [[gnu::noinline]] void grow(size_t i)
    {
        constexpr size_t kFirst = 32;
        values_.resize(std::min(size(), std::max({i + 1, kFirst, values_.size() * 2})));
    }

    std::vector<T> values_;
};

struct QuestionRecord {
    std::string Title;
    std::string StartTime;
    std::string StopTime;
    std::int16_t ChartState = 0;  // 1 colours, 2 one colour, 11..15 correct bar A..E
    std::array<std::int16_t, 7> Counts{};  // [0] answered, [1..5] A..E, [6] 0
    std::int16_t CorrectAnswer = 0;  // 0 none, 1..5 A..E
    std::array<double, 7> Points{};  // points for answer k; [0], [6] stay 0
    bool Anonymous = false;
    // Set by the session resume for an anonymous question: the log hides its
    // answers, so the log writer keeps the counts read back instead of
    // recounting them from the (unknown) answers.
    bool CountsFromLog = false;
};

// A student's values for one question, kept together: vote intake writes
// them all at once.
struct StudentQuestion {
    double AnswerTime = 0;
    double FirstTime = 0;
    double Score = 0;  // of question 0: the session total
    std::int16_t Answer = 0;
    std::int16_t FirstAnswer = 0;
    std::int16_t Attempts = 0;
};

// One of a student's per-question values, indexed by question number
// 0..1000 as a PerQuestion table is: a view of that field in the student's
// StudentQuestion values. It belongs to its record and is not copied.
template <class T>
class QuestionField {
public:
    QuestionField(PerQuestion<StudentQuestion>& values, T StudentQuestion::*field) : values_(&values), field_(field) {}
    QuestionField(const QuestionField&) = delete;
    QuestionField& operator=(const QuestionField&) = delete;

    static constexpr size_t size() { return PerQuestion<StudentQuestion>::size(); }
    T& operator[](size_t i) { return values_->at(i).*field_; }
    const T& operator[](size_t i) const { return std::as_const(*values_).at(i).*field_; }
    T& at(size_t i) { return values_->at(i).*field_; }
    const T& at(size_t i) const { return std::as_const(*values_).at(i).*field_; }
    void Reserve(size_t last) { values_->Reserve(last); }

private:
    PerQuestion<StudentQuestion>* values_;
    T StudentQuestion::*field_;
};

struct StudentRecord {
    StudentRecord() = default;
    // A copy takes the values; its fields stay views of its own.
    StudentRecord(const StudentRecord& other)
        : Name(other.Name), RemoteID(other.RemoteID), WebID(other.WebID), Questions(other.Questions)
    {
    }
    StudentRecord& operator=(const StudentRecord& other)
    {
        Name = other.Name;
        RemoteID = other.RemoteID;
        WebID = other.WebID;
        Questions = other.Questions;
        return *this;
    }

    std::string Name;
    std::int32_t RemoteID = 0;  // 24-bit remote number; 1 web voter; 0 free
    std::string WebID;
    // Per question, indexed by question number 0..1000: all of a question's
    // values together, and each value on its own below.
    PerQuestion<StudentQuestion> Questions;
    QuestionField<std::int16_t> Answer{Questions, &StudentQuestion::Answer};
    QuestionField<double> AnswerTime{Questions, &StudentQuestion::AnswerTime};
    QuestionField<double> FirstTime{Questions, &StudentQuestion::FirstTime};
    QuestionField<std::int16_t> FirstAnswer{Questions, &StudentQuestion::FirstAnswer};
    QuestionField<std::int16_t> Attempts{Questions, &StudentQuestion::Attempts};
    QuestionField<double> Score{Questions, &StudentQuestion::Score};  // [0] the session total
};

struct VoteHistoryEntry {
    std::array<std::int16_t, kVoteHistoryLength> Choice{};  // newest first
    std::array<double, kVoteHistoryLength> Time{};
};

// Student slots 0..4000. A slot's record is made on first write, so a class
// of thirty does not carry four thousand records of a thousand questions.
class StudentTable {
public:
    StudentTable() : slots_(kMaxStudentSlot + 1) {}
    static bool ValidSlot(int slot) { return slot >= 0 && slot <= kMaxStudentSlot; }
    // Throws std::out_of_range past the table.
    StudentRecord& operator[](int slot)
    {
        if (Exists(slot)) [[likely]]
            return *slots_[static_cast<size_t>(slot)];
        return make(slot);
    }
    // An empty record for a slot never written.
    const StudentRecord& Get(int slot) const { return Exists(slot) ? *slots_[static_cast<size_t>(slot)] : Empty(); }
    bool Exists(int slot) const { return ValidSlot(slot) && slots_[static_cast<size_t>(slot)] != nullptr; }
    void Clear();
    // Hints for vote intake, which reads a packet's fourteen slots far apart
    // in memory: the reads are started together instead of one after the
    // other. They change nothing. The slot's place in the table:
    void PrefetchSlot(int slot) const
    {
        if (ValidSlot(slot))
            __builtin_prefetch(slots_.data() + slot);
    }
    // The slot's record (once its place is in): its remote number and where
    // its questions' values are.
    void PrefetchRecord(int slot) const
    {
        if (!Exists(slot))
            return;
        const StudentRecord* rec = slots_[static_cast<size_t>(slot)].get();
        __builtin_prefetch(&rec->RemoteID, 1);
        __builtin_prefetch(&rec->Questions);
    }
    // The record's values for question q (once the record is in):
    void PrefetchQuestion(int slot, size_t q) const
    {
        if (Exists(slot))
            slots_[static_cast<size_t>(slot)]->Questions.Prefetch(q);
    }

private:
    // The record of a slot not written yet; throws past the table.
    StudentRecord& make(int slot);
    static const StudentRecord& Empty();
    std::vector<std::unique_ptr<StudentRecord>> slots_;
};

struct VoteTables {
    VoteTables();

    CheckedVector<QuestionRecord> QuestionTable;  // 0..1000
    StudentTable Students;
    std::int16_t StudentCount = 0;
    std::int16_t NextQuestionNumber = 1;
    bool AnonymousQuestion = false;
    CheckedVector<VoteHistoryEntry> VoteHistory;  // one per slot, 0..4000

    static bool ValidQuestion(int q) { return q >= 0 && q <= kMaxQuestion; }
    // Throws std::out_of_range past the table.
    QuestionRecord& Question(int q) { return QuestionTable.at(static_cast<size_t>(q)); }
    const QuestionRecord& Question(int q) const { return QuestionTable.at(static_cast<size_t>(q)); }
    // The question being polled, or last polled.
    int PolledQuestion() const { return NextQuestionNumber - 1; }

    // Back to the start of a run: no slots, question 1 next.
    void Reset();
};

} // namespace quibbo
