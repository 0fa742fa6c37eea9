// A class roster as the roster load reads it for the course's CMS setting:
// Roster.txt, or the export of a course-management system. The build names
// the setting (QUIBBO_FUZZ_CMS, and QUIBBO_FUZZ_CMS2 when a second reader
// takes the same file) and the file the input becomes (QUIBBO_FUZZ_EXPORT);
// RemoteID.csv and the INI file are read on the way, as the program does.
// Every row the load leaves must hold a student ID.
#include "FuzzCourse.h"

#include "courses/RosterImport.h"
#include "platform/CodePage.h"
#include "store/Roster.h"

using namespace quibbo;
using namespace quibbo::fuzz;

// ICU makes its Latin spelling of a script at the first text in it, the
// Chinese one in half a second or more: made here, once, so that no input
// is timed with it; so are those of the Cyrillic alphabets, a word of each.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Utf8ToAnsi("\xCE\xB1 \xD0\xB6 \xE7\x8E\x8B \xE3\x81\x82 \xE3\x82\xA2 \xEA\xB9\x80 \xD9\x85 \xD7\xA9 "
               "\xD4\xB1 \xE1\x83\x90 \xE0\xA4\x95 \xE0\xA6\x95 \xE0\xB8\x81 \xE0\xAE\x95 \xE1\x88\xB0 "
               "\xDC\x90 \xDE\x80 \xC5\x81 "
               "\xD1\x96 \xD1\x9E \xD1\x9B \xD1\x93 \xD3\x99 \xD2\xB3 \xD2\xB9");
    return 0;
}

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    static RosterReaders readers;
    ClearCourse();
    PutCourseFile(QUIBBO_FUZZ_EXPORT, AsText(data, size));
    CourseStore& c = FreshStore();
    Store& store = c.store;
    store.settings.CMS = QUIBBO_FUZZ_CMS;
    // The three ways a roster is listed.
    store.settings.CLASSREGISTRATION = std::to_string(size % 3);
    for (const char* cms : {QUIBBO_FUZZ_CMS, QUIBBO_FUZZ_CMS2}) {
        if (!*cms)
            continue;
        store.settings.CMS = cms;
        LoadRoster(store, &readers);
        const RosterTable& roster = store.roster;
        for (int i = 1; i < static_cast<int>(roster.Roster.size()); ++i) {
            const RosterEntry& e = roster.Roster[static_cast<size_t>(i)];
            if (e.StudentID.empty() && !(e.FirstName.empty() && e.LastName.empty()))
                Mismatch("roster row " + std::to_string(i) + " holds a student", "a student ID", e.LastName);
        }
    }
    return 0;
}
