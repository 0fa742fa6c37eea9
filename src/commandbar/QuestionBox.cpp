#include "commandbar/QuestionBox.h"

#include "store/QuestionList.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace quibbo {

std::int16_t AnswerChoiceFromKeys(const std::string& answer)
{
    static const char* const kKeys[] = {"xAa1", "xBb2", "xCc3", "xDd4", "xEe5"};
    for (int k = 0; k < 5; ++k) {
        const std::string key = kKeys[k];
        const auto at = key.find(answer);
        if (at != std::string::npos && at >= 1)
            return static_cast<std::int16_t>(k + 1);
    }
    return 0;
}

bool TitleKeyAllowed(const std::string& title, char key)
{
    if (key == 8 || key == 9 || key == 13)
        return true;
    // The trimmed length, as the box counts it.
    const auto first = title.find_first_not_of(' ');
    const size_t length = first == std::string::npos ? 0 : title.find_last_not_of(' ') - first + 1;
    return length < 30;
}

bool AnswerKeyAllowed(char key)
{
    if (key == 8 || key == 13)
        return true;
    const char up = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
    return up >= 'A' && up <= 'E';
}

std::string TimeOfDayText(const QDateTime& t)
{
    return QLocale::c().toString(t.time(), QStringLiteral("h:mm:ss AP")).toStdString();
}

bool QuestionRowShown(const std::vector<TitleListItem>& titles, int row)
{
    return std::any_of(titles.begin(), titles.end(), [row](const TitleListItem& i) { return i.ItemData == row; });
}

int FreeQuestionRow(const std::vector<TitleListItem>& titles)
{
    for (int row = 1; row <= PredefinedQuestionTable::kMaxRow; ++row) {
        if (!QuestionRowShown(titles, row))
            return row;
    }
    return -1;
}

} // namespace quibbo
