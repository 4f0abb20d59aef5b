// New clients wait in a list, kept in the host's profile, until a save has given them a name under which
// the document vault can file them.
#pragma once

#include <string>

#include "platform/types.h"

namespace korvan {

class DocumentDialogs;
class EditorKernel;
struct EditorHostContext_t;

// Each return type has a list of its own.
class VaultTags {
public:
    VaultTags(const EditorHostContext_t& host, ReturnType type);

    // Does nothing in an office that never creates clients in the vault.
    void InsertTagForDocVault(int clientId) const;
    bool IsTaggedForDocVault(int clientId) const;
    void RemoveTagForDocVault(int clientId) const;

private:
    std::string Read() const;
    void Write(std::string_view list) const;

    const EditorHostContext_t& host_;
    std::string key_;
};

// Files the client whose values the kernel holds, if it is tagged.
void ExportClientToDocVault(const EditorKernel& kernel, DocumentDialogs& dialogs, int clientId);

}  // namespace korvan
