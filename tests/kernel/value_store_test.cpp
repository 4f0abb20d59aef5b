#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/applicability/value_checks.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/marks.h"
#include "kernel/store/ordering.h"
#include "kernel/store/para_access.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "support/kernel/small_catalogue.h"
#include "support/kernel/values_text.h"

namespace korvan {
namespace {

// Keyword 20 heads a group whose other members may depend on its code, as 22 does on code 1.
// Keyword 23 owns rows of group 2 and pairs across the two sides by its value, while 12 is tied to
// the jurisdiction given by 703.
constexpr const char* kKeywords = R"(topic 1 t1 | Test | Essai
703 | code codes=1-13
10 | amount+date count=many
11 | text count=many
12 | amount only=1
13 | integer min=1 max=9
group 1
  20 | code codes=1-3 count=many
  21 | amount count=many split=1,6
  22 | text for=1 count=many
  23 | text keyed count=many owns=2
  24 | code codes=1-4 unique count=2
end
group 2 linked
  30 | text count=many
end
)";

class Store : public testing::Test, FiledReturnGuard {
protected:
    // The fixture is itself the guard that the store asks before it changes a filed return; a test
    // refuses by clearing `changesAllowed`.
    Store() { store.SetGuard(this); }

    void Fill(std::string_view values, Side side = Side::Current) {
        test::FillStore(store, values, side);
        // The mask is derived from the values, 703 among them, so it has to be rebuilt after a
        // filling or `IsKwApplicable` would judge by the old province.
        BuildJurisdictionMask(taxReturn);
    }
    std::string Text(std::initializer_list<int> keywords, Side side = Side::Current) const {
        return test::Describe(store, keywords, side);
    }
    tagKwDataIdx_s At(int keyword, int occurrence = 1, int line = 1) const {
        return LoadKwDataIdxLink(store, taxReturn.address(keyword, occurrence, line));
    }
    CParaAccess& BindNotes() {
        EXPECT_EQ(family->LoadWithCreate(1, 2025), FlatError::None);
        EXPECT_TRUE(small.kernel().notes().Bind(family->AddMember(1, ClientType::Head), 0));
        return small.kernel().notes();
    }
    bool ConfirmFiledReturnChange(int, bool) override { return changesAllowed; }

