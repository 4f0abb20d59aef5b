// The transfer libraries over our own mapping files: the elements of a delivered document that a mapping
// file names become keyword records, and a notice becomes an HTML page in which every text is escaped.
#pragma once

#include <filesystem>

#include "platform/transfer.h"

namespace korvan {

struct MappingFile;
class XmlLibrary;

class LocalTransferLibrary final : public TransferLibrary {
public:
    LocalTransferLibrary(std::filesystem::path systemFolder, const XmlLibrary& xml)
        : systemFolder_(std::move(systemFolder)), xml_(xml) {}

    void XferT1_SetCallBack(ProgressCallback callback) override { callback_ = std::move(callback); }
    RenderedPage XferT1_GenerateNOA(std::string_view item, std::string_view account, int taxYear,
                                    int languageFlag, const std::filesystem::path& htmlPath) override;
    std::optional<Bytes> XferT1_GenerateNOAForm(std::string_view item, std::string_view account, int taxYear,
                                                int languageFlag, std::size_t capacity) override;
    std::optional<Bytes> XferT1_GenerateNOAKeywords(std::string_view item, int taxYear, int languageFlag,
                                                    std::string_view params, std::size_t capacity) override;
    bool XferT1_PrepareBuffer(std::string_view section, int taxYear, Language language, std::string& document,
                              std::size_t bufferSize, std::string_view params, int& result) override;
    TransferStream XferT1_ImportPartial(std::string_view section, std::string_view document, int taxYear,
                                        Language language, std::string_view params,
                                        std::size_t capacity) override;
    TransferStream XferT1_MrqXml2ZQ(std::string_view document, std::string_view styleSheet, int taxYear,
                                    std::size_t capacity, Language language) override;
    RenderedPage XferT2_GenerateNOA(std::string_view item, int taxYear, Language language,
                                    std::string_view params, const std::filesystem::path& htmlPath) override;
    std::optional<Bytes> XferT2_GenerateNOAKeywords(std::string_view item, int taxYear, Language language,
                                                    std::string_view params, std::size_t capacity) override;
    std::optional<Bytes> XferT2_GenerateAFRKeywords(std::string_view document, int taxYear, Language language,
                                                    std::string_view params, std::size_t capacity) override;
    std::optional<std::string> XferT2_GetRawXMLValue(std::string_view document, int taxYear,
                                                     Language language, std::string_view params,
                                                     std::size_t capacity) override;
    TransferPage XferT2_CorXml2Html(std::string_view xml, std::string_view styleSheet) override;

private:
    std::optional<MappingFile> Mapping(bool corporations, int taxYear) const;
    int Report(int event, std::string_view text) const;
    std::optional<Bytes> NoticeKeywords(bool corporations, std::string_view item, int taxYear,
                                        std::string_view params, std::size_t capacity) const;
    TransferStream ToStream(std::string_view document, int taxYear, std::size_t capacity) const;

    std::filesystem::path systemFolder_;
    const XmlLibrary& xml_;
    ProgressCallback callback_;
};

}  // namespace korvan
