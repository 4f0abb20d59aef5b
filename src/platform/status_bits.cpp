#include "platform/status_bits.h"

#include <span>

namespace korvan {
namespace {

using enum ClientState;

struct StateBit {
    int bit;
    ClientState state;
};

// In both tables the first bit that is set decides, so the furthest stage comes first.
constexpr StateBit kFederalStates[] = {
    {11, EfileAccepted}, {9, EfileRejected}, {8, EfileSent},  {23, FiledOtherwise}, {19, FiledOnPaper},
    {21, FiledOnPaper},  {0, HasErrors},     {6, EfileReady}, {17, Printed},        {14, Printed},
    {7, Approved},       {3, Calculated},    {2, Verified},   {1, InProgress},      {28, CarriedForward},
};
constexpr StateBit kQuebecStates[] = {
    {31, QuebecEfileAccepted},
    {29, QuebecEfileRejected},
    {26, QuebecEfileSent},
    {25, QuebecEfileReady},
};

ClientState FirstState(std::span<const StateBit> states, StatusWord word, ClientState otherwise) {
    for (const auto& [bit, state] : states)
        if (GetStatusBit(word, bit))
            return state;
    return otherwise;
}

}  // namespace

ClientStates StatusFromBits(StatusWord summary, StatusWord year) {
    const ClientState first = FirstState(kFederalStates, year, NotStarted);
    // A final return that went to the government is still shown, and guarded, as filed.
    const bool transmitted = first == EfileSent || first == EfileRejected || first == EfileAccepted;
    return {GetStatusBit(summary, kSummaryInactiveBit) && !transmitted ? Inactive : first,
            FirstState(kQuebecStates, year, NoQuebecState)};
}

}  // namespace korvan
