#include "editor/updates/keyword_updates.h"

#include <gmock/gmock.h>

#include "editor/updates/package_changes.h"
#include "platform/files.h"
#include "support/editor/preparer.h"
#include "support/kernel/values_text.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

constexpr int kPlanName = 12212;

UpdatePackage Naming(int client, std::string name) {
    return {.familyId = 1, .clientId = client, .groups = {{.keywords = {{kPlanName, std::move(name)}}}}};
}

UpdatePackage AddingSpouse(int client) {
    return {.familyId = 1, .clientId = client, .groups = {{.groupKeyword = 12508, .code = 2}}};
}

TEST(PackageChanges, FindTheirTarget) {
    using enum UpdateMode;
    const struct {
        const char* before;
        UpdateGroup group;
        const char* after;
    } cases[] = {
        {"12212=A", {.keywords = {{12212, "B &amp; C"}, {1, "no such keyword"}}}, "12212='B & C'"},
        {"12212=A", {.keywords = {{12212, ""}}}, ""},
        {"", {.keywords = {{12212, ""}}}, ""},
        {"12508=1 12508=2",
         {12508, "", 2, ByCode, false, {{12410, "01021980"}, {12212, "other group"}}},
         "12508=1 12508[2]=2 12410[2]=01-02-1980"},
        {"12508=1 12509=Al",
         {12508, "", 2, ByCode, false, {{12509, "Bo"}}},
         "12508=1 12508[2]=2 12509=Al 12509[2]=Bo"},
        {"12508=1 12509=Al", {12508, "", 2, First, false, {{12509, "Bo"}}}, "12508=1 12509=Bo"},
        {"12508=1 12509=Al", {12508, "", 2, First, true, {{12509, ""}}}, "12508=2"},
        {"12508=1 12509=Al",
         {.keywords = {{12508, "", 2}, {12509, "Bo"}}},
         "12508=1 12508[2]=2 12509=Al 12509[2]=Bo"},
        {"12508=1", {.groupKeyword = 1, .keywords = {{12212, "skipped"}}}, "12508=1"},
        // A code that matches no value names no target, whatever was changed just before.
        {"14220=5:1",
         {.keywords = {{14220, "6", 1, ByCode}, {14220, "7 2", 0, ByCode}, {14220, "", 3, ByCode}}},
         "14220=6:1 14220[2]=7:2"},
        {"14220=5:1 14220=6:2", {.keywords = {{14220, "", 2, ByCode}}}, "14220=5:1"},
        {"15079=5:A 14317=1 14317=2",
         {15079, "6 B", 0, First, false, {{14317, "", 3}}},
         "15079=5:A 14317=1 14317[1.2]=2 14317[1.3]=3"},
        {"15079=5:A 14317=1 14317=2", {15079, "6", 7, First, true, {{14317, "", 3}}}, "15079=6:7 14317=3"},
    };
    for (const auto& [before, group, after] : cases) {
        TestOffice office;
        RecordsDesk desk(office);
        FillStore(desk.store(), before);
        desk.store().SetGuard(nullptr);
        EXPECT_TRUE(ApplyPackageChanges(desk.taxReturn(), {.groups = {group}}));
        EXPECT_EQ(Describe(desk.store()), after) << before;
    }
}

// Pat has the family of clients 1 and 2.
class Updates : public testing::Test {
protected:
    Updates() {
        StoreClient(pat.office, "102=Roy 103=Anne", {.number = 1});
        StoreClient(pat.office, "102=Roy 103=Luc",
                    {.number = 2, .kind = NewClientKind::Spouse, .familyId = 1});
        EXPECT_TRUE(pat.Open(1));
    }

    Bytes Buffer(const std::vector<UpdatePackage>& packages) const {
        return pat.office.platform.update.WriteUpdateBuffer(packages);
    }
    bool DeliverFromAnotherDesk(const std::vector<UpdatePackage>& packages) {
        Preparer sam({.sharedFolder = pat.office.folder(), .user = "Sam"});
        KeywordUpdates theirs(sam.doc);
        return sam.doc.OnKeywordImportAndUpdate(Buffer(packages)) == UpdateDelivery::Delivered;
    }
    Bytes Parked() { return pat.office.flat.OpenFamFile(1, 2025)->ReadSection(kPendingUpdatesSection).bytes; }

