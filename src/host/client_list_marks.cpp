/*
 * Finds out whether a client shown in the list still stands at its number, has moved or is gone,
 * and puts the answer into words. The lookup goes by number first, then by stamp and name, and the
 * resulting ClientFate is handed to DescribeFate, which picks its sentences from the kind, the
 * holder and the flags. The texts name the client by the number it was listed under, not by its
 * new one. Nothing is kept between calls.
 */
#include "host/client_list_marks.h"

#include <fmt/format.h>

#include "kernel/setup/client_visibility.h"
#include "platform/local/client_database.h"
#include "records/client/family_queries.h"

namespace korvan {

ListedClient ListedClient::Of(const CZqDbRec& client, const ClientDatabase& database) {
    ListedClient listed = Of(client);
    // The search finds the stored client itself too, so a twin shows as a count of two or more.
    listed.twinned = database.FindMemberStamp(client.memberStamp, client.name).size() > 1;
    return listed;
}

ClientFate ClientFate::Of(const ClientDatabase& database, const ListedClient& client,
                          const EditorSettings& user) {
    ClientFate fate;
    const std::optional<CZqDbRec> atNumber = database.GetZqDbRec(client.clientId);
    if (atNumber && client.IsSameAs(*atNumber)) {
        fate.now = client.clientId;
        return fate;
    }
    // No record but a change count means that the number is free. With neither, the default kind,
    // Unchanged, stands, so a failed read never makes a client look deleted.
    if (!atNumber && !database.changeCount())
        return {.now = client.clientId};  // unreadable: nothing can be said
    fate.holder = atNumber;
    fate.holderHidden = atNumber && !IsClientVisibleToUser(user, atNumber->officeCode, atNumber->restricted);
    const std::vector<CZqDbRec> stamped = database.FindMemberStamp(client.memberStamp, client.name);
    // A single match is followed only if the client had no twin when listed. If 2 and 7 shared
    // stamp and name and 2 is then deleted, the search finds 7 alone, which is someone else.
    if (stamped.size() == 1 && !client.twinned) {
        fate.kind = Kind::Renumbered;
        fate.now = stamped.front().clientId;
        return fate;
    }
    fate.kind = Kind::Deleted;
    // Anyone left under that stamp and name may be the client or its twin, so the text must not
    // say deleted.
    fate.untraced = !stamped.empty();
    return fate;
}

std::string NameAndNumber(const ListedClient& client, ReturnType type, Language language) {
    return fmt::format("{} ({})", ShownClientName(client.name, type, language), client.clientId);
}

std::string DescribeFate(const ListedClient& client, const ClientFate& fate, ReturnType type,
                         Language language) {
    constexpr Phrase kRenumbered{"%1 is now client %2.", "%1 est maintenant le client %2."};
    constexpr Phrase kDeleted{"%1 was deleted on another workstation.",
                              "%1 a été supprimé sur un autre poste."};
    constexpr Phrase kHolder{" Number %1 now belongs to %2.", " Le numéro %1 appartient maintenant à %2."};
    constexpr Phrase kHiddenHolder{" Number %1 now belongs to another client.",
                                   " Le numéro %1 appartient maintenant à un autre client."};
    // Each phrase must hold %1, as its place is not checked; %2 is optional.
    const auto fill = [](std::string text, std::string_view first, std::string_view second = {}) {
        text.replace(text.find("%1"), 2, first);
        if (const std::size_t at = text.find("%2"); at != std::string::npos)
            text.replace(at, 2, second);
        return text;
    };
    constexpr Phrase kUntraced{
        "%1 can no longer be told apart from another client made at the same moment under the same name.",
        "%1 ne peut plus être distingué d'un autre client créé au même moment sous le même nom."};
    constexpr Phrase kRenamed{"%1 is no longer found under that name.", "%1 est introuvable sous ce nom."};
    const std::string who = NameAndNumber(client, type, language);
    // A client of the same stamp at the number may be the one listed, renamed elsewhere: nothing says
    // deleted.
    const bool renamed = fate.holder && fate.holder->memberStamp == client.memberStamp;
    std::string text;
    if (fate.kind == ClientFate::Kind::Renumbered)
        text = fill(kRenumbered.in(language), who, std::to_string(fate.now));
    else if (fate.kind == ClientFate::Kind::Deleted)
        text = fill((fate.untraced ? kUntraced : renamed ? kRenamed : kDeleted).in(language), who);
    // The hidden case comes first because holder is set there too, and its name must not be shown.
    if (fate.holderHidden)
        text += fill(kHiddenHolder.in(language), std::to_string(client.clientId));
    else if (fate.holder)
        text += fill(kHolder.in(language), std::to_string(client.clientId),
                     ShownClientName(fate.holder->name, type, language));
    return text;
}

std::string NameClients(const std::vector<ListedClient>& clients, ReturnType type, Language language,
                        std::size_t most) {
    constexpr Phrase kAmong{"%1 clients, among them ", "%1 clients, dont "};
    std::string text;
    if (clients.size() > most) {
        text = kAmong.in(language);
        text.replace(text.find("%1"), 2, std::to_string(clients.size()));
    }
    // With `most` at 6, six clients are all named, while seven give the count, five names and the
    // ellipsis.
    const std::size_t named = std::min(clients.size(), clients.size() > most ? most - 1 : most);
    for (std::size_t at = 0; at < named; ++at)
        text += (at == 0 ? "" : "; ") + NameAndNumber(clients[at], type, language);
    if (named < clients.size())
        text += Utf8ToAnsi("; …");
    return text;
}

}  // namespace korvan
