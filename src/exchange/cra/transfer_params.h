// The parameter documents that go with a downloaded document to the transfer library, and the reading of
// a downloaded document from a local file in place of a web call.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class EditorKernel;

// The size of the buffer that holds a downloaded document and its NUL.
inline constexpr std::size_t kDownloadBufferSize = 393210;

enum class TransferSection { AutoFill, QuebecTaxData };

// "[AFRT1]" or "[TDFT1]".
std::string_view SectionName(TransferSection section);
// The most T5008 slips (auto-fill) or RL-18 slips (Quebec) that a document keeps.
int TransferSlipLimit(const EditorKernel& kernel, TransferSection section);

// The member for whom a document is, as its family file names it.
struct TransferPerson {
    std::string lastName;
    std::string givenName;
};

// For a document that is shown as comparison data: "prov" is the open client's province of residence, as
// its permanent record's header holds it (two characters).
std::string BuildComparisonParams(const EditorKernel& kernel, TransferSection section,
                                  std::string_view province, std::size_t documentSize,
                                  const std::optional<TransferPerson>& person);

// For a downloaded tax-data item too large to be stored, of the member `clientId` of family `familyId`.
std::string BuildStoredItemParams(const EditorKernel& kernel, std::size_t documentSize,
                                  const TransferPerson& person, int familyId, int clientId);

// Kind 19 is CRA data, 18 Revenu Quebec data. On success `output` holds the document, at most `size` - 1
// characters; on failure a short English reason ("File does not exist") or nothing. A document that does
// not fit even after the transfer library reduced it fails with "buff too short".
[[nodiscard]] bool ReadDownloadedDocumentFile(EditorKernel& kernel, int kind, std::string_view path,
                                              std::string& output, std::size_t size);

}  // namespace korvan
