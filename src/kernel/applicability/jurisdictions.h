// The jurisdictions in which the open return is filed, and the keywords that exist in them.
//
// In a mask, jurisdiction code n is bit n for a T1 and bit n - 1 for the other return types, which
// makes Quebec bit 1 in all of them. In a keyword's own mask bit 0 means "everywhere".
#pragma once

namespace korvan {

class TaxReturn;

inline constexpr int kQuebecBit = 1;

// Rebuilds the return's mask from its jurisdiction keywords, by the rules of its return type.
void BuildJurisdictionMask(TaxReturn& taxReturn);

bool KwHasJurisdiction(const TaxReturn& taxReturn, int bit, int kwIndex);
bool IsKwInJurisdiction(const TaxReturn& taxReturn, int kwIndex);

// Whether a keyword takes a sub-value for each jurisdiction.
enum class JurisdictionStatus {
    Split = 0,
    NoJurisdiction = 1,
    NotSplit = 2,
    SplitElsewhere = 3,
    TooEarly = 5
};
JurisdictionStatus GetKwJurisdictionStatus(const TaxReturn& taxReturn, int kwIndex);

}  // namespace korvan
