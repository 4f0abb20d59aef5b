// The two services outside the suite that keep their own list of the office's clients: the document
// vault and the client portal. Both are reached through the utility library. An operation that
// changes something is true on success.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

enum class eCreateClientChoice { Always = 0, Never = 1, Ask = 2 };

class DocVault {
public:
    virtual ~DocVault() = default;

    virtual bool IsDocVaultEnabled() const = 0;
    virtual std::string GetDocVaultDataDirectory() const = 0;
    virtual eCreateClientChoice IsDvltCreateClientEnabled() const = 0;
    virtual bool IsDvltExportSINEnabled() const = 0;
    virtual bool IsDvltExportEmailEnabled() const = 0;

    virtual bool IsDvltClientExist(int clientId) const = 0;
    // The name under which the vault files the client.
    virtual std::string GetDocVaultClientID(int clientId) const = 0;
    virtual bool AddClientToDocVault(int clientId, std::string_view name, std::string_view directory) = 0;
    virtual bool SetDocVaultClientSIN(int clientId, std::string_view sin) = 0;
    virtual bool SetDocVaultClientEmail(int clientId, std::string_view email) = 0;
};

struct UlvexClientInfo {
    std::string signingOfficer = {};  // of a corporation; empty when it has none
    int pendingSignatures = 0;
};

class ClientPortal {
public:
    virtual ~ClientPortal() = default;

    virtual bool IsUlvexDefault() const = 0;
    // Nothing when the portal does not know the client.
    virtual std::optional<UlvexClientInfo> GetUlvexClientInfo(int clientId) const = 0;
    bool HasUlvexEsignaturePendingRequests(int clientId) const {
        const std::optional<UlvexClientInfo> info = GetUlvexClientInfo(clientId);
        return info && info->pendingSignatures > 0;
    }

    // For a client that the portal does not know, these succeed with nothing to do.
    virtual bool RevokeAllUlvexEsignatureRequests(int clientId) = 0;
    virtual bool DeleteUlvexSigningOfficerClient(int clientId) = 0;
    virtual bool DeleteUlvexClient(int clientId) = 0;
    virtual bool UlvexClientRenumber(int oldId, int newId) = 0;
};

}  // namespace korvan
