/*
 * Keeps review tags in an SQLite database under the data folder, where a tag belongs to a form,
 * year, client, family and office together. Counting, listing and deleting match all five, and
 * adding stores them with the tag. These methods run inside sql::Attempt or sql::Succeeds and
 * report failure in their results, while RenumberTags works on a database that the caller passes
 * in and lets errors through.
 */
#include "platform/local/local_review.h"

#include <fmt/format.h>

#include "platform/files.h"

namespace korvan {
namespace {

// SQLite numbers the serial column itself when an insert leaves it out, which gives the list its
// order. The index covers the first three columns that the queries compare.
constexpr sql::Text kReviewSchema = R"(
    CREATE TABLE tags (
        serial INTEGER PRIMARY KEY, form INTEGER, year INTEGER, client INTEGER, family INTEGER,
        office BLOB, kind INTEGER, text BLOB, author BLOB, date BLOB);
    CREATE INDEX tags_of_return ON tags (form, year, client))";

std::filesystem::path TagsFile(const Workstation& station) {
    return station.dataFolder / "review" / "tags.db";
}

}  // namespace

LocalReview::LocalReview(const Workstation& station)
    : station_(station), database_(kReviewSchema, station.durable) {}

sql::Database& LocalReview::database() const {
    return database_.at(TagsFile(station_));
}

// Looks for the file first, so a folder without tags gives an empty result instead of a database.
std::optional<sql::Database> LocalReview::OpenTagsIfKept(const Workstation& station) {
    if (!FileExists(TagsFile(station)))
        return std::nullopt;
    return std::optional<sql::Database>(std::in_place, TagsFile(station), kReviewSchema, station.durable);
}

// Moves the tags of one form to a new number, in all years and offices. The test comes first, so
// tags already under the new number are never mixed with the moved ones; the result is then false
// and nothing is written. Equal numbers are refused too when tags exist.
bool LocalReview::RenumberTags(sql::Database& tags, ReturnType type, int oldId, int newId, bool family) {
    const int form = FormNumber(type);
    if (tags.Integer("SELECT 1 FROM tags WHERE form = ?1 AND (client = ?2 OR (?3 AND family = ?2))", form,
                     newId, family ? 1 : 0))
        return false;
    tags.Run("UPDATE tags SET client = ?3 WHERE form = ?1 AND client = ?2", form, oldId, newId);
    // With family set, the number is also a family's: for 12 to 40, tags of other clients in
    // family 12 must follow to family 40.
    if (family)
        tags.Run("UPDATE tags SET family = ?3 WHERE form = ?1 AND family = ?2", form, oldId, newId);
    return true;
}

ReviewTagCounts LocalReview::ReviewTags_CountForInfo(const ReviewTagInfo& info) const {
    ReviewTagCounts counts;
    const FlatError error = sql::Attempt([&] {
        sql::Statement rows = database().Query(
            "SELECT kind, COUNT(*) FROM tags WHERE form = ?1 AND year = ?2 AND client = ?3 AND family = ?4 "
            "AND office = ?5 GROUP BY kind",
            FormNumber(info.type), info.taxYear, info.clientId, info.familyId, info.officeCode);
        // Filled apart and copied when all rows are read, so a failure halfway leaves zeros and
        // not partial counts.
        ReviewTagCounts read;
        while (rows.Step()) {
            const int kind = rows.integer(0);
            const int count = rows.integer(1);
            // Slot 0 is the total, including kinds outside the known range. Two tags of kind 1 and
            // one of kind 0 give 3 in slot 0 and 2 in slot 1.
            read.counts[0] += count;
            if (kind >= 1 && kind <= static_cast<int>(kReviewTagKinds))
                read.counts[static_cast<std::size_t>(kind)] += count;
        }
        counts = read;
    });
    counts.unreadable = error == FlatError::ReadFailed || error == FlatError::CannotOpen;
    return counts;
}

// An empty list can mean no tags or a failed read; the unreadable flag of ReviewTags_CountForInfo
// helps to tell them apart.
std::vector<ReviewTag> LocalReview::ReviewTags_ListForInfo(const ReviewTagInfo& info) const {
    std::vector<ReviewTag> tags;
    sql::Attempt([&] {
        sql::Statement rows = database().Query(
            "SELECT kind, text, author, date FROM tags WHERE form = ?1 AND year = ?2 AND client = ?3 "
            "AND family = ?4 AND office = ?5 ORDER BY serial",
            FormNumber(info.type), info.taxYear, info.clientId, info.familyId, info.officeCode);
        std::vector<ReviewTag> read;
        while (rows.Step())
            read.push_back(
                {static_cast<ReviewTagKind>(rows.integer(0)), rows.text(1), rows.text(2), rows.text(3)});
        tags = std::move(read);
    });
    return tags;
}

bool LocalReview::ReviewTags_DeleteForInfo(const ReviewTagInfo& info) {
    return sql::Succeeds([&] {
        database().Run(
            "DELETE FROM tags WHERE form = ?1 AND year = ?2 AND client = ?3 AND family = ?4 AND office = ?5",
            FormNumber(info.type), info.taxYear, info.clientId, info.familyId, info.officeCode);
    });
}

bool LocalReview::ReviewTags_Add(const ReviewTagInfo& info, const ReviewTag& tag) {
    std::string date = tag.date;
    if (date.empty()) {
        const LocalTime today = station_.clock.localNow();
        // Day, month, year with leading zeros: 5 March 2024 becomes "05-03-2024". A date that the
        // caller gives is stored as it is, in any form.
        date = fmt::format("{:02}-{:02}-{:04}", today.day, today.month, today.year);
    }
    return sql::Succeeds([&] {
        database().Run(
            "INSERT INTO tags (form, year, client, family, office, kind, text, author, date) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            FormNumber(info.type), info.taxYear, info.clientId, info.familyId, info.officeCode,
            static_cast<int>(tag.kind), tag.text, tag.author.empty() ? station_.user : tag.author, date);
    });
}

}  // namespace korvan
