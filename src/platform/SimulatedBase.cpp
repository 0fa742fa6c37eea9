/*
 * Plays a voting base. Reports the program writes go to handle(), which answers by queueing
 * reports that Read returns once their ready time on the Clock has passed. Votes come from a
 * time-ordered script, timed from the round's start, and from Press. collect() moves the due votes
 * into received_, and serveVotes packs them into a chain of numbered buffers. Close drops queued
 * answers. A power loss also drops the chain, putting the votes of unread buffers back at the
 * front of received_. faults alters outgoing buffers: a wrong buffer number, a bad checksum, an
 * over count.
 */
#include "platform/SimulatedBase.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace quibbo {

using namespace baseproto;

namespace {

// Gives -1 for any character that is not a hex digit, in either case.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The remote number of an ID text: the hexadecimal digits before the two
// check digits; -1 when there are none or the number passes 24 bits.
std::int32_t idNumber(const std::string& id)
{
    // Two characters or fewer leave no digits before the check digits.
    if (id.size() <= 2)
        return -1;
    std::int64_t n = 0;
    int digits = 0;
    for (size_t i = 0; i + 2 < id.size(); ++i) {
        const int d = hexValue(id[i]);
        // Non-hex characters, such as separators, are skipped. Example: "12AB3C" reads 1, 2, A, B,
        // since 3C are the check digits, giving 0x12AB = 4779.
        if (d < 0)
            continue;
        n = n * 16 + d;
        ++digits;
        // Checking inside the loop keeps a long text from overflowing; 0xFFFFFF is the largest
        // number accepted.
        if (n > 0xFFFFFF)
            return -1;
    }
    return digits ? static_cast<std::int32_t>(n) : -1;
}

// A to E give the bytes 'a' to 'e', L and F both give 'f', and any other letter gives 0.
std::uint8_t choiceByteOf(char letter)
{
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (c >= 'A' && c <= 'E')
        return static_cast<std::uint8_t>('a' + (c - 'A'));
    if (c == 'L' || c == 'F')
        return 'f';
    return 0;
}

} // namespace

SimulatedBase::SimulatedBase(Clock& clock, std::vector<ScriptVote> script)
    : clock_(clock), script_(std::move(script))
{
    // A stable sort keeps votes of the same time in file order.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptVote& a, const ScriptVote& b) { return a.ms < b.ms; });
}

std::vector<SimulatedBase::ScriptVote> SimulatedBase::ParseScript(const std::string& text,
                                                                  std::vector<std::string>* errors)
{
    std::vector<ScriptVote> votes;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Commas, semicolons, tabs and carriage returns count as spaces, so comma- or
        // tab-separated files and CRLF line ends parse alike.
        for (char& c : line)
            if (c == ',' || c == ';' || c == '\t' || c == '\r')
                c = ' ';
        std::istringstream fields(line);
        std::string ms, id, letter;
        fields >> ms;
        // Blank lines and lines starting with # or // are skipped with no error, but they still
        // count in the error line numbers.
        if (ms.empty() || ms[0] == '#' || ms.rfind("//", 0) == 0)
            continue;
        fields >> id >> letter;
        ScriptVote v;
        // The letter must be exactly one character, and the time a whole non-negative decimal with
        // nothing after it. Example: "1500,1A2B3C,b" gives ms 1500, remote 0x1A2B and byte 'b'.
        bool ok = !id.empty() && letter.size() == 1;
        if (ok) {
            char* end = nullptr;
            const long long t = std::strtoll(ms.c_str(), &end, 10);
            ok = end && *end == '\0' && t >= 0;
            v.ms = t;
        }
        if (ok) {
            v.remote = idNumber(id);
            v.choiceByte = choiceByteOf(letter[0]);
            // A remote number of 0 is refused, as well as -1.
            ok = v.remote > 0 && v.choiceByte != 0;
        }
        if (ok)
            votes.push_back(v);
        else if (errors)
            errors->push_back("line " + std::to_string(number) + ": " + line);
    }
    return votes;
}

std::unique_ptr<SimulatedBase> SimulatedBase::FromScriptFile(Clock& clock, const std::filesystem::path& file,
                                                             std::vector<std::string>* errors)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errors)
            errors->push_back("cannot read " + file.string());
        // An unreadable file still gives a base, one with an empty script.
        return std::make_unique<SimulatedBase>(clock);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_unique<SimulatedBase>(clock, ParseScript(text.str(), errors));
}

void SimulatedBase::AddVote(std::int64_t ms, std::int32_t remote, char letter)
{
    ScriptVote v{ms, remote, choiceByteOf(letter)};
    // Keep the script in time order behind the votes already received.
    auto at = std::upper_bound(script_.begin() + static_cast<std::ptrdiff_t>(cursor_), script_.end(), v,
                               [](const ScriptVote& a, const ScriptVote& b) { return a.ms < b.ms; });
    script_.insert(at, v);
}

// Pressed votes skip the time line and are heard at the next collect; their ms stays 0.
void SimulatedBase::Press(std::int32_t remote, char letter) { pressed_.push_back({0, remote, choiceByteOf(letter)}); }

