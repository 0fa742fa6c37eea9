#include "store/SessionLog.h"

#include "store/RemoteId.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace quibbo {

namespace {

constexpr int kNameLength = 15;  // "L" + yymmddhhnn + ".csv"
constexpr size_t kLogPiece = size_t{1} << 18;

std::string stampName(const QDateTime& t)
{
    return "L" + t.toString(QStringLiteral("yyMMddHHmm")).toStdString() + ".csv";
}

// Everything but the last `n` characters (nothing when shorter).
std::string dropLast(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, s.size() - n) : std::string(); }

// A quoted text of the log: double quotes doubled, so the text cannot end
// its cell early and the reader gets it back unchanged.
void appendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A time of the header rows: its first 15 characters without outer blanks
// (the reader trims a cell), quoted only when it holds a comma or a double
// quote, so that a time read from an edited log comes back the same. The
// clock's times go out as they are.
void appendTimeCell(std::string& out, const std::string& time)
{
    const std::string cell = Trim(time.substr(0, 15));
    if (cell.find_first_of(",\"") == std::string::npos)
        out += cell;
    else
        appendQuoted(out, cell);
}

} // namespace

namespace {

// A number of at most six decimals between 0.001 and 1e9 (times of whole
// milliseconds, points in halves): the digits of the first r = v x 10^k, k
// from 1, with r / 10^k reading back as v. A form with fewer decimals would
// have been found first, and v lies well within half a unit of the 15th
// digit of r / 10^k, so these are the digits "%.15g" prints.
bool appendShortDecimal(std::string& out, double v)
{
    const double a = std::fabs(v);
    if (!(a >= 1e-3 && a < 1e9))
        return false;
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    for (int k = 1; k <= 6; ++k) {
        const double r = std::nearbyint(a * kPowers[k]);
        if (r / kPowers[k] != a)
            continue;
        char digits[24];
        const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, static_cast<long long>(r)).ptr - digits);
        out += v < 0 ? '-' : ' ';
        // Below 1 there is no whole part: the print form drops the "0".
        if (n > k)
            out.append(digits, static_cast<size_t>(n - k));
        out += '.';
        if (n < k)
            out.append(static_cast<size_t>(k - n), '0');
        const int whole = std::max(0, n - k);
        out.append(digits + whole, static_cast<size_t>(n - whole));
        out += ' ';
        return true;
    }
    return false;
}

} // namespace

void AppendPrintNumber(std::string& out, double v)
{
    // Whole numbers (counts, attempts, most scores) need no general formatter.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[24];
        const long long n = static_cast<long long>(v);
        out += n < 0 ? '-' : ' ';
        const auto r = std::to_chars(buf, buf + sizeof buf, n < 0 ? -n : n);
        out.append(buf, r.ptr);
        out += ' ';
        return;
    }
    if (appendShortDecimal(out, v))
        return;
    // The shortest form that reads back as the same number is what "%.15g"
    // prints whenever it has at most 15 significant digits (the number then
    // lies well within half a unit of the 15th digit of it); otherwise
    // to_chars with a precision formats as "%.15g" in the C locale. Exponent
    // forms go to the full print form.
    if (!std::isfinite(v)) {
        out += PrintNumber(v);
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v));
    int significant = 0;
    bool leading = true;
    for (const char* p = buf; p < r.ptr; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        if (leading && *p == '0')
            continue;
        leading = false;
        ++significant;
    }
    if (r.ec != std::errc() || significant > 15)
        r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::general, 15);
    if (r.ec != std::errc() || std::find(buf, r.ptr, 'e') != r.ptr) {
        out += PrintNumber(v);
        return;
    }
    const char* first = buf;
    if (r.ptr - buf > 1 && buf[0] == '0' && buf[1] == '.')
        ++first;
    out += v < 0 ? '-' : ' ';
    out.append(first, static_cast<size_t>(r.ptr - first));
    out += ' ';
}

namespace {

// Answer 0 (none) is one blank, 1..5 A..E, anything else an empty text.
std::string_view answerLetter(int a)
{
    static constexpr std::string_view letters[] = {" ", "A", "B", "C", "D", "E"};
    return a >= 0 && a <= 5 ? letters[a] : std::string_view();
}

// A points setting: its value when it reads as a number; a blank setting
// gives `blank`, the value the Scores tab shows for it; any other text 0,
// as the tab shows it too.
double settingNumber(const std::string& text, double blank)
{
    if (IsNumeric(text))
        return Val(text);
    return Trim(text).empty() ? blank : 0;
}

std::string failureMessage(const std::string& sessionFile)
{
    return "Unable to open file " + sessionFile + ". Session data not updated.\r\n"
           "Be sure the file is not being used by another program such as excel, and that you have write "
           "privileges.\r\n"
           "Quibbo will continue to try and update the log file after every question, and when you exit the "
           "program.";
}

} // namespace

