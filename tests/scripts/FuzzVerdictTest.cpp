// scripts/fuzz's verdict on the inputs of a target of known cost
// (fuzz/known_cost.cpp): an input is judged by the processor time it takes,
// whatever the clock says of it or of the inputs before it.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace quibbo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct VerdictCase {
    const char* what;
    // The seeds, which the target runs smallest first.
    std::vector<std::string> inputs;
    // The input the run fails at and writes out; none when it passes.
    const char* slow;
};

// libFuzzer writes out an input slow on the clock only when it is slower
// than the slowest so far: after the wait, an input of 1.5 s went unjudged.
const VerdictCase kCases[] = {
    {"an input of 1.5 s of processor time after one slow on the clock only", {"wait 2000", "processor 1500"},
     "processor 1500"},
    {"an input of 0.5 s after one slow on the clock only and a set-up of 1.5 s at its first call",
     {"wait 2000", "set-up 1500", "processor 500"}, nullptr},
};

TEST(FuzzVerdict, EachInputIsJudgedByItsOwnProcessorTime)
{
    const fs::path findings = fs::path(QUIBBO_FUZZ_BUILD) / "findings" / "known_cost";
    for (const VerdictCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir keep;
        for (std::size_t i = 0; i < c.inputs.size(); ++i)
            WriteBytes(keep / "known_cost" / ("seed" + std::to_string(i)), c.inputs[i]);
        fs::remove_all(findings);

        // One second, which the seeds outlast: the run makes no input of its
        // own.
        QProcess fuzz;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUIBBO_FUZZ_BUILD", QUIBBO_FUZZ_BUILD);
        env.insert("QUIBBO_FUZZ_KEEP", QString::fromStdString(keep.path().string()));
        fuzz.setProcessEnvironment(env);
        fuzz.setProcessChannelMode(QProcess::MergedChannels);
        fuzz.start("bash", {QUIBBO_SCRIPTS "/fuzz", "1", "1", "known_cost"});
        ASSERT_TRUE(fuzz.waitForFinished(180 * 1000));
        const std::string out = fuzz.readAll().toStdString();
        SCOPED_TRACE(out);

        if (!c.slow) {
            EXPECT_EQ(fuzz.exitCode(), 0);
            EXPECT_TRUE(std::regex_search(out, std::regex("known_cost +ok ")));
            continue;
        }
        EXPECT_NE(fuzz.exitCode(), 0);
        EXPECT_TRUE(std::regex_search(out, std::regex(R"(known_cost +FAIL +\(a slow input\))")));
        EXPECT_NE(out.find("SLOWER THAN 1 S"), std::string::npos);
        std::smatch written;
        ASSERT_TRUE(std::regex_search(out, written, std::regex("Test unit written to (\\S+)")));
        EXPECT_EQ(fs::path(written[1].str()).parent_path(), findings);
        EXPECT_EQ(ReadBytes(written[1].str()), c.slow);
    }
    fs::remove_all(findings);
}

} // namespace
} // namespace quibbo
