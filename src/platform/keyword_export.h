// The keyword library's face to the outside: a client's data as an XML tree, and the texts that name a
// keyword in such a tree. data/README.md describes the control files and the specifiers.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "platform/types.h"

namespace korvan {

class CKwList;

// A value named by keys instead of positions. A field that is not used is 0.
struct QualifiedKeyword_t {
    int GroupKw = 0;  // the first keyword of the group that holds the target or its owner
    int GroupKey = 0;
    int OwnerKw = 0;  // the keyword that owns the target's rows, or the first of the target's own group
    int OwnerKey = 0;
    int Kw = 0;
    int LineKey = 0;
    int Part = 0;

    bool operator==(const QualifiedKeyword_t&) const = default;
};

// An element with everything under it. Texts are in the editor's encoding.
struct FM_XMLNode {
    std::string tag;
    std::string text = {};
    std::map<std::string, std::string, std::less<>> attributes = {};
    std::vector<FM_XMLNode> children = {};

    // Follows the first child of each name; null when one is missing.
    const FM_XMLNode* find(std::initializer_list<std::string_view> path) const;
    // Of the first child of that name; empty without one.
    std::string_view textOf(std::string_view child) const;
    std::optional<std::string_view> attribute(std::string_view name) const;
};

// Records that the calculation leaves: the return's lines as they stood when it was filed.
namespace rec {
inline constexpr int FederalSnapshot = 40;
inline constexpr int QuebecSnapshot = 50;
}  // namespace rec

class KeywordExportLibrary {
public:
    virtual ~KeywordExportLibrary() = default;

    // Nothing unless the text is well formed and the list has every keyword that it names.
    virtual std::optional<QualifiedKeyword_t> ConvertExternalKeywordSpecifierStringToInternal(
        const CKwList& keywords, std::string_view specifier) const = 0;

    // Nothing when the file is absent or not well formed.
    virtual std::optional<FM_XMLNode> LoadFromFile(const std::filesystem::path& file) const = 0;
    // Indented, in UTF-8.
    virtual std::string Serialize(const FM_XMLNode& root) const = 0;

    // Adds "CLIENTS" to the root, with a "CLIENT" for each, made from the control document's template and the
    // stored return of that year. False when a client cannot be read or the document has no template.
    [[nodiscard]] virtual bool Export(FM_XMLNode& root, const FM_XMLNode& control, int taxYear,
                                      std::span<const int> clientIds) const = 0;
};

}  // namespace korvan