    Preparer pat;
    KeywordUpdates updates{pat.doc};
};

TEST_F(Updates, KeepTheOpenClientAndItsEdits) {
    ASSERT_TRUE(pat.PutCode(12508, 2));
    pat.doc.kernel().globals().rhsMode = RhsMode::Spouse;
    EXPECT_EQ(
        updates.UpdateKeywordsWithChangesFromOneUpdateBuffer(Buffer({Naming(1, "One"), Naming(2, "Two")})),
        UpdateDelivery::Delivered);

    EXPECT_EQ(pat.doc.GetCurrentClient(), 1);
    EXPECT_EQ(pat.doc.kernel().globals().rhsMode, RhsMode::Spouse);
    EXPECT_EQ(pat.Values({12508, kPlanName}), "12508=2 12212=One");
    ASSERT_TRUE(pat.Open(2));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=Two");
}

TEST_F(Updates, WaitWhileTheFamilyIsLocked) {
    EXPECT_TRUE(DeliverFromAnotherDesk({Naming(1, "One")}));
    EXPECT_TRUE(DeliverFromAnotherDesk({Naming(2, "Two")}));
    EXPECT_EQ(pat.Values({kPlanName}), "");

    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.doc.GetCurrentClient(), 1);
    EXPECT_EQ(pat.Values({kPlanName}), "12212=One");
    EXPECT_TRUE(Parked().empty());
}

// A package for a number that nobody holds is told, and stays parked without holding back the others.
TEST_F(Updates, OnlyThoseNotAppliedStayParked) {
    ASSERT_TRUE(DeliverFromAnotherDesk({AddingSpouse(1), Naming(99, "Nobody"), Naming(1, "Later")}));
    pat.prompts.TakeShown();
    ASSERT_TRUE(pat.Reopen());
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({12508, kPlanName}), "12508=2 12212=Later");
    const std::vector<UpdatePackage> parked = pat.office.platform.update.ReadUpdateBuffer(Parked()).value();
    ASSERT_EQ(parked.size(), 1U);
    EXPECT_EQ(parked.front().clientId, 99);
    EXPECT_THAT(
        pat.prompts.TakeShown(),
        testing::Contains(testing::HasSubstr(
            "client 99 was renumbered or deleted since this update was made. It is kept in the family")));
}

TEST(GuardedUpdates, AskBeforeChangingAFiledReturnAndWaitWhenRefused) {
    const struct {
        const char* progress;  // of the spouse's return
        bool answer;
        std::size_t asked;  // a question for each package that the guard weighs
        const char* applied;
    } cases[] = {
        {"", true, 0, "12212=Two"},
        {"12502=01-02-2026:1", true, 0, ""},           // locked: refused without a question
        {"12502=01-02-2026:8", true, 2, "12212=Two"},  // Anne's, as the relative of a filed return
        {"12502=01-02-2026:8", false, 1, ""},
    };
    for (const auto& [progress, answer, asked, applied] : cases) {
        SCOPED_TRACE(progress);
        Preparer pat;
        StoreClient(pat.office, "102=Roy 103=Anne", {.number = 1});
        StoreClient(pat.office, std::string("102=Roy 103=Luc ") + progress,
                    {.number = 2, .kind = NewClientKind::Spouse, .familyId = 1});
        ASSERT_TRUE(pat.Open(1));
        KeywordUpdates updates{pat.doc};
        pat.prompts.TakeShown();
        pat.prompts.defaultAnswer = answer;
        const Bytes buffer = pat.office.platform.update.WriteUpdateBuffer(
            std::vector<UpdatePackage>{Naming(2, "Two"), Naming(1, "One")});

        const bool waits = std::string_view(applied).empty();
        EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate(buffer),
                  waits ? UpdateDelivery::Refused : UpdateDelivery::Delivered);
        const Bytes parked = pat.office.flat.OpenFamFile(1, 2025)->ReadSection(kPendingUpdatesSection).bytes;
        EXPECT_EQ(
            pat.office.platform.update.ReadUpdateBuffer(parked).value_or(std::vector<UpdatePackage>{}).size(),
            waits ? 2U : 0U);
        EXPECT_EQ(pat.Values({kPlanName}), waits ? "" : "12212=One");
        // One question, which names the client; a refusal is told once, by the update, also when the
        // return is locked.
        EXPECT_EQ(pat.prompts.questions.size(), asked);
        if (asked > 0) {
            EXPECT_THAT(pat.prompts.questions[0], testing::HasSubstr("the return of Roy, Luc."));
        }
        EXPECT_EQ(pat.prompts.messages.size(), waits ? 1U : 0U);
        const std::vector<std::string> shown = pat.prompts.TakeShown();
        if (waits) {
            EXPECT_THAT(shown, testing::Contains(testing::HasSubstr("update for Roy, Luc was not applied")));
        }
        EXPECT_THAT(shown, testing::Not(testing::Contains(testing::HasSubstr("locked"))));
        // Opening the family offers what waits once more, and the preparer answers as before.
        ASSERT_TRUE(pat.Open(2));
        EXPECT_EQ(pat.Values({kPlanName}), applied);
    }
}

