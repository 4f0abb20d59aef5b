/*
 * Turns a flat list of headings and codes into a tree in one pass, relying on the order of the
 * entries. Outline keeps a stack of open headings; a code goes under the innermost one, and a
 * heading joins its parent only when it closes. Finish must come last, since headings still open
 * are not yet in the result.
 */
#include "editor/document/code_tree.h"

#include <algorithm>

#include "kernel/catalogue/enumeration_table.h"

namespace korvan {
namespace {

// Deeper headings are treated as level 7, so a level 9 heading after a level 8 one becomes its
// sibling.
constexpr int kDeepestLevel = 7;

bool IsOffered(const EnumerationTable& enumerations, const EnumEntry& entry, const CodeTreeRequest& request) {
    if (!enumerations.IsEnumEntryInJurisdiction(entry) || !enumerations.IsEnumEntryForYear(entry))
        return false;
    return request.groupCode != 0
               ? enumerations.IsEntryAllowedForCode(entry, request.groupCode, request.kwIndex)
               : enumerations.IsEnumValueEverAllowed(entry.code, request.kwIndex);
}

// The headings that are still taking children, outermost first.
class Outline {
public:
    void OpenHeading(int level, std::string text) {
        CloseFrom(level);
        open_.push_back({level, {.text = std::move(text)}});
    }

    void Add(CodeNode node) {
        (open_.empty() ? top_ : open_.back().node.children).push_back(std::move(node));
    }

    // Marks only the headings open at this moment, which are the ancestors of the code just added.
    void ExpandOpenHeadings() {
        for (Heading& heading : open_)
            heading.node.expanded = true;
    }

    CodeTree Finish() {
        CloseFrom(0);
        return std::move(top_);
    }

private:
    struct Heading {
        int level;
        CodeNode node;
    };

    // With levels 1, 2 and 3 open, a new level 2 heading closes 3, then 2, and goes under 1. A
    // heading without children is dropped, which may leave its parent empty and dropped in turn.
    void CloseFrom(int level) {
        while (!open_.empty() && open_.back().level >= level) {
            CodeNode node = std::move(open_.back().node);
            open_.pop_back();
            if (!node.children.empty())
                Add(std::move(node));
        }
    }

    std::vector<Heading> open_;
    CodeTree top_;
};

}  // namespace

CodeTree BuildCodeTree(const EnumerationTable& enumerations, const CodeTreeRequest& request) {
    Outline outline;
    for (const EnumEntry& entry : enumerations.entries(request.enumeration)) {
        if (entry.heading) {
            outline.OpenHeading(std::min(entry.level, kDeepestLevel), enumerations.GetEnumEntryText(entry));
        } else if (IsOffered(enumerations, entry, request)) {
            const bool current = entry.code == request.currentCode;
            outline.Add({.text = enumerations.GetEnumEntryText(entry),
                         .code = entry.code,
                         .selected = current && request.selectCurrent});
            if (current)
                outline.ExpandOpenHeadings();
        }
    }
    return outline.Finish();
}

}  // namespace korvan
