/*
 * Converts text between encodings by passing each character through its Unicode number. Decode and
 * TakeUtf8 produce that number, Encode and AppendUtf8 write it out again, and the public functions
 * pair one of each. The two tables are the only data, read by index to decode and searched by
 * value to encode. EscapeControls stands apart: it works on UTF-8 bytes directly and uses no
 * table.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <array>

namespace korvan {
namespace {

// The characters of bytes 0x80 to 0xFF. The five bytes that Windows-1252 leaves undefined stand
// for the control characters of the same number, so that every byte survives a round trip.
using UpperHalf = std::array<char32_t, 128>;

// Entry i stands for byte 0x80 + i, so order is meaning. A list that is one entry short would
// still compile, with a zero at the end. From 0xA0 upward each byte equals its Unicode number.
constexpr UpperHalf kAnsi = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// No character here lies below 0xA0, so the control characters that kAnsi holds become '?' on the
// way to this page.
constexpr UpperHalf kOem = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

constexpr char32_t kUnknown = U'?';

char32_t Decode(const UpperHalf& page, char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? byte : page[byte - 0x80];
}

char Encode(const UpperHalf& page, char32_t character) {
    if (character < 0x80)
        return static_cast<char>(character);
    // The position in the page gives the byte: 0x00E9 is entry 2 of kOem, hence 0x82. This inverts
    // Decode only while no character occurs twice in a page.
    const auto found = std::ranges::find(page, character);
    return static_cast<char>(found == page.end() ? kUnknown : 0x80 + (found - page.begin()));
}

// One byte becomes one byte, so the length never changes, but characters can be lost: the euro
// sign, 0x80 in kAnsi, has no place in kOem.
std::string Recode(std::string_view text, const UpperHalf& from, const UpperHalf& to) {
    std::string result(text);
    for (char& c : result)
        c = Encode(to, Decode(from, c));
    return result;
}

// Takes one character off the front of a non-empty text.
char32_t TakeUtf8(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    // Below 0xC2 lie stray continuation bytes and the leads 0xC0 and 0xC1, which could only spell
    // ASCII in two bytes. Just this byte is consumed, so C0 AF yields two '?'.
    if (lead < 0xC2)
        return kUnknown;
    int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The shifted mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t character = lead & (0x3F >> following);
    for (; following > 0; --following) {
        // The byte that breaks a sequence stays in the text and is read next as a lead: E2 41
        // gives '?' and then 'A'.
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return kUnknown;
        character = character << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Longer sequences can spell ASCII too: E0 80 AF adds up to 0x2F, a slash, and is refused
    // here.
    return character < 0x80 ? kUnknown : character;
}

// Three bytes are enough, because the characters come from kAnsi, whose highest is 0x2122. A table
// with characters above 0xFFFF would need a fourth.
void AppendUtf8(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
    } else {
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (character & 0x3F));
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string ansi;
    while (!utf8.empty())
        ansi += Encode(kAnsi, TakeUtf8(utf8));
    return ansi;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string utf8;
    for (const char c : ansi)
        AppendUtf8(utf8, Decode(kAnsi, c));
    return utf8;
}

std::string EscapeControls(std::string_view utf8) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(utf8.size());
    const auto escape = [&](std::string_view prefix, unsigned char code) {
        shown += prefix;
        shown += kDigits[code >> 4];
        shown += kDigits[code & 0xF];
    };
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        // At the last byte this is 0, which lies outside the range tested below, so a final 0xC2
        // is copied as it is.
        const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            escape("\\x", byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape("\\u00", next);
            ++at;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

std::string OemToAnsi(std::string_view oem) {
    return Recode(oem, kOem, kAnsi);
}

std::string AnsiToOem(std::string_view ansi) {
    return Recode(ansi, kAnsi, kOem);
}

}  // namespace korvan
