// The compression and the checksum of the suite's extract files.
#pragma once

#include <optional>

#include "platform/types.h"

namespace korvan {

class Compression {
public:
    virtual ~Compression() = default;

    virtual Bytes CompBuff(ByteSpan plain) const = 0;
    // Nothing when the bytes are damaged or would expand beyond the capacity.
    virtual std::optional<Bytes> DecompBuff(ByteSpan packed, std::size_t capacity) const = 0;
    // The CRC-32 of zip.
    virtual std::uint32_t Crc32(ByteSpan bytes) const = 0;
};

}  // namespace korvan
