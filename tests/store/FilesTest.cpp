// File helpers: names found without regard to case, lines ending at CR LF, CR
// or LF, and files written whole or not at all.
#include "store/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quibbo {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Names in a folder, to see that no temporary file is left behind.
std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FindNoCase, FindsEveryPartOfThePathInTheCaseOnDisk)
{
    TempDir dir;
    WriteBytes(dir / "sessiondata/config.csv", "x");
    EXPECT_EQ(FindNoCase(dir / "SessionData/Config.CSV"), dir / "sessiondata/config.csv");
    EXPECT_EQ(FindNoCase(dir / "sessiondata/config.csv"), dir / "sessiondata/config.csv");
    // A new file keeps its own spelling, in the folder as it is on disk.
    EXPECT_EQ(FindNoCase(dir / "SessionData/RemoteID.csv"), dir / "sessiondata/RemoteID.csv");
    EXPECT_EQ(FindNoCase(dir / "Missing/File.txt"), dir / "Missing/File.txt");
}

TEST(SplitLines, LineEndsAreCrLfCrOrLf)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\nb\r\r", {"a", "", "b", ""}},
        {"", {}},
        {"last line without end", {"last line without end"}},
        {"\r\n", {""}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines) << text;
}

TEST(ReadLines, ReadsAFileInAnotherCaseAndRefusesWhatIsNoFile)
{
    TempDir dir;
    WriteBytes(dir / "ROSTER.TXT", "1,Ann\r2,Bob\n3,Cy\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLines(dir / "Roster.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"1,Ann", "2,Bob", "3,Cy"}));

    EXPECT_FALSE(ReadLines(dir / "Missing.txt", lines));
    fs::create_directories(dir / "Folder.csv");
    EXPECT_FALSE(ReadLines(dir / "Folder.csv", lines));
}

TEST(WriteFileAtomic, ReplacesTheFileSpelledInAnotherCase)
{
    TempDir dir;
    WriteBytes(dir / "config.csv", "old contents that are longer");
    ASSERT_TRUE(WriteFileAtomic(dir / "Config.CSV", "new\r\n"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"config.csv"}));
    EXPECT_EQ(ReadBytes(dir / "config.csv"), "new\r\n");
}

TEST(WriteFileAtomic, CreatesAFileWithOrdinaryRights)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "New.csv", std::string("a\0b", 3)));
    EXPECT_EQ(ReadBytes(dir / "New.csv"), std::string("a\0b", 3));
    const auto perms = fs::status(dir / "New.csv").permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(perms & fs::perms::others_read, fs::perms::none);
}

