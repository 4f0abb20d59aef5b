/*
 * Builds one update package in memory: a start replaces the old one, later calls append to it in
 * order, and the commit hands it to the library. A flag that only positive numbers can set gates
 * every step after the start.
 */
#include "platform/update.h"

#include <utility>

namespace korvan {

bool kwUpdater::StartClientUpdate(int taxYear, int familyId, int clientId) {
    started_ = taxYear > 0 && familyId > 0 && clientId > 0;
    package_ = {.taxYear = taxYear, .familyId = familyId, .clientId = clientId};
    return started_;
}

void kwUpdater::SetKeywordData(int keyword, std::string_view text, int code) {
    if (!started_ || keyword <= 0)
        return;
    if (package_.groups.empty())
        package_.groups.push_back({});
    package_.groups.back().keywords.push_back(
        {.keyword = keyword, .text = std::string(text), .code = code, .mode = UpdateMode::First});
}

void kwUpdater::SetGroup(int keyword, int code, std::string_view text, bool rewritesKey, UpdateMode mode) {
    if (!started_ || keyword <= 0)
        return;
    package_.groups.push_back({.groupKeyword = keyword,
                               .keyText = std::string(text),
                               .code = code,
                               .mode = mode,
                               .rewritesKey = rewritesKey});
}

bool kwUpdater::CommitClientUpdate() {
    // Clears the flag before delivering, so a second commit returns false even when the delivery
    // failed.
    if (!std::exchange(started_, false))
        return false;
    return package_.groups.empty() || library_.DeliverClientUpdate(package_);
}

}  // namespace korvan
