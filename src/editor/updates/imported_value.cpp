/*
 * Picks a punctuation form from a keyword's definition and the return type for the text formatter,
 * and reads the number that identifies an item from one of its two columns.
 */
#include "editor/updates/imported_value.h"

#include "kernel/store/tax_return.h"
#include "kernel/text/imported_text.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

constexpr int kHomePhoneKeyword = 1020;

ImportedForm FormOf(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    // Tested before the data type, so it wins over it: number 1020 is a phone number in a T1
    // return, but in other returns its kind and data type decide.
    if (keyword.kind == KeywordKind::Phone ||
        (keyword.number == kHomePhoneKeyword && taxReturn.returnType() == ReturnType::T1))
        return ImportedForm::Phone;
    switch (taxReturn.dictionary().GetKeywordDataType(kwIndex)) {
    case DataType::Sin: return ImportedForm::Sin;
    case DataType::PostalCode: return ImportedForm::PostalCode;
    case DataType::Phone: return ImportedForm::Phone;
    case DataType::Date: return ImportedForm::Date;
    case DataType::MonthYear: return ImportedForm::MonthAndYear;
    default: return ImportedForm::Plain;
    }
}

}  // namespace

std::string FormatImportedValue(const TaxReturn& taxReturn, std::string_view text, int kwIndex) {
    return FormatImportedText(text, FormOf(taxReturn, kwIndex), taxReturn.returnType(), taxReturn.taxYear());
}

// A subtype alone is not enough: if its second column cannot be edited, the first still identifies
// the item.
bool IsSecondColumnInUse(const KeywordDictionary& dictionary, int kwIndex) {
    return dictionary.HasKeywordSubType(kwIndex) && dictionary.IsSecondColumnEditable(kwIndex);
}

// With value "5" and secondText "12", this gives 12 when the second column is in use, otherwise 5.
int GetItemKeyValue(const KeywordDictionary& dictionary, const KwDataItem& item) {
    return TextToInt(IsSecondColumnInUse(dictionary, item.kwIndex) ? item.secondText : item.value);
}

}  // namespace korvan
