#pragma once
// File helpers. Course files are looked up without regard to case, read
// line by line whatever their line ends, and written whole or not at all.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quibbo {

namespace fs = std::filesystem;

class EventLog;

// The path as it stands on disk when one of its parts is spelled in another
// case there ("config.csv" for "Config.CSV"); the path unchanged when nothing
// matches.
fs::path FindNoCase(const fs::path& path);

// Reads the whole file (found without regard to case). False when it cannot
// be opened or read.
bool ReadWholeFile(const fs::path& path, std::string& bytes);
// ReadWholeFile for a text that a spreadsheet or another program may have
// saved with the UTF-8 byte-order mark (EF BB BF) in front: the mark is no
// part of the text and is dropped.
bool ReadTextFile(const fs::path& path, std::string& text);
// Splits text into lines ending at CR LF, CR or LF alone. A last line
// without an end counts; an end at the very end adds no empty line.
std::vector<std::string> SplitLines(const std::string& text);
// ReadWholeFile then SplitLines.
bool ReadLines(const fs::path& path, std::vector<std::string>& lines);

// Replaces the file with `bytes`: written to a temporary file beside it,
// flushed, then renamed over it, so a failure leaves the old file as it was.
// A file spelled in another case on disk is the one replaced. With `log`, a
// failure is written to it with the step that failed and the system's
// reason ("No space left on device").
bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const EventLog* log = nullptr);
// WriteFileAtomic for a file that holds a secret: the new file is private
// (owner only) from the start, and the path is taken as spelled.
bool WritePrivateFileAtomic(const fs::path& path, std::string_view bytes);

// WriteFileAtomic with the bytes given piece by piece, so that a large file
// is never held whole: each piece goes to the temporary file at once, and
// Commit flushes it and renames it over the file. Until then the old file
// stays as it was; a replacement dropped without Commit (its writer failed)
// removes its temporary file. After a failed step the pieces that follow
// are not written, Commit returns false, and `log` has the step's line as
// WriteFileAtomic writes it.
class FileReplacement {
public:
    explicit FileReplacement(const fs::path& path, const EventLog* log = nullptr);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void Write(std::string_view bytes);
    // True when the file now holds every piece written.
    bool Commit();

private:
    friend bool WritePrivateFileAtomic(const fs::path& path, std::string_view bytes);
    // `target` as spelled; private files are the owner's only.
    FileReplacement(const fs::path& target, bool ownerOnly, const EventLog* log);
    void fail(std::string why);
    // Closes and removes the temporary file.
    void discard();

    fs::path target_;
    std::string temporary_;
    const EventLog* log_;
    bool ownerOnly_;
    int fd_ = -1;
    std::string why_;
    bool committed_ = false;
};

// Writes all of `bytes` to an open file descriptor, going on after an
// interrupted write. False on failure.
bool WriteAll(int fd, std::string_view bytes);
// The moment this program was loaded, before any file of its own was written.
fs::file_time_type ProgramStartTime();
// The mkstemp pattern of the temporary file that a write of `target` goes
// through, beside it: ".quibbo-" + the target's file name + ".XXXXXX".
std::string TemporaryPattern(const fs::path& target);
// Removes the temporary files that interrupted writes left in `folder` (not
// in its sub-folders): regular files named by TemporaryPattern for a file
// this program writes (Config.CSV, RemoteID.csv, a session log, its quit
// copy, timing files and captures, ROVEVEVUDUVU.INI, Options.csv,
// web_voting_config.ini), with six letters or digits in place of XXXXXX,
// last written before `before`, so that a write of another program running
// now is never touched. Nothing else is removed, however it is named: the
// instructor's ".quibbo-Roster.txt.backup" stays. Returns the files removed.
std::vector<fs::path> RemoveStaleTemporaries(const fs::path& folder, fs::file_time_type before = ProgramStartTime());
// Appends to the file (created when missing). False on failure, with the
// system's reason in `why` when given.
bool AppendToFile(const fs::path& path, const std::string& bytes, std::string* why = nullptr);

// True when the length of the file can be read.
bool FileExists(const fs::path& path);
bool FolderExists(const fs::path& path);
// Creates the folder and all missing parents; true when it exists afterwards.
bool MakeDirectory(const fs::path& path);

// Creates an empty file with a unique name in the temporary folder, named
// from the first three characters of `prefix`; its full path, or empty.
std::string MakeTempFileName(const std::string& prefix);
// Replaces the file with the text followed by CR LF.
bool WriteTextFile(const fs::path& path, const std::string& text);

} // namespace quibbo
