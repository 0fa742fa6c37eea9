#pragma once
// The course's roster files saved with a doubled ending ("Roster.txt.txt",
// "class.txt.txt", as an editor that adds ".txt" leaves them): renamed to
// their plain names at start-up, or the instructor is told why not.
#include "store/Files.h"

#include <string>

namespace quibbo {

class MessageBoxes;

// The message box of a roster file that could not be renamed at start-up:
// a file in use or without the rights to rename it gets the roster warning,
// any other failure its error number and description. Texts in ANSI.
struct RosterRenameMessage {
    std::string title;
    std::string text;
};
RosterRenameMessage RosterRenameFailure(int error);

// Renames "Roster.txt.txt" and then "class.txt.txt" (any case) in the course
// folder to their plain names. A plain file already there, or a rename that
// fails, shows its warning and stops: no later file is tried.
void FixRosterFileNames(const fs::path& courseFolder, MessageBoxes& messages);

} // namespace quibbo
