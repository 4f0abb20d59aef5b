// The two status words that the rest of the suite reads: the member status word of each year record and
// the summary word of the permanent record. Every save works them out anew.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace korvan {

class CFamFile;
class CFamMemAllData;
class TaxReturn;
struct ChangeBits;
struct PermRecordHeader;

// What happened while editing. `loaded` is the word as it was stored.
[[nodiscard]] std::uint32_t ApplyEditStateToStatusWord(const TaxReturn& taxReturn, std::uint32_t loaded);
// What the progress and acknowledgement keywords say.
[[nodiscard]] std::uint32_t ComputeMemberStatusWord(TaxReturn& taxReturn, std::uint32_t word,
                                                    bool statusUpdate);
// Takes back what a change of the data makes untrue.
[[nodiscard]] std::uint32_t ResetMemberStatusBits(std::uint32_t word, ReturnType type);
// The header's summary word, and with it the code and year of an inactive client.
void ComputeSummaryStatusWord(const TaxReturn& taxReturn, PermRecordHeader& header);

// These two stage their changes; the caller commits the family file.
void InvalidateFamilyCalcResults(CFamFile& family, int clientId, int plan, const ChangeBits& changes,
                                 ReturnType type);
[[nodiscard]] bool MarkKeywordsVerified(CFamMemAllData& member, int plan = 0);

}  // namespace korvan
