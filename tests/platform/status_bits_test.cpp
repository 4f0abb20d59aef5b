/*
 * Checks that a summary and a word of status bits give the expected pair of client states, the
 * second being Quebec's.
 */
#include "platform/status_bits.h"

#include <gmock/gmock.h>

namespace korvan {
namespace {

TEST(StatusFromBits, ShowsTheFurthestStageOfEachFiling) {
    using enum ClientState;
    // The furthest stage wins over earlier bits: 0, 8 and 11 together give EfileAccepted. A
    // summary of 1 gives Inactive with bit 1, yet bit 8 still gives EfileSent.
    const struct {
        StatusWord summary;
        std::vector<int> bits;
        ClientStates states;
    } cases[] = {
        {0, {}, {NotStarted, NoQuebecState}},
        {0, {0, 1, 2}, {HasErrors, NoQuebecState}},
        {0, {1, 6, 8, 25}, {EfileSent, QuebecEfileReady}},
        {0, {8, 9, 26}, {EfileRejected, QuebecEfileSent}},
        {0, {0, 8, 11, 26, 31}, {EfileAccepted, QuebecEfileAccepted}},
        {1, {1}, {Inactive, NoQuebecState}},
        {1, {8}, {EfileSent, NoQuebecState}},
    };
    for (const auto& [summary, bits, states] : cases) {
        StatusWord word = 0;
        for (const int bit : bits)
            SetStatusBit(word, bit);
        EXPECT_EQ(StatusFromBits(summary, word), states) << testing::PrintToString(bits);
    }
}

}  // namespace
}  // namespace korvan
