// Whether a keyword applies at an address of the open return. That decides whether the editor offers
// and shows it, whether the checks ask for it, and whether an imported value is accepted.
#pragma once

#include "kernel/store/kw_data_item.h"

namespace korvan {

class KWT;
class TaxReturn;

// On a short-form T2, Strict leaves out every keyword of a group that the form lacks; Lenient only the
// group's first.
enum class ShortForm { Lenient, Strict };

// Jurisdiction, availability, row, column, the keyword's own rule and the short form, in that order.
bool IsKwApplicable(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, ShortForm shortForm);

// Whether the keyword may take a value at all this year. (Its required level is another matter.)
bool IsRequiredKeyword(const TaxReturn& taxReturn, int kwIndex);
bool IsKwRowApplicable(const TaxReturn& taxReturn, const tagKwDataIdx_s& at);
bool IsKwColumnApplicable(const TaxReturn& taxReturn, const tagKwDataIdx_s& at);
bool KwApplicabilityRules(const TaxReturn& taxReturn, const tagKwDataIdx_s& at);
bool IsShortFormKw(const TaxReturn& taxReturn, int kwIndex, ShortForm shortForm);
bool IsJurisdictionColumnApplicable(const TaxReturn& taxReturn, int keyword);

// The codes that select which keywords of a row apply; 0 when there is none.
int GetLocationCode(const KWT& store, const tagKwDataIdx_s& at, Sides sides);
int GetParentRowCode(const TaxReturn& taxReturn, tagKwDataIdx_s at);
int GetRowKeyCode(const KWT& store, const tagKwDataIdx_s& at);
int GetLinkOwnerCode(const KWT& store, const tagKwDataIdx_s& at);
// As the two before, but 1 where nothing selects: a stand-alone keyword, or a group's first or uncoded one.
int GetRowSelectorCode(const KWT& store, const tagKwDataIdx_s& at);

// The most occurrences that the index's group may have.
int GetGroupRequirementCount(const KWT& store, int kwIndex);

}  // namespace korvan
