/*
 * Builds the table that maps each course-management system's name to the function reading its
 * roster export into the store; the constructor is the only code here.
 */
#include "courses/CmsRosterReaders.h"

#include "courses/RosterImport.h"

namespace quibbo {

RosterReaders::RosterReaders()
{
    // Several names share one reader: the four Blackboard names all go to ReadBlackboardRoster,
    // and both WebCT Vista names to ReadWebCtRoster.
    const std::pair<const char*, void (*)(Store&)> table[] = {
        {"WEB CT V", ReadWebCtRoster},
        {"WEB CT", ReadWebCtRoster},
        {"ANGEL", ReadAngelRoster},
        {"D2L", ReadD2LRoster},
        {"BB", ReadBlackboardRoster},
        {"BLACKBOARD", ReadBlackboardRoster},
        {"BB73", ReadBlackboardRoster},
        {"BB80", ReadBlackboardRoster},
        {"MOODLE", ReadMoodleRoster},
        {"SAKAI", ReadSakaiRoster},
        {"WEB CT CE 4.1", ReadWebCtCE41Roster},
        {"WEB CT CE 6.1", ReadWebCtCE61Roster},
    };
    for (const auto& [cms, reader] : table)
        readers_[cms] = reader;
}

} // namespace quibbo