// Luc's return has been filed, and an update for him waits since the preparer refused it.
class ParkedForAFiledReturn : public testing::Test {
protected:
    ParkedForAFiledReturn() {
        StoreClient(pat.office, "102=Roy 103=Anne", {.number = 1});
        StoreClient(pat.office, "102=Roy 103=Luc 12502=01-02-2026:8",
                    {.number = 2, .kind = NewClientKind::Spouse, .familyId = 1});
        EXPECT_TRUE(pat.Open(1));
        pat.prompts.answers = {false};
        EXPECT_EQ(deliver(Naming(2, "Two")), UpdateDelivery::Refused);
        pat.prompts.TakeShown();
    }

    UpdateDelivery deliver(const UpdatePackage& package) {
        return pat.doc.OnKeywordImportAndUpdate(
            pat.office.platform.update.WriteUpdateBuffer(std::vector<UpdatePackage>{package}));
    }
    std::vector<int> parked() {
        const Bytes bytes = pat.office.flat.OpenFamFile(1, 2025)->ReadSection(kPendingUpdatesSection).bytes;
        const std::vector<UpdatePackage> packages =
            pat.office.platform.update.ReadUpdateBuffer(bytes).value();
        std::vector<int> clients;
        for (const UpdatePackage& package : packages)
            clients.push_back(package.clientId);
        return clients;
    }

    Preparer pat;
    KeywordUpdates updates{pat.doc};
};

TEST_F(ParkedForAFiledReturn, AParkedPackageIsAskedAboutOnceAndHoldsBackThoseBehindIt) {
    // Refused again, it keeps Anne's update, which came later, waiting behind it. A second answer
    // would change Luc's return.
    pat.prompts.answers = {false, true};
    EXPECT_EQ(deliver(Naming(1, "One")), UpdateDelivery::Refused);
    EXPECT_THAT(pat.prompts.questions, testing::SizeIs(1));
    EXPECT_THAT(pat.prompts.messages,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("update for Roy, Luc was not applied"),
                                                    testing::HasSubstr("came after it wait with it"))));
    EXPECT_EQ(pat.Values({kPlanName}), "");
    EXPECT_THAT(parked(), testing::ElementsAre(2, 1));

    // Accepted when the family is next closed, both are applied in their order, each asked about once.
    pat.prompts.TakeShown();
    ASSERT_TRUE(pat.Open(2));
    EXPECT_THAT(pat.prompts.questions, testing::ElementsAre(testing::HasSubstr("the return of Roy, Luc."),
                                                            testing::HasSubstr("the return of Roy, Anne.")));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=Two");
    EXPECT_THAT(parked(), testing::IsEmpty());
    ASSERT_TRUE(pat.Open(1));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=One");
}

