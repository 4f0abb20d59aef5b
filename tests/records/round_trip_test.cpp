// What is saved is what a fresh editor finds.
#include <fmt/format.h>

#include <random>

#include "kernel/store/linked_rows.h"
#include "kernel/store/ordering.h"
#include "kernel/store/positions.h"
#include "records/client/permanent_header.h"
#include "records/groups/group_sorting.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;

// Every value that is not empty, linked rows under their owner's address, in no particular order.
Lines Snapshot(const KWT& store) {
    Lines lines;
    for (int index = 1; index < store.keywordCount(); ++index) {
        for (const KwDataItem& item : store.list(index)) {
            tagKwDataIdx_s at = item.address();
            std::string owner;
            // A linked row is named by its owner and its occurrence is set to 1. It then counts as
            // the same row wherever its occurrence lands after loading, but as another one if it
            // hangs on a different owner. A row whose owner is not found makes value() throw.
            if (store.dictionary()[index].isLinked()) {
                owner = Describe(store.dictionary(), store.links().GetKwLinkOwner(item.linkId).value()) + "/";
                at.occurrence = 1;
            }
            // Empty values are left out because saving adds some: a sub-value without a main value
            // gets an empty main record to hang on, which would otherwise be reported as having
            // appeared.
            if (!item.value.empty())
                lines.push_back(fmt::format("{}{}={}|{} note {}{}{}{}", owner,
                                            Describe(store.dictionary(), at), AnsiToUtf8(item.value),
                                            AnsiToUtf8(item.secondText), item.noteNumber,
                                            item.origin == Origin::Accepted ? " =" : "",
                                            item.exclamationMark ? " !" : "", item.queryMark ? " ?" : ""));
        }
    }
    // Missing takes a set difference, which is only right for sorted ranges.
    std::ranges::sort(lines);
    return lines;
}

// Fills a return with values of every shape that its catalogue has.
class RandomReturn {
public:
    RandomReturn(TaxReturn& taxReturn, unsigned seed)
        : return_(taxReturn), store_(taxReturn.store), dictionary_(taxReturn.dictionary()), random_(seed) {}

    void Fill() {
        // Goes from group to group, not from keyword to keyword: each step jumps past the last
        // index of the group just handled.
        for (int first = dictionary_.firstOwnIndex(); first < dictionary_.size();
             first = dictionary_.GetKeywordGroupRange(first).last + 1) {
            // About two groups in three stay empty. A group that already holds data is left as it
            // is, so that no value from the opening is overwritten.
            if (!OneIn(3) || RangeHasData(store_, dictionary_.GetKeywordGroupRange(first), Sides::Current) ||
                WhereStored(return_, first) == StoredIn::Header || !IsPlain(first))
                continue;
            const int occurrences = dictionary_.limits(first).count > 1 ? Between(1, 3) : 1;
            for (int occurrence = 1; occurrence <= occurrences; ++occurrence)
                FillOccurrence(first, occurrence, 0);
        }
    }

private:
    int Between(int low, int high) {
        // Between(1, 3) is 1 plus a remainder of 0 to 2. The sequence of mt19937 is laid down by
        // the standard and the plain remainder adds nothing that depends on the library, so a seed
        // that fails can be run again with the same draws.
        return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
    }
    bool OneIn(int n) { return Between(1, n) == 1; }

    // Not one that loading or saving acts on.
    bool IsPlain(int index) const {
        return dictionary_.existsInTaxYear(index) && dictionary_[index].dataType != DataType::DayMonth &&
               !IsOneOf(dictionary_[index].number, 701, 703, 1002, 10026, 12100, 12502, 14431, 20120, 21460,
                        27362, 27363, 30069);
    }

    // Fills one occurrence of a group. The first keyword, its key, gets one line whenever it is
    // plain; each other keyword is filled about one time in three, with up to three lines where
    // its limits allow more than one. A link of 0 means an ordinary group, any other the rows of
    // that owner.
    void FillOccurrence(int first, int occurrence, int link) {
        for (int index = first; index <= dictionary_.GetKeywordGroupRange(first).last; ++index) {
            if (!IsPlain(index) || (index != first && !OneIn(3)))
                continue;
            const int lines = index != first && dictionary_.limits(index).count > 1 ? Between(1, 3) : 1;
            for (int line = 1; line <= lines; ++line)
                FillLine(InitKwDataIdx(index, occurrence, line, 0, link));
        }
    }

    void FillLine(tagKwDataIdx_s at) {
        const KeywordDefinition& keyword = dictionary_[at.kwIndex];
        // The link is known only after the owner has been inserted, so it is taken from the stored
        // item and not from the address passed in.
        const int link = Put(at).linkId;
        if (keyword.ownsLinkedRows) {
            const tagKwDataIdx_s row = GetKwLinkFirstRow(store_, link).value();
            // Calls back into FillOccurrence for the rows of this owner, starting at the row that
            // the store already holds for the link. About one owner in four is left without values
            // in its rows, since that has to survive a save too.
            if (!OneIn(4))
                FillOccurrence(row.kwIndex, row.occurrence, link);
        } else if (keyword.isSplitByJurisdiction()) {
            // The main value went in above under part 0, so the sub-value added here has something
            // to hang on.
            at.part = static_cast<std::uint16_t>(Between(1, kLastPart));
            Put(at);
        }
    }