    test::SmallCatalogue small{{.keywords = kKeywords}};
    TaxReturn& taxReturn = small.kernel().taxReturn();
    KWT& store = taxReturn.store;
    std::unique_ptr<CFamFile> family = small.office.flat.NewFamFile();
    bool changesAllowed = true;
};

TEST_F(Store, KeepsValuesInOrderAndEqualAddressesInOrderOfArrival) {
    Fill("21[2]=4 21[1.2]=3 21[1.1.6]=2 21[1.1]=1 21[1.1]=9");
    EXPECT_EQ(Text({21}), "21=1 21=9 21[1.1.6]=2 21[1.2]=3 21[2]=4");
    EXPECT_EQ(store.FindKwDataItem(At(21))->value, "1");
    // 1 + 9 + 3: the 2 of part 6 is left out of the sum and has to be asked for by part.
    EXPECT_EQ(store.values(21).in(1).sum(), 13);
    EXPECT_EQ(store.values(21).ofPart(6).sum(), 2);
    EXPECT_FALSE(store.values(21).holds(0, 1)) << "an amount has no code";
}

TEST_F(Store, BadAddressesHoldAndTakeNothing) {
    // Index 0 is no keyword either, so the valid ones run from 1 to `keywordCount()` - 1.
    for (const int index : {-1, 0, store.keywordCount(), 100000}) {
        const tagKwDataIdx_s at = InitKwDataIdx(index, 1, 1, 0, 777);
        EXPECT_EQ(store.InsertKwDataItem(at, {"x"}), nullptr);
        EXPECT_EQ(store.DeleteKwDataLine(at), Deletion::NotFound);
        EXPECT_FALSE(GetFirstKwDataLine(store, at));
        EXPECT_FALSE(IsKwApplicable(taxReturn, at, ShortForm::Strict));
        EXPECT_EQ(GetMaxGroupOccurrence(store, index), 0);
    }
    EXPECT_EQ(store.InsertKwDataItem(At(11), {.value = "x", .noteNumber = 32}), nullptr);
}

TEST_F(Store, DeletingALineTakesItsPartsAndRowsAndClosesTheGap) {
    Fill("20=1 21=1 21[1.1.6]=2 21=3 23=a{30=x} 23=b{30=y}");
    changesAllowed = false;
    EXPECT_EQ(store.DeleteKwDataLine(At(21)), Deletion::Refused);
    // A refusal has to come before the first removal, so the line, its part and the line behind it
    // are all still there.
    EXPECT_EQ(Text({21}), "21=1 21[1.1.6]=2 21[1.2]=3");

    changesAllowed = true;
    EXPECT_EQ(store.DeleteKwDataLine(At(21)), Deletion::Deleted);
    EXPECT_EQ(store.DeleteKwDataLine(At(23)), Deletion::Deleted);
    EXPECT_EQ(Text({21, 23, 30}), "21=3 23=b 30[2]=y");
    EXPECT_EQ(taxReturn.owner(store.values(30).first()->linkId), At(23));
}

TEST_F(Store, AnOwnerIsRefusedWhenTheLinkTableIsFull) {
    // An owner takes a link even without rows, and the table has room for `kMaxSize` - 1 of them.
    // The next one is refused as a whole, until a deletion frees a link.
    for (int line = 1; line < KwLinkTable::kMaxSize; ++line)
        ASSERT_NE(store.InsertKwDataItem(At(23, 1, line), {"a"}), nullptr);
    EXPECT_EQ(store.InsertKwDataItem(At(23, 2), {"b"}), nullptr);
    store.DeleteKwDataLine(At(23));
    EXPECT_NE(store.InsertKwDataItem(At(23, 2), {"b"}), nullptr);
}

TEST_F(Store, AValueIsAddedOnlyWhereThereIsNoneAndTakesBothTexts) {
    EXPECT_TRUE(store.AddKeywordValueIfAbsent(10, {"5", "01-01-2024"}));
    EXPECT_FALSE(store.AddKeywordValueIfAbsent(10, {"6"}));
    EXPECT_EQ(Text({10}), "10=5:01-01-2024");
}

TEST_F(Store, RemovesOnlyTheValueThatItFoundEmpty) {
    Fill("10=:01-01-2024 10=5:31-12-2023");
    // Sorting renumbers values without moving them in the list, so the order of the list and that
    // of the addresses may differ. The removal must take the very value it found empty, not
    // another one by its address.
    EXPECT_EQ(SortKeywordOccurrences(taxReturn, small.index(10), 1), 2);
    EXPECT_TRUE(store.RemoveEmptyKeywordValue(10));
    EXPECT_FALSE(store.RemoveEmptyKeywordValue(10));
    EXPECT_EQ(Text({10}), "10=5:31-12-2023");
}

TEST_F(Store, RemovesAnAttachmentOnlyInsideItsFolder) {
    const std::filesystem::path folder = small.office.folder() / "Attachments";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "in.pdf").put('x');
    // Lies beside the folder: the value `../out.pdf` climbs out of it, so the value may go but the
    // file must stay.
    std::ofstream(folder / "../out.pdf").put('x');
    Fill("11=in.pdf 11=../out.pdf");
    for (const int occurrence : {1, 2})
        store.DeleteKwDataLine(At(11, occurrence), {.attachmentFolder = folder});
    EXPECT_FALSE(exists(folder / "in.pdf"));
    EXPECT_TRUE(exists(folder / "../out.pdf"));
}

