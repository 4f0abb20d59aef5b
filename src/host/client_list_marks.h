// Who a line of the client list stands for, and what became of that client since the list was read.
//
// A client is known by its number, its member stamp and its name as the list showed them. Another
// workstation may renumber or delete the client, and give the number to someone else, while this window
// still shows the line; whatever the window then does to that line asks here first. Clients made in the
// same second share a stamp, so the name tells them apart; a client renamed elsewhere therefore reads as
// someone new, which leaves the line alone rather than act on a stranger. Two clients of one stamp and one
// name cannot be told apart at all: a line of either is never followed to another number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/flat.h"

namespace korvan {

class ClientDatabase;
struct EditorSettings;

struct ListedClient {
    int clientId = 0;
    int memberStamp = 0;
    std::string name;  // the name record, as stored
    // Another client had the same stamp and name when this one was listed.
    bool twinned = false;

    static ListedClient Of(const CZqDbRec& client) {
        return {.clientId = client.clientId, .memberStamp = client.memberStamp, .name = client.name};
    }
    static ListedClient Of(const CZqDbRec& client, const ClientDatabase& database);
    bool IsSameAs(const CZqDbRec& client) const {
        return client.memberStamp == memberStamp && client.name == name;
    }
};

struct ClientFate {
    enum class Kind { Unchanged, Renumbered, Deleted };

    Kind kind = Kind::Unchanged;
    int now = 0;                     // the client's number now; 0 once deleted
    std::optional<CZqDbRec> holder;  // whoever else has the listed number now
    // Not at its number, and another client of its stamp and name leaves its fate unknown: it is taken as
    // gone rather than followed to someone who may be its twin.
    bool untraced = false;
    bool holderHidden = false;  // the holder is a client whom the user may not see, and goes unnamed

    // Nothing is known when the database cannot be read; the line is then taken as it stands.
    static ClientFate Of(const ClientDatabase& database, const ListedClient& client,
                         const EditorSettings& user);
};

// "Whitfield, Priya (2) is now client 500." In the editor's encoding.
std::string DescribeFate(const ListedClient& client, const ClientFate& fate, ReturnType type,
                         Language language);
// "Whitfield, Priya (2)"
std::string NameAndNumber(const ListedClient& client, ReturnType type, Language language);
// The clients by name and number, all of them up to `most`, else their count and the first few.
std::string NameClients(const std::vector<ListedClient>& clients, ReturnType type, Language language,
                        std::size_t most = 6);

}  // namespace korvan
