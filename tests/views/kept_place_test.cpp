// Every operation that sorts the slips again leaves the entry line on the value that the preparer was on.
#include <gmock/gmock.h>

#include <iterator>
#include <set>
#include <sstream>

#include "editor/updates/keyword_updates.h"
#include "kernel/store/value_queries.h"
#include "support/views/keyboard_desk.h"
#include "views/editor_features.h"

namespace korvan::test {
namespace {

constexpr int kEmployer = 15079;
constexpr int kCpp = 13097;
constexpr int kAmount = 13150;
constexpr int kProvince = 12469;

// Two slips out of order, so that whatever sorts them gives Zenith's slip the second place; the entry line
// is on Zenith's CPP.
struct Slips {
    Slips() {
        EXPECT_TRUE(desk.pat.Save());
        desk.doc.kernel().globals().rhsMode = RhsMode::ThisYear;
        desk.pat.Fill("15079=1:Zenith 13097=11 15079=2:Acme 13097=22 13150=5");
        desk.doc.client().modified = true;
        desk.doc.Update();
        EXPECT_TRUE(desk.pat.Select(kCpp, 1));
    }

    Bytes Package() const {
        const CurrentClient_t& client = desk.doc.client();
        const std::vector<UpdatePackage> packages{{.familyId = client.familyId,
                                                   .clientId = client.clientId,
                                                   .groups = {{.keywords = {{12212, "Delivered"}}}}}};
        return desk.pat.office.platform.update.WriteUpdateBuffer(packages);
    }

    KeyboardDesk desk;
    const DialogContext dialogs;
    EditorFeatures features{desk.doc, desk.view, dialogs};
    KeywordUpdates updates{desk.doc};
};

// The values whatever the order of their lists: a reopening reads them in the order of their addresses.
std::set<std::string> ByAddress(const std::string& values) {
    std::istringstream words(values);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

TEST(KeptPlace, EveryResortLeavesTheEntryLineOnItsValue) {
    const struct {
        const char* path;
        std::function<bool(Slips&)> run;
    } paths[] = {
        {"choosing a comparison",
         [](Slips& t) {
             t.desk.doc.kernel().globals().rhsMode = RhsMode::None;
             return t.desk.view.OnComparisonModeChosen(static_cast<int>(RhsMode::ThisYear));
         }},
        {"saving", [](Slips& t) { return t.desk.pat.Save(); }},
        {"reopening, as after an upgrade", [](Slips& t) { return t.desk.pat.Reopen(); }},
        {"an update package",
         [](Slips& t) {
             return t.desk.doc.OnKeywordImportAndUpdate(t.Package()) == UpdateDelivery::Delivered;
         }},
        {"merging the comparison", [](Slips& t) { return t.desk.Run(Command::MergeComparison); }},
        {"deleting marked values",
         [](Slips& t) {
             t.desk.doc.taxReturn().store.FindKwDataItem(t.desk.doc.taxReturn().address(kAmount))->marked =
                 true;
             return t.desk.Run(Command::DeleteMarked);
         }},
    };
    for (const auto& [path, run] : paths) {
        SCOPED_TRACE(path);
        Slips slips;
        KeyboardDesk& desk = slips.desk;
        ASSERT_TRUE(run(slips));
        EXPECT_EQ(desk.pat.ActiveRow(), "13097[2]");
        desk.Type("12\n");
        EXPECT_EQ(ByAddress(desk.pat.Values({kEmployer, kCpp})),
                  ByAddress("15079[2]=1:Zenith 15079=2:Acme 13097=22 13097[2]=12.00"));
    }
}

// The merge puts the comparison's province in place of the empty one that the entry line is on, and that
// province sorts the slip before the other one: the entry line goes with the new value.
TEST(KeptPlace, MergingFollowsTheValueItFilledToWhereItsSlipMoved) {
    KeyboardDesk desk;
    desk.pat.NewClient();
    desk.pat.Fill("15079=1:Acme 13097=11 15079=2:Acme 12469=9 13097=22");
    desk.doc.client().modified = true;
    ASSERT_TRUE(desk.pat.Save());
    desk.doc.kernel().globals().rhsMode = RhsMode::None;
    const DialogContext dialogs;
    EditorFeatures features{desk.doc, desk.view, dialogs};
    ASSERT_TRUE(desk.view.OnComparisonModeChosen(static_cast<int>(RhsMode::ThisYear)));

    TaxReturn& taxReturn = desk.doc.taxReturn();
    tagKwDataIdx_s province = taxReturn.address(kProvince);
    province.occurrence = 2;
    ASSERT_NE(taxReturn.store.InsertKwDataItem(province, {""}), nullptr);
    KwDataItem* comparison = taxReturn.store.InsertKwDataItem(province, {"6"}, Side::Comparison);
    ASSERT_NE(comparison, nullptr);
    comparison->marked = true;
    desk.doc.Update();
    ASSERT_TRUE(desk.pat.Select(kProvince, 2));

    ASSERT_TRUE(desk.Run(Command::MergeComparison));
    EXPECT_EQ(desk.pat.Values({kProvince, kCpp}), "12469[2]=9 12469=6 13097=11 13097[2]=22");
    EXPECT_EQ(desk.pat.ActiveRow(), "12469");
}

// A value made where a deleted one stood, in the same list, is another value: the entry line does not go
// after it.
TEST(KeptPlace, DoesNotFollowAValueMadeAfterTheFollowedOneWasDeleted) {
    KeyboardDesk desk;
    desk.pat.NewClient();
    desk.pat.Fill("15079=1:Acme 13097=11 15079=2:Zenith");
    desk.doc.Update();
    ASSERT_TRUE(desk.pat.Select(kCpp, 1));
    const tagKwDataIdx_s before = desk.doc.GetActiveKwDataIdx();
    KWT& store = desk.doc.taxReturn().store;
    const tagKwDataIdx_s after = desk.doc.KeepPlaceThrough([&] {
        ASSERT_EQ(store.DeleteKwDataLine(before, {.guarded = false}), Deletion::Deleted);
        tagKwDataIdx_s other = before;
        other.occurrence = 2;
        ASSERT_NE(store.InsertKwDataItem(other, {"44"}), nullptr);
    });
    EXPECT_EQ(after.occurrence, before.occurrence);
}

// Saving writes a plan's contributions in the order of their periods, and the entry line goes with the
// contribution it was on.
TEST(KeptPlace, SavingKeepsTheEntryLineOnTheLineItWasOn) {
    KeyboardDesk desk;
    desk.pat.NewClient();
    desk.pat.Fill("13404=1 13406=3000:2 13406=1500:1");
    desk.doc.client().modified = true;
    desk.doc.Update();
    ASSERT_TRUE(desk.pat.Select(13406, 1, 2));
    ASSERT_TRUE(desk.pat.Save());
    EXPECT_EQ(desk.pat.ActiveRow(), "13406");
    desk.Type("1600\n");
    EXPECT_EQ(desk.pat.Values({13406}), "13406=1600.00:1 13406[1.2]=3000:2");
}

}  // namespace
}  // namespace korvan::test