TEST_F(Store, WalksBothSidesAndShowsRowsAfterTheirOwner) {
    Fill("20=1 21=1 23=a{30=x} 24=1 20[4]=1");
    Fill("21[1.3]=7 21[2]=8", Side::Comparison);
    EXPECT_EQ(GetNextKwDataLine(store, At(21)), At(21, 1, 3));
    EXPECT_EQ(GetPreviousKwDataLine(store, At(21, 1, 3)), At(21));
    EXPECT_FALSE(GetNextKwDataLine(store, At(21, 1, 3)));

    const KeywordRange group = store.dictionary().GetKeywordGroupRange(small.index(20));
    // Occurrence 2 has just the comparison value `21[2]=8`, so the current side by itself jumps
    // from 1 to 4.
    EXPECT_EQ(FindNextOccurrenceInRange(store, Sides::Both, 1, group)->occurrence, 2);
    EXPECT_EQ(FindNextOccurrenceInRange(store, Sides::Current, 1, group)->occurrence, 4);
    EXPECT_EQ(FindPreviousOccurrenceInRange(store, 4, group)->occurrence, 2);
    EXPECT_FALSE(FindPreviousOccurrenceInRange(store, 1, group));

    const std::vector shown = {At(20), At(23), At(30), At(24), At(20, 4)};
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(CompareKwDataIdx(store, shown[i - 1], shown[i]), -1) << i;
        EXPECT_EQ(CompareKwDataIdx(store, shown[i], shown[i - 1]), 1) << i;
    }
}

// Every question that a walk asks, of every place around the values.
struct WalkAnswers {
    std::vector<std::optional<tagKwDataIdx_s>> lines;
    std::vector<const KwDataItem*> items;
    std::vector<std::optional<std::pair<int, int>>> occurrences;
    std::vector<std::optional<int>> keywords;
    std::vector<int> highest;

    bool operator==(const WalkAnswers&) const = default;
};

// Collects the answers over places with and without values, from occurrence 0 to 5. Items are kept
// as pointers, so two sets are equal when the very same items were found, which also tells equal
// values of one place apart.
WalkAnswers AskEverything(const KWT& store, std::initializer_list<int> indexes) {
    WalkAnswers answers;
    for (const int index : indexes)
        for (int occurrence = 0; occurrence <= 5; ++occurrence)
            for (int line = 0; line <= 4; ++line)
                for (const int part : {0, 1, 6}) {
                    const tagKwDataIdx_s at = InitKwDataIdx(index, occurrence, line, part);
                    for (const auto walk :
                         {GetFirstKwDataLine, GetLastKwDataLine, GetNextKwDataLine, GetPreviousKwDataLine})
                        answers.lines.push_back(walk(store, at));
                    for (const Side side : kBothSides)
                        answers.items.push_back(store.FindKwDataItem(at, side));
                }
    for (const int index : indexes)
        for (const Sides sides : {Sides::Current, Sides::Comparison, Sides::Both})
            for (int after = 0; after <= 5 && index < store.keywordCount(); ++after) {
                const auto next = FindNextOccurrenceInRange(store, sides, after,
                                                            store.dictionary().GetKeywordGroupRange(index));
                answers.occurrences.push_back(next ? std::optional(std::pair(next->occurrence, next->kwIndex))
                                                   : std::nullopt);
            }
    for (const int index : indexes)
        for (int occurrence = 0; occurrence <= 5; ++occurrence) {
            const KeywordRange group = store.dictionary().GetKeywordGroupRange(index);
            for (int from = group.first - 1; from <= group.last + 1; ++from)
                answers.keywords.push_back(FindNextKeywordInOccurrence(store, occurrence, group, from));
        }
    for (const int index : indexes)
        for (const Sides sides : {Sides::Current, Sides::Comparison, Sides::Both})
            answers.highest.push_back(GetMaxGroupOccurrence(store, index, sides));
    return answers;
}

