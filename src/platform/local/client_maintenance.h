// Changes to a client that reach across tax years. The caller holds the family's lock; failures are
// thrown as sql::Error.
#pragma once

#include "platform/local/client_database.h"

namespace korvan::client_maintenance {

// Each year is removed whole or not at all, so an interrupted removal can be run again.
void RemoveFromYear(ClientDatabase& clients, int familyId, int clientId, int taxYear);
void RemoveFromEveryYear(ClientDatabase& clients, int familyId, int clientId);

void Renumber(ClientDatabase& clients, int familyId, int oldId, int newId);

}  // namespace korvan::client_maintenance