void NewSessionFileName(Store& store)
{
    QDateTime t = store.clock.Now();
    const std::filesystem::path folder = store.SessionDataFolder();
    // A log already standing under this minute's name belongs to another
    // session: move on to the first minute whose name is free.
    for (int i = 0; i < 100000; ++i) {
        const std::string name = stampName(t);
        if (!FileExists(folder / name) && !FileExists(folder / (dropLast(name, 3) + "raw")))
            break;
        t = t.addSecs(60);
    }
    store.SessionFile = "SessionData/" + stampName(t);
}

std::string LatestSessionFile(const Store& store)
{
    std::string best;
    std::error_code ec;
    const std::filesystem::path folder = FindNoCase(store.SessionDataFolder());
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != kNameLength || (name[0] != 'L' && name[0] != 'l'))
            continue;
        if (Upper(name.substr(name.size() - 4)) != ".CSV")
            continue;
        std::error_code fe;
        if (it->is_directory(fe))
            continue;
        if (name > best)
            best = name;
    }
    return best;
}

void UseQuitCopyName(Store& store) { store.SessionFile = dropLast(store.SessionFile, 3) + "raw"; }

bool UsesQuitCopyName(const Store& store)
{
    const std::string& name = store.SessionFile;
    return name.size() > 3 && name.compare(name.size() - 3, 3, "raw") == 0;
}

void SetEventLogFile(Store& store)
{
    store.log.EventLogFile = store.CourseFolder / (dropLast(store.SessionFile, 3) + "log");
}

std::filesystem::path SessionFilePath(const Store& store) { return store.CourseFolder / store.SessionFile; }

std::filesystem::path TimingFilePath(const Store& store, int question)
{
    return store.CourseFolder / (dropLast(store.SessionFile, 4) + "_Q" + std::to_string(question) + ".txt");
}

ScoringRules ReadScoringRules(const Store& store)
{
    ScoringRules r;
    r.AnyPoints = settingNumber(store.settings.PERFORMANCEANYCHOICE, 0);
    r.CorrectPoints = settingNumber(store.settings.PERFORMANCECORRECTCHOICE, 1);
    r.ParticipationRequirement = ToInt16Or(store.settings.PARTICIPATIONREQUIREMENT, 1);
    return r;
}

int MinimumReplies(int requirement, int questions)
{
    switch (requirement) {
    case 0: return questions - 1;
    case 2: return questions / 2;
    case 3: return questions;
    case 4: return 1;
    default: return static_cast<int>(std::floor(questions * 0.75));
    }
}

double RoundTotal(double score) { return std::nearbyint(score * 100.0) / 100.0; }

