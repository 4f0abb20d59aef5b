// The commands that mark values, starting from the document's active row.
#pragma once

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class EntryDocument;
class FieldNavigation;
class TaxReturn;

// Numbered by their keys.
enum class MarkCommand {
    Toggle = 32,       // space
    CaretValues = 94,  // every number that ends in '^'
    Range = 319,       // F5 sets an anchor; the next F5 marks up to it
    ClearAll = 364,    // Alt+F5
};

class ValueMarks {
public:
    ValueMarks(TaxReturn& taxReturn, const FieldNavigation& navigation, EntryDocument& document)
        : return_(taxReturn), navigation_(navigation), document_(document) {}

    // Also rebuilds the rows.
    void RunMarkCommand(MarkCommand command);

    void ToggleValueQuestionMark();
    void ToggleValueEqualsMark();

private:
    void MarkCaretValues();
    void SetAnchor(const tagKwDataIdx_s& active);
    void MarkRange(const tagKwDataIdx_s& anchor, const tagKwDataIdx_s& active);
    bool ComesFirst(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) const;
    tagKwDataIdx_s RangeStart(const tagKwDataIdx_s& at) const;
    tagKwDataIdx_s RangeEnd(tagKwDataIdx_s at, bool wholeGroup) const;
    bool InSameGroup(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) const;
    void NoteEdit();

    TaxReturn& return_;
    const FieldNavigation& navigation_;
    EntryDocument& document_;
};

}  // namespace korvan