// The section is never rewritten while none of its packages was applied, so a removal that fails, or a
// kill before it, cannot leave a package parked twice.
TEST_F(ParkedForAFiledReturn, ARefusalAgainLeavesEachPackageParkedOnce) {
    pat.office.faults.sectionRemovals = true;
    pat.prompts.answers = {false};
    EXPECT_EQ(deliver(Naming(1, "One")), UpdateDelivery::Refused);
    EXPECT_THAT(parked(), testing::ElementsAre(2, 1));
    pat.prompts.answers = {false};
    ASSERT_TRUE(pat.Open(2));
    EXPECT_THAT(parked(), testing::ElementsAre(2, 1));

    pat.office.faults.sectionRemovals = false;
    pat.prompts.TakeShown();
    pat.prompts.answers = {true, true};
    ASSERT_TRUE(pat.Open(1));
    EXPECT_THAT(pat.prompts.questions, testing::ElementsAre(testing::HasSubstr("the return of Roy, Luc."),
                                                            testing::HasSubstr("the return of Roy, Anne.")));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=One");
    EXPECT_THAT(parked(), testing::IsEmpty());
}

// A parked package leaves the family file in the commit that saves what it changed. Here the section cannot
// be changed, as when a kill or a full disk comes between the two; the second package waits for a client
// whom nobody holds. Each package is still applied once at most.
TEST_F(Updates, AParkedPackageIsAppliedOnceWhateverStopsItsRemoval) {
    const UpdatePackage addingChild{.familyId = 1, .clientId = 1, .groups = {{.keywords = {{12508, "", 3}}}}};
    ASSERT_TRUE(DeliverFromAnotherDesk({addingChild, Naming(99, "Nobody")}));
    pat.office.faults.sectionRemovals = true;
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({12508}), "");

    pat.office.faults.sectionRemovals = false;
    ASSERT_TRUE(pat.Reopen());
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({12508}), "12508=3");
    const std::optional<std::vector<UpdatePackage>> parked =
        pat.office.platform.update.ReadUpdateBuffer(Parked());
    ASSERT_TRUE(parked);
    ASSERT_EQ(parked->size(), 1U);
    EXPECT_EQ(parked->front().clientId, 99);
}

// A buffer whose first package names no year waits in the file of the editor's year, and a package in it
// that names another year is applied in that year, as it would have been had the family been free.
TEST_F(Updates, AParkedPackageOfAnotherYearIsAppliedInItsYear) {
    UpdatePackage lastYear = Naming(2, "Last year");
    lastYear.taxYear = 2024;
    ASSERT_TRUE(DeliverFromAnotherDesk({Naming(1, "This year"), lastYear, Naming(1, "Then")}));
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({kPlanName}), "12212=Then");
    EXPECT_TRUE(Parked().empty());

    pat.doc.Standby(false);
    Preparer earlier({.year = 2024, .sharedFolder = pat.office.folder(), .user = "Sam"});
    ASSERT_TRUE(earlier.Open(2));
    EXPECT_EQ(earlier.Values({kPlanName}), "12212='Last year'");
}

// What stays parked keeps its own year: one of another year that waits for its client does not make
// those behind it pass over their own.
TEST_F(Updates, WhatStaysParkedBehindAPackageOfAnotherYearKeepsItsYear) {
    UpdatePackage forADependant = Naming(3, "Last year");
    forADependant.taxYear = 2024;
    ASSERT_TRUE(DeliverFromAnotherDesk({Naming(1, "This year"), forADependant, Naming(1, "Then")}));
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({kPlanName}), "12212=Then");  // the dependant is not there yet
    EXPECT_EQ(pat.office.platform.update.ReadUpdateBuffer(Parked()), (std::vector{forADependant}));

    pat.doc.Standby(false);
    StoreClient(pat.office, "102=Roy 103=Lea",
                {.number = 3, .kind = NewClientKind::HeadsDependant, .familyId = 1});
    ASSERT_TRUE(pat.Open(1));
    EXPECT_TRUE(Parked().empty());
    pat.doc.Standby(false);
    Preparer earlier({.year = 2024, .sharedFolder = pat.office.folder(), .user = "Sam"});
    ASSERT_TRUE(earlier.Open(3));
    EXPECT_EQ(earlier.Values({kPlanName}), "12212='Last year'");
}

