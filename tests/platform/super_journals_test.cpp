/*
 * Places super-journals and journals in several states in one folder, runs
 * RemoveStaleSuperJournals during an open transaction and again after it, and checks which files
 * are left.
 */
#include "platform/local/super_journals.h"

#include <gmock/gmock.h>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/sql.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

// Until every journal that names it has been played back, a super-journal decides whether its commit
// happened. Only one that no journal names, and that no commit can still be using, is removed.
TEST(SuperJournals, OnlyThoseThatNothingNeedsAreRemoved) {
    const TemporaryFolder folder;
    const std::filesystem::path database = folder.path() / "numbers.db";
    sql::Database numbers(database, "CREATE TABLE numbers (n INTEGER)", false);
    const auto file = [&](std::string_view name, std::string_view content = {}) {
        const std::filesystem::path path = folder.path() / name;
        EXPECT_TRUE(WriteWholeFile(path, AsBytes(content)));
        return path;
    };
    // A super-journal holds the paths of its journals, each ended by a zero byte.
    const auto listing = [&](std::string_view journal) {
        return (folder.path() / journal).string() + '\0' + (folder.path() / "other.db-journal").string() +
               '\0';
    };
    // Of the two journals listed, numbers.db-journal is not written here and other.db-journal
    // names a different super-journal, so nothing needs this one.
    const auto stale = file("numbers.db-mj0A1B2C93F", listing("numbers.db-journal"));
    const auto empty = file("numbers.db-mj0A1B2C94F");
    const auto named = file("numbers.db-mj0A1B2C95F", listing("numbers.db-journal"));
    file("other.db-journal", "journal pages ... numbers.db-mj0A1B2C95F ...");
    // third.db-journal does name this one, but it begins with eight zero bytes, so it has nothing
    // left to play back and its mention does not count.
    const auto unfinished = file("numbers.db-mj0A1B2C98F", listing("third.db-journal"));
    file("third.db-journal", std::string(8, '\0') + " pages ... numbers.db-mj0A1B2C98F ...");
    const auto others = {file("numbers.db-mjXYZ"), file("notes.txt", "numbers.db-mj0A1B2C96F")};

    // inUse is as empty as the file above that gets removed, so it is the open transaction that
    // keeps it through the first pass; the second pass, after the reset, removes it.
    std::optional<sql::Transaction> committing(std::in_place, numbers);
    const auto inUse = file("numbers.db-mj0A1B2C97F");
    sql::RemoveStaleSuperJournals(folder.path());
    EXPECT_TRUE(FileExists(inUse));
    committing.reset();
    sql::RemoveStaleSuperJournals(folder.path());

    for (const auto& gone : {stale, empty, unfinished, inUse})
        EXPECT_FALSE(FileExists(gone)) << gone;
    for (const auto& kept : others)
        EXPECT_TRUE(FileExists(kept)) << kept;
    EXPECT_TRUE(FileExists(named));
}

}  // namespace
}  // namespace korvan::test
