// From what the preparer types to a keyword, to the layout of its fields, and to a code.
#include <gmock/gmock.h>

#include <set>

#include "editor/entry/name_resolution.h"
#include "kernel/text/strings.h"
#include "support/editor/preparer.h"
#include "support/kernel/test_return.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kMedicalKind = 17327;  // takes free text
constexpr int kIndustry = 17340;     // an open list
constexpr int kAdjustedYear = 13637;

class Typing : public testing::Test {
protected:
    Typing() { pat.NewClient(); }

    // The keyword's number, or the failure's negated.
    int Resolve(std::string_view text) {
        pat.dialogs.keywordChoice = {};
        pat.prompts.TakeShown();
        const NameMatch match = ResolveKeywordName(pat.doc.kernel(), pat.doc, text);
        return match ? pat.doc.kernel().dictionary()[match.kwIndex].number : -static_cast<int>(match.failure);
    }
    int StoredCode(int keyword) { return pat.doc.taxReturn().values(keyword).code(); }

    Preparer pat;
};

TEST_F(Typing, NamesAliasesAndPlainAbbreviationsNeedNoDialog) {
    // An abbreviation may skip letters as long as the rest come in order: "brthdt" is found in
    // BirthDate. Each failure shows one message and a match shows none, and in neither case does
    // the dialog open.
    const std::pair<const char*, int> cases[] = {
        {"t4", 15079},
        {"dob", kw::BirthDate},
        {"brthdt", kw::BirthDate},
        {"b?rthd", kw::BirthDate},
        {"zzzz", -161},
        {"", -161},
        {"K1", -162},
    };
    for (const auto& [text, keyword] : cases) {
        EXPECT_EQ(Resolve(text), keyword) << text;
        EXPECT_THAT(pat.dialogs.keywordChoice.lines, IsEmpty()) << text;
        EXPECT_EQ(pat.prompts.messages.size(), keyword < 0 ? 1U : 0U) << text;
    }
}

TEST_F(Typing, AQuestionMarkListsWhatFitsInOrder) {
    // No line is chosen, as when the preparer leaves the dialog. That gives a failure of its own,
    // without a message.
    pat.dialogs.keywordLine.reset();
    EXPECT_EQ(Resolve("Bus?"), -34);
    EXPECT_THAT(pat.prompts.messages, IsEmpty());
    // A copy, because the next Resolve clears the dialog's lines while the position of
    // BusinessName is still taken from these.
    const std::vector<KeywordChoice::Line> lines = pat.dialogs.keywordChoice.lines;
    ASSERT_THAT(lines, Contains(Field(&KeywordChoice::Line::name, "BusinessName")));
    // The order ignores case, so names are compared in capitals.
    EXPECT_TRUE(std::ranges::is_sorted(lines, {}, [](const auto& line) { return ToUpper(line.name); }));

    pat.dialogs.keywordLine =
        std::ranges::find(lines, "BusinessName", &KeywordChoice::Line::name) - lines.begin();
    EXPECT_EQ(Resolve("Bus?"), 13635);
}

TEST_F(Typing, ALinkedKeywordLeadsToOneOfItsOwners) {
    // Lines count from 0, so this picks the second owner offered. The result is the owner's
    // number, not that of PeriodStart.
    pat.dialogs.keywordLine = 1;
    EXPECT_EQ(Resolve("PeriodStart"), 13635);
    EXPECT_THAT(pat.dialogs.keywordChoice.caption, HasSubstr("PeriodStart"));
}

TEST_F(Typing, AnAliasProposesItsCodeOnce) {
    ASSERT_TRUE(pat.doc.entryLine().OpenNewKeywordEntry("T4E"));
    // The first filling of the list uses up the proposal that came with the alias, code 18. The
    // next one falls back to the first line, so the proposal cannot override a later choice.
    const ChoiceList first = pat.doc.entryLine().FillEntryEnumList();
    EXPECT_EQ(first.lines.at(first.selected.value()).code, 18);
    EXPECT_EQ(pat.doc.entryLine().FillEntryEnumList().selected, 0U);
}