// After a reset, the base is absent until rebootUntil_ on the clock.
bool SimulatedBase::rebooting() const { return clock_.TickMs() < rebootUntil_; }

bool SimulatedBase::Open()
{
    // Each Open first closes, which drops queued answers.
    Close();
    if (!plugged_ || rebooting())
        return false;
    opened_ = true;
    // The script's time line begins at the first opening.
    if (++opens_ == 1)
        roundStart_ = clock_.TickMs();
    return true;
}

void SimulatedBase::Close()
{
    // Reports waiting for a handle go with it.
    dropQueue();
    opened_ = false;
}

bool SimulatedBase::IsPresent() { return opened_ && plugged_ && !rebooting(); }

void SimulatedBase::Unplug()
{
    plugged_ = false;
    // Unplugging acts as a power loss.
    powerLoss();
}

void SimulatedBase::PlugIn() { plugged_ = true; }

void SimulatedBase::powerLoss()
{
    // The base forgets its buffers and stops; votes it never got to the
    // program wait with the remotes and come again.
    dropQueue();
    dropChain();
    opened_ = false;
    polling_ = false;
}

bool SimulatedBase::Write(const BaseReport& report)
{
    if (!IsPresent())
        return false;
    written_.push_back(report);
    // A silent fault keeps the report in written_ but answers nothing.
    if (!faults.silent)
        handle(report);
    return true;
}

int SimulatedBase::Read(BaseReport& report)
{
    // unplugAfterReads_ counts reads down. At 0, this read unplugs the base and the counter goes
    // to -1, so the unplug happens once.
    if (unplugAfterReads_ == 0) {
        unplugAfterReads_ = -1;
        Unplug();
    } else if (unplugAfterReads_ > 0) {
        --unplugAfterReads_;
    }
    if (!IsPresent())
        return -1;
    // Answers come in the order they were asked for: the first one not yet
    // there holds back the rest.
    if (queue_.empty() || queue_.front().readyMs > clock_.TickMs())
        return 0;
    Queued q = queue_.front();
    queue_.pop_front();
    // A queued packet of an older chain (chainId_ since changed) marks nothing read in the current
    // chain.
    if (q.packet >= 0 && q.chainId == chainId_)
        chain_[static_cast<size_t>(q.packet)].read = true;
    report = q.report;
    return kBaseReportSize;
}

std::size_t SimulatedBase::VotesNotRead() const
{
    // Counts the votes collected but not packed, the rest of the script while a round is active,
    // and the votes of buffers not yet read.
    std::size_t n = received_.size();
    if (roundActive_)
        n += script_.size() - cursor_;
    for (const auto& p : chain_)
        if (!p.read)
            n += p.votes.size();
    return n;
}

void SimulatedBase::send(const BaseReport& r, int packet)
{
    // A negative answerDelayMs counts as 0. Every answer adds to the message count in the
    // statistics.
    queue_.push_back({r, packet, chainId_, clock_.TickMs() + std::max<std::int64_t>(answerDelayMs, 0)});
    ++messages_;
}

void SimulatedBase::sendPacket(int index)
{
    Packet& p = chain_[static_cast<size_t>(index)];
    // Serving a buffer again marks it unread until Read takes it.
    p.read = false;
    BaseReport r = p.report;
    if (faults.wrongBuffer > 0) {
        --faults.wrongBuffer;
        // The buffer number moves by 7 and the checksum is recomputed, so only the number is off.
        // The bad-checksum fault then inverts the checksum and counts it.
        r[kBufferByte] = static_cast<std::uint8_t>(r[kBufferByte] + 7);
        r[kChecksumByte] = VoteChecksum(r);
    }
    if (faults.badChecksum > 0) {
        --faults.badChecksum;
        r[kChecksumByte] = static_cast<std::uint8_t>(~r[kChecksumByte]);
        ++checksumErrors_;
    }
    if (faults.overCount > 0) {
        --faults.overCount;
        // The count byte is replaced after the checksum is set.
        r[kCountByte] = faults.overCountValue;
    }
    ++toCpu_;
    send(r, index);
}

void SimulatedBase::collect()
{
    const bool between = !roundActive_;
    // A poll that a lost device cut short hears nothing until it goes on
    // (the remotes keep their votes).
    if (!between && !polling_)
        return;
    // Between polls only the instructor's remote is heard.
    const auto heard = [this, between](std::int32_t remote) {
        // Outside a round, only the instructor's remote passes, and only once its number is above
        // 0. cursor_ still moves past the other script votes.
        return !between || (instructor_ > 0 && remote == instructor_);
    };
    if (!between || instructor_ > 0) {
        const std::int64_t elapsed = clock_.TickMs() - roundStart_;
        for (; cursor_ < script_.size() && script_[cursor_].ms <= elapsed; ++cursor_)
            if (heard(script_[cursor_].remote))
                received_.push_back({script_[cursor_].choiceByte, script_[cursor_].remote});
    }
    for (const ScriptVote& v : pressed_)
        if (heard(v.remote))
            received_.push_back({v.choiceByte, v.remote});
    pressed_.clear();
}

