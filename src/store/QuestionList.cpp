#include "store/QuestionList.h"

#include "store/Files.h"
#include "store/Text.h"

#include <algorithm>

namespace quibbo {

void LoadQuestionList(const std::string& file, PredefinedQuestionTable& questions,
                      std::vector<TitleListItem>& titles)
{
    // Rows 1..98 take questions; the default title needs the row after them.
    constexpr int kMaxQuestions = PredefinedQuestionTable::kMaxRow - 1;
    int n = 0;
    std::vector<std::string> lines;
    if (!file.empty() && ReadLines(file, lines)) {
        std::vector<std::string> fields(6);
        for (const auto& line : lines) {
            if (n == kMaxQuestions)
                break;
            const int last = SplitCsvLine(line, fields, ',', CsvQuotes::Switch);
            if (last < 0)
                continue;
            std::string title = fields[0];
            std::string answer = last >= 1 ? fields[1] : std::string();
            // An answer is its letter: a quote beside it, which a line whose
            // quotes do not pair up keeps, is none of it ("B\""). A title
            // whose opening quote is left open takes the rest of the line,
            // but an answer letter after its last comma stays the answer
            // ("\"open title,A").
            std::erase(answer, '"');
            if (last == 0 && std::count(line.begin(), line.end(), '"') % 2 != 0) {
                const size_t comma = title.rfind(',');
                if (comma != std::string::npos && AnswerNumber(title.substr(comma + 1)) > 0) {
                    answer = title.substr(comma + 1);
                    title = Trim(title.substr(0, comma));
                }
            }
            TrimLeadingBlanks(title);
            if (title.size() < 2)
                continue;
            ++n;
            titles.push_back({title, n});
            PredefinedQuestion& row = questions.Row(n);
            row.Title = title;
            TrimLeadingBlanks(answer);
            row.Answer = answer;
            row.Flag = 0;
        }
    }
    ++n;
    titles.push_back({"Question 1", 0});
    questions.Row(n).Title = "Question 1";
    questions.Row(n).Answer.clear();
}

void AnswerKey::SetCorrectAnswer(const std::string& title, std::int16_t answer)
{
    const std::string wanted = Upper(Trim(title));
    for (auto& row : rows_) {
        const std::string name = Trim(row.QuestionName);
        if (name.empty()) {
            row.QuestionName = title;
            row.Answer = answer;
            return;
        }
        if (Upper(name) == wanted) {
            row.Answer = answer;
            return;
        }
    }
}

std::int16_t AnswerKey::GetCorrectAnswer(const std::string& title) const
{
    const std::string wanted = Upper(Trim(title));
    for (const auto& row : rows_) {
        const std::string name = Upper(Trim(row.QuestionName));
        if (name == wanted)
            return row.Answer;
        if (name.empty())
            break;  // rows are taken from the top: nothing stands past a free row
    }
    return 0;
}

std::int16_t AnswerNumber(const std::string& text)
{
    const std::string t = Upper(Trim(text));
    if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'E')
        return static_cast<std::int16_t>(t[0] - 'A' + 1);
    return 0;
}

} // namespace quibbo
