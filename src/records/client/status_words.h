// The two status words that the rest of the suite reads: the member status word of each year record and
// the summary word of the permanent record. Every save works them out anew.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace korvan {

class CFamFile;
class CFamMemAllData;
class TaxReturn;
struct ChangeBits;
struct KwDataItem;
struct PermRecordHeader;

// Bits of the member status word. The others mirror single progress codes.
namespace year_bit {
inline constexpr int HasErrors = 0;
inline constexpr int Edited = 1;
inline constexpr int Verified = 2;
inline constexpr int Approved = 7;
inline constexpr int FederalSent = 8;
inline constexpr int FederalRejected = 9;
inline constexpr int ProvinceFiling = 10;  // T2: Ontario accepted before 2010, Alberta rejected after it
inline constexpr int FederalAccepted = 11;
inline constexpr int InQuebec = 13;
inline constexpr int QuebecSent = 26;
inline constexpr int CarriedForward = 28;
inline constexpr int QuebecRejected = 29;
inline constexpr int AlbertaAccepted = 30;
inline constexpr int QuebecAccepted = 31;
}  // namespace year_bit

// Bits of the summary status word.
namespace summary_bit {
inline constexpr int Inactive = 0;
inline constexpr int Closed = 1;  // keyword 1002 has a value
inline constexpr int HasErrors = 2;
inline constexpr int PluginCopyDropped = 7;
inline constexpr int DoubleEntryMismatch = 10;
}  // namespace summary_bit

// Bits of CurrentClient_t::statusFlags: the marks that a save without errors puts back.
inline constexpr std::uint8_t kStatusFlagVerified = 1;
inline constexpr std::uint8_t kStatusFlagApproved = 2;
std::uint8_t StatusFlagsOf(std::uint32_t memberStatusWord);

// The code of a value of the progress keyword, which stands behind its date.
int ProgressCode(const KwDataItem& progress);

// A value such as "MBIT 5" or "YBIT -5", by which support sets or clears one bit of a status word.
struct BitCommand {
    int bit;
    bool set;
};
std::optional<BitCommand> ParseBitCommand(std::string_view value, std::string_view prefix);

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
