#include "platform/local/sql.h"

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace korvan::test
