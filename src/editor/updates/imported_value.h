// How a value from outside the editor is spelled for its keyword, and how it finds the one it replaces.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

class KeywordDictionary;
class TaxReturn;
struct KwDataItem;

// Decodes the text's entities and gives a date, a SIN, a postal code or a phone number its punctuation.
// Index 0 names no keyword, and only decodes.
std::string FormatImportedValue(const TaxReturn& taxReturn, std::string_view text, int kwIndex);

// Whether the second column is the one that tells a keyword's values apart.
bool IsSecondColumnInUse(const KeywordDictionary& dictionary, int kwIndex);
// The number in the column that does.
int GetItemKeyValue(const KeywordDictionary& dictionary, const KwDataItem& item);

}  // namespace korvan