void BuildSessionLog(Store& store, const ScoringRules& rules, int questions,
                     const std::function<void(std::string_view)>& write)
{
    VoteTables& session = store.tables;
    const int q = std::clamp(questions, 0, kMaxQuestion);
    const CourseSettings& cs = store.settings;

    for (auto& rec : session.QuestionTable) {
        if (Trim(rec.Title).empty())
            continue;
        const std::int16_t a = store.answers.GetCorrectAnswer(rec.Title);
        rec.CorrectAnswer = a >= 1 ? a : 0;
    }

    // The rows go out in pieces of about kLogPiece bytes through one buffer,
    // whatever the log's size: a buffer as large as the log would be fresh
    // memory at every write.
    std::string out;
    out.reserve(kLogPiece + static_cast<size_t>(128 + 100 * q));
    const auto rowDone = [&out, &write] {
        if (out.size() >= kLogPiece) {
            write(out);
            out.clear();
        }
    };

    out += "Scoring,  Performance = ";
    out += cs.PERFORMANCEMAXPOINTS;
    out += ", Participation = ";
    out += cs.PARTICIPATIONPOINTS;
    out += ", Min Reply = ";
    AppendPrintNumber(out, MinimumReplies(rules.ParticipationRequirement, q));
    out += ", Min Correct = ";
    AppendPrintNumber(out, 0);
    out += "\r\n";

    out += "Question, ,";
    for (int k = 1; k <= q; ++k) {
        out += " ,";
        // Outer blanks of a title do not survive the reader's trim.
        appendQuoted(out, Trim(session.Question(k).Title));
        out += " ,Score   ,  Final Answer Time, Number of Attempts, First Response,  Time ";
    }
    rowDone();
    out += "\r\nStart Time, , ";
    for (int k = 1; k <= q; ++k) {
        out += " ,";
        appendTimeCell(out, session.Question(k).StartTime);
        out += ",, , , ,";
    }
    rowDone();
    out += "\r\nStop Time, ,";
    for (int k = 1; k <= q; ++k) {
        out += " ,";
        appendTimeCell(out, session.Question(k).StopTime);
        out += ",, , , ,";
    }
    rowDone();
    out += "\r\nCorrect Answer, ,";
    for (int k = 1; k <= q; ++k) {
        const QuestionRecord& rec = session.Question(k);
        out += " ,";
        out += std::to_string(rec.Anonymous ? 0 : rec.CorrectAnswer);
        out += ",, , , ,";
    }
    rowDone();

    // Counts of the final answers A..E per question, one pass over the slots.
    const int students = std::min<int>(session.StudentCount, kMaxStudentSlot);
    std::vector<std::array<int, 6>> counts(static_cast<size_t>(q) + 1);
    for (int s = 1; s <= students; ++s) {
        if (!session.Students.Exists(s))
            continue;
        const StudentRecord& st = session.Students.Get(s);
        for (int k = 1; k <= q; ++k) {
            const int a = st.Answer[static_cast<size_t>(k)];
            if (a >= 1 && a <= 5)
                ++counts[static_cast<size_t>(k)][static_cast<size_t>(a)];
        }
    }
    for (int letter = 1; letter <= 5; ++letter) {
        out += "\r\nResponse ";
        out += static_cast<char>('A' + letter - 1);
        out += ",    ,   ,";
        for (int k = 1; k <= q; ++k) {
            QuestionRecord& rec = session.Question(k);
            if (!rec.CountsFromLog)
                rec.Counts[static_cast<size_t>(letter)] =
                    static_cast<std::int16_t>(counts[static_cast<size_t>(k)][static_cast<size_t>(letter)]);
            AppendPrintNumber(out, rec.Counts[static_cast<size_t>(letter)]);
            out += ',';
            if (rec.Anonymous) {
                rec.Points[static_cast<size_t>(letter)] = 0;
                out += '0';
            } else {
                rec.Points[static_cast<size_t>(letter)] =
                    rules.AnyPoints + (letter == rec.CorrectAnswer ? rules.CorrectPoints : 0);
                AppendPrintNumber(out, rec.Points[static_cast<size_t>(letter)]);
            }
            out += ",, , , ,";
        }
        rowDone();
    }

    for (int slot = 0; slot <= kMaxStudentSlot; ++slot) {
        if (!session.Students.Exists(slot) || session.Students.Get(slot).RemoteID <= 0)
            continue;
        StudentRecord& st = session.Students[slot];
        st.Score[0] = 0;
        for (int k = 1; k <= q; ++k) {
            const int a = st.Answer[static_cast<size_t>(k)];
            const double points = a >= 0 && a <= 6 ? session.Question(k).Points[static_cast<size_t>(a)] : 0.0;
            st.Score[static_cast<size_t>(k)] = points;
            st.Score[0] += points;
        }
        const double total = RoundTotal(st.Score[0]);

        out += "\r\n";
        const size_t lineStart = out.size();
        const std::string webId = Trim(st.WebID);
        bool padded = true;
        if (webId.size() == 12) {
            out += '#';
            out += webId;
            out += ",      ,";
        } else {
            const std::string id = FormatRemoteID(st.RemoteID, &store.log);
            const std::string student = store.registrations.StudentForRemote(id);
            out += '#';
            out += id;
            out += ',';
            if (student != id && store.registrations.LookupFromSession) {
                appendQuoted(out, student);
                out += ',';
                padded = false;
            } else {
                out += "      ,";
            }
        }
        if (padded && out.size() - lineStart < 23)
            out.append(23 - (out.size() - lineStart), ' ');
        AppendPrintNumber(out, total);
        out += ',';

        constexpr std::string_view separator = " , ";
        for (int k = 1; k <= q; ++k) {
            const bool anonymous = session.Question(k).Anonymous;
            const size_t i = static_cast<size_t>(k);
            out += anonymous ? std::string_view("X") : answerLetter(st.Answer[i]);
            out += separator;
            AppendPrintNumber(out, st.Score[i]);
            out += separator;
            AppendPrintNumber(out, st.AnswerTime[i]);
            out += separator;
            AppendPrintNumber(out, st.Attempts[i]);
            out += separator;
            out += anonymous ? std::string_view("X") : answerLetter(st.FirstAnswer[i]);
            out += separator;
            AppendPrintNumber(out, st.FirstTime[i]);
            out += separator;
        }
        rowDone();
    }
    if (!out.empty())
        write(out);
}

std::string BuildSessionLog(Store& store, const ScoringRules& rules, int questions)
{
    std::string log;
    BuildSessionLog(store, rules, questions, [&log](std::string_view piece) { log += piece; });
    return log;
}

bool WriteSessionLog(Store& store, int questions, bool tell)
{
    if (questions < 1)
        return false;
    // Settings are read before anything is written: a setting that is not a
    // number counts as its default rather than ending the write half-way.
    const ScoringRules rules = ReadScoringRules(store);
    bool ok = false;
    try {
        // The table recomputes its answers and points as the log is made
        // (also when the write fails), and the file is replaced whole once
        // every piece is in.
        FileReplacement file(SessionFilePath(store), &store.log);
        BuildSessionLog(store, rules, questions, [&file](std::string_view piece) { file.Write(piece); });
        ok = file.Commit();
    } catch (const std::exception& e) {
        if (store.log.Above(0))
            store.log.LogEvent(std::string("Error writing session log: ") + e.what());
        ok = false;
    }
    if (!ok && tell)
        ShowSessionLogFailure(store);
    return ok;
}

void ShowSessionLogFailure(Store& store) { store.messages.Show(failureMessage(store.SessionFile)); }

} // namespace quibbo
