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

    // The tags of a client move with its number, and its family's with the family's: false, with nothing
    // changed, when tags are kept under the new number already. Runs inside the caller's transaction on
    // `tags`; no tags file is created for it.
    static std::optional<sql::Database> OpenTagsIfKept(const Workstation& station);
    static bool RenumberTags(sql::Database& tags, ReturnType type, int oldId, int newId, bool family);

private:
    sql::Database& database() const;

    const Workstation& station_;
    mutable sql::LazyDatabase database_;
};

}  // namespace korvan
