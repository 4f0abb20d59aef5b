/*
 * Keeps one handler for each command and consults it afresh at every query, so availability
 * follows the current state of whoever bound it.
 */
#include "editor/document/commands.h"

#include <utility>

namespace korvan {

void CommandTable::Bind(Command command, Handler handler) {
    handlers_.insert_or_assign(command, std::move(handler));
}

void CommandTable::Unbind(Command command) {
    handlers_.erase(command);
}

CommandState CommandTable::stateOf(Command command) const {
    const auto found = handlers_.find(command);
    if (found == handlers_.end())
        return {};
    const Handler& handler = found->second;
    return {.enabled = !handler.enabled || handler.enabled(),
            .checked = handler.checked && handler.checked()};
}

bool CommandTable::Run(Command command) {
    // An unbound command counts as disabled and stops here, before at() could throw for it.
    if (!stateOf(command).enabled)
        return false;
    // A copy, since the command may change the bindings while it runs.
    const std::function<void()> run = handlers_.at(command).run;
    run();
    return true;
}

}  // namespace korvan