TEST_F(Typing, AYearListRunsBackwardAndTakesShortYears) {
    pat.Add(kAdjustedYear);
    const ChoiceList years = pat.doc.entryLine().FillEntryEnumList();
    // The first and the last line joined, to check the order and both ends at once.
    EXPECT_EQ(years.lines.front().text + ' ' + years.lines.back().text, "2025 2015");
    // Two digits are completed to a year and then checked against the list: "45" gives no year
    // within 2015 to 2025, while "21" becomes 2021.
    pat.Type("45");
    EXPECT_FALSE(pat.Enter());
    EXPECT_THAT(pat.prompts.tips, Contains(HasSubstr("2015 - 2025")));
    pat.Type("21");
    EXPECT_TRUE(pat.Enter());
    EXPECT_EQ(StoredCode(kAdjustedYear), 2021);
}

TEST_F(Typing, InitialsPickAmongSeveralEntries) {
    // "N" fits more than one entry and is refused rather than settled by the first that matches;
    // the initials "ns" leave just one.
    EXPECT_FALSE(pat.Put(kw::Province, "N"));
    pat.Type("ns");
    EXPECT_TRUE(pat.Enter());
    EXPECT_EQ(pat.Row(kw::Province).column1, "Nova Scotia");
}

TEST_F(Typing, TabbingAwayFromAListedEntryReplacesAStoredFreeText) {
    const EnumerationTable& enumerations = pat.doc.kernel().enumerations();
    pat.Fill("17327=1");
    const int kwIndex = pat.doc.taxReturn().address(kMedicalKind).kwIndex;
    // Written straight into the store, past the entry line. The Fill above is needed first, since
    // front() requires a row to be there.
    pat.doc.taxReturn().store.list(kwIndex).front().value =
        enumerations.BuildFreeTextValue("Crutches", kwIndex).value;
    pat.Select(kMedicalKind);
    pat.Choose(2);
    // Leaving by Tab has to store the choice as Enter would, and nothing of the old free text may
    // remain beside the code.
    pat.Tab();
    EXPECT_EQ(pat.Values({kMedicalKind}), "17327=2");
}

TEST_F(Typing, DittoCopiesTheCodeOfAnOpenList) {
    const int kwIndex = pat.doc.taxReturn().address(kIndustry).kwIndex;
    // Taken from the list itself, so the test does not depend on which codes the catalogue names.
    const int code = pat.doc.kernel().enumerations().KeywordEntries(kwIndex).back().code;
    pat.Fill("12002=1");
    pat.Fill("12002=1 17340=" + std::to_string(code), Side::Comparison);
    pat.Select(kIndustry);
    pat.Ditto();
    EXPECT_TRUE(pat.Enter());
    EXPECT_EQ(StoredCode(kIndustry), code);
}

// The industry list names a few codes only; the preparer keys the code that the business has.
TEST(OpenList, TakesAnyNumberAndShowsTheTextOfTheCodesItHolds) {
    constexpr int kBusinessIndustry = 28396;
    // A number outside the list, such as 332710, is stored and shown as typed. 541212 is in the
    // list, so its text is shown while the number is stored. Words that match nothing are refused.
    const struct {
        const char* typed;
        bool taken;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"332710", true, "28396=332710", "332710"},
        {"541212", true, "28396=541212", "Offices of accountants"},
        {"Cabinets", false, "", ""},
    };
    for (const auto& row : cases) {
        Preparer pat({.type = ReturnType::T2});
        pat.NewClient("Rivard");
        ASSERT_TRUE(pat.PutCode(20500, 1));
        EXPECT_EQ(pat.Put(kBusinessIndustry, row.typed), row.taken) << row.typed;
        EXPECT_EQ(pat.prompts.TakeShown().empty(), row.taken) << row.typed;
        // Drops the text still in the editor, so that the values show only what was really stored.
        pat.Escape();
        EXPECT_EQ(pat.Values({kBusinessIndustry}), row.stored) << row.typed;
        if (row.taken) {
            EXPECT_EQ(pat.Row(kBusinessIndustry).column1, row.shown) << row.typed;
        }
    }
}

TEST_F(Typing, ANoteDoesNotSmuggleARefusedTextIntoTheReturn) {
    pat.Put(13150, "5");
    pat.Select(13150);
    pat.Type("10/0");
    EXPECT_FALSE(pat.Enter());
    // The refused "10/0" is still in the editor. Saving a note for the row must fail as well, or
    // it would carry that text into the return.
    EXPECT_FALSE(pat.doc.ParaSave("Note"));
    EXPECT_EQ(pat.Values({13150}), "13150=5.00");
}

