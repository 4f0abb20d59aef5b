// The two status words of a member, and the states that the suite shows for them.
#pragma once

#include <cstdint>

namespace korvan {

using StatusWord = std::uint32_t;

// Of the summary word: the client has been set aside.
inline constexpr int kSummaryInactiveBit = 0;

constexpr bool GetStatusBit(StatusWord word, int bit) {
    return (word >> bit & 1U) != 0;
}
constexpr void SetStatusBit(StatusWord& word, int bit) {
    word |= StatusWord{1} << bit;
}
constexpr void ClearStatusBit(StatusWord& word, int bit) {
    word &= ~(StatusWord{1} << bit);
}

// The numbers select the status texts.
enum class ClientState : std::uint8_t {
    Inactive = 0,
    NotStarted = 1,
    CarriedForward = 2,
    HasErrors = 3,
    InProgress = 4,
    Verified = 5,
    Calculated = 6,
    Approved = 7,
    Printed = 8,
    FiledOnPaper = 9,
    FiledOtherwise = 28,  // by a way other than paper or the electronic service
    EfileReady = 14,
    EfileSent = 15,
    EfileRejected = 16,
    EfileAccepted = 17,
    QuebecEfileReady = 32,
    QuebecEfileSent = 33,
    QuebecEfileRejected = 34,
    QuebecEfileAccepted = 35,
    NoQuebecState = 41,
};

struct ClientStates {
    ClientState first;   // the return as a whole, or its federal filing
    ClientState second;  // its Quebec filing

    bool operator==(const ClientStates&) const = default;
};

// From the summary word of the permanent record and the status word of the year record.
ClientStates StatusFromBits(StatusWord summary, StatusWord year);

}  // namespace korvan
