// The keyword exporter over the local family files.
#pragma once

#include "platform/keyword_export.h"

namespace korvan {

// A declaration is enough here, since the class only keeps a reference.
class FlatLibrary;

class LocalKeywordExport final : public KeywordExportLibrary {
public:
    // Both references must outlive this object. The return type is held by reference, so an export
    // uses the type as it stands at that moment, not at construction.
    LocalKeywordExport(FlatLibrary& flat, const ReturnType& type) : flat_(flat), type_(type) {}

    std::optional<QualifiedKeyword_t> ConvertExternalKeywordSpecifierStringToInternal(
        const CKwList& keywords, std::string_view specifier) const override;
    std::optional<FM_XMLNode> LoadFromFile(const std::filesystem::path& file) const override;
    std::string Serialize(const FM_XMLNode& root) const override;
    bool Export(FM_XMLNode& root, const FM_XMLNode& control, int taxYear,
                std::span<const int> clientIds) const override;

private:
    FlatLibrary& flat_;
    const ReturnType& type_;
};

}  // namespace korvan
