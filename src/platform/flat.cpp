// The conveniences that the data library's interfaces build on their own operations.
#include "platform/flat.h"

namespace korvan {
namespace {

// A person who died, or a trust that was wound up, still files for that year.
constexpr int kDeceased = 1;
constexpr int kWoundUp = 12;

// Gives the id of the first member of that type in the order of members(), or 0 when the family
// has none, so 0 must be read as nobody.
int IdOfType(const CFamFile& family, ClientType type) {
    for (const CFamMemAllData* member : family.members())
        if (member->clientType() == type)
            return member->clientId();
    return 0;
}

}  // namespace

// The final return counts as active. With the inactive bit set, kind 1 and inactiveYear 2024, the
// answer is false for 2024 and true for 2025. For a kind other than these two, the bit alone
// decides, whatever the year.
bool MemberIdentity::IsInactive(int taxYear) const {
    const bool filesFinalReturn =
        (inactiveKind == kDeceased || inactiveKind == kWoundUp) && taxYear <= inactiveYear;
    return GetStatusBit(summaryStatus, kSummaryInactiveBit) && !filesFinalReturn;
}

std::optional<CMemRecParaMgr> CFamMemAllData::GetMemRecParaMgr(int type, int plan) const {
    const RecordData record = ReadRec(type, plan);
    return record.unreadable() ? std::nullopt : CMemRecParaMgr::Parse(record.bytes);
}

// Empty notes are never stored as an empty record: the existing one is marked for deletion
// instead.
void CFamMemAllData::WriteNotes(int type, int plan, const CMemRecParaMgr& notes) {
    if (notes.empty())
        MarkForDeletion(type, plan);
    else
        WriteRec(type, plan, notes.Serialize());
}

CFamMemAllData* CFamFile::GetMemberById(int clientId) const {
    for (CFamMemAllData* member : members())
        if (member->clientId() == clientId)
            return member;
    return nullptr;
}

int CFamFile::GetFamilyHeadId() const {
    return IdOfType(*this, ClientType::Head);
}

int CFamFile::GetFamilySpouseId() const {
    return IdOfType(*this, ClientType::Spouse);
}

RecordData CFamFile::GetClientRec(int clientId, int type, int plan) const {
    const CFamMemAllData* member = GetMemberById(clientId);
    return member ? member->ReadRec(type, plan) : RecordData{};
}

std::optional<int> CZqDb::GetFileId(int clientId) const {
    const std::optional<CZqDbRec> record = GetZqDbRec(clientId);
    return record ? std::optional(record->familyId) : std::nullopt;
}

// A failed Load drops the family object, so a caller never sees one that is partly loaded; the
// reason for the failure is dropped with it.
std::unique_ptr<CFamFile> FlatLibrary::OpenFamFile(int familyId, int taxYear) {
    std::unique_ptr<CFamFile> family = NewFamFile();
    if (family->Load(familyId, taxYear) != FlatError::None)
        return nullptr;
    return family;
}

}  // namespace korvan
