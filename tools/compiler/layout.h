// The catalogue of one return type: every keyword at its index, with its references resolved.
#pragma once

#include "compiler/model.h"

namespace korvan::compiler {

struct PlacedKeyword {
    const KeywordSource* source = nullptr;
    KeywordDefinition definition;
    int groupStart = 0;  // its own index when it stands alone
    // One character for each selector code or column; empty when the keyword applies for all.
    std::string applicability;
    std::string columns;
};

struct PlacedTopic {
    const TopicSource* source = nullptr;
    int firstIndex = 0;
    int endIndex = 0;
};

// Refers to the model from which it was made.
struct Catalogue {
    ReturnType type = ReturnType::T1;
    std::vector<PlacedKeyword> keywords;  // by catalogue index; the first is a placeholder
    std::map<int, int> indexByNumber;
    int firstOwnIndex = 0;
    std::vector<PlacedTopic> topics;
    std::vector<KwLinkDefinition> links;
    std::map<int, ListSource> lists;  // by enumeration number

    int size() const { return static_cast<int>(keywords.size()); }
    const PlacedKeyword& operator[](int index) const { return keywords[static_cast<std::size_t>(index)]; }
};

Catalogue LayOut(const Model& model, ReturnType type, Diagnostics& diagnostics);

}  // namespace korvan::compiler
