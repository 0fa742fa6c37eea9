#pragma once
// Base64 as the web polling service speaks it: the standard alphabet with
// "=" padding, cut into lines of 76 characters by CR LF (none after the last
// line). Texts are bytes in the program's single-byte code page.
#include <string>

namespace quibbo {

// "" when the text is blank; otherwise the whole, untrimmed text encoded.
std::string Base64Encode(const std::string& text);
// "" when the text is blank; otherwise every CR LF pair and every "=" is
// dropped, any other character outside the alphabet counts as "A" (a lone
// CR or LF and blanks included), and a single character left over at the
// end is dropped. Never fails.
std::string Base64Decode(const std::string& text);

// The encoder and decoder without the blank test.
std::string Base64EncodeBytes(const std::string& bytes);
std::string Base64DecodeText(const std::string& text);

// The encoded text on one line (its CR LF pairs removed): for a URL and for
// a value stored in an INI line. The decoder reads it the same.
std::string Base64OneLine(const std::string& encoded);

} // namespace quibbo