TEST(WriteFileAtomic, FailsWhereNoFileCanStand)
{
    TempDir dir;
    WriteBytes(dir / "SessionData", "a file where the folder should be");
    EXPECT_FALSE(WriteFileAtomic(dir / "SessionData/Config.CSV", "x"));
    EXPECT_EQ(ReadBytes(dir / "SessionData"), "a file where the folder should be");

    fs::create_directories(dir / "Busy.csv/inside");
    EXPECT_FALSE(WriteFileAtomic(dir / "Busy.csv", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "Busy.csv/inside"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Busy.csv", "SessionData"}));
}

// A write that fails half way (here: the file-size limit, which binds root
// too) leaves the old file whole and no temporary file beside it.
TEST(WriteFileAtomic, AFailedWriteLeavesTheOldFileAsItWas)
{
    TempDir dir;
    const std::string old = "\"COURSENAME\",\"Physics\",\"\"\r\n";
    WriteBytes(dir / "Config.CSV", old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = WriteFileAtomic(dir / "Config.CSV", std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadBytes(dir / "Config.CSV"), old);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Config.CSV"}));
}

// A write killed half way leaves its temporary file beside the target; the
// sweep at the next start removes that file and the like of any file the
// program writes, and nothing else: a name that only looks like one of them
// is the instructor's own.
TEST(RemoveStaleTemporaries, RemovesWhatACutShortWriteLeftAndNoFileOfTheInstructors)
{
    TempDir dir;
    const std::string old = "\"COURSENAME\",\"Physics\",\"\"\r\n";
    WriteBytes(dir / "Config.CSV", old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        WriteFileAtomic(dir / "Config.CSV", std::string(100000, 'x'));  // killed by SIGXFSZ
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was to be cut short";
    std::vector<std::string> left = Names(dir.path());
    ASSERT_EQ(left.size(), 2u);
    const fs::path cutShort = dir / (left[0] == "Config.CSV" ? left[1] : left[0]);

    // Every name the program writes through a temporary, whatever its case
    // on disk, and names that only look like one.
    const struct {
        const char* name;
        bool removed;
    } names[] = {
        {".quibbo-config.csv.Zz9Yy8", true},  // Config.CSV, spelled so on disk
        {".quibbo-RemoteID.csv.000000", true},
        {".quibbo-L2612131015.csv.abcdef", true},  // the session log
        {".quibbo-L2612131015.raw.ABCDEF", true},  // its quit copy
        {".quibbo-L2612131015_Q12.txt.a1b2c3", true},  // a timing file
        {".quibbo-L2612131015_Q3.JPG.a1b2c3", true},   // the screen and chart captures
        {".quibbo-L2612131015_C3.JPG.a1b2c3", true},
        {".quibbo-ROVEVEVUDUVU.INI.x9Y8z7", true},
        {".quibbo-Options.csv.qwerty", true},
        {".quibbo-web_voting_config.ini.Ab12Cd", true},
        // The instructor's own.
        {".Roster.txt.backup", false},
        {".gradebook.csv.oldold", false},
        {".photo.jpg.edited", false},
        {".quibbo-Roster.txt.backup", false},
        {".quibbo-photo.jpg.edited", false},
        {".quibbo-Config.CSV.old.a1B2c3", false},
        {".quibbo-MyConfig.CSV.a1B2c3", false},
        {".quibbo-L2612131015.xls.a1B2c3", false},
        {".quibbo-L261213101.csv.a1B2c3", false},   // nine characters of a session name
        {".quibbo-L2612131015_A1.JPG.a1B2c3", false},
        {".quibbo-L2612131015_Q.txt.a1B2c3", false},
        {".RemoteID.csv.a1B2c3", false},       // the pattern of no write of this program
        {"quibbo-Config.CSV.a1B2c3", false},   // not hidden
        {".quibbo-Config.CSV.a1B2c", false},   // not six characters
        {".quibbo-Config.CSV.a1B2c-", false},
        {".quibbo-.a1B2c3", false},            // no file name
    };
    const auto oldTime = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::vector<fs::path> stale = {cutShort};
    for (const auto& n : names) {
        WriteBytes(dir / n.name, "mine");
        fs::last_write_time(dir / n.name, oldTime);
        if (n.removed)
            stale.push_back(dir / n.name);
    }
    auto removed = RemoveStaleTemporaries(dir.path(), fs::file_time_type::clock::now() + std::chrono::hours(1));
    std::sort(removed.begin(), removed.end());
    std::sort(stale.begin(), stale.end());
    EXPECT_EQ(removed, stale);
    EXPECT_FALSE(fs::exists(cutShort));
    for (const auto& n : names)
        EXPECT_EQ(fs::exists(dir / n.name), !n.removed) << n.name;
    EXPECT_EQ(ReadBytes(dir / "Config.CSV"), old);
}

TEST(AppendToFile, CreatesThenAppends)
{
    TempDir dir;
    ASSERT_TRUE(AppendToFile(dir / "a.log", "one\r\n"));
    ASSERT_TRUE(AppendToFile(dir / "A.LOG", "two\r\n"));
    EXPECT_EQ(ReadBytes(dir / "a.log"), "one\r\ntwo\r\n");
    EXPECT_FALSE(AppendToFile(dir / "missing/a.log", "x"));
}

TEST(FileExists, TrueOnlyForAFileWhoseLengthCanBeRead)
{
    TempDir dir;
    WriteBytes(dir / "Empty.txt", "");
    WriteBytes(dir / "Roster.txt", "x");
    fs::create_directories(dir / "Folder");
    const std::pair<fs::path, bool> cases[] = {
        {dir / "Roster.txt", true},
        {dir / "ROSTER.TXT", true},
        {dir / "Empty.txt", true},
        {dir / "Missing.txt", false},
        {fs::path(), false},
        {dir / "NoFolder/Roster.txt", false},
        {dir / "Folder", false},
        {dir / "Roster.txt/below", false},
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(FileExists(path), exists) << path;

    EXPECT_TRUE(FolderExists(dir / "folder"));
    EXPECT_FALSE(FolderExists(dir / "Roster.txt"));
    EXPECT_FALSE(FolderExists(fs::path()));
}

TEST(MakeDirectory, CreatesMissingParents)
{
    TempDir dir;
    EXPECT_TRUE(MakeDirectory(dir / "Classes/Physics/SessionData"));
    EXPECT_TRUE(fs::is_directory(dir / "Classes/Physics/SessionData"));
    EXPECT_TRUE(MakeDirectory(dir / "Classes"));  // already there
    WriteBytes(dir / "File", "x");
    EXPECT_FALSE(MakeDirectory(dir / "File/Sub"));
    EXPECT_FALSE(MakeDirectory(fs::path()));
}

TEST(MakeTempFileName, CreatesAUniqueEmptyFile)
{
    const std::string a = MakeTempFileName("quibbo");
    const std::string b = MakeTempFileName("quibbo");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    const fs::path pa(a);
    EXPECT_EQ(pa.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(pa.filename().string().substr(0, 3), "qui");
    EXPECT_EQ(pa.extension(), ".TMP");
    EXPECT_TRUE(fs::is_regular_file(pa));
    EXPECT_EQ(fs::file_size(pa), 0u);
    fs::remove(a);
    fs::remove(b);
}

TEST(WriteTextFile, ReplacesTheFileWithTheTextAndCrLf)
{
    TempDir dir;
    WriteBytes(dir / "reply.ini", "a much longer old reply");
    ASSERT_TRUE(WriteTextFile(dir / "reply.ini", "[R]"));
    EXPECT_EQ(ReadBytes(dir / "reply.ini"), "[R]\r\n");
}

} // namespace
} // namespace quibbo
