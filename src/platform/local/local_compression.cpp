/*
 * Packs and unpacks whole buffers with zlib's one-call functions and computes the CRC-32 that zlib
 * defines.
 */
#include "platform/local/local_compression.h"

#include <zlib.h>

#include <new>

namespace korvan {

Bytes LocalCompression::CompBuff(ByteSpan plain) const {
    uLongf size = compressBound(plain.size());
    Bytes packed(size);
    if (compress(packed.data(), &size, plain.data(), plain.size()) != Z_OK)
        throw std::bad_alloc();  // the only way it can fail with that much room
    packed.resize(size);
    return packed;
}

std::optional<Bytes> LocalCompression::DecompBuff(ByteSpan packed, std::size_t capacity) const {
    Bytes plain(capacity);
    // The capacity is an upper limit: content that unpacks to more gives nullopt, as damaged input
    // does, and a shorter result is trimmed to its real length.
    uLongf size = capacity;
    if (uncompress(plain.data(), &size, packed.data(), packed.size()) != Z_OK)
        return std::nullopt;
    plain.resize(size);
    return plain;
}

std::uint32_t LocalCompression::Crc32(ByteSpan bytes) const {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

}  // namespace korvan
