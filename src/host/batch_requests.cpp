/*
 * Turns client numbers into the lists and requests that a batch job takes. The numbers are looked
 * up in the client database, put in family order and tagged with a type letter, and small builders
 * then move them into a request beside the command and its settings. EveryClient orders its own
 * result, while BatchClientsOf keeps the order it is given, so a caller with loose numbers orders
 * them first if families must stay together.
 */
#include "host/batch_requests.h"

#include "kernel/setup/client_visibility.h"
#include "platform/flat.h"

namespace korvan {

std::vector<BatchClient> BatchClientsOf(const CZqDb& database, std::span<const int> clientIds) {
    std::vector<BatchClient> clients;
    for (const int clientId : clientIds) {
        const std::optional<CZqDbRec> record = database.GetZqDbRec(clientId);
        // A number without a record keeps 'H' and gets family 0 below, the same letter as a real
        // head.
        char type = 'H';
        if (record && record->relation == ClientType::Spouse)
            type = 'S';
        else if (record && record->relation != ClientType::Head)
            type = 'D';
        clients.push_back({.familyId = record ? record->familyId : 0, .clientId = clientId, .type = type});
    }
    return clients;
}

std::vector<int> OrderByFamily(const CZqDb& database, std::vector<int> clientIds) {
    struct Place {
        int family;
        int rank;  // the head, the spouse, then the dependants
        int clientId;
        auto operator<=>(const Place&) const = default;
    };
    std::vector<Place> places;
    for (const int clientId : clientIds) {
        const std::optional<CZqDbRec> record = database.GetZqDbRec(clientId);
        // A client without a record counts as the head of a family that bears its own number.
        const int family = record ? record->familyId : clientId;
        // Relations from 3 upwards share rank 3, so dependants with relations 3 and 5 are ordered
        // by client number alone.
        const int rank = record ? std::min(static_cast<int>(record->relation), 3) : 0;
        places.push_back({family, rank, clientId});
    }
    // The defaulted comparison goes through the fields of Place as declared: family, rank, then
    // number. Reordering them changes the result. A number given twice stays in twice.
    std::ranges::sort(places);
    std::vector<int> ordered;
    for (const Place& place : places)
        ordered.push_back(place.clientId);
    return ordered;
}

std::optional<std::vector<int>> EveryClient(const CZqDb& database, int taxYear, const EditorSettings& user) {
    const auto rows = database.ListClients({.taxYear = taxYear, .order = ClientQuery::Order::Number});
    if (!rows)
        return std::nullopt;
    std::vector<int> clients;
    for (const ClientListRow& row : *rows)
        if (row.year.taxYear == taxYear &&
            IsClientVisibleToUser(user, row.client.officeCode, row.client.restricted))
            clients.push_back(row.client.clientId);
    return OrderByFamily(database, std::move(clients));
}

BatchRequest ExportRequest(const AnonExportOptions& options, std::vector<BatchClient> clients) {
    return {.command = BatchCommand::AnonymisedExport,
            .options = {options.Pack()},
            .clients = std::move(clients)};
}

BatchRequest RenumberRequest(int low, int high, std::vector<BatchClient> clients) {
    return {.command = BatchCommand::Renumber,
            .options = {RenumberOption(low, high)},
            .clients = std::move(clients)};
}

BatchRequest ConvertRequest(std::vector<BatchClient> clients) {
    return {.command = BatchCommand::FixNoticeKeywords, .clients = std::move(clients)};
}

BatchRequest PrintRequest(int printKind, std::vector<BatchClient> clients) {
    // The print kind travels in the reserve field, not in the options as the settings of the
    // export and the renumbering do.
    return {.command = BatchCommand::PrintKeywords, .reserve = {printKind}, .clients = std::move(clients)};
}

}  // namespace korvan
