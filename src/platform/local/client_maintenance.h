// Changes to a client that reach across tax years. The caller holds the family's lock; failures are
// thrown as sql::Error.
#pragma once

#include "platform/local/client_database.h"
#include "platform/local/client_locks.h"

namespace korvan::client_maintenance {

// Each year is removed whole or not at all, so an interrupted removal can be run again.
void RemoveFromYear(ClientDatabase& clients, int familyId, int clientId, int taxYear);
// A removal from every year, and a renumbering, is written down before it starts: after an interruption
// the next FinishUnfinished finds the clients in every year or in none, and every file of the family under
// one number.
void RemoveFromEveryYear(ClientDatabase& clients, int familyId, int clientId);
// The clients in turn, in one record.
void RemoveFromEveryYear(ClientDatabase& clients, int familyId, std::span<const int> clientIds);

void Renumber(ClientDatabase& clients, int familyId, int oldId, int newId);

// The numbers under which something of a client or family that had them is still kept (web data, pages,
// review tags, the vault's entry), and would be taken for the next one's, read in one pass. When that cannot
// be told it throws: ReviewTagsDamaged or VaultDamaged for a file that cannot be read, CannotOpen for a
// folder that cannot be listed.
std::set<int> NumbersHoldingData(const ClientDatabase& clients);
// Throws as above when the review tags or the vault cannot be read, before a change that must take them
// along.
void RefuseDamagedKeptApart(const ClientDatabase& clients);

// How long to wait for another workstation's change: as long as the workstation allows, at its start, or
// not at all, since a change under way keeps its numbers from everyone meanwhile.
enum class Patience { Workstation, None };

// Finishes or undoes what an interrupted workstation left, wherever the family is not open, and settles its
// pages whether or not it is; each change that cannot be played back yet is kept for the next time, and its
// numbers are refused to everyone until then.
Settlement FinishUnfinished(ClientDatabase& clients, LocalLockMgr::Registry& registry, Patience patience);

}  // namespace korvan::client_maintenance
