// Libraries opened on first use: one that is there gives its functions; one
// that is not gives none, says why, and nothing fails harder than that.
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

using quibbo::SharedLibrary;

TEST(SharedLibraryTest, TheFirstNameThatOpensGivesItsFunctionsAndAMissingOneGivesNone)
{
    const SharedLibrary missing({"libquibbo-not-there.so.9"});
    EXPECT_FALSE(missing.Open());
    EXPECT_NE(missing.Error().find("libquibbo-not-there.so.9"), std::string::npos) << missing.Error();
    size_t (*length)(const char*) = nullptr;
    EXPECT_FALSE(missing.Find("strlen", length));
    EXPECT_EQ(length, nullptr);

    const SharedLibrary c({"libquibbo-not-there.so.9", "libc.so.6"});
    ASSERT_TRUE(c.Open()) << c.Error();
    EXPECT_TRUE(c.Error().empty());
    ASSERT_TRUE(c.Find("strlen", length));
    EXPECT_EQ(length("four"), 4u);
    int (*none)() = nullptr;
    EXPECT_FALSE(c.Find("quibbo_no_such_function", none));
}
