#include "views/rows/statement_codes.h"

#include "gifi/statement_keywords.h"
#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/store/tax_return.h"
#include "views/qt_text.h"

namespace korvan {

CodesBesideAmounts StatementItemCodes(const TaxReturn& taxReturn, const KeywordDictionary& dictionary) {
    if (!IsBusiness(taxReturn.returnType()))
        return {};
    const EnumerationTable& lists = taxReturn.enumerations();
    CodesBesideAmounts codes;
    for (const EnumEntry& entry : lists.entries(kGifiCodeList))
        codes.texts.push_back(ToQString(lists.GetEnumEntryText(entry)));
    const int item = taxReturn.address(kw::GifiItem).kwIndex;
    codes.amountWidth = dictionary.GetKeywordFieldWidth(item);
    codes.codeWidth = lists.GetEnumFieldWidth(kGifiCodeList)
                          .value_or(dictionary.GetKeywordSubFieldWidth(item).value_or(SubFieldWidth{}).width);
    return codes;
}

}  // namespace korvan
