#pragma once
// What the fuzz targets share: a course folder of the process's own in the
// temporary folder, a store on the fake clock and the scripted message boxes
// (no real window, no real wait), the input placed as a course file, and the
// report that ends the run when a round trip does not give back what was
// written (libFuzzer then keeps the input).
#include "FuzzEntry.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/Fakes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace quibbo::fuzz {

// The program's folder (web_voting_config.ini lies there) and the course
// folder under its Classes folder: made at the first call, removed when the
// process ends.
const std::filesystem::path& ProgramFolder();
const std::filesystem::path& CourseFolder();
// Empties the course folder and makes its SessionData folder again.
void ClearCourse();
// Replaces the course file `relative` with `bytes`, folders made as needed.
void PutCourseFile(const std::string& relative, std::string_view bytes);
// The bytes of a course file; empty when it is missing.
std::string CourseFileBytes(const std::string& relative);

// Points the store at the course as the welcome screen does: the course
// folder, RemoteID.csv, the event log of a new session, and the question
// list and roster when those files are there.
void PrepareStore(Store& store);

// A store of the course as the welcome screen prepares it, on the fake
// clock and the scripted message boxes.
struct CourseStore {
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Store store{clock, messages};
    CourseStore();
};

// A store as a new run of the program has it, prepared for the course.
// Making a store touches megabytes of fresh memory, which dominates a run,
// so each process keeps a few and puts one back into its first state for
// every input: `which` (0 or 1) picks it, so a round trip can read what one
// run wrote in a second run.
CourseStore& FreshStore(int which = 0);
// The work of FreshStore on any store, and on the services: the clock back
// at its start (its monotonic count goes on), no box shown or scripted.
void ResetStore(Store& store);
void ResetServices(FakeClock& clock, ScriptedMessageBoxes& messages);

// The fuzz input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A value as a report shows it: control bytes and bytes past ASCII escaped.
std::string Printable(const std::string& s);
inline std::string Printable(std::string_view s) { return Printable(std::string(s)); }
inline std::string Printable(const char* s) { return Printable(std::string(s)); }
template <class N>
std::string Printable(N n) requires std::is_arithmetic_v<N>
{
    return std::to_string(n);
}

// Ends the run: a round trip gave back something other than what was
// written. Prints both sides (control bytes escaped) and aborts.
[[noreturn]] void Mismatch(const std::string& what, const std::string& expected, const std::string& got);

template <class A, class B>
void ExpectSame(const std::string& what, const A& expected, const B& got)
{
    if (!(expected == got))
        Mismatch(what, Printable(expected), Printable(got));
}

} // namespace quibbo::fuzz
