// Whether a value may stand at an address, and which values a new selector code turns out.
#pragma once

#include "kernel/store/kw_data_item.h"

namespace korvan {

class TaxReturn;

// Whether a comparison value could be carried over to this address. The item remembers the answer,
// which is given again unless `force` is set.
bool CheckKwDataItem(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, const KwDataItem& item,
                     bool force);

// A selector is a group's first keyword or an owner; its section is the rest of that occurrence, or
// the owner's rows. Deletes, under the filed-return guard, what the selector's code does not allow.
void DropInapplicableSectionValues(TaxReturn& taxReturn, const tagKwDataIdx_s& selector);
bool WouldCodeDropSectionValues(const TaxReturn& taxReturn, const tagKwDataIdx_s& selector, int code);

}  // namespace korvan
