// Review tags as a list kept in the data folder, shared by every workstation of the office.
#pragma once

#include "platform/local/sql.h"
#include "platform/local/workstation.h"
#include "platform/review.h"

namespace korvan {

class LocalReview final : public ReviewLibrary {
public:
    explicit LocalReview(const Workstation& station);

    ReviewTagCounts ReviewTags_CountForInfo(const ReviewTagInfo& info) const override;
    std::vector<ReviewTag> ReviewTags_ListForInfo(const ReviewTagInfo& info) const override;
    bool ReviewTags_DeleteForInfo(const ReviewTagInfo& info) override;
    bool ReviewTags_Add(const ReviewTagInfo& info, const ReviewTag& tag) override;

private:
    sql::Database& database() const;

    const Workstation& station_;
    mutable sql::LazyDatabase database_;
};

}  // namespace korvan
