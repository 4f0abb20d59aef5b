// The steps that every import from a stored return shares.
#pragma once

#include <filesystem>
#include <optional>

#include "exchange/import/value_import.h"
#include "platform/keyword_export.h"

namespace korvan {

// "ZQ1WRP25.XML" for "RP", in the system folder.
std::filesystem::path ControlFilePath(const EditorKernel& kernel, std::string_view letters, int year);

struct ExportRequest {
    int clientId = 0;
    int taxYear = 0;
    std::string_view rootName;
    std::string_view diagnosticName;  // of the copy that the setup's diagnostic modes keep
};

// When one of these two gives nothing, the preparer has been told.
std::optional<FM_XMLNode> LoadControlFile(const EditorKernel& kernel, const std::filesystem::path& path);
std::optional<FM_XMLNode> ExportClient(const EditorKernel& kernel, const FM_XMLNode& control,
                                       const ExportRequest& request);

// Unusable for a text that is no specifier.
ImportResult ImportSpecifiedValue(EditorKernel& kernel, tagKwDataIdx_s& anchor, std::string_view specifier,
                                  std::string_view value);

}  // namespace korvan