// Each parked package is for its own year, whichever package comes first in the section: two buffers
// parked one after the other, as they were stored before packages were parked each with its own year, or
// what is left once a member has gone with those parked for it.
TEST_F(Updates, EachParkedPackageIsAppliedInItsOwnYear) {
    const auto ofYear = [](UpdatePackage package, int taxYear) {
        package.taxYear = taxYear;
        return package;
    };
    pat.doc.Standby(false);
    StoreClient(pat.office, "102=Roy 103=Lea",
                {.number = 3, .kind = NewClientKind::HeadsDependant, .familyId = 1});
    const struct {
        std::vector<std::vector<UpdatePackage>> rows;
        bool deleteLea;
        const char* lastYear;
    } cases[] = {
        {{{ofYear(Naming(1, "This year"), 2025)}, {Naming(1, "Then"), ofYear(Naming(2, "Earlier"), 2024)}},
         false,
         "12212=Earlier"},
        {{{Naming(3, "Lea"), ofYear(Naming(2, "Before"), 2024), Naming(1, "Then")}}, true, "12212=Before"},
    };
    for (const auto& [rows, deleteLea, lastYear] : cases) {
        SCOPED_TRACE(deleteLea);
        pat.doc.Standby(false);
        for (const std::vector<UpdatePackage>& row : rows)
            ASSERT_EQ(
                pat.office.flat.OpenFamFile(1, 2025)->AppendToSection(kPendingUpdatesSection, Buffer(row)),
                FlatError::None);
        if (deleteLea) {
            ASSERT_EQ(pat.office.flat.DeleteClient(3), FlatError::None);
        }
        ASSERT_TRUE(pat.Open(1));
        EXPECT_EQ(pat.Values({kPlanName}), "12212=Then");
        EXPECT_TRUE(Parked().empty());

        pat.doc.Standby(false);
        Preparer earlier({.year = 2024, .sharedFolder = pat.office.folder(), .user = "Sam"});
        ASSERT_TRUE(earlier.Open(2));
        EXPECT_EQ(earlier.Values({kPlanName}), lastYear);
    }
}

// A member who leaves one year takes with it only the packages parked for that year; those for its other
// years stay until it leaves every year.
TEST_F(Updates, AMemberLeavingOneYearKeepsThePackagesOfItsOtherYears) {
    pat.doc.Standby(false);
    {
        Preparer earlier({.year = 2024, .sharedFolder = pat.office.folder(), .user = "Sam"});
        ASSERT_TRUE(earlier.Open(2));
        ASSERT_TRUE(earlier.Save());
    }
    UpdatePackage lastYear = Naming(2, "Last year");
    lastYear.taxYear = 2024;
    ASSERT_EQ(pat.office.flat.OpenFamFile(1, 2025)->AppendToSection(kPendingUpdatesSection,
                                                                    Buffer({Naming(2, "Two"), lastYear})),
              FlatError::None);
    ASSERT_EQ(pat.office.flat.DiscardClient(2, 2025), FlatError::None);
    EXPECT_EQ(pat.office.platform.update.ReadUpdateBuffer(Parked()), (std::vector{lastYear}));
    ASSERT_EQ(pat.office.flat.DeleteClient(2), FlatError::None);
    EXPECT_TRUE(Parked().empty());
}

