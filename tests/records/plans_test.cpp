/*
 * Copies and deletes plans of a small stored family, then checks what is stored and what the
 * dialogs and prompts were given. The fixture stores a head and a spouse, opens the head at a desk
 * and answers the plan dialogs from a script. A test sets the script or a fault in the office,
 * calls the plan function, and then reads the office itself, since the open desk could still show
 * what was not committed. Plan 0 is the return itself, so it must outlive every deletion here.
 */
#include "records/client/plans.h"

#include "records/client/family_queries.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Plans : public testing::Test {
protected:
    Plans() {
        desk.records.hooks.dialogs = &dialogs;
        dialogs.source = {PlanSource::Kind::Return};
        desk.Open(head);
    }

    // Reads the stored record and not the desk, so a plan counts only once it has been committed.
    bool Has(int client, int plan) { return ReadStored(office, client, rec::Year, plan).present(); }

    // The order of these members matters: both clients are stored before the desk is made, and the
    // spouse needs the head's number to join the family.
    TestOffice office;
    const int head = StoreClient(office, "102=Roy 13150=10.00 12212=Base");
    const int spouse = StoreClient(office, "13150=20.00", {.kind = NewClientKind::Spouse, .familyId = head});
    RecordsDesk desk{office};
    ScriptedDialogs dialogs;
};

TEST_F(Plans, ACopyTakesTheWholeFamilyWithItsNotesAndLeavesTheReturnAlone) {
    const NoteId note{14400, 1, rec::PlanNotes};
    ASSERT_TRUE(desk.kernel.notes().LoadText(note, CParaAccess::IfAbsent::Create));
    ASSERT_EQ(desk.kernel.notes().StoreText("Why", 78), CParaAccess::Stored::Whole);
    desk.Save();
    ASSERT_TRUE(CopyPlan(desk.records, head, 2));
    EXPECT_TRUE(Has(spouse, 2));
    EXPECT_EQ(GetPlanDescription(desk.records.family(), head, 2), "Base");

    desk.Open(head, 2);
    EXPECT_EQ(desk.kernel.notes().LoadText(note), "Why");
    desk.Set("13150=99.00");
    desk.Save();
    desk.Open(head);
    EXPECT_EQ(Describe(desk.store(), {13150}), "13150=10.00");

    // With no source to choose, a copy succeeds only if it need not ask. Plan 2 is already filled
    // and returns true. Plan 3 is empty, so the dialog is shown and offers plan 2, which is bit 2
    // of the set, 0b100.
    dialogs.source.reset();
    EXPECT_TRUE(CopyPlan(desk.records, head, 2)) << "a filled plan asks nothing";
    EXPECT_FALSE(CopyPlan(desk.records, head, 3));
    EXPECT_EQ(dialogs.sources.plans, PlanSet(0b100));
}

// A year is offered once it holds the return of a member of the family, and the return once it is stored.
TEST(PlanSources, AreOnlyThoseThatHoldAReturnOfTheFamily) {
    TestOffice office;
    const int known = StoreClient(office, "102=Roy");
    const int single = StoreClient(office, "102=Lam");
    {
        // This office shares the folder but works in 2024, so saving the known client there gives
        // it a return for the previous year.
        TestOffice lastYear({.year = 2024, .sharedFolder = office.folder(), .user = "Sam"});
        RecordsDesk theirs(lastYear);
        theirs.Open(known);
        theirs.Save();
    }
    RecordsDesk desk(office);
    ScriptedDialogs dialogs;
    desk.records.hooks.dialogs = &dialogs;
    const std::pair<int, PlanSources> cases[] = {
        {known, {.previousYear = true, .thisYear = true}},
        {single, {.thisYear = true}},
        {desk.Add(), {}},
    };
    for (const auto& [client, offered] : cases) {
        desk.Open(client);
        EXPECT_FALSE(CopyPlan(desk.records, client, 1));
        EXPECT_EQ(dialogs.sources, offered) << client;
    }
}

// The first copy fails when it commits, the second while it reads the notes. The plain save
// afterwards, with the faults gone, would write plan 1 if either copy had left its records
// pending.
TEST_F(Plans, AFailedCopyIsToldAndStoresNothing) {
    office.faults.commits = true;
    EXPECT_FALSE(CopyPlan(desk.records, head, 1));
    office.faults = {.recordReadOfType = rec::PlanNotes};
    EXPECT_FALSE(CopyPlan(desk.records, head, 1));
    office.faults = {};

    EXPECT_THAT(desk.prompts.messages, ElementsAre(HasSubstr("not be copied"), HasSubstr("not be copied")));
    desk.Save();
    EXPECT_FALSE(Has(head, 1));
}

TEST_F(Plans, DeletionIsForOneMemberOrAllAndSaysWhenItFails) {
    EXPECT_EQ(DeletePlans(desk.records, head, head), std::nullopt);
    EXPECT_EQ(dialogs.notices, 1);
    ASSERT_TRUE(CopyPlan(desk.records, head, 1));

    // Bits 1 to 6 ask for every plan but 0. Only plan 1 exists, so the answer of the deletion that
    // works is 0b10, the plans really deleted and not those asked for.
    dialogs.deletion = {PlanSet(0b1111110)};
    office.faults.commits = true;
    EXPECT_EQ(DeletePlans(desk.records, head, head), std::nullopt);
    office.faults = {};
    EXPECT_THAT(desk.prompts.messages, ElementsAre(HasSubstr("not be deleted")));
    EXPECT_NE(office.flat.AuditTrail().back().event, AuditEvent::PlanDeleted);

    EXPECT_EQ(DeletePlans(desk.records, head, head), PlanSet(0b10));
    EXPECT_FALSE(Has(head, 1));
    EXPECT_TRUE(Has(spouse, 1));
    dialogs.deletion->wholeFamily = true;
    EXPECT_TRUE(DeletePlans(desk.records, head, head));
    EXPECT_FALSE(Has(spouse, 1));
    EXPECT_TRUE(Has(spouse, 0));
}

}  // namespace
}  // namespace korvan::test