// The index of a frozen store must not change a single answer, nor outlive a change.
TEST_F(Store, AFrozenStoreAnswersAsItsListsDo) {
    Fill(
        "21[3]=4 21[1.2]=3 21[1.1.6]=2 21[1.1]=1 21[1.1]=9 21[4.2]=5 21[4.1]=6 22[2.3]=x 22[2.1]=y 22[2.3]=z "
        "20[4]=1 20[2]=2 23[1.1]=a 23[1.2]=c");
    Fill("21[1.3]=7 21[2]=8 21[1.2]=6 22[5.1]=w 20[5]=3 10=5 10=6 23[1.2]=b", Side::Comparison);
    // Enough values of one place for a sort that is not stable to mix them up.
    for (int i = 0; i < 40; ++i)
        Fill(fmt::format("11[1.{}]={}", 1 + i % 3, i), i % 4 == 0 ? Side::Comparison : Side::Current);
    // Renumbered where they stand, as sorting does: the lists are no longer in the order of places, and
    // one value now comes before others of its place.
    store.list(small.index(21)).front().line = 4;
    store.list(small.index(11)).front().line = 3;
    const std::initializer_list<int> indexes = {small.index(10),
                                                small.index(11),
                                                small.index(20),
                                                small.index(21),
                                                small.index(22),
                                                small.index(23),
                                                9999};  // and none

    const WalkAnswers walked = AskEverything(store, indexes);
    WalkAnswers changed;
    {
        const FrozenStore frozen(store);
        EXPECT_EQ(AskEverything(store, indexes), walked);
        // Changes the store while its index exists. The answers taken next have to match those of
        // the lists after the block, and the inequality shows that the change could be noticed at
        // all.
        store.list(small.index(21)).back().line = 3;
        changed = AskEverything(store, indexes);
    }
    EXPECT_NE(changed, walked);
    EXPECT_EQ(changed, AskEverything(store, indexes));
}

// What values(...).in() finds, value by value, for each occurrence and side, with and without a line.
using OccurrenceAnswers = std::vector<std::vector<const KwDataItem*>>;

// Besides the occurrences that the test fills it asks for some it does not, such as 0, 400 and
// 802. The first filled value is added at the end of each list, so that a search which must skip
// empty values is compared as well.
OccurrenceAnswers AskByOccurrence(const KWT& store, std::initializer_list<int> indexes) {
    OccurrenceAnswers answers;
    for (const int index : indexes)
        for (const Side side : kBothSides)
            for (const int occurrence : {-1, 0, 1, 2, 3, 4, 5, 6, 400, 401, 801, 802})
                for (const std::optional<int> line :
                     {std::optional<int>(), std::optional(1), std::optional(3)}) {
                    const Values values = store.valuesAt(index, side).in(occurrence);
                    std::vector<const KwDataItem*>& found = answers.emplace_back();
                    for (const KwDataItem& item : line ? values.onLine(*line) : values)
                        found.push_back(&item);
                    found.push_back(values.filled().first());
                }
    return answers;
}

TEST_F(Store, AFrozenStoreFindsAnOccurrencesValuesInListOrder) {
    // Enough values to be indexed, with occurrences out of order as sorting leaves them, and empty ones;
    // those of 10 far apart.
    for (int i = 0; i < 30; ++i) {
        const Side side = i % 5 == 0 ? Side::Comparison : Side::Current;
        Fill(fmt::format("11[{}.{}]={}", 1 + i % 4, 1 + i % 3, i % 7 == 0 ? "" : std::to_string(i)), side);
        Fill(fmt::format("10[{}.{}]={}", 1 + i % 3 * 400, 1 + i % 2, i % 7 == 0 ? "" : std::to_string(i)),
             side);
    }
    const std::initializer_list<int> indexes = {small.index(10), small.index(11)};
    // Every third value gets the mirrored occurrence: for 10, 1 becomes 801 and 801 becomes 1
    // while 401 stays; for 11, 1 becomes 4 and 2 becomes 3. The numbers keep their range while the
    // list falls out of order.
    for (const auto& [keyword, mirror] : {std::pair(10, 802), std::pair(11, 5)}) {
        int renumbered = 0;
        for (KwDataItem& item : store.list(small.index(keyword)))
            if (++renumbered % 3 == 0)
                item.occurrence = mirror - item.occurrence;
    }

    const OccurrenceAnswers read = AskByOccurrence(store, indexes);
    OccurrenceAnswers changed;
    {
        const FrozenStore frozen(store);
        EXPECT_EQ(AskByOccurrence(store, indexes), read);
        store.list(small.index(11)).front().occurrence = 2;
        ASSERT_NE(store.InsertKwDataItem(At(11, 2, 3), {"new"}), nullptr);
        ASSERT_NE(store.InsertKwDataItem(At(10, 401, 3), {"7"}), nullptr);
        changed = AskByOccurrence(store, indexes);
    }
    EXPECT_NE(changed, read);
    EXPECT_EQ(changed, AskByOccurrence(store, indexes));
}

