// Which fields of the open return are shown, and in what order.
//
// Every stored value is shown. An empty field is shown where entry is offered: in the one open group
// occurrence, in an expanded interview topic, and among the sub-fields of the value that the preparer
// has stepped into. The rows are rebuilt by a walk after every entry, so a step does no work for the
// keywords that it has already passed.
#pragma once

#include <cstdint>
#include <optional>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class TaxReturn;

// For linked rows: the owner's group and occurrence, with the link.
struct OpenGroupInstance {
    int groupId = 0;  // 0 when none is open
    int occurrence = 0;
    int linkId = 0;

    bool operator==(const OpenGroupInstance&) const = default;
};

enum class SubFieldResult {
    Opened = 0,
    NoJurisdiction = 1,
    NotSplit = 2,
    SplitElsewhere = 3,
    NoValue = 4,
    TooEarly = 5,
};

class FieldNavigation {
public:
    explicit FieldNavigation(const TaxReturn& taxReturn) : return_(taxReturn) {}

    const TaxReturn& taxReturn() const { return return_; }

    bool IsShownField(const tagKwDataIdx_s& at) const { return IsShownField(at, open_); }
    // As it would be with another instance open.
    bool IsShownField(const tagKwDataIdx_s& at, const OpenGroupInstance& open) const;
    // False when the field stays hidden for as long as its occurrence holds no value of either side, so
    // that a walk may pass over it unasked. True does not say that it is shown.
    bool MayShowWithoutValue(const tagKwDataIdx_s& at) const;
    // The first keyword from the address's to the end of its group for which MayShowWithoutValue holds in
    // the address's occurrence and line, or the index after the group.
    int NextMayShowWithoutValue(const tagKwDataIdx_s& from) const;
    // Whether a code is left for one more line of the keyword.
    bool CanAddCodedValue(const tagKwDataIdx_s& at) const;
    bool IsKeywordShownForRole(int kwIndex) const;

    // Nothing at either end. Walking backward passes over the empty fields of an interview topic, and
    // may start from an index beyond the catalogue.
    std::optional<tagKwDataIdx_s> GetFirstShownField() const;
    std::optional<tagKwDataIdx_s> GetNextShownField(const tagKwDataIdx_s& after) const;
    std::optional<tagKwDataIdx_s> GetPreviousShownField(const tagKwDataIdx_s& before) const;

    // The open group instance.

    const OpenGroupInstance& openGroup() const { return open_; }
    // True when the arguments differ from what was open.
    bool SetOpenGroupInstance(int groupId, int occurrence, int linkId);
    void CloseOpenGroup() { open_ = {}; }
    bool IsInOpenGroupInstance(const tagKwDataIdx_s& at) const { return IsInGroupInstance(at, open_); }
    bool IsSameGroupOccurrence(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) const;

    // The value whose sub-fields, one for each jurisdiction, are shown.

    SubFieldResult OpenSubFieldCursor(const tagKwDataIdx_s& at);
    void ResetSubFieldCursor() { cursor_ = {}; }
    bool IsUnderSubFieldCursor(const tagKwDataIdx_s& at) const;
    // Part numbers; 0 when there is none, and for any other value than the cursor's.
    int NextSubField(const tagKwDataIdx_s& at) const;
    int PreviousSubField(const tagKwDataIdx_s& at) const;
    int GetLastSubField(const tagKwDataIdx_s& at) const;

private:
    struct SubFieldCursor {
        int kwIndex = 0;
        int occurrence = 0;
        int line = 0;
        std::uint32_t jurisdictions = 0;
    };

    bool IsInGroupInstance(const tagKwDataIdx_s& at, const OpenGroupInstance& open) const;
    std::optional<bool> IsShownInOpenGroup(const tagKwDataIdx_s& at, const OpenGroupInstance& open) const;
    bool IsShownInInterview(const tagKwDataIdx_s& at) const;
    bool IsKeyword16820Offered() const;
    bool IsOnCursorValue(const tagKwDataIdx_s& at) const;
    bool IsEnterablePart(int part) const;
    int NextEnterablePart(int after) const;
    int PreviousEnterablePart(int before) const;

    const TaxReturn& return_;
    OpenGroupInstance open_;
    SubFieldCursor cursor_;
};

}  // namespace korvan
