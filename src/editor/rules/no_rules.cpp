// No keyword has an entry rule of its own yet: the catalogue alone decides what may be entered.
#include "editor/rules/choice_rules.h"
#include "editor/rules/entry_triggers.h"
#include "editor/rules/value_rules.h"

namespace korvan {

bool IsEnumChoiceAllowed(const EntryContext&, int) {
    return true;
}

bool IsEnumChoiceAvailable(const EntryContext&, int, ChoiceTest) {
    return true;
}

void RunKeywordEntryTriggers(const EntryContext&, EntryDocument&) {}

}  // namespace korvan
