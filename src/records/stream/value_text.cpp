/*
 * Splits the text of a value record into its parts, and builds the annotation part again from a
 * data item. Parsing takes off the origin mark first, then cuts the annotations away, and only
 * then looks for the second column; in another order, the blanks inside annotations could pass for
 * the blank between columns.
 */
#include "records/stream/value_text.h"

#include <algorithm>

#include "kernel/store/kw_data_item.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr char kAnnotationMarker = kFreeTextMarker;
constexpr std::size_t npos = std::string_view::npos;

// Returns where the blanks between the columns begin, or npos for a single column. Leading blanks
// are passed over, so " 12 34" parts behind the 12.
std::size_t FindSeparator(std::string_view text, Columns columns) {
    const std::size_t firstBlank = text.find(' ', text.find_first_not_of(' '));
    if (columns == Columns::One || firstBlank == npos)
        return npos;
    if (columns == Columns::Two)
        return firstBlank;
    const std::size_t lastBlank = text.rfind(' ');
    // The last word counts as an amount only if it is made of these characters. "Rent  100" parts
    // at 4, the first of its two blanks, while "Main St West" stays whole.
    return ConsistsOf(text.substr(lastBlank + 1), "-0123456789.^") ? text.find_last_not_of(' ', lastBlank) + 1
                                                                   : npos;
}

// The annotations are read one by one, from each marker to the next.
void ReadAnnotations(std::string_view annotations, ValueText& parsed) {
    bool noteSeen = false;
    for (std::size_t start = 0; start <= annotations.size();) {
        // The last annotation has no marker behind it and runs to the end; start then becomes the
        // size plus one, which ends the loop.
        const std::size_t end = std::min(annotations.find(kAnnotationMarker, start), annotations.size());
        const std::string_view annotation = annotations.substr(start, end - start);
        start = end + 1;
        // Only the first note annotation counts. A number outside 1 to kLastAttachedNote reads as
        // no note, but a "?" in that annotation still sets the query mark.
        if (annotation.starts_with('&') && !noteSeen) {
            noteSeen = true;
            const int note = TextToInt(annotation.substr(1));
            parsed.noteNumber = note > 0 && note <= kLastAttachedNote ? note : 0;
            parsed.queryMark |= Contains(annotation, "?");
        }
        parsed.exclamationMark |= annotation.starts_with('!');
        parsed.queryMark |= annotation.starts_with("? ");
    }
}

}  // namespace

// The marker is also the letter n-tilde, which must survive in a name; only these signs after it make
// an annotation.
std::size_t AnnotationsStart(std::string_view text) {
    std::size_t at = text.find(kAnnotationMarker);
    while (at != npos && !IsOneOf(CharAt(text, at + 1), "&!?"))
        at = text.find(kAnnotationMarker, at + 1);
    return std::min(at, text.size());
}

ValueText ParseValueText(std::string_view text, Columns columns) {
    ValueText parsed;
    parsed.accepted = text.starts_with(kOriginMarker);
    if (parsed.accepted)
        text.remove_prefix(1);

    const std::size_t annotations = AnnotationsStart(text);
    ReadAnnotations(text.substr(annotations), parsed);
    parsed.value = text.substr(0, annotations);

    // "100  200" in two columns gives "100" and "200". A lone trailing blank gives an empty second
    // text, which is not the same as none.
    if (const std::size_t blank = FindSeparator(parsed.value, columns); blank != npos) {
        parsed.secondText = TrimLeadingBlanks(parsed.value.substr(blank));
        parsed.value = parsed.value.substr(0, blank);
    }
    return parsed;
}

std::string FormatAnnotations(const KwDataItem& item, bool headsOtherRecords) {
    // A riding query mark needs a note annotation even without a note: number 0 then yields "&
    // 0?", which ParseValueText reads back as no note with the query mark set.
    const bool queryRides = item.queryMark && headsOtherRecords;
    std::string text;
    if (item.noteNumber != 0 || queryRides)
        text += kAnnotationMarker + ("& " + std::to_string(item.noteNumber)) + (queryRides ? "?" : "");
    if (item.exclamationMark)
        text += {kAnnotationMarker, '!', ' '};
    if (item.queryMark && !queryRides)
        text += {kAnnotationMarker, '?', ' '};
    return text;
}

}  // namespace korvan
