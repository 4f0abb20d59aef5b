// Plans are up to six what-if versions of a member's year. Both commands commit the family file and
// leave the value store alone, so the caller reloads the client.
#pragma once

#include "records/client/client_hooks.h"

namespace korvan {

class ClientRecords;

// Offers to fill a plan that no member of the family has yet. False when the user cancels, or after a
// failure, which is reported and stores nothing.
[[nodiscard]] bool CopyPlan(ClientRecords& records, int familyId, int plan);

// Asks which plans to delete. Returns those of this client that are gone; nothing when the command was
// cancelled or failed.
[[nodiscard]] std::optional<PlanSet> DeletePlans(ClientRecords& records, int familyId, int clientId);

}  // namespace korvan