// Lays out the fields of a keyword without a document or a screen. The part has to be set before
// the call, because the layout depends on it: part 1 of a T4 has no third field in use.
EntryLineState LayoutOf(TestReturn& taxReturn, int keyword, int part = 0) {
    EntryLineState state(false);
    state.entryPosition.part = static_cast<std::uint16_t>(part);
    LayOutEntryFields(taxReturn.kernel, state, taxReturn->address(keyword).kwIndex);
    return state;
}

TEST(EntryLayout, FollowsTheKeywordAndTheReturn) {
    TestReturn t1;
    const EntryLineState t4 = LayoutOf(t1, 15079);
    EXPECT_TRUE(t4.columnsSwapped);
    // Swapped means that the third field stands to the left, at column 22, and the value to the
    // right of it, at 55.
    EXPECT_EQ(std::tuple(t4.thirdField.column(), t4.valueField.column(), t4.valueField.width()),
              std::tuple(22, 55, 24));
    EXPECT_FALSE(LayoutOf(t1, 15079, 1).thirdPartInUse);

    TestReturn t2({.type = ReturnType::T2});
    EXPECT_EQ(LayoutOf(t2, 25704).valueField.format.type, kWholeAmount);
    EXPECT_EQ(LayoutOf(t2, 27841).thirdField.format.type, DataType::Amount);
}

// Validation cuts a text to its field's width, so a narrow layout would silently store another value.
void ExpectRoomForItsValues(const EditorKernel& kernel, const EntryField& field) {
    // The keyword comes from the field, not from the caller, because the third field can belong to
    // a different keyword than the value.
    const int kwIndex = field.format.keywordIndex;
    const EnumerationTable& enumerations = kernel.enumerations();
    const int list = kernel.dictionary()[kwIndex].enumeration;
    if (IsOneOf(field.format.type, DataType::Percent, DataType::Text, DataType::Digits)) {
        // Six characters are enough where the keyword allows more; where it allows fewer, its own
        // limit counts. A limit of 3 asks for 3, a limit of 80 for 6.
        EXPECT_GE(field.width(), std::min(6, kernel.dictionary().limits(kwIndex).width));
    }
    // The round trip below is only for closed lists, whose entries are all the values there are.
    // An open list takes other numbers too, and a range of years is not tried entry by entry.
    if (field.format.type != DataType::Code || enumerations.IsOpenEnum(list) ||
        enumerations.IsYearRangeEnum(list))
        return;
    for (const EnumEntry* entry : enumerations.EntriesForYear(list)) {
        // A copy for each entry, because validation rewrites the text. If the field cut a label
        // short, the code found for it would be missing or wrong.
        EntryField typed = field;
        typed.SetText(enumerations.GetEnumEntryText(*entry));
        EXPECT_TRUE(ValidateFieldValue(kernel, typed, Messages::Silent));
        EXPECT_EQ(enumerations.EnumTextToCode(typed.text(), kwIndex), entry->code) << typed.text();
    }
}

TEST(EntryLayout, EveryChoiceOfEveryCatalogueComesBackAsItsOwnCode) {
    for (const ReturnType type : {ReturnType::T1, ReturnType::T2, ReturnType::T3, ReturnType::T5013}) {
        for (const Language language : {Language::English, Language::French}) {
            TestReturn taxReturn({.type = type, .language = language});
            const KeywordDictionary& dictionary = taxReturn->dictionary();
            std::set<int> listsSeen;
            for (int index = 1; index < dictionary.size(); ++index) {
                // Keywords that share a list are tried once, except those with a subtype, which
                // are all tried. insert() stands first so that every list is recorded, whatever
                // the second condition says.
                if (!listsSeen.insert(dictionary[index].enumeration).second &&
                    !dictionary.HasKeywordSubType(index))
                    continue;
                SCOPED_TRACE(testing::Message() << 'T' << FormNumber(type) << static_cast<char>(language)
                                                << ' ' << dictionary[index].number);
                const EntryLineState state = LayoutOf(taxReturn, dictionary[index].number);
                ExpectRoomForItsValues(taxReturn.kernel, state.valueField);
                ExpectRoomForItsValues(taxReturn.kernel, state.thirdField);
            }
        }
    }
}

}  // namespace
}  // namespace korvan::test
