// How the stored texts of one keyword are shown in the columns of its rows.
#pragma once

#include <string>
#include <string_view>

#include "kernel/catalogue/keyword_definition.h"
#include "kernel/setup/kernel_globals.h"

namespace korvan {

class TaxReturn;

class RowTexts {
public:
    RowTexts(const TaxReturn& taxReturn, int kwIndex) : return_(taxReturn), kwIndex_(kwIndex) {}

    // A `typed` text comes from the entry line, where a code already stands as its display text.
    std::string Value(DataType type, std::string_view text, bool typed) const;
    std::string SecondText(DataType type, std::string_view text, bool typed, int yearOffset) const;
    std::string Comparison(DataType type, std::string_view text, int yearOffset) const;

private:
    std::string Shown(DataType type, std::string_view text, bool typed, int yearOffset) const;

    const TaxReturn& return_;
    int kwIndex_;
};

// How many years the comparison data lies from the open return; the texts of some codes name a year.
int ComparisonYearOffset(RhsMode mode);

}  // namespace korvan
