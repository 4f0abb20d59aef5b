// The keywords that may not take a value: in this installation, or for the open client.
#pragma once

#include <set>

namespace korvan {

class BlockedKwSet {
public:
    void AddForSetup(int keyword) { setupItems_.insert(keyword); }
    void AddForClient(int keyword) { clientItems_.insert(keyword); }
    void ClearSetupList() { setupItems_.clear(); }
    void ClearClientList() { clientItems_.clear(); }

    bool Contains(int keyword) const {
        return setupItems_.contains(keyword) || clientItems_.contains(keyword);
    }

private:
    std::set<int> setupItems_;
    std::set<int> clientItems_;
};

}  // namespace korvan
