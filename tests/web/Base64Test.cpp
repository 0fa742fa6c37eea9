// The service's Base64: standard alphabet and padding, MIME line breaks,
// and the decoder's tolerance of what it does not know.
#include "web/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace quibbo {
namespace {

TEST(Base64, EncodesKnownTextsAndBlanks)
{
    const struct {
        std::string text, encoded;
    } cases[] = {
        {"", ""},
        {"    ", ""},  // a text of blanks encodes to nothing
        {"StartSession", "U3RhcnRTZXNzaW9u"},
        {"EndPolling", "RW5kUG9sbGluZw=="},
        {"Votes", "Vm90ZXM="},
        {" a ", "IGEg"},  // outer blanks are encoded too
        {std::string("\xE9\xFF", 2), "6f8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.text), c.encoded) << c.text;
        if (!c.encoded.empty())
            EXPECT_EQ(Base64Decode(c.encoded), c.text) << c.encoded;
    }
}

TEST(Base64, BreaksLinesAfterEvery76CharactersButTheLast)
{
    const std::string e57 = Base64Encode(std::string(57, 'x'));
    EXPECT_EQ(e57.size(), 76u);
    EXPECT_EQ(e57.find('\r'), std::string::npos);

    const std::string e58 = Base64Encode(std::string(58, 'x'));
    ASSERT_EQ(e58.size(), 76u + 2 + 4);
    EXPECT_EQ(e58.substr(76, 2), "\r\n");
    EXPECT_TRUE(e58.ends_with("eA=="));

    const std::string e114 = Base64Encode(std::string(114, 'x'));
    ASSERT_EQ(e114.size(), 76u + 2 + 76);
    EXPECT_EQ(e114.substr(76, 2), "\r\n");
    EXPECT_FALSE(e114.ends_with("\r\n"));
    EXPECT_EQ(Base64OneLine(e114).size(), 152u);
}

TEST(Base64, DecoderToleratesWhatItDoesNotKnow)
{
    const struct {
        std::string encoded, decoded;
    } cases[] = {
        {"", ""},
        {"  ", ""},
        {"Vm90\r\nZXM=", "Votes"},     // CR LF pairs go wherever they stand
        {"V=m9=0ZXM", "Votes"},        // and so does every "="
        {"Vm90Z", "Vot"},              // a single character left over is dropped
        {"Q", ""},
        {"\nm90", std::string("\x02\x6f\x74", 3)},  // a lone LF counts as "A"
        {"!!!!", std::string(3, '\0')},             // so does any other stranger
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.encoded), c.decoded) << c.encoded;
}

TEST(Base64, EveryByteComesBackUnchanged)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    for (size_t len : {1u, 2u, 3u, 56u, 57u, 58u, 200u, 255u}) {
        const std::string text = "x" + all.substr(0, len - 1);
        EXPECT_EQ(Base64Decode(Base64Encode(text)), text) << len;
        EXPECT_EQ(Base64Decode(Base64OneLine(Base64Encode(text))), text) << len;
    }
}

} // namespace
} // namespace quibbo
