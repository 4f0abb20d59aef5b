#include "platform/local/local_update.h"

#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

class UpdateBuffers : public testing::Test {
protected:
    Bytes Write(const std::vector<UpdatePackage>& packages) const {
        return office.platform.update.WriteUpdateBuffer(packages);
    }

    TestOffice office;
};

// A renumbering changes the numbers of the packages that name the old one and nothing else, so that the
// buffer reads as it was written under the new numbers, and doing it again changes nothing.
TEST_F(UpdateBuffers, TakeANewNumberWhereTheyNameTheOldOne) {
    const UpdateGroup naming{.keyText = "Roy", .keywords = {{12212, "Plan", 0, UpdateMode::First}}};
    const auto package = [&](int familyId, int clientId) {
        return UpdatePackage{.taxYear = 2025, .familyId = familyId, .clientId = clientId, .groups = {naming}};
    };
    const struct {
        int oldId;
        int newId;
        std::vector<UpdatePackage> before;
        std::vector<UpdatePackage> after;
    } cases[] = {
        {1,
         501,
         {package(1, 1), package(1, 2), package(0, 1)},
         {package(501, 501), package(501, 2), package(0, 501)}},
        {2, 502, {package(1, 2), package(1, 3)}, {package(1, 502), package(1, 3)}},
    };
    for (const auto& [oldId, newId, before, after] : cases) {
        SCOPED_TRACE(oldId);
        const std::optional<Bytes> renumbered = RenumberedUpdateBuffer(Write(before), oldId, newId);
        ASSERT_TRUE(renumbered);
        EXPECT_EQ(*renumbered, Write(after));
        EXPECT_FALSE(RenumberedUpdateBuffer(*renumbered, oldId, newId));
    }

    // A buffer that names nobody by the number, or that is damaged, is left as it is.
    Bytes damaged = Write({package(1, 1)});
    damaged.back() ^= 1;
    for (const Bytes& buffer : {Write({package(3, 2)}), damaged, ToBytes("not a package")})
        EXPECT_FALSE(RenumberedUpdateBuffer(buffer, 1, 501));
    EXPECT_FALSE(RenumberedUpdateBuffer(Write({package(0, 0)}), 0, 501));
}

// A deletion takes out the packages for the client and nothing else, the others as they were and in
// their order. Leaving one year, the client keeps those parked for its other years; a package that names
// no year is of the year of the file that holds it.
TEST_F(UpdateBuffers, LoseThePackagesForADeletedClient) {
    const UpdateGroup naming{.keyText = "Roy", .keywords = {{12212, "Plan", 0, UpdateMode::First}}};
    const auto package = [&](int familyId, int clientId, int taxYear = 2025) {
        return UpdatePackage{
            .taxYear = taxYear, .familyId = familyId, .clientId = clientId, .groups = {naming}};
    };
    const struct {
        int clientId;
        std::optional<int> taxYear;  // the year left, or every year
        std::vector<UpdatePackage> before;
        std::optional<std::vector<UpdatePackage>> after;
    } cases[] = {
        {2,
         std::nullopt,
         {package(1, 2), package(1, 1), package(0, 0), package(1, 2, 2024)},
         {{package(1, 1), package(0, 0)}}},
        {2, std::nullopt, {package(1, 2)}, {{}}},
        {1, std::nullopt, {package(1, 2), package(0, 0)}, std::nullopt},
        {0, std::nullopt, {package(1, 2), package(0, 0)}, std::nullopt},
        {2,
         2025,
         {package(1, 2, 2024), package(1, 2), package(1, 2, 0), package(1, 1)},
         {{package(1, 2, 2024), package(1, 1)}}},
        {2, 2025, {package(1, 2, 2024)}, std::nullopt},
    };
    for (const auto& [clientId, taxYear, before, after] : cases) {
        SCOPED_TRACE(clientId);
        const std::optional<Bytes> kept = UpdateBufferWithout(Write(before), clientId, taxYear);
        ASSERT_EQ(kept.has_value(), after.has_value());
        if (after) {
            EXPECT_EQ(*kept, Write(*after));
        }
    }
    Bytes damaged = Write({package(1, 2)});
    damaged.back() ^= 1;
    EXPECT_FALSE(UpdateBufferWithout(damaged, 2, std::nullopt));
}

// A package that says for whom it was made keeps it through a write and a read, and one that does not
// is written as packages were before they could say.
TEST_F(UpdateBuffers, SayForWhomTheyWereMade) {
    const UpdatePackage unsaid{.taxYear = 2025, .familyId = 1, .clientId = 1, .groups = {{.keyText = "Roy"}}};
    UpdatePackage said = unsaid;
    said.memberStamp = 1'700'000'000;
    said.name = "Roy, Anne";
    const Bytes both = Write({said, unsaid});
    EXPECT_EQ(office.platform.update.ReadUpdateBuffer(both), (std::vector{said, unsaid}));
    EXPECT_EQ(Write({unsaid}).size() + 4 + said.name.size() + 1, Write({said}).size());
    // Renumbering leaves who it was for as it was.
    const std::optional<Bytes> renumbered = RenumberedUpdateBuffer(both, 1, 501);
    ASSERT_TRUE(renumbered);
    const std::vector<UpdatePackage> read = office.platform.update.ReadUpdateBuffer(*renumbered).value();
    EXPECT_EQ(read.front().clientId, 501);
    EXPECT_EQ(read.front().memberStamp, said.memberStamp);
    EXPECT_EQ(read.front().name, said.name);
}

}  // namespace
}  // namespace korvan::test
