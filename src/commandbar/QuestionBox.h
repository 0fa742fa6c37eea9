#pragma once
// The deciding part of the question box: which choice an answer text
// names, which key presses the title and answer boxes take, and the rows of
// the predefined question table that the title list's entries show.
#include <cstdint>
#include <string>
#include <vector>

class QDateTime;

namespace quibbo {

class PredefinedQuestionTable;
struct TitleListItem;

// Shown when a START would open question 1001: the session's tables hold
// questions 1 to 1000.
inline const char* const kSessionFullMessage =
    "This session already holds 1000 questions, as many as one session can hold. "
    "Please start a new session to ask more questions.";

// The choice (1..5 for A..E) an answer text names, 0 for none. The text is
// looked for in the key texts "xAa1" ... "xEe5" in turn, case-sensitive; it
// names the first choice whose key text holds it at the second character or
// later. So "b", "B", "2" and "Bb" name B; "", "x" and "AB" name nothing.
std::int16_t AnswerChoiceFromKeys(const std::string& answer);

// Character keys the boxes take. Keys 8 (backspace), 9 (tab) and 13 (enter)
// are the control keys the boxes let through.
// The title box takes every key until its trimmed text holds 30 characters;
// from then on only backspace, tab and enter.
bool TitleKeyAllowed(const std::string& title, char key);
// The answer box takes A to E in either case, backspace and enter.
bool AnswerKeyAllowed(char key);

// The time of day as the session log keeps start and stop times:
// "10:15:00 AM".
std::string TimeOfDayText(const QDateTime& t);

// A row of the predefined question table that no entry of the title list
// shows, for a title typed into the box; -1 when every row 1..99 is shown.
int FreeQuestionRow(const std::vector<TitleListItem>& titles);
// True when an entry of the title list shows `row`.
bool QuestionRowShown(const std::vector<TitleListItem>& titles, int row);

} // namespace quibbo
