/*
 * Looks up elements, texts and attributes of an XML tree by name, handing out pointers and views
 * into the tree itself.
 */
#include "platform/keyword_export.h"

#include <algorithm>

namespace korvan {

// There is no backtracking: when the first "A" lacks a "B", a later "A" is not tried. An empty
// path gives this node.
const FM_XMLNode* FM_XMLNode::find(std::initializer_list<std::string_view> path) const {
    const FM_XMLNode* node = this;
    for (const std::string_view name : path) {
        const auto child = std::ranges::find(node->children, name, &FM_XMLNode::tag);
        if (child == node->children.end())
            return nullptr;
        node = &*child;
    }
    return node;
}

std::string_view FM_XMLNode::textOf(std::string_view child) const {
    const FM_XMLNode* node = find({child});
    return node ? std::string_view(node->text) : std::string_view();
}

std::optional<std::string_view> FM_XMLNode::attribute(std::string_view name) const {
    const auto found = attributes.find(name);
    return found != attributes.end() ? std::optional<std::string_view>(found->second) : std::nullopt;
}

}  // namespace korvan
