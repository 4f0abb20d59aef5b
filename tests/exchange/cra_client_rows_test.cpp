/*
 * Lists the clients of a family or of a chosen set, with a tick on each row, and checks which
 * numbers the ticked rows give. The fixture stores the families in an office; the tests fill
 * CraClientRows from there, change ticks and read back ids and numbers. A corporation is read
 * apart, through LoadCorporation.
 */
#include <gmock/gmock.h>

#include "exchange/cra/cra_client_rows.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

// A family of four: the head, a spouse, a dependant without a number, and a child whose number has a
// leading zero. Client 42 is another family.
class CraRows : public testing::Test {
protected:
    CraRows() {
        head = StoreClient(office, "102=Roy 103=Anne 107=146-454-286");
        spouse = StoreClient(office, "102=Roy 103=Marc 107=130-692-544",
                             {.kind = NewClientKind::Spouse, .familyId = head});
        StoreClient(office, "102=Roy 103=Lou", {.kind = NewClientKind::HeadsDependant, .familyId = head});
        child = StoreClient(office, "102=Roy 103=Zoe 107=046-454-286",
                            {.kind = NewClientKind::HeadsDependant, .familyId = head});
        other = StoreClient(office, "102=Dubois 103=Eve 107=193-456-787", {.number = 42});
    }

    TestOffice office;
    int head = 0;
    int spouse = 0;
    int child = 0;
    int other = 0;
};

std::vector<std::string> Names(const CraClientRows& rows) {
    std::vector<std::string> names;
    for (const CraClientRow& row : rows.rows())
        names.push_back(row.name + " " + row.sinText + (row.checked ? " [x]" : " [ ]"));
    return names;
}

TEST_F(CraRows, TheClientComesFirstAndOnlyMembersWithANumberFollow) {
    CraClientRows rows(false);
    // The last argument puts the spouse first; the others keep the family's order, and Lou, who
    // has no number, gets no row.
    rows.FillFromFamily(*office.flat.OpenFamFile(head, 2025), spouse);
    EXPECT_THAT(Names(rows), ElementsAre("Roy, Marc 130-692-544 [x]", "Roy, Anne 146-454-286 [x]",
                                         "Roy, Zoe 046-454-286 [x]"));
    // Zoe's 046-454-286 loses its leading zero here and goes out as 46454286, eight digits.
    EXPECT_EQ(rows.IdentifierList(), "<Sin>130692544</Sin><Sin>146454286</Sin><Sin>46454286</Sin>");
}

TEST_F(CraRows, TaxDataRefusesANumberWithoutNineDigits) {
    // Built with true, the rows hold the missing ninth digit against Zoe: her row is marked wrong,
    // starts without a tick and cannot be given one.
    CraClientRows rows(true);
    rows.FillFromFamily(*office.flat.OpenFamFile(head, 2025), head);
    ASSERT_EQ(rows.rows().size(), 3U);
    const CraClientRow& zoe = rows.rows()[2];
    EXPECT_TRUE(zoe.wrongSin);
    EXPECT_FALSE(zoe.checked);
    rows.SetChecked(2, true);
    EXPECT_FALSE(rows.rows()[2].checked);

    rows.SetChecked(0, false);
    EXPECT_THAT(rows.CheckedClientIds(), ElementsAre(spouse));
    EXPECT_THAT(rows.CheckedSins(), ElementsAre("130692544"));
    EXPECT_TRUE(rows.canAccept());
    // With the last tick gone there is nothing to send, so the rows cannot be accepted and the
    // identifier list is empty.
    rows.SetChecked(1, false);
    EXPECT_FALSE(rows.canAccept());
    EXPECT_EQ(rows.IdentifierList(), "");
}

TEST_F(CraRows, AListKeepsItsOrderAndSkipsTheUnknown) {
    CraClientRows rows(false);
    const int ids[] = {other, 999, head};
    rows.FillFromClientList(office.flat.database(), ids, 2025);
    EXPECT_THAT(rows.CheckedClientIds(), ElementsAre(other, head));
    EXPECT_EQ(rows.rows()[0].name, "Dubois, Eve");
}

TEST_F(CraRows, NoMoreThanTenAreListed) {
    // One client repeated two times more than the limit: duplicates are not merged, and the limit
    // counts rows.
    std::vector<int> ids(CraClientRows::kMostRows + 2, head);
    CraClientRows rows(false);
    rows.FillFromClientList(office.flat.database(), ids, 2025);
    EXPECT_EQ(rows.rows().size(), CraClientRows::kMostRows);
}

TEST_F(CraRows, ACorporationIsReadFromItsLatestFamilyFile) {
    // The return type is set for a whole office, so the corporation needs one of its own.
    TestOffice corporations({.type = ReturnType::T2, .year = 2025});
    const int id = StoreClient(corporations, "102='Bois Franc Ltée' 20030='123456789 RC 0001'");
    const auto corporation = LoadCorporation(corporations.flat, id, 2025);
    ASSERT_TRUE(corporation);
    EXPECT_EQ(corporation->name, Utf8ToAnsi("Bois Franc Ltée"));
    // Just the nine digits are compared, which leaves open how the suffix is spaced.
    EXPECT_EQ(corporation->businessNumber.substr(0, 9), "123456789");
    EXPECT_EQ(LoadCorporation(corporations.flat, 999, 2025), std::nullopt);
}

}  // namespace
}  // namespace korvan::test
