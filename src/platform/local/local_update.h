// Update buffers as a run of frames, one to a package: "KWUP", the length of the body, its CRC-32, the body.
// A delivered package is appended to its family file's section of parked updates.
#pragma once

#include <filesystem>

#include "platform/update.h"

namespace korvan {

class FamilyStore;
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

// The buffer with every package that names `oldId` as its family or client naming `newId` instead, byte
// for byte as it was otherwise. Nothing when no package names `oldId`, or when the buffer is damaged: it
// is then never applied, and stays as it came.
std::optional<Bytes> RenumberedUpdateBuffer(ByteSpan buffer, int oldId, int newId);

// The parked updates of the family file that name `oldId` take `newId`, in the file's open transaction,
// so that they still find their family and client once the number has changed. Doing it again changes
// nothing.
void RenumberParkedUpdates(FamilyStore& store, int oldId, int newId);

// The buffer without the packages for the client `clientId` of `taxYear` (of any year when none is
// given; a package that names no year is of the year of the file that holds it), the others byte for
// byte as they were and in their order; empty when none is left. Nothing when no package goes, or when
// the buffer is damaged. A package for client 0 is for nobody, and stays.
std::optional<Bytes> UpdateBufferWithout(ByteSpan buffer, int clientId, std::optional<int> taxYear);

// The parked updates of the family file for the client `clientId` go, in the file's open transaction, as
// the client leaves the file: they would never find it, and would hold back every later package for the
// family. Those for the client's other years stay, unless the client leaves every year.
void DropParkedUpdatesFor(FamilyStore& store, int clientId, bool everyYear);

}  // namespace korvan
