#include "platform/local/sql.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>

#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

constexpr sql::Text kSchema = "CREATE TABLE numbers (n INTEGER); INSERT INTO numbers VALUES (1), (2)";
constexpr sql::Text kNumbers = "SELECT n FROM numbers WHERE n >= ? ORDER BY n";

TEST(Sql, AStatementInUseIsNotHandedOutAgainAndMayOutliveItsDatabase) {
    const TemporaryFolder folder;
    auto database = std::make_unique<sql::Database>(folder.path() / "numbers.db", kSchema, false);
    std::vector<std::pair<int, int>> pairs;
    for (sql::Statement outer = database->Query(kNumbers, 1); outer.Step();)
        for (sql::Statement inner = database->Query(kNumbers, outer.integer(0)); inner.Step();)
            pairs.emplace_back(outer.integer(0), inner.integer(0));
    EXPECT_THAT(pairs, testing::ElementsAre(std::pair(1, 1), std::pair(1, 2), std::pair(2, 2)));

    // Used again, each starts afresh with its own values.
    EXPECT_EQ(database->Integer(kNumbers, 2), 2);
    sql::Statement left = database->Query(kNumbers, 1);
    ASSERT_TRUE(left.Step());
    database.reset();
    EXPECT_EQ(left.integer(0), 1);
    EXPECT_TRUE(left.Step());
}

// Work that is tried again later does not wait for another connection's lock; a connection that such work
// opened waits as any other once that work is over.
TEST(Sql, OnlyWorkThatDoesNotWaitGivesUpAtOnceOnALock) {
    using namespace std::chrono_literals;
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "numbers.db";
    std::optional<sql::Database> opened;
    sql::Database holder(path, kSchema, false);
    holder.Run("BEGIN IMMEDIATE");
    const auto write = [&] { return sql::Attempt([&] { opened->Run("BEGIN IMMEDIATE"); }); };
    auto start = std::chrono::steady_clock::now();
    {
        const sql::NoBusyWait notWaiting;
        opened.emplace(path, kSchema, false);
        EXPECT_EQ(write(), FlatError::Busy);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(write(), FlatError::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 4s);
}

}  // namespace
}  // namespace korvan::test
