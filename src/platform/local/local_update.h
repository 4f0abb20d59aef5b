// Update buffers as a run of frames, one to a package: "KWUP", the length of the body, its CRC-32, the body.
#pragma once

#include "platform/update.h"

namespace korvan {

class LocalUpdateLibrary final : public UpdateLibrary {
public:
    std::optional<std::vector<UpdatePackage>> ReadUpdateBuffer(ByteSpan buffer) const override;
    Bytes WriteUpdateBuffer(std::span<const UpdatePackage> packages) const override;
};

}  // namespace korvan
