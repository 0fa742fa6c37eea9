/*
 * File helpers for the program's store. FindNoCase matches a path against names on disk whatever
 * their case, and the readers and existence checks go through it. Whole-file writes use
 * FileReplacement: a temporary beside the target is written, flushed and renamed over it, and any
 * failure removes the temporary and logs the reason. RemoveStaleTemporaries recognises those
 * temporaries by the same naming pattern.
 */
#include "store/Files.h"

#include "store/EventLog.h"
#include "store/Text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <regex>
#include <string_view>
#include <unistd.h>

namespace quibbo {

// An existing path comes back as given. Otherwise the parent is resolved first; the recursion
// stops where a path is its own parent, as the root is. The folder's entries are then compared by
// upper-cased name. Example: data/config.csv with Data/Config.CSV on disk gives Data/Config.CSV.
// With no match, the name as given is joined to the resolved parent.
fs::path FindNoCase(const fs::path& path)
{
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec))
        return path;
    fs::path parent = path.parent_path();
    if (!parent.empty() && parent != path && !fs::exists(parent, ec))
        parent = FindNoCase(parent);
    const fs::path dir = parent.empty() ? fs::path(".") : parent;
    const std::string wanted = Upper(path.filename().string());
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Upper(it->path().filename().string()) == wanted)
            return parent.empty() ? it->path().filename() : parent / it->path().filename();
    }
    return parent.empty() ? path : parent / path.filename();
}

bool ReadWholeFile(const fs::path& path, std::string& bytes)
{
    // A folder (or a device) under the file's name is no file to read.
    const fs::path found = FindNoCase(path);
    std::error_code ec;
    if (!fs::is_regular_file(found, ec))
        return false;
    std::ifstream in(found, std::ios::binary);
    if (!in)
        return false;
    std::string read;
    std::error_code sizeEc;
    const auto size = fs::file_size(found, sizeEc);
    if (!sizeEc)
        read.reserve(static_cast<size_t>(size));
    char chunk[1 << 16];
    // The last read fails at end of file but may still have filled part of the chunk, which gcount
    // keeps.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        read.append(chunk, static_cast<size_t>(in.gcount()));
    // On failure bytes is left untouched.
    if (in.bad())
        return false;
    bytes = std::move(read);
    return true;
}

bool ReadTextFile(const fs::path& path, std::string& text)
{
    if (!ReadWholeFile(path, text))
        return false;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return true;
}

// A CR LF pair, a lone CR or a lone LF each end a line. A final line end adds no empty line, and
// empty text gives none. Example: a, CR LF, LF, b gives a, an empty line and b.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = from;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.emplace_back(text, from, end - from);
        if (end == text.size())
            break;
        from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

bool ReadLines(const fs::path& path, std::vector<std::string>& lines)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    lines = SplitLines(bytes);
    return true;
}

// write may take fewer bytes than asked, so the loop continues from where it stopped. EINTR is
// retried, and any other error returns false with errno set.
bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

namespace {

std::string errnoText(int error) { return std::strerror(error); }

} // namespace

// Resolving case first makes the rename replace the existing file as it is spelled on disk.
FileReplacement::FileReplacement(const fs::path& path, const EventLog* log)
    : FileReplacement(FindNoCase(path), false, log)
{
}

FileReplacement::FileReplacement(const fs::path& target, bool ownerOnly, const EventLog* log)
    : target_(target), log_(log), ownerOnly_(ownerOnly)
{
    // The temporary sits in the target's folder so the rename stays within one file system and
    // replaces the target in one step. mkstemp fills in temporary_ in place. On failure temporary_
    // is cleared so discard does not unlink the pattern, and the reason fail stores makes later
    // Write and Commit do nothing.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    temporary_ = (dir / TemporaryPattern(target)).string();
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        fail("cannot make a temporary file beside it (" + errnoText(errno) + ")");
    } else if (ownerOnly_ && ::fchmod(fd_, 0600) != 0) {
        fail("cannot make it private (" + errnoText(errno) + ")");
    }
}

FileReplacement::~FileReplacement()
{
    // Without a successful Commit, the temporary is removed and the target stays as it was.
    if (!committed_)
        discard();
}

void FileReplacement::Write(std::string_view bytes)
{
    // After a failure, writes are skipped and the first reason is kept.
    if (why_.empty() && !committed_ && !WriteAll(fd_, bytes))
        fail("cannot write (" + errnoText(errno) + ")");
}

bool FileReplacement::Commit()
{
    // A second call returns the first result. fsync comes before the rename so the new bytes are
    // on disk before the name points at them.
    if (committed_ || !why_.empty())
        return committed_;
    if (::fsync(fd_) != 0) {
        fail("cannot flush (" + errnoText(errno) + ")");
        return false;
    }
    // mkstemp makes the file private; a course file keeps ordinary rights.
    if (!ownerOnly_)
        ::fchmod(fd_, 0644);
    const int closed = ::close(fd_);
    // Set whatever close returns, so discard cannot close the descriptor twice.
    fd_ = -1;
    if (closed != 0) {
        fail("cannot close (" + errnoText(errno) + ")");
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace it (" + errnoText(errno) + ")");
        return false;
    }
    committed_ = true;
    return true;
}

