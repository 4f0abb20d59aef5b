// The review library: the notes that a reviewer pins on a client's return for the preparer, kept apart
// from the return itself so that a review never changes its data. Tags are counted, listed and deleted
// per return (client, family, tax year, return type and office).
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/types.h"

namespace korvan {

// The return whose tags are meant.
struct ReviewTagInfo {
    int clientId = 0;
    int familyId = 0;
    int taxYear = 0;
    ReturnType type = ReturnType::T1;
    std::string officeCode = {};
};

// What a tag asks of the preparer. The numbers are stored.
enum class ReviewTagKind : std::uint8_t {
    ToDo = 1,
    Answered = 2,
    Done = 3,
    ForClient = 4,
    DocumentRequest = 5
};
inline constexpr std::size_t kReviewTagKinds = 5;

// The first count is every tag of the return; the others count each kind, ToDo first.
struct ReviewTagCounts {
    std::array<int, 1 + kReviewTagKinds> counts{};
    bool unreadable = false;  // the office's tags could not be read: the counts are not known

    int all() const { return counts[0]; }
    int of(ReviewTagKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
    bool any() const {
        return std::ranges::any_of(counts, [](int count) { return count > 0; });
    }
    bool operator==(const ReviewTagCounts&) const = default;
};

struct ReviewTag {
    ReviewTagKind kind = ReviewTagKind::ToDo;
    std::string text;    // in the editor's encoding
    std::string author;  // who pinned it
    std::string date;    // "dd-mm-yyyy"

    bool operator==(const ReviewTag&) const = default;
};

class ReviewLibrary {
public:
    virtual ~ReviewLibrary() = default;

    // All zeros when none can be read, and then marked unreadable where the tags file cannot be.
    virtual ReviewTagCounts ReviewTags_CountForInfo(const ReviewTagInfo& info) const = 0;
    // Oldest first.
    virtual std::vector<ReviewTag> ReviewTags_ListForInfo(const ReviewTagInfo& info) const = 0;
    // Every tag of the return. False when they could not be deleted; none are then gone.
    [[nodiscard]] virtual bool ReviewTags_DeleteForInfo(const ReviewTagInfo& info) = 0;
    // Pins a tag, stamped with the user and the date unless the tag names them.
    [[nodiscard]] virtual bool ReviewTags_Add(const ReviewTagInfo& info, const ReviewTag& tag) = 0;
};

}  // namespace korvan
