#include "views/rows/painted_rows.h"

namespace korvan {

void PaintedRows::BeginPaint(const Look& look) {
    if (look_ == look)
        return;
    rows_.clear();
    look_ = look;
}

// Part of a row drawn as it was before leaves the whole row as it was.
void PaintedRows::Painted(int row, Row drawn, bool whole) {
    if (whole)
        rows_.insert_or_assign(row, std::move(drawn));
    else if (const auto found = rows_.find(row); found != rows_.end() && !(found->second == drawn))
        rows_.erase(found);
}

bool PaintedRows::IsPainted(int row, const Row& now, const Look& look) const {
    if (look_ != look)
        return false;
    const auto found = rows_.find(row);
    return found != rows_.end() && found->second == now;
}

}  // namespace korvan
