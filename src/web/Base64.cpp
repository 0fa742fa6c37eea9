/*
 * Encodes bytes as Base64 in 76-character lines joined by CR LF, and decodes such text back.
 * Decoding skips CR LF pairs and every "=", and reads any other byte outside the alphabet as value
 * 0. The blank-testing wrappers turn a blank input into "", and the one-line form strips the line
 * breaks.
 */
#include "web/Base64.h"

#include "store/Text.h"

#include <array>

namespace quibbo {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLine = 76;

// Each alphabet character's value; 0 for every other byte.
constexpr std::array<unsigned char, 256> reverseTable()
{
    // Zero-filled, so every byte outside the alphabet decodes as 0, the value of "A".
    std::array<unsigned char, 256> t{};
    for (unsigned char i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kReverse = reverseTable();

bool blank(const std::string& s) { return Trim(s).empty(); }

} // namespace

std::string Base64EncodeBytes(const std::string& bytes)
{
    const size_t n = bytes.size();
    std::string plain;
    // Four characters for each started group of three bytes: 5 bytes reserve 8.
    plain.reserve((n + 2) / 3 * 4);
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        plain += kAlphabet[b(i) >> 2];
        plain += kAlphabet[((b(i) & 3) << 4) | (b(i + 1) >> 4)];
        plain += kAlphabet[((b(i + 1) & 15) << 2) | (b(i + 2) >> 6)];
        plain += kAlphabet[b(i + 2) & 63];
    }
    // One byte left over gives two characters and "==": its 8 bits fill one 6-bit value and the
    // top of the next. Two bytes left over give three characters and "=".
    if (n - i == 1) {
        plain += kAlphabet[b(i) >> 2];
        plain += kAlphabet[(b(i) & 3) << 4];
        plain += "==";
    } else if (n - i == 2) {
        plain += kAlphabet[b(i) >> 2];
        plain += kAlphabet[((b(i) & 3) << 4) | (b(i + 1) >> 4)];
        plain += kAlphabet[(b(i + 1) & 15) << 2];
        plain += "=";
    }
    // A CR LF after every full line of 76 characters but the last.
    std::string out;
    // An upper bound: 152 characters need only one break but reserve room for two.
    out.reserve(plain.size() + plain.size() / kLine * 2);
    for (size_t at = 0; at < plain.size(); at += kLine) {
        if (at > 0)
            out += "\r\n";
        // A count past the end copies only what is left, so the last line may be shorter.
        out.append(plain, at, kLine);
    }
    return out;
}

std::string Base64DecodeText(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR followed by LF is skipped; a lone CR or LF is kept and decodes as 0.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        // An "=" is dropped wherever it stands, not only at the end.
        if (text[i] != '=')
            kept += text[i];
    }
    const auto v = [&](size_t k) { return static_cast<unsigned>(kReverse[static_cast<unsigned char>(kept[k])]); };
    const size_t m = kept.size();
    std::string out;
    out.reserve(m / 4 * 3 + 2);
    size_t k = 0;
    for (; k + 4 <= m; k += 4) {
        out += static_cast<char>(((v(k) << 2) | (v(k + 1) >> 4)) & 0xFF);
        out += static_cast<char>(((v(k + 1) << 4) | (v(k + 2) >> 2)) & 0xFF);
        out += static_cast<char>(((v(k + 2) << 6) | v(k + 3)) & 0xFF);
    }
    // Two leftover characters give one byte and three give two. A single leftover carries only 6
    // bits and gives nothing.
    if (m - k >= 2)
        out += static_cast<char>(((v(k) << 2) | (v(k + 1) >> 4)) & 0xFF);
    if (m - k == 3)
        out += static_cast<char>(((v(k + 1) << 4) | (v(k + 2) >> 2)) & 0xFF);
    return out;
}

std::string Base64Encode(const std::string& text)
{
    return blank(text) ? std::string() : Base64EncodeBytes(text);
}

std::string Base64Decode(const std::string& text)
{
    return blank(text) ? std::string() : Base64DecodeText(text);
}

std::string Base64OneLine(const std::string& encoded)
{
    std::string out;
    out.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '\r' && i + 1 < encoded.size() && encoded[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += encoded[i];
    }
    return out;
}

} // namespace quibbo
