/*
 * Runs the roll-call board, driven by timer ticks and remote votes. Load resets the twenty rows
 * and reads the display mode and the shared names. Each Scroll_Names tick moves the rows down; a
 * row that wraps past the bottom of the loop takes the next roster student whose ID has no remote.
 * A row inside the band offers its first letter. An unregistered remote claims the row with that
 * letter and confirms with the second, which registers the remote to the row's student. Blink and
 * Increment_Names share ClearState with the double-D release of a registered remote: they blink
 * its status and let an unanswered prompt lapse.
 */
#include "courses/RollCall.h"

#include "store/RemoteId.h"
#include "platform/Clock.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <unordered_map>

namespace quibbo {

namespace {

// The registrations' answer for a student with no remote; registeredStudent treats any other
// answer as registered.
const char* const kNotRegistered = "Not Registered";
const char* const kClearQuibbo = "Press D to Clear Quibbo";

// Trims each part, joins them with a comma and uppercases, so " Smith " and "ann" give
// "SMITH,ANN"; IsDuplicateName builds the same key from the trimmed parts DisplayText passes it.
std::string nameKey(const std::string& last, const std::string& first)
{
    return Upper(Trim(Trim(last) + "," + Trim(first)));
}

} // namespace

// Rows start blank at their design places, with their letter boxes hidden until Load or a scroll
// tick sets them visible.
RollCallBoard::RollCallBoard(Store& store, Clock& clock) : store_(store), clock_(clock)
{
    for (int i = 0; i < kRows; ++i)
        rows[i].Top = kDesignTops[i];
    SetNames();
}

// Row 7: 7 % 5 = 2, so 'C'.
char RollCallBoard::FirstLetter(int row) { return static_cast<char>('A' + row % 5); }

// Row 7: (2 + 2) % 5 = 4, so 'E'; row 3: (3 + 2) % 5 = 0, so 'A'. A row's two letters never match.
char RollCallBoard::SecondLetter(int row) { return static_cast<char>('A' + (row % 5 + 2) % 5); }

// The cast cuts Val's result toward zero, so 2.9 would give mode 2.
int RollCallBoard::DisplayModeOf(const std::string& classRegistration)
{
    const double v = Val(Upper(Trim(classRegistration)));
    // A number far out of range names no mode; keep it out of the int.
    if (v > 1e6 || v < -1e6)
        return -1;
    return static_cast<int>(v);
}

// Modes 0, 1 and 2 ask for a name, an ID and both; every other mode, including the -1 for an
// out-of-range number, asks for the student ID.
RollCallTexts RollCallBoard::TextsFor(int mode)
{
    switch (mode) {
    case 0:
        return {"Look for your Name", "Press the LETTER next to your Name to REGISTER your Quibbo",
                "Press the SECOND LETTER next to your Name to CONFIRM your registration"};
    case 1:
        return {"Look for your ID", "Press the LETTER next to your ID to REGISTER your Quibbo",
                "Press the SECOND LETTER next to your ID to CONFIRM your registration"};
    case 2:
        return {"Look for your Name and ID", "Press the LETTER next to your Name/ID to REGISTER your Quibbo",
                "Press the SECOND LETTER next to your Name/ID to CONFIRM your registration"};
    default:
        return {"Look for your Student ID", "Press the LETTER next to your ID to REGISTER your Quibbo",
                "Press the SECOND LETTER next to your ID to CONFIRM your registration"};
    }
}

void RollCallBoard::Load()
{
    for (int i = 0; i < kRows; ++i) {
        // Each row goes back to its defaults and design place, which drops any name, student,
        // claim or flash.
        rows[i] = RollCallRow{};
        rows[i].Top = kDesignTops[i];
        // Both boxes start visible; SetNames below sets their captions and leaves them disabled,
        // and the next scroll tick hides those outside the band.
        rows[i].First.Visible = rows[i].Second.Visible = true;
    }
    SetNames();
    DisplayMode = DisplayModeOf(store_.settings.CLASSREGISTRATION);
    Texts = TextsFor(DisplayMode);
    duplicateNames_.clear();
    // Only mode 0 shows plain names, so only mode 0 needs the duplicate set.
    if (DisplayMode == 0) {
        // A name key held by two or more usable rows is a duplicate.
        std::unordered_map<std::string, int> count;
        // A row with a last name is counted whether or not it holds an ID, so a name shared with
        // an ID-less row still marks the ID row's name; only the names of rows with an ID enter
        // the set.
        for (const RosterEntry& e : store_.roster.Roster)
            if (!Trim(e.LastName).empty())
                ++count[nameKey(e.LastName, e.FirstName)];
        for (const RosterEntry& e : store_.roster.Roster) {
            if (Trim(e.StudentID).empty() || Trim(e.LastName).empty())
                continue;
            const std::string key = nameKey(e.LastName, e.FirstName);
            if (count[key] > 1)
                duplicateNames_.insert(key);
        }
    }
    // The normal band; UseCompactBand narrows it to 2400..4200 twips after a Load.
    BandTop = 3150;
    BandBottom = 5200;
    LastLoadedRow = 0;
    // A fresh load drops any clear prompt in progress and the pause after a first D.
    ClearState = 0;
    ignoreDSet_ = false;
}

void RollCallBoard::UseCompactBand()
{
    BandTop = 2400;
    BandBottom = 4200;
}

// The second box's text takes the background colour, so its caption cannot be seen; LastLoadedRow
// at 0 makes the next student search start at roster row 1.
void RollCallBoard::SetNames()
{
    for (int i = 0; i < kRows; ++i) {
        RollCallRow& r = rows[i];
        r.Name = " ";
        r.First.Caption = std::string(1, FirstLetter(i));
        r.First.ForeColor = kRollBlack;
        r.First.BackColor = kRollBackground;
        r.First.Enabled = false;
        r.Second.Caption = " ";
        r.Second.BackColor = kRollBackground;
        r.Second.ForeColor = kRollBackground;
        r.Second.Enabled = false;
    }
    LastLoadedRow = 0;
}

bool RollCallBoard::inBand(const RollCallRow& row) const
{
    // The row must lie strictly inside the band and hold a name: at Top 3150 it is out, at 3151
    // in, and a blank row never counts.
    return row.Top > BandTop && row.Top < BandBottom && row.Name != " ";
}

void RollCallBoard::Scroll_Names(int step)
{
    // With no roster, nothing moves.
    if (store_.roster.RosterCount <= 0)
        return;
    for (int i = 0; i < kRows; ++i) {
        RollCallRow& r = rows[i];
        // A row at or past kLoopTwips wraps to the top without moving on that tick; from 9600 at a
        // step of 15 it reaches 10005 after 27 ticks and wraps on the 28th.
        if (r.Top >= kLoopTwips)
            wrap(i);
        else
            r.Top += step;
        // A claimed row keeps its boxes as the claim left them, even once it leaves the band.
        if (r.Claimer != 0)
            continue;
        if (inBand(r)) {
            r.First.Visible = r.Second.Visible = true;
            // Only the first box is enabled here; a claim enables the second.
            r.First.Enabled = true;
        } else {
            r.First.Visible = r.Second.Visible = false;
        }
    }
}

void RollCallBoard::wrap(int i)
{
    RollCallRow& r = rows[i];
    // Wrapping drops any unconfirmed claim. Student is cleared before the reload so that the row's
    // own old ID does not block the duplicate check in loadNextStudent.
    r.Top = 0;
    r.Claimer = 0;
    r.Student.clear();
    r.First.Caption = std::string(1, FirstLetter(i));
    r.First.BackColor = kRollBackground;
    r.First.Enabled = false;
    r.Second.Caption = " ";
    r.Second.Enabled = false;
    loadNextStudent(i);
}

bool RollCallBoard::registeredStudent(int rosterRow) const
{
    const std::string id = Trim(store_.roster.Roster[static_cast<std::size_t>(rosterRow)].StudentID);
    // A roster row without a student ID counts as registered, so the search never shows it.
    return id.empty() || store_.registrations.RemoteForStudent(id) != kNotRegistered;
}

void RollCallBoard::loadNextStudent(int i)
{
    RollCallRow& row = rows[i];
    // The roster is read as records 1..count, with count capped at kMaxRow.
    const int count = std::min<int>(store_.roster.RosterCount, RosterTable::kMaxRow);
    row.Name = " ";
    if (count <= 0)
        return;
    // A row number the roster no longer holds (it was read again since)
    // starts the search afresh, so the search always ends.
    const int last = (LastLoadedRow < 0 || LastLoadedRow > count) ? 0 : LastLoadedRow;
    // The search starts after the last row loaded, wraps from count to 1 and examines at most
    // count rows. With count 5, last 3 and every student registered, r runs 4, 5, 1, 2, 3 and
    // stops when r == last; the check below then leaves the row blank.
    int r = (last == 0 || last == count) ? 1 : last + 1;
    for (int examined = 1;; ++examined) {
        if (!registeredStudent(r))
            break;
        if (last != 0 && r == last)
            break;
        if (examined >= count)
            break;
        r = r >= count ? 1 : r + 1;
    }
    // Every row examined was registered, so the row stays blank.
    if (registeredStudent(r))
        return;
    const RosterEntry& e = store_.roster.Roster[static_cast<std::size_t>(r)];
    const std::string id = Trim(e.StudentID);
    // A student already shown on another row leaves this one blank; LastLoadedRow stays put, so
    // the next wrap searches from the same place.
    for (const RollCallRow& other : rows)
        if (other.Student == id)
            return;
    row.Student = id;
    // LastLoadedRow advances only when a row is filled.
    LastLoadedRow = r;
    row.Name = DisplayText(e);
}

std::string RollCallBoard::DisplayText(const RosterEntry& e) const
{
    const std::string id = Trim(e.StudentID);
    const std::string last = Trim(e.LastName);
    const std::string first = Trim(e.FirstName);
    // Without a last name the row shows the ID, or the ID and at most ten characters of the first
    // name, e.g. "123, Christophe" for "Christopher".
    if (last.empty())
        return first.empty() ? id : id + ", " + first.substr(0, 10);
    // For example "Smith, A, 123": the last name, the first initial, then the ID.
    const std::string longForm = last + (first.empty() ? "" : ", " + first.substr(0, 1)) + ", " + id;
    switch (DisplayMode) {
    case 0:
        // Mode 0 keeps plain names unless the name is shared, in which case the ID tells the
        // students apart; modes other than 0 and 2 show the ID alone.
        return IsDuplicateName(last + "," + first) ? longForm : last + ", " + first;
    case 2:
        return longForm;
    default:
        return id;
    }
}

bool RollCallBoard::IsDuplicateName(const std::string& key) const
{
    const std::string k = Upper(Trim(key));
    // An empty key never counts as a duplicate.
    return !k.empty() && duplicateNames_.count(k) > 0;
}

void RollCallBoard::Blink()
{
    // The phase alternates each tick and drives the clear prompt's red/blue blink below.
    BlinkPhase = !BlinkPhase;
    for (RollCallRow& r : rows) {
        if (r.Flash) {
            // A new claim flashes its first letter, a confirmation its second.
            LetterBox& b = r.Second.Enabled ? r.First : r.Second;
            b.BackColor = kRollGreen;
            b.ForeColor = kRollBlack;
            // A flash lasts one tick. On the next tick the disabled box is hidden, so a claimed
            // row's first letter disappears while its second stays.
            r.Flash = false;
            continue;
        }
        for (LetterBox* b : {&r.First, &r.Second}) {
            if (!b->Enabled)
                b->Visible = false;
            b->BackColor = kRollBackground;
            b->ForeColor = kRollBlue;
        }
    }
    // ClearState 0 shows black, 1 and 2 (a first D awaiting its second) blink red and blue, and 3
    // and above (just cleared) stay red.
    switch (ClearState) {
    case 0:
        StatusColor = kRollBlack;
        break;
    case 1:
    case 2:
        StatusColor = BlinkPhase ? kRollRed : kRollBlue;
        break;
    default:
        StatusColor = kRollRed;
        break;
    }
}

void RollCallBoard::Increment_Names()
{
    // Each tick ages the prompt one step. A first D (1) lapses after two ticks, going 1 to 2 to 0
    // and restoring the bar caption. A clear (3) shows for one tick, going 3 to 4, and the next
    // tick resets it.
    switch (ClearState) {
    case 1:
        ClearState = 2;
        break;
    case 2:
        ClearState = 0;
        StatusText = " ";
        BarCaption = kClearQuibbo;
        break;
    case 3:
        ClearState = 4;
        break;
    default:
        ClearState = 0;
        StatusText.clear();
        BarCaption = kClearQuibbo;
        break;
    }
}

void RollCallBoard::RegisterStudent(std::int16_t vote, std::int32_t remoteNumber)
{
    registerVote(vote, remoteNumber);
}

void RollCallBoard::registerVote(std::int16_t vote, std::int32_t remoteNumber)
{
    Registrations& reg = store_.registrations;
    const std::string t = FormatRemoteID(remoteNumber);
    // Keys 1..5 are the letters A..E; any other key is logged by its number and claims nothing.
    const bool isLetter = vote >= 1 && vote <= 5;
    const std::string letter = isLetter ? std::string(1, static_cast<char>('A' + vote - 1)) : std::string();
    LastAction = t + " " + (isLetter ? letter : std::to_string(vote));
    const std::string student = reg.StudentForRemote(t);

    // The registrations give back the remote's own ID when it holds no student, which marks the
    // remote unregistered.
    if (student == t) {
        // Not registered: the second letter of its claim, or a first letter.
        for (RollCallRow& r : rows) {
            // A remote with a claim acts only through that row: its second letter confirms, and
            // any other key is ignored, so a remote holds one claim at a time.
            if (r.Claimer != remoteNumber)
                continue;
            if (isLetter && letter == r.Second.Caption && !r.Student.empty()) {
                // A refused registration (a full table) leaves the claim
                // standing rather than showing a confirmation that did not
                // happen.
                if (reg.RegisterRemote(t, r.Student)) {
                    r.Second.Enabled = false;
                    r.Flash = true;
                }
            }
            return;
        }
        if (!isLetter)
            return;
        // The first row in array order that is visible, unclaimed and shows this letter is
        // claimed; C (vote 3) can match rows 2, 7, 12 and 17.
        for (int j = 0; j < kRows; ++j) {
            RollCallRow& r = rows[j];
            if (!r.First.Visible || r.Claimer > 0 || FirstLetter(j) != letter[0])
                continue;
            r.Name = t + " = " + r.Name;
            r.Claimer = remoteNumber;
            r.First.Enabled = false;
            r.First.BackColor = kRollGreen;
            r.First.ForeColor = kRollBlack;
            // The second letter appears only now; Blink flashes the first letter green on the next
            // tick.
            r.Second.Caption = std::string(1, SecondLetter(j));
            r.Second.Visible = true;
            r.Second.Enabled = true;
            r.Second.BackColor = kRollBackground;
            r.Second.ForeColor = kRollBlack;
            r.Flash = true;
            return;
        }
        return;
    }

    // Registered: only D, the release in two presses.
    if (vote != 4)
        return;
    const std::int64_t now = clock_.TickMs();
    // Within kClearPauseMs of the first D, further D presses are dropped, so one press read twice
    // cannot confirm.
    if (ignoreDSet_ && now <= ignoreDUntilMs_)
        return;
    // The first D stores the remote's student in StatusText. The second confirms only while the
    // prompt is live (1 or 2) and for that same student, so another remote's D cannot clear it; D
    // presses in states 3 and 4 do nothing.
    if (ClearState == 0) {
        BarCaption = "Press D to Confirm Clear";
        StatusText = student;
        ignoreDUntilMs_ = now + kClearPauseMs;
        ignoreDSet_ = true;
        ClearState = 1;
        ClearPrompt = "Press D again to confirm clearing remote.";
    } else if ((ClearState == 1 || ClearState == 2) && StatusText == student) {
        BarCaption = "Confirmed!";
        reg.UnregisterRemote(t);
        StatusText = "Cleared " + t;
        ClearPrompt = "Remote Registration Cleared";
        ClearState = 3;
    }
}

} // namespace quibbo
