// The status dialog in the real program, driven by keys.
#include <gmock/gmock.h>

#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "support/host/desk.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::Field;
using testing::HasSubstr;

constexpr int kDaniel = 1;
constexpr int kPrintedFederalBit = 14;

// A mnemonic clicks a check box only after a pause, so the keys go there by Tab. The dialog opens on the
// first step, and Tab passes over the fields of a step that is not ticked.
std::string TabTo(int checkBoxes) {
    std::string keys;
    for (int i = 0; i < checkBoxes; ++i)
        keys += "<Tab>";
    return keys;
}
// In the first column: 1, 2, 18, 3, 19, 31, 4, 5, 10; in the second: 9, 11, 13, ...
const std::string kToFederalPrinted = TabTo(3);
const std::string kToFiledInAnotherWay = TabTo(11);

StatusWord StoredYearStatus(Desk& desk, int clientId) {
    LocalPlatform& platform = desk.platform();
    const int familyId = platform.flat.database().GetFileId(clientId).value_or(0);
    const std::unique_ptr<CFamFile> family = platform.flat.OpenFamFile(familyId, platform.setup.taxYear());
    return family->GetMemberById(clientId)->GetYearProcStat();
}

TEST(StatusJourney, TickingTheFederalPrintStepLastsAndSetsItsBit) {
    Desk desk;
    desk.platform().station.clock.Set({.year = 2026, .month = 4, .day = 2, .hour = 9});
    desk.Open(kDaniel);
    desk.Choose(Command::StatusReport, kToFederalPrinted + "<Space><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Whitfield, Daniel"));
    EXPECT_THAT(desk.Values({12502}), HasSubstr("12502=02-04-2026:3"));
    EXPECT_FALSE(desk.doc().isModified());
    EXPECT_TRUE(GetStatusBit(StoredYearStatus(desk, kDaniel), kPrintedFederalBit));

    // Ticking it again takes it back.
    desk.Choose(Command::StatusReport, kToFederalPrinted + "<Space><Return>");
    EXPECT_THAT(desk.Values({12502}), testing::Not(HasSubstr(":3")));
    EXPECT_FALSE(GetStatusBit(StoredYearStatus(desk, kDaniel), kPrintedFederalBit));
}

TEST(StatusJourney, AStepWithANoteGoesIntoTheReturnWhichIsSaved) {
    Desk desk;
    desk.platform().station.clock.Set({.year = 2026, .month = 4, .day = 2, .hour = 9});
    desk.Open(kDaniel);
    desk.Choose(Command::StatusReport,
                kToFiledInAnotherWay + "<Space><Tab><Tab>Mailed by the client<Return>");
    EXPECT_THAT(desk.Values({12502, 12346}), HasSubstr("12502=02-04-2026:13"));
    EXPECT_THAT(desk.Values({12346}), HasSubstr("'Mailed by the client'"));
    EXPECT_FALSE(desk.doc().isModified());
    EXPECT_THAT(desk.platform().flat.AuditTrail(),
                Contains(testing::AllOf(Field(&AuditEntry::event, AuditEvent::StatusChanged),
                                        Field(&AuditEntry::clientId, kDaniel))));

    desk.Restart();
    desk.Open(kDaniel);
    EXPECT_THAT(desk.Values({12346}), HasSubstr("'Mailed by the client'"));
}

TEST(StatusJourney, AClientOpenElsewhereShowsAStatusThatCannotChange) {
    Desk first;
    first.Open(kDaniel);
    Desk second({.dataFolder = first.platform().context.dataRoot});
    second.Open(kDaniel, "<Return>");
    ASSERT_EQ(second.openClient(), 0);
    const StatusWord before = StoredYearStatus(second, kDaniel);
    second.Choose(Command::StatusReport, kToFederalPrinted + "<Space><Return>");
    EXPECT_THAT(second.TakeDialogTexts(), HasSubstr("(Read only)"));
    EXPECT_EQ(StoredYearStatus(second, kDaniel), before);
}

}  // namespace
}  // namespace korvan::test
