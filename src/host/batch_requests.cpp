#include "host/batch_requests.h"

#include "platform/flat.h"

namespace korvan {

std::vector<BatchClient> BatchClientsOf(const CZqDb& database, std::span<const int> clientIds) {
    std::vector<BatchClient> clients;
    for (const int clientId : clientIds) {
        const std::optional<CZqDbRec> record = database.GetZqDbRec(clientId);
        char type = 'H';
        if (record && record->relation == ClientType::Spouse)
            type = 'S';
        else if (record && record->relation != ClientType::Head)
            type = 'D';
        clients.push_back({.familyId = record ? record->familyId : 0, .clientId = clientId, .type = type});
    }
    return clients;
}

std::vector<int> EveryClient(const CZqDb& database, int taxYear) {
    std::vector<int> heads;
    std::vector<int> others;
    const auto rows = database.ListClients({.taxYear = taxYear, .order = ClientQuery::Order::Number});
    for (const ClientListRow& row : rows.value_or(std::vector<ClientListRow>())) {
        if (row.year.taxYear != taxYear)
            continue;
        (row.client.relation == ClientType::Head ? heads : others).push_back(row.client.clientId);
    }
    // Each head is followed by the members of the family, so that a family is exported as one.
    std::vector<int> ordered;
    for (const int head : heads) {
        ordered.push_back(head);
        for (const int other : others)
            if (database.GetFileId(other) == database.GetFileId(head))
                ordered.push_back(other);
    }
    for (const int other : others)
        if (std::ranges::find(ordered, other) == ordered.end())
            ordered.push_back(other);
    return ordered;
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

}  // namespace korvan
