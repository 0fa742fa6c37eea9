#pragma once
// Calls that the end of a question makes upward into subsystems built above
// the store: the timing file, the web vote fetch, the command bar's Quit and
// Minimise buttons. The program gives all three when it makes the base link
// (QuestionEndCalls), so none can be missing.

namespace quibbo {

// The timing file of a question just stopped.
class TimingFileWriter {
public:
    virtual ~TimingFileWriter() = default;
    // Writes the file of `question` when timing is wanted and empties the
    // timing history.
    virtual void WriteTimingFile(int question) = 0;
};

// The web client's fetch of the votes given on the web.
class WebVoteFetcher {
public:
    virtual ~WebVoteFetcher() = default;
    // When web voting is on and a web session is open, fetches the session's
    // web votes of `question` (the question just stopped) and stores each
    // with MergeWebVote at that question. Otherwise returns at once.
    virtual void FetchWebVotes(int question) = 0;
};

// The command bar's CmdQuit and cmdMin buttons, switched off while the end
// of a question fetches the web votes and writes the log so the instructor
// can neither quit nor minimise meanwhile.
class QuitMinimiseButtons {
public:
    virtual ~QuitMinimiseButtons() = default;
    virtual void SetQuitAndMinimiseEnabled(bool enabled) = 0;
};

// What the end of a question calls; each outlives the calls.
struct QuestionEndCalls {
    TimingFileWriter& timing;
    WebVoteFetcher& webVotes;
    QuitMinimiseButtons& buttons;
};

} // namespace quibbo
