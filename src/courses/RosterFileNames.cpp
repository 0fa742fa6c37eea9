/*
 * Renames roster files saved with a doubled ".txt" ending to their plain names, in a fixed order.
 * It stops at the first file that cannot be renamed and shows a box that says why.
 */
#include "courses/RosterFileNames.h"

#include "platform/MessageBoxes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quibbo {

RosterRenameMessage RosterRenameFailure(int error)
{
    // Error numbers that mean the file is locked or may not be written get the roster warning; any
    // other gives its number and the C library's text for it.
    switch (error) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
        // The file is in use or may not be touched: the instructor has to
        // close it (or fix its rights) before the program can rename it.
        return {"Warning!",
                "Your class roster appears to be incorrectly named (\x93" "class.txt.txt\x94 or \x93roster.txt.txt\x94 "
                "instead of \x93" "class.txt\x94 \r\nor \x93roster.txt.\x94 The software cannot rename the file "
                "properly because it is open and in use in another program. \r\n Please close the file so that we "
                "may fix the file extension and then restart Quibbo."};
    default:
        return {"Error while renaming file : " + std::to_string(error), std::strerror(error)};
    }
}

void FixRosterFileNames(const fs::path& folder, MessageBoxes& messages)
{
    // Roster comes first, then class; a stop on the first leaves the second untried.
    const std::pair<const char*, const char*> names[] = {{"Roster.txt.txt", "Roster.txt"},
                                                         {"class.txt.txt", "class.txt"}};
    for (const auto& [doubled, plain] : names) {
        // Any case of the doubled name matches.
        const fs::path from = FindNoCase(folder / doubled);
        if (!FileExists(from))
            continue;
        // A rename here would replace the plain file, so both files are left for the instructor to
        // sort out.
        if (FileExists(folder / plain)) {
            messages.Show(
                "It seems you already have a roster file in your MyCourse folder. This may have happened "
                "because you have \r\n two roster files saved with different file extensions (e.g. "
                "\"roster.txt\" and \"roster.txt.txt\").\r\n Please review your two class roster files and "
                "remote one of them and then restart Quibbo.",
                MsgButtons::Ok, MsgIcon::Critical, "Warning!");
            return;
        }
        if (std::rename(from.c_str(), (folder / plain).c_str()) != 0) {
            // The errno that the failed rename left chooses the message.
            const RosterRenameMessage m = RosterRenameFailure(errno);
            messages.Show(m.text, MsgButtons::Ok, MsgIcon::Critical, m.title);
            return;
        }
    }
}

} // namespace quibbo