    const KwDataItem& Put(const tagKwDataIdx_s& at) {
        const DataType second = dictionary_.GetKeywordSubType(at.kwIndex);
        const std::string value = Text(dictionary_.GetKeywordDataType(at.kwIndex), second == DataType::None);
        const std::string secondText = second == DataType::None ? "" : Text(second, true);
        const bool accepted = OneIn(6);
        // The draws in a braced list are made from left to right, as the language guarantees, so
        // the order of these fields is part of what a seed produces. An accepted value is not
        // given a query mark.
        return *store_.InsertKwDataItem(
            at, {value, secondText, accepted ? Origin::Accepted : Origin::Entered,
                 OneIn(6) ? Between(1, kLastAttachedNote) : 0, OneIn(6), !accepted && OneIn(6)});
    }

    // Keys never repeat, so that sorting has one right answer.
    std::string Text(DataType type, bool lastColumn) {
        // The counter starts at 2000 and is raised first, so the first number is 2001. As a date
        // that reads 01-02-2001, and the year keeps four digits for thousands of values.
        const std::string number = std::to_string(++serial_);
        if (type == DataType::Text)
            return Utf8ToAnsi("Muñoz-Côté") + " no " + number;
        // Typed text is added only in the last column, where no other column has to follow it.
        if (type == DataType::Code && lastColumn && OneIn(5))
            return number + "\xF1  typed text";
        return type == DataType::Date ? "01-02-" + number : number;
    }

    TaxReturn& return_;
    KWT& store_;
    const KeywordDictionary& dictionary_;
    std::mt19937 random_;
    int serial_ = 2000;
};

// Gives the lines of wanted that from does not have. Both must be sorted. Repeated lines are
// counted: one that is twice in wanted and once in from is reported once.
Lines Missing(const Lines& from, const Lines& wanted) {
    Lines missing;
    std::ranges::set_difference(wanted, from, std::back_inserter(missing));
    return missing;
}

class RoundTrip : public testing::TestWithParam<ReturnType> {
protected:
    void SaveAndCompare(RecordsDesk& desk, int client) {
        desk.Save();
        // An opening sorts the groups, as the editor does after it writes.
        ResortAllKeywordGroups(desk.taxReturn(), nullptr);
        // Taken after the sorting, because the lines contain occurrence numbers and the fresh desk
        // will have sorted its groups on opening.
        const Lines saved = Snapshot(desk.store());
        desk.records.CloseCurrentClient();

        // The colleague's office is declared before the desk that works in it, so it is destroyed
        // after that desk.
        const auto colleague = office.Colleague();
        RecordsDesk fresh(*colleague);
        fresh.Open(client);
        const Lines found = Snapshot(fresh.store());
        // Both directions are needed: a lost value shows only in the first, one that loading made
        // up only in the second.
        EXPECT_THAT(Missing(found, saved), testing::IsEmpty()) << "lost";
        EXPECT_THAT(Missing(saved, found), testing::IsEmpty()) << "appeared";
    }

    TestOffice office{{.type = GetParam()}};
};

TEST_P(RoundTrip, KeepsTheHeaderKeywordsWithTheirMarksAndNotes) {
    // 160 characters once each accented letter is a single byte: 8 + 51 + 1 + 100, with the second
    // space at the 60th.
    const std::string longName = "Société " + std::string(51, 'a') + " " + std::string(100, 'b');
    const std::map<ReturnType, std::string> identity = {
        {ReturnType::T1,
         "102='Côté Muñoz'* 103=Zoé? 107=046-454-286 108=01-02-1980* 701=1 702=2 703=2 705=1* 106=AB12"},
        {ReturnType::T2,
         "102='" + longName + "'? 103=Court* 20010=31-12-2025 20030=123456782RC0001 106=AB12"},
        {ReturnType::T3, "102='Fiducie Côté'* 30003=31-12-2025 30010=2 106=AB12"},
        {ReturnType::T5013, "102='" + longName + "'* 20010=31-12-2025 20030=123456782RZ0001 106=AB12"},
    };
    RecordsDesk desk(office);
    const int client = desk.Add();
    desk.Set(identity.at(GetParam()) + " 704=2?");
    const int nameIndex = desk.taxReturn().address(102).kwIndex;
    const NoteId note = NoteOf(desk.kernel.dictionary()[nameIndex], 3);
    // The number on the item and the id under which the text is stored must agree, since the two
    // are written separately here.
    desk.store().list(nameIndex).front().noteNumber = note.number;
    ASSERT_TRUE(desk.kernel.notes().LoadText(note, CParaAccess::IfAbsent::Create));
    ASSERT_EQ(desk.kernel.notes().StoreText("Ask about the name", 78), CParaAccess::Stored::Whole);

    SaveAndCompare(desk, client);
    desk.Open(client);
    EXPECT_EQ(desk.kernel.notes().LoadText(note), "Ask about the name");
    EXPECT_EQ(desk.client().language, Language::French);
    EXPECT_EQ(office.flat.database().GetZqDbRec(client)->officeCode, "AB12");
}

TEST_P(RoundTrip, KeepsRandomReturns) {
    RecordsDesk desk(office);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const int client = desk.Add();
        desk.Set("102=Roy");
        // Saved and reopened before it is filled, so that Fill sees any values that an opening
        // itself brings and skips their groups.
        desk.Save();
        desk.Open(client);
        RandomReturn(desk.taxReturn(), seed).Fill();
        // An almost empty return would pass the comparison without testing much.
        ASSERT_GT(Snapshot(desk.store()).size(), 30U);
        SaveAndCompare(desk, client);
    }
}

// The last argument names each case after its form instead of its position, so a test filter can
// pick one type of return.
INSTANTIATE_TEST_SUITE_P(EveryType, RoundTrip,
                         testing::Values(ReturnType::T1, ReturnType::T2, ReturnType::T3, ReturnType::T5013),
                         [](const auto& info) { return "T" + std::to_string(FormNumber(info.param)); });

}  // namespace
}  // namespace korvan::test
