// Update buffers as a run of frames, one to a package: "KWUP", the length of the body, its CRC-32, the body.
// A delivered package is appended to its family file's section of parked updates.
#pragma once

#include <filesystem>

#include "platform/update.h"

namespace korvan {

class FlatLibrary;

class LocalUpdateLibrary final : public UpdateLibrary {
public:
    LocalUpdateLibrary(FlatLibrary& flat, std::filesystem::path systemFolder)
        : flat_(flat), systemFolder_(std::move(systemFolder)) {}

    std::optional<std::vector<UpdatePackage>> ReadUpdateBuffer(ByteSpan buffer) const override;
    Bytes WriteUpdateBuffer(std::span<const UpdatePackage> packages) const override;
    bool DeliverClientUpdate(const UpdatePackage& package) override;
    std::optional<std::string> GetMappingVariable_FileLevel(std::string_view file,
                                                            std::string_view name) const override;

private:
    FlatLibrary& flat_;
    std::filesystem::path systemFolder_;
};

}  // namespace korvan
