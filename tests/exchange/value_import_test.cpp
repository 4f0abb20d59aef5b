/*
 * Checks how a value named by a text specifier is put into a return, starting from an anchor
 * keyword and its occurrence. The main tests fill the store from text, import their pairs through
 * ImportSpecifiedValue and compare the store, described as text again, with what is expected. The
 * pairs of one case share one anchor and one store, so a later pair can find what an earlier one
 * made. The last test follows a text into the notes instead.
 */
#include <gmock/gmock.h>

#include "exchange/import/client_export.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/para_access.h"
#include "support/kernel/values_text.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using Imports = std::vector<std::pair<const char*, const char*>>;

class ValueImport : public testing::Test {
protected:
    ValueImport() { desk.Add(); }

    void Start(const char* values) {
        // The order counts: the store is emptied of the case before, 703 goes in ahead of the
        // case's own values, and the mask is built last, from the return as filled.
        desk.store().FreeKwData(Sides::Both);
        FillStore(desk.store(), "703=1");
        FillStore(desk.store(), values);
        BuildJurisdictionMask(desk.taxReturn());
    }
    ImportResult Import(int anchorKeyword, int occurrence, const Imports& imports) {
        tagKwDataIdx_s anchor = desk.taxReturn().address(anchorKeyword, occurrence);
        ImportResult result{};
        for (const auto& [specifier, value] : imports)
            result = ImportSpecifiedValue(desk.kernel, anchor, specifier, value);
        // Only the outcome of the last pair is returned. What the earlier pairs did has to be read
        // from the store.
        return result;
    }
    std::string Values() {
        // Takes out the 703 that Start put in, so that the expected texts need not repeat it. This
        // changes the store, so a further case must begin with Start again.
        desk.store().DeleteKwDataItem(desk.taxReturn().address(703));
        return Describe(desk.store());
    }

    TestOffice office;
    RecordsDesk desk{office};
};

TEST_F(ValueImport, FindsOrMakesThePlace) {
    // In the first case 12509 belongs to the second 12508, which is the anchor, so Bo replaces Al
    // there and 17302 is added beside it. An empty value deletes what it finds and makes nothing
    // where there is nothing.
    const struct {
        const char* before;
        int anchor;
        int occurrence;
        // An E step names the key of the row wanted. With 17319 holding 5 for 2023, E2023 replaces
        // the 5 by 6, E2024 makes a second row with 7, and E2022 with an empty value adds none.
        // For 16564, E2 turns the existing 1 into 2 before 17304 is written.
        Imports imports;
        const char* after;
    } cases[] = {
        {"12508=1 12508=1 12509=Al",
         12508,
         2,
         {{"12509", "Bo"}, {"K17302", "046454286"}},
         "12508=1 12508[2]=1 12509[2]=Bo 17302[2]=046-454-286"},
        {"12508=1 12509=Al", 12508, 1, {{"12509", ""}, {"12410", ""}}, "12508=1"},
        {"", 12508, 1, {{"12212", "A &amp; B"}}, "12212='A & B'"},
        {"16564=1", 12508, 3, {{"16564..E2..17304", "01022025"}}, "16564=2 17304=01-02-2025"},
        {"", 12508, 3, {{"16564", "2"}, {"17490", "Al"}}, "16564=2 17490=Al"},
        {"17319=5:2023",
         12508,
         1,
         {{"17319..E2023", "6"}, {"17319..E2024", "7"}, {"17319..E2022", ""}},
         "17319=6:2023 17319[2]=7:2024"},
        {"12508=1", 12508, 1, {{"17303..P1", "9"}, {"17303..P6", "8"}}, "12508=1 17303=0 17303[1.1.1]=9"},
        {"11028=1",
         11028,
         1,
         {{"14586..E10100..13383", "2"}, {"14586..E15000..13383", "4"}, {"14586..E10100..13382", "1"}},
         "13382=1 13383=2 13383[2]=4 11028=1 14586=10100 14586[1.2]=15000"},
        // A value with the "=" mark is not replaced, deleted or given another key.
        {"12508=1 12509=Al*", 12508, 1, {{"12509", "Bo"}, {"12509", ""}}, "12508=1 12509=Al*"},
        {"17319=5:2023 17319=6:2024*", 12508, 1, {{"17319", ""}}, "17319[2]=6:2024*"},
        {"16564=1*", 12508, 1, {{"16564..E2..17304", "01022025"}}, "16564=1*"},
    };
    for (const auto& [before, anchor, occurrence, imports, after] : cases) {
        Start(before);
        EXPECT_EQ(Import(anchor, occurrence, imports), ImportResult::Done) << imports.front().first;
        EXPECT_EQ(Values(), after) << imports.front().first;
    }
}

TEST_F(ValueImport, RefusesKeywordsThatDoNotFit) {
    // The value is never empty, so a specifier wrongly taken would leave a trace in the store.
    // Each one starts from a fresh store and cannot use a place made by another.
    for (const char* specifier : {"", "NAME", "1", "12509..", "12509..P21", "16564..E1..12509",
                                  "12508..E1..12508", "14586..E1..12509", "13382", "16730"}) {
        Start("12508=1");
        EXPECT_EQ(Import(12508, 1, {{specifier, "5"}}), ImportResult::Unusable) << specifier;
        EXPECT_EQ(Values(), "12508=1");
    }
}

TEST_F(ValueImport, ChangesNothingWhenTheGuardRefuses) {
    struct Refusal : FiledReturnGuard {
        bool ConfirmFiledReturnChange(int, bool) override { return false; }
    } guard;
    desk.store().SetGuard(&guard);
    // One import that would change a key and the date with it, one that would need a new row, and
    // one that would delete a value.
    for (const auto& import :
         Imports{{"16564..E2..17304", "01022025"}, {"14586..E10100..13383", "2"}, {"17304", ""}}) {
        Start("16564=1 17304=01-01-2025 11028=1");
        // Described directly, since Values would delete 703 and so change the store under
        // comparison.
        const std::string before = Describe(desk.store());
        EXPECT_EQ(Import(11028, 1, {import}), ImportResult::Refused) << import.first;
        EXPECT_EQ(Describe(desk.store()), before);
    }
}

TEST_F(ValueImport, ANoteKeywordTakesItsTextAsANote) {
    Start("");
    Import(12508, 1, {{"14400", "First"}, {"14400", "R &amp; D"}});
    const KeywordDefinition& keyword = desk.kernel.dictionary()[desk.taxReturn().address(14400).kwIndex];
    // The item holds a number that leads to the note, not the text itself. The last item belongs
    // to the second import, whose entity arrives decoded.
    const KwDataItem& last = desk.store().list(desk.taxReturn().address(14400).kwIndex).back();
    EXPECT_EQ(desk.kernel.notes().LoadText(NoteOf(keyword, last.integer())), "R & D");
}

}  // namespace
}  // namespace korvan::test
