// Turns a typed name, alias or abbreviation into a keyword, asking the preparer when several fit.
//
// An abbreviation is the name's first letter followed by any of its other letters in order. A '?' stands
// for any letter and, at the end, asks to choose from everything that fits.
#pragma once

#include <string_view>

namespace korvan {

class EditorKernel;
class EntryDocument;

// The numbers are those of the messages.
enum class NameFailure { None = 0, Cancelled = 34, NoMatch = 161, TooMany = 162, OutOfJurisdiction = 830 };

struct NameMatch {
    int kwIndex = -1;
    int presetCode = 0;  // the code that an alias proposes
    NameFailure failure = NameFailure::None;

    explicit operator bool() const { return kwIndex > 0; }
};

// A linked keyword leads to its owner. A failure has been explained to the preparer.
NameMatch ResolveKeywordName(const EditorKernel& kernel, EntryDocument& document, std::string_view text);
// Never gives a linked keyword, and explains nothing.
NameMatch MatchKeywordAbbreviation(const EditorKernel& kernel, EntryDocument& document,
                                   std::string_view text);

}  // namespace korvan