// A package is applied only to the client it was made for. One for a number that nobody holds now, or,
// where the package says for whom it was made, that someone else holds, is told and passed over, and the
// others are applied. Anne and Luc were made in the same second: the name tells them apart.
TEST_F(Updates, AreAppliedOnlyToTheClientTheyWereMadeFor) {
    pat.doc.Standby(false);
    const CZqDbRec anne = pat.office.flat.database().GetZqDbRec(1).value();
    const CZqDbRec luc = pat.office.flat.database().GetZqDbRec(2).value();
    const auto madeFor = [](UpdatePackage package, const CZqDbRec& client, int taxYear = 0) {
        package.memberStamp = client.memberStamp;
        package.name = client.name;
        package.taxYear = taxYear;
        return package;
    };
    ASSERT_EQ(anne.memberStamp, luc.memberStamp);
    UpdatePackage forAnneAsTwo = madeFor(Naming(2, "Anne's twin"), anne);
    const struct {
        std::function<void()> since;
        std::vector<UpdatePackage> packages;
        const char* why;
    } cases[] = {
        {[] {},
         {forAnneAsTwo},
         " (Roy, Anne) was not applied: client 2 was renumbered or deleted since this update was made"},
        {[&] { ASSERT_EQ(pat.office.flat.RenumberClient(2, 502), FlatError::None); },
         {Naming(2, "Renumbered")},
         " was not applied: client 2 was renumbered or deleted since this update was made"},
        {[&] {
             pat.office.clock.Set({.year = 2026, .month = 3, .day = 16, .hour = 9});
             StoreClient(pat.office, "102=One 103=New",
                         {.number = 2, .kind = NewClientKind::HeadsDependant, .familyId = 1});
         },
         {madeFor(Naming(2, "Telephone"), luc), madeFor(Naming(2, "Last year"), luc, 2024)},
         " (Roy, Luc) was not applied: client 2 was renumbered or deleted since this update was made"},
    };
    int applied = 0;
    for (const auto& [since, packages, why] : cases) {
        SCOPED_TRACE(why);
        since();
        std::vector<UpdatePackage> buffer = packages;
        const std::string anneGets = fmt::format("Anne {}", ++applied);
        buffer.push_back(madeFor(Naming(1, anneGets), anne));
        pat.prompts.TakeShown();
        EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate(Buffer(buffer)), UpdateDelivery::Refused);
        const std::string told = fmt::format("The keyword update for client 2{}.", why);
        EXPECT_THAT(pat.prompts.TakeShown(), testing::Contains(testing::HasSubstr(told)));
        EXPECT_THAT(AsText(ReadWholeFile(pat.office.utility.logFile()).value()), testing::HasSubstr(told));

        ASSERT_TRUE(pat.Open(1));
        EXPECT_EQ(pat.Values({kPlanName}), fmt::format("12212='{}'", anneGets));
        pat.doc.Standby(false);
        EXPECT_TRUE(Parked().empty());  // what was delivered stays in its file
    }
    ASSERT_TRUE(pat.Open(2));
    EXPECT_EQ(pat.Values({kPlanName}), "");
    ASSERT_TRUE(pat.Open(502));
    EXPECT_EQ(pat.Values({kPlanName}), "");
    EXPECT_FALSE(pat.office.flat.OpenFamFile(1, 2024));  // no return of last year was made for anyone
}

// A client renamed since a package was made, as by the package ahead of it, is still the client it was
// made for: the member stamp says so.
TEST_F(Updates, AreAppliedToTheirClientRenamedSince) {
    pat.doc.Standby(false);
    const CZqDbRec luc = pat.office.flat.database().GetZqDbRec(2).value();
    std::vector<UpdatePackage> buffer = {
        {.familyId = 1, .clientId = 2, .groups = {{.keywords = {{103, "Lucas", 0, UpdateMode::First}}}}},
        Naming(2, "After")};
    for (UpdatePackage& package : buffer) {
        package.memberStamp = luc.memberStamp;
        package.name = luc.name;
    }
    EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate(Buffer(buffer)), UpdateDelivery::Delivered);
    EXPECT_THAT(pat.office.flat.database().GetZqDbRec(2).value().name, testing::HasSubstr("Lucas"));
    ASSERT_TRUE(pat.Open(2));
    EXPECT_EQ(pat.Values({103, kPlanName}), "103=Lucas 12212=After");
}

// A package parked for the family names its family and client by number: it follows a renumbering of a
// member and of the family's head, and is applied once under the new numbers.
TEST_F(Updates, ParkedPackagesFollowARenumberedFamily) {
    pat.doc.Standby(false);
    const UpdatePackage addingChild{.familyId = 1, .clientId = 1, .groups = {{.keywords = {{12508, "", 3}}}}};
    ASSERT_EQ(pat.office.flat.OpenFamFile(1, 2025)->AppendToSection(kPendingUpdatesSection,
                                                                    Buffer({Naming(1, "One"), addingChild})),
              FlatError::None);
    UpdatePackage ofTheYear = Naming(2, "Two");
    ofTheYear.taxYear = 2025;
    ASSERT_TRUE(pat.office.platform.update.DeliverClientUpdate(ofTheYear));

    ASSERT_EQ(pat.office.flat.RenumberClient(2, 502), FlatError::None);
    ASSERT_EQ(pat.office.flat.RenumberClient(1, 501), FlatError::None);
    ASSERT_TRUE(pat.Open(502));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=Two");
    ASSERT_TRUE(pat.Open(501));
    EXPECT_EQ(pat.Values({12508, kPlanName}), "12508=3 12212=One");
    EXPECT_TRUE(pat.office.flat.OpenFamFile(501, 2025)->ReadSection(kPendingUpdatesSection).bytes.empty());
}

