// The choices of the status dialog's lists, and what each means for the stored status: the e-file rows,
// whose choice is kept as a state nibble of the calculation record and as bits of the year status word,
// and the print destinations, whose choice is two bits of the destination word.
//
// A choice is the number of the string that names it, as the stored data and the lists know it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status_bits.h"
#include "platform/types.h"

namespace korvan {

namespace choice {
inline constexpr int None = -1;
inline constexpr int EfileError = 96;
inline constexpr int EfileSent = 58328;
inline constexpr int EfileReady = 58566;
inline constexpr int EfileReadyApproved = 58567;
inline constexpr int EfileAwaitingApproval = 58568;
inline constexpr int EfileQueued = 58569;
inline constexpr int EfileRejected = 58570;
inline constexpr int EfileToCorrect = 58571;
inline constexpr int EfileAccepted = 58572;
inline constexpr int EfileAwaitingReply = 58573;
inline constexpr int Undetermined = 58574;
inline constexpr int NotNeeded = 58575;
inline constexpr int ToPrint = 58576;
inline constexpr int Printed = 58577;
inline constexpr int EfileNotApplicable = 58579;
inline constexpr int EfileReadyToSend = 58580;
inline constexpr int EfileExcluded = 58581;
inline constexpr int EfileOnPaper = 58582;
inline constexpr int HandledElsewhere = 58583;
}  // namespace choice

// E-file rows: 0 federal, 1 Quebec, 2 Ontario (never listed), 3 Alberta. Each is also a progress item.
inline constexpr int kEfileRows = 4;
inline constexpr int kEfileRowItems[kEfileRows] = {8, 20, 22, 23};

// The state nibble of a row as the choice that shows it. `statusCode` is the row's state that
// StatusFromBits (or a year bit) gives, `keywordCode` the return's own e-file keyword (0 when none).
struct EfileStateReading {
    ReturnType type;
    bool statesPresent;
    std::uint8_t nibble;
    int statusCode;
    int keywordCode;
    bool awaitsApproval;  // verification applies and the return is not approved yet
};
int EfileChoiceFromState(const EfileStateReading& reading);

// The state nibble that a choice stores; any other choice keeps `nibble`.
std::uint8_t EfileChoiceToState(int choice, std::uint8_t nibble);

// Sets and clears the row's bits of the year status word as the choice says.
void ApplyEfileChoiceBits(int row, StatusWord& word, int choice, int taxYear);

struct OfferedChoices {
    std::vector<int> choices;
    int selected = choice::None;  // the current choice as the list shows it; it need not be offered
};

struct EfileListState {
    int current;
    bool statesPresent;
    bool awaitsApproval;  // verification applies and the approval step is not ticked
    bool editable;
};
OfferedChoices OfferedEfileChoices(const EfileListState& state);

OfferedChoices OfferedDestinationChoices(int current, bool destinationsPresent, bool editable);

// The two bits of a destination in the destination word.
int DestinationChoiceOf(unsigned code);
unsigned DestinationCodeOf(int choice);

}  // namespace korvan

namespace korvan {

// Where a choice stands in its list's full order; a choice whose string is missing shows this number.
int ChoicePosition(int choice);

// The text of a review-tag row: its pattern with the count, "no" ("aucun") for none, and "(s)" made plural.
std::string TagCountText(std::string_view pattern, int count, Language language);

}  // namespace korvan
