// Where the preparer stands, carried through an operation that renumbers occurrences and lines where the
// values stand: a sort, a comparison load, a merge, a deletion that closes the gaps. The place follows the
// value it stood on, so that what is typed next lands in the same occurrence, wherever that went.
#pragma once

#include <cstdint>
#include <optional>

#include "kernel/store/kw_data_idx.h"
#include "kernel/store/kw_data_item.h"

namespace korvan {

class TaxReturn;

class KeptPlace {
public:
    // `kept` names the lists whose values stay in memory through the operation; the value followed is
    // taken only from them.
    KeptPlace(const TaxReturn& taxReturn, const tagKwDataIdx_s& position, Sides kept = Sides::Both);

    // The same place after the operation. When the value followed is gone, the place as it was.
    [[nodiscard]] tagKwDataIdx_s after(const TaxReturn& taxReturn) const;
    // True when the value followed stood in this occurrence of this group before the operation.
    [[nodiscard]] bool stoodIn(int groupId, int occurrence) const;
    // The occurrence of the value followed after the operation; none when it is gone.
    [[nodiscard]] std::optional<int> occurrence(const TaxReturn& taxReturn) const;

private:
    // The value followed, when it is still in its list, or a value put in its place.
    const KwDataItem* find(const TaxReturn& taxReturn) const;

    tagKwDataIdx_s position_;
    // The value followed is known by its serial: the operation may have deleted it and made another value
    // in the same memory.
    std::uint64_t anchor_ = 0;
    int anchorIndex_ = 0;
    Side anchorSide_ = Side::Current;
    int anchorGroup_ = 0;
    int anchorOccurrence_ = 0;
    bool anchorIsRow_ = false;
};

}  // namespace korvan