// A member deleted from every year, or from the year alone, takes the packages parked for it with it: left,
// they would never find their member and would hold back every later package for the family.
class UpdatesOfADeletedMember : public Updates, public testing::WithParamInterface<bool> {};

TEST_P(UpdatesOfADeletedMember, GoWithIt) {
    pat.doc.Standby(false);
    const std::unique_ptr<CFamFile> file = pat.office.flat.OpenFamFile(1, 2025);
    ASSERT_EQ(file->AppendToSection(kPendingUpdatesSection, Buffer({Naming(2, "Two"), Naming(1, "One")})),
              FlatError::None);
    ASSERT_EQ(file->AppendToSection(kPendingUpdatesSection, Buffer({Naming(2, "Again")})), FlatError::None);

    const bool everyYear = GetParam();
    ASSERT_EQ(everyYear ? pat.office.flat.DeleteClient(2) : pat.office.flat.DiscardClient(2, 2025),
              FlatError::None);
    EXPECT_EQ(Parked(), Buffer({Naming(1, "One")}));
    ASSERT_TRUE(pat.Open(1));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=One");
    EXPECT_TRUE(Parked().empty());
}

INSTANTIATE_TEST_SUITE_P(FromEveryYearOrOne, UpdatesOfADeletedMember, testing::Bool());

TEST_F(Updates, AFailedSaveIsAFailure) {
    ASSERT_TRUE(DeliverFromAnotherDesk({Naming(1, "Parked")}));
    ASSERT_TRUE(pat.Save());
    pat.office.faults.commits = true;
    pat.doc.Standby(false);
    EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate(Buffer({Naming(2, "Direct")})), UpdateDelivery::Failed);

    pat.office.faults.commits = false;
    ASSERT_TRUE(pat.Open(1));
    EXPECT_EQ(pat.Values({kPlanName}), "12212=Parked");
}

// The plug-in hears of a delivery by the kind of its first package, even when that one is not applied.
TEST_F(Updates, ThePlugInHearsOfADeliveryByItsFirstPackage) {
    for (const auto& [firstKind, nextKind, heard] : {std::tuple(9, 0, true), {0, 10, false}}) {
        pat.office.context.pluginConnected = true;
        std::vector<PIPEEVENT> events;
        pat.office.utility.pluginEvent = [&](const PIPEEVENT& event, std::optional<int>) {
            events.push_back(event);
            return PIPEREPLY{};
        };
        UpdatePackage unaddressed = Naming(0, "Nobody");
        unaddressed.kind = firstKind;
        UpdatePackage named = Naming(1, "One");
        named.kind = nextKind;
        EXPECT_EQ(updates.UpdateKeywordsWithChangesFromOneUpdateBuffer(Buffer({unaddressed, named})),
                  UpdateDelivery::Delivered);
        const auto savedEvents = [&](int client) {
            return std::ranges::count_if(events, [&](const PIPEEVENT& event) {
                return event.type == SDKEVT_SAVED && event.value == client;
            });
        };
        EXPECT_EQ(savedEvents(0), heard ? 1 : 0) << firstKind;
        EXPECT_EQ(savedEvents(1), 0) << firstKind;
    }
}

TEST_F(Updates, ADamagedBufferChangesNothing) {
    const Bytes sound = Buffer({Naming(1, "One"), Naming(1, "Two")});
    Bytes flipped = sound;
    flipped[flipped.size() - 2] ^= 1;
    for (const Bytes& buffer : {flipped, Bytes(sound.begin(), sound.end() - 1), ToBytes("rubbish")}) {
        EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate(buffer), UpdateDelivery::Damaged);
        EXPECT_EQ(pat.Values({kPlanName}), "");
    }
}

}  // namespace
}  // namespace korvan::test
