#pragma once
// Calls that the session files make upward into subsystems built above the
// store: the timing file, the web vote fetch, the command bar's Quit and
// Minimise buttons. Each is
// a small interface whose default does nothing, so the store works (and is
// tested) before the windows and the web client exist; the program installs
// the real ones in Store::hooks.

namespace quibbo {

// The timing file of a question just stopped.
class TimingFileWriter {
public:
    virtual ~TimingFileWriter() = default;
    // Writes the file of `question` when timing is wanted and empties the
    // timing history.
    virtual void WriteTimingFile(int /*question*/) {}
};

// The web client's fetch of the votes given on the web.
class WebVoteFetcher {
public:
    virtual ~WebVoteFetcher() = default;
    // When web voting is on and a web session is open, fetches the session's
    // web votes of `question` (the question just stopped) and stores each
    // with MergeWebVote at that question. Otherwise returns at once.
    virtual void FetchWebVotes(int /*question*/) {}
};

// The command bar's CmdQuit and cmdMin buttons, switched off while the end
// of a question fetches the web votes and writes the log so the instructor can neither quit nor minimise meanwhile.
class QuitMinimiseButtons {
public:
    virtual ~QuitMinimiseButtons() = default;
    virtual void SetQuitAndMinimiseEnabled(bool /*enabled*/) {}
};

// The installed hooks. Every pointer stays valid: it points at a do-nothing
// default until the program installs its own.
struct SessionHooks {
    SessionHooks();
    TimingFileWriter* timing;
    WebVoteFetcher* webVotes;
    QuitMinimiseButtons* buttons;
};

} // namespace quibbo
