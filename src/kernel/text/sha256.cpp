/*
 * Hashes bytes as they arrive, so a file of any length needs only a fixed amount of memory.
 * AddByte packs the bytes into the first 16 words of the schedule; each 64th byte makes
 * ExtendSchedule fill the other 48, after which Compress mixes the whole schedule into the running
 * hash. Finish must come last and only once, since its padding passes through AddByte and changes
 * the same state.
 */
#include "kernel/text/sha256.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>

namespace korvan {
namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

class Sha256 {
public:
    void Add(std::string_view bytes) {
        for (const char byte : bytes)
            AddByte(static_cast<std::uint8_t>(byte));
    }

    std::string Finish() && {
        // Taken before the padding, which AddByte counts too.
        const std::uint64_t bitCount = byteCount_ * 8;
        AddByte(0x80);
        // Stops 8 bytes short of a full block to leave room for the bit count. After 3 bytes of
        // text, 0x80 and 52 zeros reach 56; after 60 bytes, the padding fills that block and runs
        // on to 120.
        while (byteCount_ % kBlockSize != kBlockSize - sizeof bitCount)
            AddByte(0);
        // High byte first; the last one completes the block and so triggers the final Compress.
        for (int shift = 56; shift >= 0; shift -= 8)
            AddByte(static_cast<std::uint8_t>(bitCount >> shift));
        return fmt::format("{:08x}", fmt::join(hash_, ""));
    }

private:
    static constexpr std::size_t kBlockSize = 64;

    // Four bytes push the previous block's word out entirely, so the schedule needs no clearing.
    void AddByte(std::uint8_t byte) {
        std::uint32_t& word = schedule_[byteCount_ % kBlockSize / 4];
        word = word << 8 | byte;
        if (++byteCount_ % kBlockSize == 0) {
            ExtendSchedule();
            Compress();
        }
    }

    // Works upward because later words build on words extended earlier. Unsigned wrap-around is
    // wanted: SHA-256 adds modulo 2^32.
    void ExtendSchedule() {
        for (std::size_t t = 16; t < schedule_.size(); ++t) {
            const std::uint32_t x = schedule_[t - 15];
            const std::uint32_t y = schedule_[t - 2];
            schedule_[t] = schedule_[t - 16] + (std::rotr(x, 7) ^ std::rotr(x, 18) ^ x >> 3) +
                           schedule_[t - 7] + (std::rotr(y, 17) ^ std::rotr(y, 19) ^ y >> 10);
        }
    }

    void Compress() {
        std::array<std::uint32_t, 8> working = hash_;
        for (std::size_t t = 0; t < schedule_.size(); ++t) {
            // Copies, not references, because the array is overwritten below from these same
            // values.
            const auto [a, b, c, d, e, f, g, h] = working;
            const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                     ((e & f) ^ (~e & g)) + kRoundConstants[t] + schedule_[t];
            const std::uint32_t t2 =
                (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            working = {t1 + t2, a, b, c, d + t1, e, f, g};
        }
        for (std::size_t i = 0; i < hash_.size(); ++i)
            hash_[i] += working[i];
    }

    std::array<std::uint32_t, 8> hash_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint32_t, 64> schedule_{};
    std::uint64_t byteCount_ = 0;
};

}  // namespace

std::string Sha256HexOfString(std::string_view text) {
    Sha256 digest;
    digest.Add(text);
    return std::move(digest).Finish();
}

std::string Sha256HexOfFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    Sha256 digest;
    std::array<char, 32768> block;
    // The last read falls short and sets the fail state, but gcount still gives its bytes: 40000
    // bytes come as 32768 and 7232.
    while (file) {
        file.read(block.data(), block.size());
        digest.Add({block.data(), static_cast<std::size_t>(file.gcount())});
    }
    // A file that did not open never reaches eof, and a read error sets bad, so both give an empty
    // string. An empty file gives the digest of no bytes.
    return file.eof() && !file.bad() ? std::move(digest).Finish() : std::string();
}

}  // namespace korvan