void SimulatedBase::dropChain()
{
    // Buffers the program never read go back to the front, in order.
    for (auto p = chain_.rbegin(); p != chain_.rend(); ++p)
        if (!p->read)
            for (auto v = p->votes.rbegin(); v != p->votes.rend(); ++v)
                received_.push_front(*v);
    chain_.clear();
    // The new chainId_ marks packets of the dropped chain still in the queue as stale.
    ++chainId_;
}

void SimulatedBase::dropQueue()
{
    // An unread packet of the current chain stays unread; its votes go back
    // with the chain.
    queue_.clear();
}

void SimulatedBase::serveVotes(std::uint8_t buffer)
{
    // The offset is taken in uint8_t, so buffer numbers wrap at 256. With chainFirst_ 254 and
    // buffer 1, the offset is 3.
    const auto offset = static_cast<std::uint8_t>(buffer - chainFirst_);
    if (offset < chain_.size()) {
        // Asked again: serve the stored buffers from that one on.
        for (size_t i = offset; i < chain_.size(); ++i)
            sendPacket(static_cast<int>(i));
        return;
    }
    // A new request: the earlier buffers are taken (any the program never
    // read come again).
    dropChain();
    collect();
    chainFirst_ = buffer;
    // A do-while, so a request with no votes still gets one empty buffer flagged as the last.
    do {
        std::vector<VoteEntry> votes;
        while (!received_.empty() && static_cast<int>(votes.size()) < kSlotsPerPacket) {
            votes.push_back(received_.front());
            received_.pop_front();
        }
        // Buffers are numbered on from the requested one, and each names the next.
        const auto number = static_cast<std::uint8_t>(buffer + chain_.size());
        const bool more = !received_.empty();
        acks_ = static_cast<std::uint16_t>(acks_ + votes.size());
        chain_.push_back({MakeVotePacket(number, static_cast<std::uint8_t>(number + 1), more, votes,
                                         static_cast<std::uint8_t>(votes.size())),
                          votes, false});
    } while (!received_.empty());
    for (size_t i = 0; i < chain_.size(); ++i)
        sendPacket(static_cast<int>(i));
}

void SimulatedBase::handle(const BaseReport& r)
{
    // A report whose byte 1 is not 1 is kept by Write but gets no answer.
    if (r[1] != 1)
        return;
    const std::uint8_t code = r[2];
    auto echo = [&] {
        BaseReport e = r;
        send(e);
    };
    switch (code) {
    case kConfigure:
        frequency_ = r[3];
        room_ = r[4];
        echo();
        break;
    case kPollStart:
        // A start during a round only resumes polling, keeping cursor_ and the votes received.
        if (!roundActive_) {
            roundActive_ = true;
            cursor_ = 0;
            received_.clear();
            // The buffers served before the poll (the instructor's key that
            // started it) are not served again: the numbering starts afresh.
            chain_.clear();
            ++chainId_;
            roundStart_ = clock_.TickMs();
        }
        polling_ = true;
        echo();
        break;
    case kPollStop:
    case kPollStopTest:
        // Votes received up to now are still served; the rest of the round
        // never reaches the base.
        collect();
        polling_ = false;
        roundActive_ = false;
        echo();
        break;
    case kLcdLine1:
    case kLcdLine2: {
        // Bytes 3 to 18, sixteen characters, become the display line.
        std::string text(r.begin() + 3, r.begin() + 19);
        (code == kLcdLine1 ? line1_ : line2_) = text;
        break;
    }
    case kBaseStatus:
        echo();
        break;
    case kBuffer:
        switch (r[3]) {
        case kRequestVotes:
            serveVotes(r[4]);
            break;
        case kResetNumbering:
            dropChain();
            echo();
            break;
        case kRequestStatistics: {
            echo();
            BaseReport s{};
            s[1] = kInputType;
            s[2] = kInputCode;
            s[3] = kStatisticsTag;
            // put writes each 16-bit value high byte first.
            auto put = [&](int at, std::uint16_t v) {
                s[static_cast<size_t>(at)] = static_cast<std::uint8_t>(v >> 8);
                s[static_cast<size_t>(at + 1)] = static_cast<std::uint8_t>(v & 0xFF);
            };
            put(4, messages_);
            put(6, checksumErrors_);
            put(8, 0);
            put(12, acks_);
            put(18, toCpu_);
            send(s);
            break;
        }
        case kPrepareStart:
            echo();
            break;
        case kInstructorRemote:
            // The instructor's remote number takes three bytes, high byte first.
            instructor_ = (r[4] << 16) | (r[5] << 8) | r[6];
            echo();
            break;
        default:
            break;
        }
        break;
    case kResetBase:
        ++resets_;
        powerLoss();
        // A reset gives no echo. Open and IsPresent fail until the reboot time has passed.
        rebootUntil_ = clock_.TickMs() + kRebootMs;
        break;
    default:
        break;
    }
}

} // namespace quibbo
