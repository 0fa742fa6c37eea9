#pragma once
// Calls that the end of a question makes upward into subsystems built above
// the store: the timing file, the web vote fetch, the command bar's Minimise
// button. The program gives all three when it makes the base link
// (QuestionEndCalls), so none can be missing.
#include <functional>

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
    // When web voting is on and a web session is open, asks the service for
    // the web votes of `question` (the question just stopped), to be stored
    // with MergeWebVote at that question, and returns true: `done` then runs
    // once, from the event loop, when they are merged or the wait for them
    // is over. Otherwise returns false at once, and `done` never runs.
    virtual bool FetchWebVotes(int question, std::function<void()> done) = 0;
    // A wait under way ends now; its `done` does not run (the program ends).
    virtual void StopWaiting() = 0;
};

// The command bar's cmdMin, switched off while the end of a question
// fetches the web votes and writes the log: the polling tick waits for
// that end, and a bar minimised meanwhile would find it polling again.
class MinimiseButton {
public:
    virtual ~MinimiseButton() = default;
    virtual void SetMinimiseEnabled(bool enabled) = 0;
};

// What the end of a question calls; each outlives the calls.
struct QuestionEndCalls {
    TimingFileWriter& timing;
    WebVoteFetcher& webVotes;
    MinimiseButton& buttons;
};

} // namespace quibbo
