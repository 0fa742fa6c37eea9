/*
 * Checks what RosterRenameFailure gives for the errno of a failed roster rename: codes meaning the
 * file is held open share one fixed warning, and other codes are reported by number.
 */
#include "courses/RosterFileNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace quibbo;

TEST(RosterRenameFailureTest, AFileInUseGetsTheRosterWarning)
{
    for (int error : {EACCES, EPERM, EBUSY}) {
        const RosterRenameMessage m = RosterRenameFailure(error);
        EXPECT_EQ(m.title, "Warning!") << error;
        EXPECT_EQ(m.text,
                  "Your class roster appears to be incorrectly named (\x93" "class.txt.txt\x94 or \x93roster.txt.txt\x94 "
                  "instead of \x93" "class.txt\x94 \r\nor \x93roster.txt.\x94 The software cannot rename the file "
                  "properly because it is open and in use in another program. \r\n Please close the file so that we "
                  "may fix the file extension and then restart Quibbo.")
            << error;
    }
    // ENOENT stands for the other codes here: the title carries its decimal value, and the text is
    // whatever strerror returns.
    const RosterRenameMessage other = RosterRenameFailure(ENOENT);
    EXPECT_EQ(other.title, "Error while renaming file : " + std::to_string(ENOENT));
    EXPECT_EQ(other.text, std::strerror(ENOENT));
}
