// The names that the rows of the statements' items show beside their amounts.
#pragma once

#include "views/rows/row_painter.h"

namespace korvan {

class KeywordDictionary;
class TaxReturn;

// Empty for a return without financial statements.
CodesBesideAmounts StatementItemCodes(const TaxReturn& taxReturn, const KeywordDictionary& dictionary);

}  // namespace korvan
