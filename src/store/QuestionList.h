#pragma once
// Predefined questions read from QuestionList.csv, the title list the
// question box offers, and the answer key shared by chart, log and remote.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quibbo {

struct PredefinedQuestion {
    std::string Title;
    std::string Answer;
    std::int16_t Flag = 0;
};

// One entry of the question box's title list; ItemData is the row of
// PredefinedQuestions the entry came from (0 for the default title).
struct TitleListItem {
    std::string Title;
    int ItemData = 0;
};

class PredefinedQuestionTable {
public:
    static constexpr int kMaxRow = 99;

    // Rows 0..99; Row() of a number outside them throws std::out_of_range.
    PredefinedQuestion& Row(int q) { return rows_.at(static_cast<size_t>(q)); }
    const PredefinedQuestion& Row(int q) const { return rows_.at(static_cast<size_t>(q)); }
    static bool ValidRow(int q) { return q >= 0 && q <= kMaxRow; }

private:
    std::array<PredefinedQuestion, kMaxRow + 1> rows_{};
};

// Reads `file` (empty: none) into `questions` and appends its titles, then
// "Question 1", to `titles`. At most 98 questions are taken, so the default
// title always finds a row.
void LoadQuestionList(const std::string& file, PredefinedQuestionTable& questions,
                      std::vector<TitleListItem>& titles);

class AnswerKey {
public:
    static constexpr int kMaxRow = 1000;
    void SetCorrectAnswer(const std::string& title, std::int16_t answer);
    std::int16_t GetCorrectAnswer(const std::string& title) const;

private:
    struct AnswerKeyEntry {
        std::string QuestionName;
        std::int16_t Answer = 0;
    };
    std::array<AnswerKeyEntry, kMaxRow + 1> rows_{};
};

// "A".."E" (trimmed, any case) give 1..5; anything else 0.
std::int16_t AnswerNumber(const std::string& text);

} // namespace quibbo