// A walk that outlives the index it began from goes on through the list, as it would have without one.
TEST_F(Store, AWalkOfAFrozenOccurrenceSeesAChangeMadeOnTheWay) {
    for (int line = 1; line <= 12; ++line)
        Fill(fmt::format("11[{}.{}]={}", 2 - line % 2, line, line));
    const auto walk = [&] {
        std::string seen;
        for (const KwDataItem& item : store.values(11).in(1)) {
            seen += item.value + " ";
            if (item.line == 3 && !store.InsertKwDataItem(At(11, 1, 4), {"added"}))
                ADD_FAILURE() << "not added";
        }
        store.DeleteKwDataItem(At(11, 1, 4));
        return seen;
    };
    const std::string unfrozen = walk();
    EXPECT_EQ(unfrozen, "1 3 added 5 7 9 11 ");
    const FrozenStore frozen(store);
    EXPECT_EQ(walk(), unfrozen);
}

TEST_F(Store, ComparisonOwnersLineUpByKeyAndShareALink) {
    Fill("20=1 23=b{30=x} 23=a{30=y}");
    Fill("20=1 23=c{30=z} 23=B{30=X}", Side::Comparison);
    SortTableKeywordLines(taxReturn, small.index(23), 0);
    // The output follows the list, in which b still stands first; sorting by key has merely
    // exchanged the lines. The row of b follows through the link.
    EXPECT_EQ(Text({23}), "23[1.2]=b 23=a");
    EXPECT_EQ(taxReturn.owner(store.values(30).first()->linkId), At(23, 1, 2));

    AlignRhsLines(taxReturn, small.index(23), 1);
    EXPECT_EQ(Text({23, 30}, Side::Comparison), "23[1.3]=c 23=B 30[3]=z 30=X");
    EXPECT_EQ(store.links().GetKwLink(At(23).linkId)->kinds, Sides::Both);

    store.FreeKwData(Sides::Comparison);
    EXPECT_EQ(taxReturn.owner(store.values(30).first()->linkId), At(23));
}

TEST_F(Store, OwnersThatChangePartnersKeepTheirRowsApart) {
    Fill("20=1 23=a 23=b{30=ofB}");
    Fill("20=1 23=a{30=ofA} 23=b{30=ofB}", Side::Comparison);
    KwDataItem& first = store.list(small.index(23)).front();
    KwDataItem& second = store.list(small.index(23)).back();
    const auto rowsBeside = [&](const KwDataItem& owner) {
        std::string rows;
        for (const KwDataItem& row : store.values(30, Side::Comparison).under(owner.linkId))
            rows += row.value;
        return rows;
    };
    const auto rowOccurrence = [&](const KwDataItem& owner) {
        return GetKwLinkFirstRow(store, owner.linkId)->occurrence;
    };

    // As c, the first owner loses its partner a. When the keys then come back exchanged, each
    // owner gets the partner that the other had, and their rows must not land on one occurrence.
    first.value = "c";
    AlignRhsLines(taxReturn, small.index(23), 1);
    first.value = "b";
    second.value = "a";
    AlignRhsLines(taxReturn, small.index(23), 1);
    EXPECT_NE(rowOccurrence(first), rowOccurrence(second));

    // Exchanges the keys directly, with no step without a partner in between; the comparison rows
    // have to end beside the owner whose key they came with.
    std::swap(first.value, second.value);
    AlignRhsLines(taxReturn, small.index(23), 1);
    EXPECT_EQ(rowsBeside(first), "ofA");
    EXPECT_EQ(rowsBeside(second), "ofB");
}

TEST_F(Store, MarksFollowOwnersAndTheTwoSignsExcludeEachOther) {
    Fill("20=1 23=a{30=x} 20=2");
    MarkGroupOccurrence(store, small.index(20), 1);
    EXPECT_TRUE(IsKwDataMarked(store, At(30)));
    EXPECT_FALSE(IsKwDataMarked(store, At(20, 2)));
    UnmarkAllKwData(store);
    EXPECT_FALSE(IsAnyKwDataMarked(store));

    ToggleQueryMark(store, At(23));
    // The origin sign `*` takes the place of the query sign `?`, and the next toggle does the
    // reverse.
    SetKwDataOrigin(taxReturn, At(23), OriginChange::Toggle);
    EXPECT_EQ(Text({23}), "23=a*");
    ToggleQueryMark(store, At(23));
    EXPECT_EQ(Text({23}), "23=a?");
}

