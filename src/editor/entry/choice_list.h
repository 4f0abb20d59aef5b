// The list of choices of a coded field, and the completion of a choice that was typed instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/entry/field_validation.h"
#include "kernel/store/kw_data_idx.h"

namespace korvan {

struct EntryContext;

struct ChoiceLine {
    int code = 0;
    std::string text;
    bool available = true;  // otherwise it is shown disabled
};

struct ChoiceList {
    std::vector<ChoiceLine> lines;  // none for an open list, which is shown as a tree
    std::optional<std::size_t> selected;
    std::optional<std::size_t> freeTextLine;

    std::size_t widestText() const;
};

struct ChoiceRequest {
    std::string currentText;
    bool freeTextActive = false;
    int groupCode = 0;   // selects among the list's groups of entries
    int presetCode = 0;  // proposed while there is no current text
    // A value that was entered before its selector: codes for which it does not apply are unavailable.
    std::optional<tagKwDataIdx_s> filterLocation;
};

// For the keyword that the context targets.
ChoiceList FillEnumList(const EntryContext& context, const ChoiceRequest& request);

// Replaces an abbreviation, a short year or a code of an open list by the entry's text. True when the
// text names exactly one entry, is empty, or may be free text.
[[nodiscard]] bool CompleteEnumText(const EditorKernel& kernel, EntryField& field, Messages messages);

}  // namespace korvan
