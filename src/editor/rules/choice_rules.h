// Which codes a keyword offers, beyond what the catalogue says. Both tests judge the context's target.
#pragma once

#include "editor/entry/entry_context.h"

namespace korvan {

struct ChoiceTest {
    bool unique = false;        // the code may be used once, even if the keyword does not say so
    bool samePartOnly = false;  // only values of the target's part use a code up
};

// False when the code is left out of the list.
bool IsEnumChoiceAllowed(const EntryContext& context, int code);
// False when the code is taken or excluded, and so shown disabled.
bool IsEnumChoiceAvailable(const EntryContext& context, int code, ChoiceTest test = {});

}  // namespace korvan
