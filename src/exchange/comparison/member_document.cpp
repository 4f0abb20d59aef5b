/*
 * Keeps a government document as a NUL-ended text in a member's record, and turns such a document
 * into keywords. Reading and storing are a pair that agree on the NUL. For a conversion,
 * ImportMemberDocument gathers the member's details, lets the transfer library reduce the text if
 * asked and has it converted; ConvertedKeywords then judges the result and tells the preparer when
 * it is empty.
 */
#include "exchange/comparison/member_document.h"

#include <algorithm>

#include <fmt/format.h>

#include "exchange/cra/cra_text.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/flat.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

constexpr std::size_t kStreamCapacity = 32000;
constexpr std::size_t kShortestStream = 4;

}  // namespace

std::string ReadMemberDocument(const CFamMemAllData& member, int record) {
    const RecordData stored = member.ReadRec(record);
    if (!stored.present())
        return {};
    std::string text(stored.bytes.begin(), stored.bytes.end());
    // Without a NUL, find gives npos and the smaller value keeps the whole text. The bytes "abc",
    // NUL, "xyz" give "abc".
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

bool StoreMemberDocument(FlatLibrary& flat, const CFamFile& open, int clientId, int record,
                         std::string_view document) {
    const std::unique_ptr<CFamFile> family = flat.OpenFamFile(open.familyId(), open.taxYear());
    CFamMemAllData* member = family ? family->GetMemberById(clientId) : nullptr;
    if (!member)
        return false;
    // The added NUL is where ReadMemberDocument stops, so a NUL inside the document would end it
    // there when read back.
    Bytes bytes(document.begin(), document.end());
    bytes.push_back(0);
    member->WriteRec(record, 0, bytes);
    // The record is only staged until the commit, so the commit's result is the answer.
    return family->Commit() == FlatError::None;
}

// An unknown client gives the defaults: no province, no person and a SIN of 0. The province is
// filled whether or not the identity matches.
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

// Only this exact spelling, 38 characters long, is matched; one with other quotes or capitals
// stays as it is.
void BlankXmlDeclarations(std::string& document) {
    constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
    for (std::size_t at = document.find(kDeclaration); at != std::string::npos;
         at = document.find(kDeclaration, at + kDeclaration.size()))
        std::fill_n(document.begin() + static_cast<std::ptrdiff_t>(at), kDeclaration.size(), ' ');
}

TransferStream ImportMemberDocument(const EditorKernel& kernel, const CFamFile& family, int clientId,
                                    TransferSection section, std::string& document, bool reduce,
                                    const Phrase* setAside) {
    TransferLibrary* transfer = kernel.host().transfer;
    if (!transfer)
        return {};
    const KernelGlobals& globals = kernel.globals();
    const DocumentMember owner = DescribeDocumentMember(family, clientId);
    // Built once, from the document's size before any reduction, and given to both library calls.
    const std::string params =
        BuildComparisonParams(kernel, section, owner.province, document.size(), owner.person);
    const std::string_view name = SectionName(section);
    int prepared = 0;
    // Without `reduce` there is neither preparation nor a size test. With it, the size is tested
    // after the library's call, because that call may change the text.
    const bool fits =
        !reduce || (transfer->XferT1_PrepareBuffer(name, globals.taxYear, globals.language, document,
                                                   kDownloadBufferSize, params, prepared) &&
                    document.size() < kDownloadBufferSize);
    TransferStream converted;
    if (fits)
        converted = transfer->XferT1_ImportPartial(name, document, globals.taxYear, globals.language, params,
                                                   kStreamCapacity);
    // Does not depend on `fits`, so the preparer hears of the slips even when nothing was
    // converted. The phrase is picked at run time and escapes fmt's compile-time check: its
    // placeholder must suit an integer, or fmt throws.
    if (prepared == TransferLibrary::kSlipsSpilled && setAside)
        kernel.messenger().ShowMessageText(
            fmt::format(fmt::runtime(setAside->in(globals.language)), owner.sin));
    return converted;
}

std::optional<KeywordStream> ConvertedKeywords(const EditorKernel& kernel, const TransferStream& converted,
                                               int emptyString) {
    // A conversion that worked but gave nothing still returns its stream after the message, and
    // only a failed status returns no value. A stream of size 4 counts as empty, one of size 5
    // does not.
    if (converted.status == 0 && converted.stream.size() <= kShortestStream)
        kernel.messenger().ShowMessageText(kernel.messenger().LoadString(emptyString));
    if (converted.status != 0)
        return std::nullopt;
    return KeywordStream(converted.stream);
}

}  // namespace korvan
