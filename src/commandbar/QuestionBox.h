#pragma once
// The deciding part of the question box: which choice an answer text
// names, which key presses the title and answer boxes take, the rows of
// the predefined question table that the title list's entries show, and the
// record, answer key and title list that "Ok" fills.
#include "store/QuestionEnd.h"

#include <cstdint>
#include <string>
#include <vector>

class QDateTime;

namespace quibbo {

class CycleChartView;
struct CourseSettings;
class PredefinedQuestionTable;
class Store;
struct QuestionRecord;
struct Shared;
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

// A row of the predefined question table that no entry of the title list
// shows, for a title typed into the box; -1 when every row 1..99 is shown.
int FreeQuestionRow(const std::vector<TitleListItem>& titles);
// True when an entry of the title list shows `row`.
bool QuestionRowShown(const std::vector<TitleListItem>& titles, int row);

// Every answer of a new question earns the course's PERFORMANCEANYCHOICE
// points (none when it is not above 0).
void SetAnyChoicePoints(QuestionRecord& rec, const CourseSettings& settings);
// Question `q` has been given its record: the counter moves to q + 1 and
// the title list's last entry offers that question's default title, which
// is returned ("Question q+1").
std::string AdvanceToNextQuestion(Store& store, int q);

// What "Ok" in the question box takes from its controls.
struct QuestionBoxInput {
    // The title box and the answer box, as typed, in the program's code page.
    std::string title;
    std::string answer;
    // The title list's entry the title was picked from; -1 when it was typed
    // or a picked entry's text was edited.
    int selectedEntry = -1;
};

// "Ok" for question `q` (the next one, a valid question): fills its record
// (the session's anonymous choice, the title without leading blanks, the
// ChartType parameter, the points, the answer the answer box names unless
// anonymous, `startTime`), stores the typed answer under the title, keeps a
// typed title in the list after entry `lastPicked` (a row of its own in the
// predefined table, so it never replaces a predefined question's answer)
// and moves `lastPicked` to the entry taken; then advances the counter.
// Returns the next question's default title.
std::string TakeQuestionFromBox(Store& store, int q, const QuestionBoxInput& box, const std::string& startTime,
                                int& lastPicked);

// "Ok" in the question box for the next question (a valid one): takes the
// question from the box at the clock's time of day, shows it in the results
// window's header and lets the question cycle go on. Returns the next
// question's default title, for the box's title field.
std::string AcceptQuestionBox(Shared& session, CycleChartView& chart, const QuestionBoxInput& box, int& lastPicked);

} // namespace quibbo
