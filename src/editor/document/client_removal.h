// Deleting a client, or the family that hangs on one, from every tax year.
//
// Nothing changes until Delete, and the vault, the portal, the audit trail and the host hear of a removal
// only once it has happened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/flat.h"

namespace korvan {

class DocumentDialogs;
class EditorKernel;

class ClientRemoval {
public:
    // Nothing when the client is unknown, or may not be removed by this user, who has then been told.
    static std::optional<ClientRemoval> Prepare(EditorKernel& kernel, int clientId);

    // Asks the user and then the plug-in.
    [[nodiscard]] bool Confirm(DocumentDialogs& dialogs) const;
    // The family must not be open in the editor.
    [[nodiscard]] bool Delete() const;

    bool removes(int clientId) const;

private:
    ClientRemoval(EditorKernel& kernel, CZqDbRec client);

    bool IsConfirmationSuppressed() const;
    bool ConfirmDeletion(DocumentDialogs& dialogs) const;
    bool ConfirmRevokingSignatures(DocumentDialogs& dialogs) const;
    bool HasPluginPermission() const;
    void Forget(const CZqDbRec& member) const;

    EditorKernel* kernel_;
    CZqDbRec client_;
    bool wholeFamily_ = false;
    std::vector<CZqDbRec> members_;  // those who go
};

}  // namespace korvan