TEST_F(Store, ANoteIsStoredOnlyWhenOpenAndGoesWithItsLastValue) {
    using enum CParaAccess::Stored;
    CParaAccess& notes = BindNotes();
    const NoteId note = NoteOf(store.dictionary()[small.index(11)], 1);
    EXPECT_FALSE(notes.LoadText(note));
    EXPECT_EQ(notes.StoreText("lost", 60), Failed);
    ASSERT_TRUE(notes.LoadText(note, CParaAccess::IfAbsent::Create));
    EXPECT_EQ(notes.StoreText(std::string(10000, 'x'), 60), Cut);
    // 55 letters, a blank and 20 more make 76 characters, over the width of 60, so they are stored
    // as two lines and `end` as a third. Loading has to join the two again but keep the real line
    // break.
    const std::string text = std::string(55, 'a') + " " + std::string(20, 'b') + "\r\nend";
    EXPECT_EQ(notes.StoreText(text, 60), Whole);
    EXPECT_EQ(notes.ReadLines(note).size(), 3U);
    EXPECT_EQ(notes.LoadText(note), text);

    for (const int occurrence : {1, 2})
        ASSERT_TRUE(store.InsertKwDataItem(At(11, occurrence), {.value = "x", .noteNumber = 1}));
    store.DeleteKwDataLine(At(11, 1));
    // The second value still uses note 1, so the note goes with the last one, not the first.
    EXPECT_TRUE(notes.GetPara(note));
    store.DeleteKwDataLine(At(11, 2));
    EXPECT_FALSE(notes.GetPara(note));
}

TEST_F(Store, ProvinceAndRowKeyDecideWhatApplies) {
    // Occurrence 1 has code 1, occurrence 2 code 2 with b and c on two lines, and occurrence 3 the
    // unknown code 30000. Keyword 22 applies to code 1, so it is turned out in occurrence 2.
    Fill("703=6 20=1 22=a 20=2 22=b 22=c 21=5 20=30000");
    const auto applies = [&](const tagKwDataIdx_s& at) {
        return IsKwApplicable(taxReturn, at, ShortForm::Strict);
    };
    EXPECT_FALSE(applies(At(12)));
    EXPECT_TRUE(applies(At(22, 1)));
    EXPECT_FALSE(applies(At(22, 2)));
    EXPECT_TRUE(applies(At(22, 3))) << "a code beyond the catalogue turns nothing out";

    store.DeleteKwDataItem(At(703));
    Fill("703=1");
    EXPECT_TRUE(applies(At(12)));

    EXPECT_TRUE(WouldCodeDropSectionValues(taxReturn, At(20, 1), 2));
    // Takes b and c but leaves the 21 of the same occurrence, which no code restricts.
    DropInapplicableSectionValues(taxReturn, At(20, 2));
    EXPECT_EQ(Text({21, 22}), "21[2]=5 22=a");
}

TEST_F(Store, AComparisonValueFitsOnlyWhereItCouldBeEntered) {
    Fill("703=6 11=taken 20=2 21=1 24=1");
    Fill("11=x 11=y 12=5 13=10 20=2 21[1.1.6]=1 21[1.1.1]=1 22=a 24[1.2]=1 24[1.3]=2 24[1.4]=9",
         Side::Comparison);
    std::string fitting;
    // y fits because occurrence 2 of 11 is free; x finds its place taken. 12 is tied to another
    // jurisdiction, the 10 is over keyword 13's maximum of 9, and 22 needs code 1 where the
    // current side has 2. Of the values of 24, the 1 is already used and the 9 is no code, which
    // leaves the 2.
    for (const int keyword : {11, 12, 13, 21, 22, 24})
        for (const KwDataItem& item : taxReturn.comparisonValues(keyword))
            if (CheckKwDataItem(taxReturn, item.address(), item, true))
                fitting += test::Describe(store.dictionary(), item.address()) + " ";
    EXPECT_EQ(fitting, "11[2] 21[1.1.6] 24[1.3] ");
}

}  // namespace
}  // namespace korvan
