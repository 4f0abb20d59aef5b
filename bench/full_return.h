// Returns as full as a busy preparer's: a client of the sample office with slips, statements and notes
// added from the catalogue until the year record is near its limit. The values are invented but varied,
// so that no row repeats another and the checks have real work.
#pragma once

#include <cstddef>
#include <string>

#include "kernel/store/tax_return.h"

namespace korvan::bench {

// A year record holds at most 32,000 bytes of keywords; this leaves room for the checks' findings.
inline constexpr std::size_t kFullYearRecord = 30'000;

// The keywords that the open return's year record would hold, without its findings.
std::size_t YearStreamSize(TaxReturn& taxReturn);

// Adds slips, statements and notes to the open return in memory until YearStreamSize reaches `bytes`.
// Returns the number of pieces added.
int FillReturn(TaxReturn& taxReturn, std::size_t bytes);

// Adds that many pieces to the comparison data, with other amounts.
void FillComparison(TaxReturn& taxReturn, int pieces);

}  // namespace korvan::bench