void FileReplacement::fail(std::string why)
{
    why_ = std::move(why);
    discard();
    // Logs only when a log is given and its level is above 0.
    if (log_ && log_->Above(0))
        log_->LogEvent("Error: Unable to write " + target_.string() + ": " + why_);
}

void FileReplacement::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const EventLog* log)
{
    FileReplacement file(path, log);
    file.Write(bytes);
    return file.Commit();
}

bool WritePrivateFileAtomic(const fs::path& path, std::string_view bytes)
{
    FileReplacement file(path, true, nullptr);
    file.Write(bytes);
    return file.Commit();
}

namespace {
// Taken while the program loads, before main runs.
const fs::file_time_type kProgramStart = fs::file_time_type::clock::now();

constexpr std::string_view kTemporaryPrefix = ".quibbo-";
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// The files this program writes whole through a temporary beside them, by
// name. A write replaces a file as it is spelled on disk, so the case of a
// name does not count. The course settings (Config.CSV), the registrations
// and the window places (ROVEVEVUDUVU.INI); the session log, its quit copy
// and its timing files, named "L" and ten characters as a session is named
// or resumed; the screen and chart captures (Images/L..._Q<n>.JPG,
// _C<n>.JPG); the remembered course of Classes (Options.csv); the web
// polling service's settings file. (The capture's bitmaps go through the
// program's private temporary folder, which is removed whole.)
const std::regex& ownFileNames()
{
    static const std::regex names(R"(Config\.CSV|RemoteID\.csv|ROVEVEVUDUVU\.INI|Options\.csv|web_voting_config\.ini)"
                                  R"(|L.{10}\.(csv|raw)|L.{10}_Q[0-9]+\.txt|L.{10}_[QC][0-9]+\.jpg)",
                                  std::regex::icase | std::regex::optimize);
    return names;
}

// Example: .quibbo-Config.CSV.a1B2c3 has the prefix, a dot seven characters from the end and six
// letters or digits after it, and its middle part Config.CSV is in the list.
bool isTemporaryName(const std::string& name)
{
    // The prefix, the name of a file the program writes, "." and the six
    // characters mkstemp put in place of XXXXXX.
    const size_t prefix = kTemporaryPrefix.size();
    const size_t suffix = kTemporarySuffix.size();
    if (name.size() < prefix + 1 + suffix || !name.starts_with(kTemporaryPrefix) ||
        name[name.size() - suffix] != '.')
        return false;
    for (size_t i = name.size() - suffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return std::regex_match(name.begin() + static_cast<std::ptrdiff_t>(prefix),
                            name.end() - static_cast<std::ptrdiff_t>(suffix), ownFileNames());
}
} // namespace

fs::file_time_type ProgramStartTime() { return kProgramStart; }

std::string TemporaryPattern(const fs::path& target)
{
    return std::string(kTemporaryPrefix) + target.filename().string() + std::string(kTemporarySuffix);
}

// Removes only regular files that are not links, carry a temporary's name and were written before
// `before`. With ProgramStartTime as `before`, this run's own temporaries survive. A folder that
// cannot be listed gives an empty list.
std::vector<fs::path> RemoveStaleTemporaries(const fs::path& folder, fs::file_time_type before)
{
    std::vector<fs::path> removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // Not through a link: only a file of its own in the folder.
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc) || !isTemporaryName(it->path().filename().string()))
            continue;
        const auto written = fs::last_write_time(it->path(), fileEc);
        if (fileEc || written >= before)
            continue;
        if (fs::remove(it->path(), fileEc))
            removed.push_back(it->path());
    }
    return removed;
}

bool AppendToFile(const fs::path& path, const std::string& bytes, std::string* why)
{
    const auto failed = [why](int error) {
        if (why)
            *why = errnoText(error);
        return false;
    };
    // O_APPEND puts each write at the current end. A new file gets 0666 less the umask.
    const int fd = ::open(FindNoCase(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno);
    if (!WriteAll(fd, bytes)) {
        // errno is saved before close, which may change it.
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    if (::close(fd) != 0)
        return failed(errno);
    return true;
}

bool FileExists(const fs::path& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::path p = FindNoCase(path);
    return fs::is_regular_file(p, ec) && !ec;
}

bool FolderExists(const fs::path& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::is_directory(FindNoCase(path), ec) && !ec;
}

// Also true when the folder already existed. There is no case resolution here.
bool MakeDirectory(const fs::path& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::string MakeTempFileName(const std::string& prefix)
{
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec);
    if (ec)
        return {};
    // The name is made of the prefix's first three characters, six characters from mkstemps and
    // .TMP. The empty file stays in place so the name stays taken, and an empty string means
    // failure.
    std::string tmpl = (dir / (prefix.substr(0, 3) + "XXXXXX.TMP")).string();
    const int fd = ::mkstemps(tmpl.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return tmpl;
}

bool WriteTextFile(const fs::path& path, const std::string& text)
{
    // One CR LF is appended. Nothing is logged on failure.
    return WriteFileAtomic(path, text + "\r\n");
}

} // namespace quibbo
