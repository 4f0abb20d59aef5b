#include "exchange/comparison/member_document.h"

#include <algorithm>

#include "exchange/cra/cra_text.h"
#include "platform/flat.h"
#include "records/stream/record_headers.h"

namespace korvan {

std::string ReadMemberDocument(const CFamMemAllData& member, int record) {
    const RecordData stored = member.ReadRec(record);
    if (!stored.present())
        return {};
    std::string text(stored.bytes.begin(), stored.bytes.end());
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

bool StoreMemberDocument(FlatLibrary& flat, const CFamFile& open, int clientId, int record,
                         std::string_view document) {
    const std::unique_ptr<CFamFile> family = flat.OpenFamFile(open.familyId(), open.taxYear());
    CFamMemAllData* member = family ? family->GetMemberById(clientId) : nullptr;
    if (!member)
        return false;
    Bytes bytes(document.begin(), document.end());
    bytes.push_back(0);
    member->WriteRec(record, 0, bytes);
    return family->Commit() == FlatError::None;
}

DocumentMember DescribeDocumentMember(const CFamFile& family, int clientId) {
    DocumentMember described;
    const CFamMemAllData* member = family.GetMemberById(clientId);
    if (!member)
        return described;
    if (const std::optional<PermRecord> permanent = PermRecord::Decode(member->ReadRec(rec::Permanent).bytes))
        described.province = permanent->header.province;
    if (const MemberIdentity identity = member->identity(); identity.clientId == clientId) {
        const MemberNames names = NamesOf(*member, ReturnType::T1);
        described.person = TransferPerson{names.last, names.given};
        described.sin = identity.sin;
    }
    return described;
}

void BlankXmlDeclarations(std::string& document) {
    constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
    for (std::size_t at = document.find(kDeclaration); at != std::string::npos;
         at = document.find(kDeclaration, at + kDeclaration.size()))
        std::fill_n(document.begin() + static_cast<std::ptrdiff_t>(at), kDeclaration.size(), ' ');
}

}  // namespace korvan
