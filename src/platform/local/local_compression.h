// Compression by zlib.
#pragma once

#include "platform/compression.h"

namespace korvan {

// Keeps no state of its own, so each call stands alone and works on whole buffers in memory.
class LocalCompression final : public Compression {
public:
    Bytes CompBuff(ByteSpan plain) const override;
    std::optional<Bytes> DecompBuff(ByteSpan packed, std::size_t capacity) const override;
    std::uint32_t Crc32(ByteSpan bytes) const override;
};

}  // namespace korvan
