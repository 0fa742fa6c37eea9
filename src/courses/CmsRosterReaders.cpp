#include "courses/CmsRosterReaders.h"

#include "courses/RosterImport.h"

namespace quibbo {

void InstallRosterReaders(RosterReaders& readers)
{
    readers.Install("WEB CT V", ReadWebCtRoster);
    readers.Install("WEB CT", ReadWebCtRoster);
    readers.Install("ANGEL", ReadAngelRoster);
    readers.Install("D2L", ReadD2LRoster);
    for (const char* cms : {"BB", "BLACKBOARD", "BB73", "BB80"})
        readers.Install(cms, ReadBlackboardRoster);
    readers.Install("MOODLE", ReadMoodleRoster);
    readers.Install("SAKAI", ReadSakaiRoster);
    readers.Install("WEB CT CE 4.1", ReadWebCtCE41Roster);
    readers.Install("WEB CT CE 6.1", ReadWebCtCE61Roster);
}

} // namespace quibbo
