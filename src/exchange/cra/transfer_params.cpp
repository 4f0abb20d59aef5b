#include "exchange/cra/transfer_params.h"

namespace korvan {

std::string_view SectionName(TransferSection section) {
    return section == TransferSection::AutoFill ? "[AFRT1]" : "[TDFT1]";
}

// The builders are being written: until then they give no document, and reading a file fails.
int TransferSlipLimit(const EditorKernel&, TransferSection) {
    return 500;
}

std::string BuildComparisonParams(const EditorKernel&, TransferSection, std::string_view, std::size_t,
                                  const std::optional<TransferPerson>&) {
    return {};
}

std::string BuildStoredItemParams(const EditorKernel&, std::size_t, const TransferPerson&, int, int) {
    return {};
}

bool ReadDownloadedDocumentFile(EditorKernel&, int, std::string_view, std::string& output, std::size_t) {
    output.clear();
    return false;
}

}  // namespace korvan
