#include "store/SessionResume.h"

#include "store/RemoteId.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/SessionLog.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quibbo {

namespace {

constexpr int kHeaderRows = 10;

// Digits with at most one "." and at most 15 digits in all (what the log's
// writer puts in nearly every cell), read without the general reader: the
// digits are a whole number below 2^53 and 10^decimals is exact, so the one
// division rounds as the general reader rounds.
bool plainDecimal(std::string_view s, double& value)
{
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    value = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
    return true;
}

// The whole trimmed cell as one number (sign, digits, ".", exponent), "."
// as the decimal point whatever the locale.
bool cellNumber(std::string_view cell, double& value)
{
    std::string_view s = TrimView(cell);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.'))
        return false;
    double v = 0;
    if (plainDecimal(s, v)) {
        value = negative ? -v : v;
        return true;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

// A whole 16-bit number; halves go to the even neighbour.
bool cellInt16(std::string_view cell, std::int16_t& value)
{
    double v = 0;
    if (!cellNumber(cell, v))
        return false;
    v = std::nearbyint(v);
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return false;
    value = static_cast<std::int16_t>(v);
    return true;
}

// An answer cell of a remote row. The writer puts one blank for "no answer"
// and an empty text for an unknown one; the cell holds that text, one blank
// after it and, except right after the row's opening cells, one before it.
std::int16_t answerCell(std::string_view raw, bool firstOfRow)
{
    std::string_view s = raw;
    if (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!firstOfRow && !s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (s == " ")
        return 0;
    return AnswerFromLogCell(raw);
}

// Lines ending at CR LF, CR or LF alone, as views into `text`.
std::vector<std::string_view> splitLines(const std::string& text)
{
    std::vector<std::string_view> lines;
    const std::string_view all(text);
    size_t i = 0;
    while (i < all.size()) {
        size_t end = i;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n')
            ++end;
        lines.push_back(all.substr(i, end - i));
        if (end == all.size())
            break;
        i = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The cells of a log row as views: into the line itself when it holds no
// double quote (every remote row but a lent remote's), else into `quoted`,
// which SplitLogRow fills. The same cells as SplitLogRow gives.
void splitCells(std::string_view line, std::vector<std::string_view>& cells, std::vector<std::string>& quoted)
{
    cells.clear();
    if (line.find('"') != std::string_view::npos) {
        SplitLogRow(line, quoted);
        cells.assign(quoted.begin(), quoted.end());
        return;
    }
    for (size_t from = 0;;) {
        const size_t comma = line.find(',', from);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(from));
            break;
        }
        cells.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    // An empty last cell is no cell.
    if (cells.back().empty())
        cells.pop_back();
}

class LogReader {
public:
    LogReader(Store& store, const std::vector<std::string_view>& lines) : store_(store), lines_(lines) {}

    int ReadHeader();
    // -1 skipped without a slot, 0 an empty line, 1 a row read into `slot`.
    int ReadRow(std::string_view line, int slot, int questions);

private:
    void logError(const std::string& text)
    {
        if (store_.log.Above(0))
            store_.log.LogEvent(text);
    }
    // Ends the header: a count or points cell that is no number.
    int notANumber(int row, size_t cell)
    {
        logError("Error reading log file on line " + std::to_string(row) + ": cell " + std::to_string(cell) +
                 " is not a number");
        return 0;
    }

    Store& store_;
    const std::vector<std::string_view>& lines_;
    void split(std::string_view line) { splitCells(line, cells_, quoted_); }
    std::vector<std::string_view> cells_;
    std::vector<std::string> quoted_;
};

int LogReader::ReadHeader()
{
    VoteTables& session = store_.tables;
    if (lines_.empty())
        return 0;
    split(lines_[0]);
    session.Question(0).Title = cells_.size() >= 6 ? std::string(TrimView(cells_[5])) : std::string();

    static const char* const missing[kHeaderRows + 1] = {
        "", "", "2", "3", "4", "5", "4-9", "4-9", "4-9", "4-9", "4-9"};
    for (int row = 2; row <= kHeaderRows; ++row) {
        if (static_cast<int>(lines_.size()) < row) {
            logError(std::string("Error reading log file on line ") + missing[row]);
            return 0;
        }
    }

    // Question row: one title per six cells.
    split(lines_[1]);
    int count = 0;
    for (size_t c = 3; c < cells_.size(); c += 6)
        ++count;
    if (count > kMaxQuestion) {
        logError("Error reading log file: " + std::to_string(count) + " questions, more than the session holds");
        return 0;
    }
    for (int k = 1; k <= count; ++k)
        session.Question(k).Title = std::string(TrimView(cells_[static_cast<size_t>(3 + 6 * (k - 1))]));

    // A question cell of a header row, when the row reaches it.
    auto cellOf = [&](int k) -> const std::string_view* {
        const size_t c = static_cast<size_t>(3 + 6 * (k - 1));
        return c < cells_.size() ? &cells_[c] : nullptr;
    };

    split(lines_[2]);
    for (int k = 1; k <= count && cellOf(k); ++k)
        session.Question(k).StartTime = std::string(TrimView(*cellOf(k)));
    split(lines_[3]);
    for (int k = 1; k <= count && cellOf(k); ++k)
        session.Question(k).StopTime = std::string(TrimView(*cellOf(k)));

    // The writer marks an anonymous question by a correct answer of "0" and
    // points of "0" without the blanks of the number form.
    std::vector<bool> anonymous(static_cast<size_t>(count) + 1, false);
    split(lines_[4]);
    for (int k = 1; k <= count && cellOf(k); ++k) {
        if (!cellInt16(*cellOf(k), session.Question(k).CorrectAnswer))
            return notANumber(5, static_cast<size_t>(3 + 6 * (k - 1)));
        anonymous[static_cast<size_t>(k)] = TrimView(*cellOf(k)) == "0";
    }

    for (int letter = 1; letter <= 5; ++letter) {
        const int row = 5 + letter;
        split(lines_[static_cast<size_t>(row - 1)]);
        for (int k = 1; k <= count && cellOf(k); ++k) {
            QuestionRecord& rec = session.Question(k);
            const size_t c = static_cast<size_t>(3 + 6 * (k - 1));
            if (letter == 1)
                rec.Counts[0] = 0;
            double points = 0;
            if (!cellInt16(cells_[c], rec.Counts[static_cast<size_t>(letter)]))
                return notANumber(row, c);
            if (c + 1 >= cells_.size() || !cellNumber(cells_[c + 1], points))
                return notANumber(row, c + 1);
            rec.Points[static_cast<size_t>(letter)] = points;
            rec.Points[6] = 0;
            rec.Counts[0] = static_cast<std::int16_t>(rec.Counts[0] + rec.Counts[static_cast<size_t>(letter)]);
            if (cells_[c + 1] != "0")
                anonymous[static_cast<size_t>(k)] = false;
        }
    }

    for (int k = 1; k <= count; ++k) {
        QuestionRecord& rec = session.Question(k);
        if (anonymous[static_cast<size_t>(k)]) {
            // Its answers are hidden in the rows: keep the counts as logged.
            rec.Anonymous = true;
            rec.CountsFromLog = true;
        } else if (!Trim(rec.Title).empty()) {
            store_.answers.SetCorrectAnswer(rec.Title, rec.CorrectAnswer);
        }
    }
    if (!Trim(session.Question(0).Title).empty())
        store_.answers.SetCorrectAnswer(session.Question(0).Title, session.Question(0).CorrectAnswer);
    return count;
}

int LogReader::ReadRow(std::string_view line, int slot, int questions)
{
    split(line);
    if (cells_.empty())
        return 0;
    auto skip = [&](const std::string& why) {
        logError("Skipped " + std::string(line) + (why.empty() ? std::string() : " (" + why + ")"));
        return -1;
    };

    // The ID: "#" and the remote's ID text, or a web voter's 12-character ID.
    const std::string_view idCell = TrimView(cells_[0]);
    if (idCell.size() < 2 || idCell.front() != '#')
        return skip("no remote ID");
    const std::string idText(TrimView(idCell.substr(1)));
    std::string webId;
    std::int32_t remote = 0;
    if (idText.size() == 12) {
        webId = idText;
        remote = 1;
    } else {
        const bool hex = idText.size() >= 3 &&
                         idText.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        remote = hex ? HexToRemoteNumber(idText) : 0;
        if (remote < 1 || remote > kMaxRemoteNumber)
            return skip("not a remote ID");
    }

    std::string name = cells_.size() >= 2 ? std::string(TrimView(cells_[1])) : std::string();
    if (!name.empty() && webId.empty()) {
        // Lend the remote again, unless this run already lends it to the
        // same student (a loan holds for the whole run).
        Registrations& reg = store_.registrations;
        const std::string id = FormatRemoteID(remote);
        if (!(reg.StudentForRemote(id) == name && reg.LookupFromSession))
            reg.RegisterRemoteForSession(id, name);
    }
    if (cells_.size() < 3)
        return skip("");
    if (slot > kMaxStudentSlot)
        return skip("the student table is full");

    StudentRecord& st = store_.tables.Students[slot];
    st = StudentRecord{};
    const size_t lastQuestion = static_cast<size_t>(std::clamp(questions, 0, kMaxQuestion));
    for (auto* values : {&st.Answer, &st.FirstAnswer, &st.Attempts})
        values->Reserve(lastQuestion);
    for (auto* values : {&st.Score, &st.AnswerTime, &st.FirstTime})
        values->Reserve(lastQuestion);
    st.RemoteID = remote;
    st.WebID = webId;
    st.Name = name.empty() ? "#" + std::to_string(remote) : name;
    cellNumber(cells_[2], st.Score[0]);

    // The cell after the last separator is a blank; a group counts when its
    // first cell stands before the row's last cell.
    const size_t last = cells_.size() - 1;
    for (int q = 1; q <= questions; ++q) {
        const size_t c = static_cast<size_t>(3 + 6 * (q - 1));
        if (c >= last)
            break;
        const size_t i = static_cast<size_t>(q);
        st.Answer[i] = answerCell(cells_[c], q == 1);
        if (c + 1 <= last)
            cellNumber(cells_[c + 1], st.Score[i]);
        if (c + 2 <= last)
            cellNumber(cells_[c + 2], st.AnswerTime[i]);
        if (c + 3 <= last)
            cellInt16(cells_[c + 3], st.Attempts[i]);
        if (c + 4 <= last)
            st.FirstAnswer[i] = answerCell(cells_[c + 4], false);
        if (c + 5 <= last)
            cellNumber(cells_[c + 5], st.FirstTime[i]);
    }
    return 1;
}

} // namespace

std::int16_t AnswerFromLogCell(std::string_view cell)
{
    auto has = [&](char upper) {
        return cell.find(upper) != std::string_view::npos ||
               cell.find(static_cast<char>(upper - 'A' + 'a')) != std::string_view::npos;
    };
    if (has('E'))
        return 5;
    if (has('D'))
        return 4;
    if (has('C'))
        return 3;
    if (has('B'))
        return 2;
    if (has('A'))
        return 1;
    return 6;
}

void SplitLogRow(std::string_view line, std::vector<std::string>& cells)
{
    size_t n = 0;
    auto cell = [&]() -> std::string& {
        if (cells.size() <= n)
            cells.resize(n + 1);
        return cells[n];
    };
    cell().clear();
    bool inQuotes = false;
    size_t i = 0;
    while (i < line.size()) {
        // Copy the run up to the next character that means something.
        size_t end = i;
        if (inQuotes) {
            while (end < line.size() && line[end] != '"')
                ++end;
        } else {
            while (end < line.size() && line[end] != ',' && line[end] != '"')
                ++end;
        }
        cell().append(line.data() + i, end - i);
        if (end == line.size())
            break;
        i = end + 1;
        if (line[end] == ',') {
            ++n;
            cell().clear();
        } else if (inQuotes && i < line.size() && line[i] == '"') {
            cell() += '"';  // two quotes inside quotes stand for one
            ++i;
        } else {
            inQuotes = !inQuotes;
        }
    }
    cells.resize(cell().empty() ? n : n + 1);
}

SessionLogRead LoadSessionLog(Store& store, const std::string& name)
{
    SessionLogRead result;
    VoteTables& session = store.tables;
    session.Reset();
    session.StudentCount = 0;

    if (!name.empty()) {
        session.NextQuestionNumber = 0;
        std::string bytes;
        result.Opened = ReadWholeFile(store.CourseFolder / name, bytes);
        const std::vector<std::string_view> lines = splitLines(bytes);
        if (result.Opened) {
            LogReader reader(store, lines);
            result.Questions = reader.ReadHeader();
            session.NextQuestionNumber = static_cast<std::int16_t>(result.Questions);
            if (result.Questions > 0) {
                int slot = 1;
                for (size_t i = kHeaderRows; i < lines.size(); ++i) {
                    const int r = reader.ReadRow(lines[i], slot, result.Questions);
                    if (r > 0) {
                        session.StudentCount = static_cast<std::int16_t>(slot);
                        ++slot;
                    } else if (r < 0) {
                        ++result.SkippedRows;
                    }
                }
                result.Rows = session.StudentCount;
            }
        }
    }

    // The default title of the next question.
    if (!store.questionTitles.empty())
        store.questionTitles.back().Title = "Question " + std::to_string(session.NextQuestionNumber + 1);
    return result;
}

SessionLogRead ResumeLastSession(Store& store, ResumeBarState bar)
{
    if (store.SessionOnlySettings) {
        store.SessionOnlySettings = false;
    } else {
        LoadCourseSettings(store);
        CopySettingsToParameters(store);
    }
    LoadQuestionList(store.QuestionListFile, store.predefined, store.questionTitles);
    // The loans of this run stay; the log's named rows lend theirs again.
    store.registrations.ReadRemoteIDFile(store.registrations.RemoteIDFile);
    bar.Registering = false;
    bar.InstructorID = Upper(store.settings.INSTRUCTORREMOTE);

    SessionLogRead result;
    const std::string latest = Trim(LatestSessionFile(store));
    if (latest.empty()) {
        NewSessionFileName(store);
        result = LoadSessionLog(store, store.SessionFile);  // nothing there: question 1 next
    } else {
        store.SessionFile = "SessionData/" + latest;
        result = LoadSessionLog(store, store.SessionFile);
        if (!result.Readable()) {
            // Keep the unreadable log as it is: the session goes on under a
            // new name instead of replacing it at the first write.
            if (store.log.Above(0))
                store.log.LogEvent("Unable to read session log " + store.SessionFile +
                                   ". A new session log is started; the old one is kept.");
            NewSessionFileName(store);
            store.tables.Reset();
            store.tables.NextQuestionNumber = 0;
        }
    }
    ++store.tables.NextQuestionNumber;
    bar.StartUpMode = false;
    return result;
}

} // namespace quibbo
