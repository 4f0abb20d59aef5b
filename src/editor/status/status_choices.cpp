/*
 * Turns the stored e-file states and destination bits into the choices that the status lists show,
 * and turns a picked choice back into stored values. On the way in, a nibble of the calculation
 * record decides first and the row's status code is the fallback; on the way out, a choice gives a
 * nibble and a set of year status bits. The offer functions walk a fixed order and drop what the
 * current choice, absent results or a read-only dialog rule out. The functions keep no state
 * between calls and work from constant tables and their arguments.
 */
#include "editor/status/status_choices.h"

#include <algorithm>
#include <optional>
#include <span>

#include "kernel/store/values.h"

namespace korvan {
namespace {

using namespace choice;

// In the order in which the lists offer them.
constexpr int kEfileChoices[] = {Undetermined,       EfileExcluded, EfileAwaitingApproval, EfileReadyToSend,
                                 EfileQueued,        EfileRejected, EfileToCorrect,        EfileAccepted,
                                 EfileAwaitingReply, EfileError,    EfileNotApplicable,    EfileOnPaper};
constexpr int kDestinationChoices[] = {NotNeeded, HandledElsewhere, ToPrint, Printed, Undetermined};

// What a nibble of the calculation record says, where it decides alone.
constexpr std::pair<std::uint8_t, int> kStateChoices[] = {
    {2, EfileQueued},  {4, EfileRejected},      {5, EfileToCorrect}, {6, EfileAccepted},
    {7, EfileOnPaper}, {8, EfileAwaitingReply}, {9, EfileError},     {10, EfileExcluded},
};

// What a row's state code says when no nibble decides.
constexpr std::pair<int, int> kStatusCodeChoices[] = {
    {14, EfileReady},    {32, EfileReady},     {44, EfileReady},         {15, EfileSent},
    {33, EfileSent},     {16, EfileToCorrect}, {34, EfileToCorrect},     {17, EfileAccepted},
    {35, EfileAccepted}, {57, EfileAccepted},  {23, EfileNotApplicable}, {41, EfileNotApplicable},
};

// Several choices share a nibble, so reading back needs more than the nibble: 1 is told apart by
// the approval, and 0 stands for both EfileNotApplicable and EfileOnPaper and leaves the decision
// to the status code.
constexpr std::pair<int, std::uint8_t> kChoiceStates[] = {
    {EfileError, 9},         {EfileReadyApproved, 1}, {EfileAwaitingApproval, 1}, {EfileReadyToSend, 1},
    {EfileQueued, 2},        {EfileRejected, 4},      {EfileToCorrect, 5},        {EfileAccepted, 6},
    {EfileAwaitingReply, 8}, {EfileNotApplicable, 0}, {EfileOnPaper, 0},          {EfileExcluded, 10},
};

// The four bits that an e-file row may have in the year status word: begun, sent, accepted, refused.
struct EfileFlags {
    bool begun = false;
    bool sent = false;
    bool accepted = false;
    bool refused = false;
};

// Undetermined and None have no row here, which makes ApplyEfileChoiceBits leave the word as it
// is. A row with empty braces is different: it clears the bits.
constexpr std::pair<int, EfileFlags> kChoiceFlags[] = {
    {EfileError, {.begun = true, .refused = true}},
    {EfileSent, {.begun = true, .sent = true}},
    {EfileAwaitingReply, {.begun = true, .sent = true}},
    {EfileReady, {}},
    {EfileNotApplicable, {}},
    {EfileExcluded, {}},
    {EfileOnPaper, {}},
    {EfileReadyApproved, {.begun = true}},
    {EfileAwaitingApproval, {.begun = true}},
    {EfileQueued, {.begun = true}},
    {EfileReadyToSend, {.begun = true}},
    {EfileRejected, {.begun = true, .sent = true, .refused = true}},
    {EfileToCorrect, {.begun = true, .sent = true, .refused = true}},
    {EfileAccepted, {.begun = true, .sent = true, .accepted = true}},
};

// -1 where the row has no such bit.
struct EfileBits {
    int begun = -1;
    int sent = -1;
    int accepted = -1;
    int refused = -1;
};

// Bit 10 changes its owner with the tax year: before 2010 it is the accepted bit of row 2, from
// 2010 on the refused bit of row 3. The two conditions must stay exact opposites, or both rows
// would write the same bit.
EfileBits BitsOfRow(int row, int taxYear) {
    switch (row) {
    case 0: return {.begun = 6, .sent = 8, .accepted = 11, .refused = 9};
    case 1: return {.begun = 25, .sent = 26, .accepted = 31, .refused = 29};
    case 2: return {.accepted = taxYear < 2010 ? 10 : -1};
    case 3: return {.accepted = 30, .refused = taxYear >= 2010 ? 10 : -1};
    default: return {};
    }
}

template <typename Key, typename Value, std::size_t N>
std::optional<Value> Lookup(const std::pair<Key, Value> (&table)[N], Key key) {
    const auto* found = std::ranges::find(table, key, [](const auto& row) { return row.first; });
    return found != std::end(table) ? std::optional(found->second) : std::nullopt;
}

// Skips the -1 of a bit that the row does not have, so callers can pass all four bits of any row.
void PutBit(StatusWord& word, int bit, bool on) {
    if (bit >= 0)
        on ? SetStatusBit(word, bit) : ClearStatusBit(word, bit);
}

}  // namespace

int EfileChoiceFromState(const EfileStateReading& reading) {
    if (reading.statesPresent) {
        const std::uint8_t nibble = reading.nibble;
        // Nibble 1 does not say whether the approval is still due, so the approval decides which
        // of the two choices shows.
        if (nibble == 1)
            return reading.awaitsApproval ? EfileAwaitingApproval : EfileReadyToSend;
        // Nibble 3 is settled here and never reaches the status code table: a business return with
        // code 16 or 34 gives EfileToCorrect, anything else Undetermined.
        if (nibble == 3) {
            const bool business = IsBusiness(reading.type);
            return business && IsOneOf(reading.statusCode, 16, 34) ? EfileToCorrect : Undetermined;
        }
        if (const std::optional<int> decided = Lookup(kStateChoices, nibble))
            return *decided;
        // For a T1 whose nibble decides nothing, such as 0, any nonzero status code means paper.
        // Other return types go on to the code table.
        if (reading.type == ReturnType::T1)
            return reading.statusCode != 0 ? EfileOnPaper : None;
    }
    // Reached without states, or with an undecided nibble outside T1. Code 17 gives EfileAccepted;
    // code 0 has no row, so the keyword code gets the last word.
    if (const std::optional<int> decided = Lookup(kStatusCodeChoices, reading.statusCode))
        return *decided;
    return reading.keywordCode == 7 ? EfileOnPaper : Undetermined;
}

std::uint8_t EfileChoiceToState(int choice, std::uint8_t nibble) {
    return Lookup(kChoiceStates, choice).value_or(nibble);
}

// The flags come from the choice and the bit positions from the row. For row 0, EfileRejected sets
// bits 6, 8 and 9 and clears 11; row 3 in 2009 has only bit 30 to clear.
void ApplyEfileChoiceBits(int row, StatusWord& word, int choice, int taxYear) {
    const std::optional<EfileFlags> flags = Lookup(kChoiceFlags, choice);
    if (!flags)
        return;
    const EfileBits bits = BitsOfRow(row, taxYear);
    PutBit(word, bits.begun, flags->begun);
    PutBit(word, bits.sent, flags->sent);
    PutBit(word, bits.refused, flags->refused);
    PutBit(word, bits.accepted, flags->accepted);
}

OfferedChoices OfferedEfileChoices(const EfileListState& state) {
    const int current = state.current;
    // Without stored states, or from EfileExcluded, the list shrinks to the choices that do not
    // depend on a transmission in progress.
    const bool narrow = !state.statesPresent || current == EfileExcluded;
    // EfileReadyToSend and EfileAwaitingApproval are one stored state, so the selection moves to
    // whichever fits the approval now. The loop below drops the other one.
    OfferedChoices offered{.selected = current};
    if (state.awaitsApproval && current == EfileReadyToSend)
        offered.selected = EfileAwaitingApproval;
    else if (!state.awaitsApproval && current == EfileAwaitingApproval)
        offered.selected = EfileReadyToSend;

    for (const int c : kEfileChoices) {
        const bool isCurrent = c == current;
        if (narrow && !IsOneOf(c, EfileOnPaper, Undetermined, EfileNotApplicable, EfileAccepted,
                               EfileToCorrect, EfileExcluded))
            continue;
        if (c == EfileExcluded && !state.statesPresent && !isCurrent)
            continue;
        // A row that does not apply offers nothing but that choice.
        if (current == EfileNotApplicable && c != EfileNotApplicable)
            continue;
        // These four can be shown when they are current but cannot be picked from another choice.
        if (IsOneOf(c, Undetermined, EfileError, EfileNotApplicable, EfileAwaitingReply) && !isCurrent)
            continue;
        if (c == EfileOnPaper &&
            !IsOneOf(current, EfileOnPaper, EfileExcluded, EfileReadyToSend, EfileToCorrect, EfileAccepted))
            continue;
        if (IsOneOf(c, EfileExcluded, EfileReadyToSend, EfileQueued) && current == EfileOnPaper)
            continue;
        // While the approval is due, sending is not offered; a row that is already queued still
        // shows EfileQueued.
        if (state.awaitsApproval && (c == EfileReadyToSend || (c == EfileQueued && !isCurrent)))
            continue;
        if (!state.awaitsApproval && c == EfileAwaitingApproval)
            continue;
        // Compares with the selection and not with the current choice, because the selection may
        // have been moved above. If the rules before this dropped it, the list comes back empty.
        if (!state.editable && c != offered.selected)
            continue;
        offered.choices.push_back(c);
    }
    return offered;
}

OfferedChoices OfferedDestinationChoices(int current, bool destinationsPresent, bool editable) {
    OfferedChoices offered{.selected = current};
    for (const int c : kDestinationChoices) {
        const bool isCurrent = c == current;
        // With destinations, HandledElsewhere is shown only when current and then stands alone.
        // Without them, Undetermined is the sole entry, and a current HandledElsewhere leaves the
        // list empty.
        if (destinationsPresent) {
            if (c == Undetermined || (c == HandledElsewhere && !isCurrent) ||
                (current == HandledElsewhere && !isCurrent))
                continue;
        } else if (c != Undetermined || current == HandledElsewhere) {
            continue;
        }
        if (!editable && !isCurrent)
            continue;
        offered.choices.push_back(c);
    }
    return offered;
}

// Takes the word already shifted down and masks off the destinations above it: 0b1101 gives code
// 1, Printed.
int DestinationChoiceOf(unsigned code) {
    constexpr int kChoices[] = {ToPrint, Printed, Undetermined, NotNeeded};
    return kChoices[code & 3U];
}

// All choices other than ToPrint and Printed are stored as 3.
unsigned DestinationCodeOf(int choice) {
    return choice == ToPrint ? 0 : choice == Printed ? 1 : 3;
}

}  // namespace korvan

namespace korvan {

// Positions count from 0, so ToPrint gives 2. A choice that stands in neither list, such as
// EfileSent, gives -1.
int ChoicePosition(int choice) {
    for (const std::span<const int> order :
         {std::span<const int>(kEfileChoices), std::span<const int>(kDestinationChoices)}) {
        const auto found = std::ranges::find(order, choice);
        if (found != order.end())
            return static_cast<int>(found - order.begin());
    }
    return -1;
}

std::string TagCountText(std::string_view pattern, int count, Language language) {
    const bool french = language == Language::French;
    const std::string number = count == 0 ? (french ? "aucun" : "no") : std::to_string(count);
    // French treats zero as singular, English as plural: with "%d tag(s)", 0 gives "aucun tag" or
    // "no tags", 1 gives "1 tag" and 3 gives "3 tags".
    const std::string plural = count == 1 || (count == 0 && french) ? "" : "s";
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Near the end of the pattern substr returns a shorter piece, which then matches neither
        // mark. After a match, i moves past the rest of the mark and the loop adds the last step.
        if (pattern.substr(i, 2) == "%d") {
            text += number;
            ++i;
        } else if (pattern.substr(i, 3) == "(s)") {
            text += plural;
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace korvan
