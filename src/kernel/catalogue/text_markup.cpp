/*
 * Turns stored markup into shown text, one kind of marker per pass. Descriptions resolve their
 * Quebec parts and then the year; list entries resolve year markers, tilde codes and Quebec parts,
 * in that order. The conversion from the OEM code page follows these passes, because the year
 * marker is recognised by its stored byte.
 */
#include "kernel/catalogue/text_markup.h"

#include "kernel/catalogue/stored_layout.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/code_page.h"

namespace korvan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// In a description each marker takes the blank after it along; in a list entry it does not.
enum class Blank { Taken, Left };

// With Blank::Taken, "ab <Q cd /> ef" gives "ab cd ef" when the part is kept and "ab ef" when it
// is dropped. Parts do not nest: the first "/>" closes.
std::string ResolveQuebecParts(std::string_view text, QuebecParts quebec, Blank blank) {
    const std::string_view opening = blank == Blank::Taken ? "<Q " : "<Q";
    constexpr std::string_view kClosing = "/>";
    std::string result;
    for (std::size_t start = text.find(opening); start != npos; start = text.find(opening)) {
        const std::size_t end = text.find(kClosing, start);
        // An opening without a closing mark is ordinary text, and the rest is appended unchanged.
        if (end == npos)
            break;
        result += text.substr(0, start);
        if (quebec == QuebecParts::Keep)
            result += text.substr(start + opening.size(), end - start - opening.size());
        text.remove_prefix(end + kClosing.size());
        if (blank == Blank::Taken && text.starts_with(' '))
            text.remove_prefix(1);
    }
    return result.append(text);
}

// For year 2005 a marker followed by "-1" gives 2004, and a bare marker gives 2005. A '/' after
// the marker is swallowed and ends it, so that a marker followed by "/-1" gives "2005-1". A sign
// without digits stays in the text.
std::string ResolveYearMarkers(std::string_view text, int year) {
    std::string result;
    for (std::size_t at = text.find(stored::kYearMarker); at != npos; at = text.find(stored::kYearMarker)) {
        result += text.substr(0, at);
        text.remove_prefix(at + 1);
        const std::string_view digits = LeadingDigits(Substring(text, 1));
        std::int64_t offset = 0;
        if (IsOneOf(CharAt(text, 0), "+-") && !digits.empty()) {
            offset = TextToInt(text);
            text.remove_prefix(digits.size() + 1);
        } else if (text.starts_with('/')) {
            text.remove_prefix(1);
        }
        result += std::to_string(year + offset);
    }
    return result.append(text);
}

// "~P" ... "~/P" encloses a part for print, which the editor drops unless a later "~E" claims it.
std::string ResolveTildeCodes(std::string_view text) {
    std::string result;
    std::size_t partStart = npos;
    std::size_t partEnd = npos;
    const auto take = [&](std::string_view code) {
        const bool found = StartsWithIgnoringCase(text, code);
        text.remove_prefix(found ? code.size() : 0);
        return found;
    };
    while (!text.empty()) {
        // Both tests consume their code when they match, so the last branch sees only other text,
        // which it copies one character at a time.
        if (take("~E")) {
            partStart = npos;
        } else if (!take("~/E")) {
            // The print codes are copied like other text; only their places in the result are
            // noted. The 3 is the length of "~/P", which makes the end lie behind the code.
            if (StartsWithIgnoringCase(text, "~P"))
                partStart = result.size();
            else if (StartsWithIgnoringCase(text, "~/P"))
                partEnd = result.size() + 3;
            result += text.front();
            text.remove_prefix(1);
        }
    }
    // "a~Pb~/Pc" becomes "ac", codes included. Without a "~/P" the part runs to the end, so "a~Pb"
    // becomes "a".
    if (partStart != npos && (partEnd == npos || partEnd > partStart))
        result.erase(partStart, partEnd == npos ? npos : partEnd - partStart);
    return result;
}

}  // namespace

std::string RenderDescription(std::string_view stored, int taxYear, QuebecParts quebec) {
    return OemToAnsi(SubstituteYear(ResolveQuebecParts(stored, quebec, Blank::Taken), taxYear));
}

std::string RenderEntryText(std::string_view stored, int year, QuebecParts quebec) {
    std::string text = OemToAnsi(
        ResolveQuebecParts(ResolveTildeCodes(ResolveYearMarkers(stored, year)), quebec, Blank::Left));
    // Only the first '@' is removed; later ones are shown.
    if (const std::size_t at = text.find('@'); at != npos)
        text.erase(at, 1);
    return std::string(TrimTrailingBlanks(text));
}

}  // namespace korvan
