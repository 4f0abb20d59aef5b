// The document vault and the client portal as lists kept in the data folder. Nothing leaves the office.
#pragma once

#include "platform/local/sql.h"
#include "platform/local/workstation.h"
#include "platform/online_services.h"

namespace korvan {

class LocalVault final : public DocVault {
public:
    struct Options {
        bool enabled = false;
        eCreateClientChoice createChoice = eCreateClientChoice::Always;
        bool exportSin = true;
        bool exportEmail = true;
    };

    struct Client {
        std::string name;
        std::string sin = {};
        std::string email = {};

        bool operator==(const Client&) const = default;
    };

    // Client numbers are per return type, so the vault follows the one that the host has chosen.
    LocalVault(const Workstation& station, const ReturnType& type);

    bool IsDocVaultEnabled() const override { return options.enabled; }
    std::string GetDocVaultDataDirectory() const override;
    eCreateClientChoice IsDvltCreateClientEnabled() const override { return options.createChoice; }
    bool IsDvltExportSINEnabled() const override { return options.exportSin; }
    bool IsDvltExportEmailEnabled() const override { return options.exportEmail; }

    bool IsDvltClientExist(int clientId) const override { return Find(clientId).has_value(); }
    std::string GetDocVaultClientID(int clientId) const override;
    bool AddClientToDocVault(int clientId, std::string_view name, std::string_view directory) override;
    bool SetDocVaultClientSIN(int clientId, std::string_view sin) override;
    bool SetDocVaultClientEmail(int clientId, std::string_view email) override;

    std::optional<Client> Find(int clientId) const;

    // A client's entry moves with its number: false, with nothing changed, when the new number has one
    // already. Runs inside the caller's transaction on `vault`; no vault file is created for it.
    static std::optional<sql::Database> OpenIfKept(const Workstation& station);
    static bool RenumberClient(sql::Database& vault, ReturnType type, int oldId, int newId);

    Options options;

private:
    sql::Database& database() const;
    bool Update(sql::Text statement, int clientId, std::string_view value);

    const Workstation& station_;
    const ReturnType& type_;
    mutable sql::LazyDatabase database_;
};

class LocalPortal final : public ClientPortal {
public:
    LocalPortal(const Workstation& station, const ReturnType& type);

    bool IsUlvexDefault() const override { return isDefault; }
    std::optional<UlvexClientInfo> GetUlvexClientInfo(int clientId) const override;
    bool RevokeAllUlvexEsignatureRequests(int clientId) override;
    bool DeleteUlvexSigningOfficerClient(int clientId) override;
    bool DeleteUlvexClient(int clientId) override;
    bool UlvexClientRenumber(int oldId, int newId) override;

    bool Link(int clientId, const UlvexClientInfo& info);

    bool isDefault = false;

private:
    sql::Database& database() const;
    template <typename... Values>
    bool Change(sql::Text statement, const Values&... values);

    const Workstation& station_;
    const ReturnType& type_;
    mutable sql::LazyDatabase database_;
};

}  // namespace korvan
