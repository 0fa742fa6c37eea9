// Arrow keys without an X display: each key writes one event-log line and
// sends nothing.
#include "platform/Clock.h"
#include "platform/KeySender.h"
#include "store/EventLog.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdlib>

namespace quibbo::test {
namespace {

// Sets DISPLAY, or removes it when given null, for as long as the object lives, and puts back what
// was there before, so neither the later cases nor other tests inherit the test's value.
class DisplayVariable {
public:
    // Both are read before the constructor body changes anything; had_ is needed because an unset
    // DISPLAY and an empty one both read back as an empty QByteArray.
    explicit DisplayVariable(const char* value) : had_(qEnvironmentVariableIsSet("DISPLAY")), old_(qgetenv("DISPLAY"))
    {
        if (value)
            qputenv("DISPLAY", value);
        else
            qunsetenv("DISPLAY");
    }
    ~DisplayVariable()
    {
        if (had_)
            qputenv("DISPLAY", old_);
        else
            qunsetenv("DISPLAY");
    }

private:
    bool had_;
    QByteArray old_;
};

TEST(KeySender, WithoutADisplayEachKeyWritesOneLogLine)
{
    // An unset and an empty DISPLAY give the same reason; a display that cannot be opened names
    // itself in the reason.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "no X display"}, {"", "no X display"}, {":9999", "cannot open X display :9999"}};
    for (const auto& [display, reason] : cases) {
        SCOPED_TRACE(display ? display : "(unset)");
        TempDir dir;
        FakeClock clock;
        EventLog log(clock);
        log.EventLogFile = dir / "events.log";
        DisplayVariable env(display);
        int events = 0;
        // The second callback counts the events handled between press and release; with no key
        // pressed it must stay at zero.
        XTestKeySender keys([&](const std::string& line) { log.LogEvent(line); }, [&] { ++events; });
        keys.PressArrow(ArrowKey::Right);
        keys.PressArrow(ArrowKey::Left);
        const std::string text = ReadBytes(dir / "events.log");
        EXPECT_NE(text.find(std::string("Arrow key Right not sent: ") + reason), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Arrow key Left not sent: ") + reason), std::string::npos) << text;
        // Two keys must give exactly two newlines, so an extra line or a line without its break
        // fails.
        size_t lines = 0;
        for (char c : text)
            lines += c == '\n';
        EXPECT_EQ(lines, 2u);
        EXPECT_EQ(events, 0) << "nothing pressed, nothing to wait for";
    }
}

} // namespace
} // namespace quibbo::test
