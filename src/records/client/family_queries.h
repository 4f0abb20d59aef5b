// Questions about family members and other clients that their stored records answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

class CFamFile;
class ClientRecords;
class TaxReturn;
struct KernelGlobals;

// The 60-character name record, from the open family or else the client database.
std::optional<std::string> GetClientNameById(const ClientRecords& records, int clientId);
// "SMITH, JOHN" for an individual; any other name as it stands. No trailing blanks.
std::string FormatNameRecord(std::string_view nameRecord, ReturnType type);
// The name that a list or a question shows: without the comma of an individual who has one name yet, and
// "(no name)" for a client who has none.
std::string ShownClientName(std::string_view nameRecord, ReturnType type, Language language);
// Empty for an unknown client.
std::string GetClientDisplayName(const ClientRecords& records, int clientId);
// The name as a message gives it: the client's number when there is no name.
std::string NamedInMessages(const ClientRecords& records, int clientId);

// 0 when the typed number is the head's or the spouse's, whose name then becomes the client's partner
// name; otherwise the number of the message that refuses it.
int CheckHeadOrSpouseNumber(ClientRecords& records, std::string_view typed);

// Nothing when the member lacks the plan; empty when the plan has no description.
std::optional<std::string> GetPlanDescription(CFamFile& family, int clientId, int plan);

// The spouse of a head, the head of a spouse and, if asked, the head of a dependant; else 0.
int GetPartnerId(const TaxReturn& taxReturn, bool includeHead);

struct YearAndPlan {
    int year = 0;
    int plan = 0;
};
// What the comparison mode refers to; zeros when it is not a stored return.
YearAndPlan GetStateYearAndPlan(const KernelGlobals& globals);

}  // namespace korvan
