/*
 * Checks the imports that copy a linked client's details, or the changed lines of a filed return,
 * into the tables of the open return. Client 1 is opened in a Preparer, client 42 is stored next
 * to it where a second client is needed, and ImportAnswers plays the user in the dialogs.
 * Calculate writes amounts straight into the records that the imports read. Results are compared
 * by keyword number.
 */
#include "exchange/import/linked_imports.h"

#include <gmock/gmock.h>

#include "platform/keyword_export.h"
#include "platform/local/member_records.h"
#include "support/editor/preparer.h"
#include "support/records/stored_client.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Tries the numbers in turn, and cancels when none is accepted.
struct ImportAnswers : LinkedImportDialogs {
    std::optional<std::string> AskClientNumber(LinkedTable, std::string_view offered,
                                               const NumberCheck& accepts) override {
        preset = offered;
        // A refused number has been through the check by then, so its message is already shown:
        // with 7 and 42, the complaint about 7 comes before 42 is taken.
        const auto found = std::ranges::find_if(numbers, accepts);
        return found != numbers.end() ? std::optional(*found) : std::nullopt;
    }
    bool ConfirmLinkedClient(LinkedTable, const LinkedClientSummary& shown) override {
        // Kept before the answer is given, so a refusal leaves it readable too.
        summary = shown;
        return confirms;
    }
    bool ConfirmAdjustment(ReturnType, std::string_view) override { return confirms; }

    std::vector<std::string> numbers{"42"};
    bool confirms = true;
    std::string preset;
    LinkedClientSummary summary;
};

class Linked : public testing::Test {
protected:
    explicit Linked(ReturnType type = ReturnType::T1) : pat({.type = type}) {
        pat.doc.features.linkedImports = &imports;
    }

    void Open(const char* values) {
        StoreClient(pat.office, values, {.number = 1});
        ASSERT_TRUE(pat.Open(1));
        // Drops what opening the return showed, so later checks see the messages of the imports
        // alone.
        pat.prompts.TakeShown();
    }
    void StoreOther() {
        StoreClient(pat.office, "102=Singh 103=Raj 107=046-454-286 108=01-02-1980 701=2 106=ZZ",
                    {.number = 42});
    }
    void Calculate(int client, int record, const std::map<int, std::string>& lines) {
        const auto family = pat.office.flat.OpenFamFile(client, 2025);
        family->GetMemberById(client)->WriteRec(record, 0, member_records::MakeCalculatedLines(lines));
        ASSERT_EQ(family->Commit(), FlatError::None);
    }

    Preparer pat;
    ImportAnswers answers;
    // Declared last because it is built from members above it.
    LinkedClientImports imports{pat.doc, answers};
};

TEST_F(Linked, TheSpouseComesFromAnotherClient) {
    StoreOther();
    Calculate(42, rec::CalcResults, {{23600, "500.00"}});
    // The 7 in front of the name becomes the number offered. Old is replaced by the import, while
    // Kept*, with its star, stays as it was.
    Open("102=Roy 12508=1 15353='7 Someone' 12509=Old 17301=Kept*");
    ASSERT_TRUE(pat.Select(12508));
    answers.numbers = {"7", "42"};
    imports.ImportRelatedPartyT1(1);

    EXPECT_EQ(answers.preset, "7");
    EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre("There is no client 7 in this tax year."));
    const LinkedClientSummary& shown = answers.summary;
    EXPECT_THAT((std::vector{shown.client, shown.sourceName, shown.sourceDate, shown.currentName}),
                ElementsAre("Raj Singh", "Raj", "01-02-1980", "Old"));
    EXPECT_EQ(pat.doc.GetActiveKwDataIdx().kwIndex, pat.doc.taxReturn().address(15353).kwIndex);
    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({15353, 12509, 17301, 17302, 12410, 17303}),
              "15353='42 Raj Singh' 12509=Raj 17301=Kept* 17302=046-454-286 12410=01-02-1980 17303=500.00");
}

TEST_F(Linked, EachImportFillsItsOwnTable) {
    StoreOther();
    // The two 16727 entries give the second dependant a place, and its name goes to 16730[2].
    // Client 42 has no calculated results, so 17303 keeps its 9.00 and a message says why.
    Open("102=Roy 12508=1 17303=9.00 16727=1 16727=1 15611=1");
    imports.ImportRelatedPartyT1(1);
    EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre(HasSubstr("not been calculated")));
    imports.ImportRc65(1);
    imports.ImportOtherDependant(2);
    imports.ImportDisabilityCertificate(1);
    EXPECT_EQ(pat.Values({17303, 16564, 17490, 16730, 16748}),
              "17303=9.00 16564=2 17490=Raj 16730[2]=Raj 16748=Raj");
}

TEST_F(Linked, NothingComesFromAHiddenClientOrAfterCancel) {
    StoreOther();
    Open("102=Roy 12508=1");
    answers.confirms = false;
    imports.ImportRelatedPartyT1(1);
    pat.prompts.TakeShown();

    answers.confirms = true;
    // A restricted client gets the same answer as one that does not exist, so the message does not
    // give its presence away.
    ASSERT_TRUE(pat.office.flat.database().SetRestricted(42, true));
    imports.ImportRelatedPartyT1(1);
    EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre(HasSubstr("no client 42")));
    EXPECT_EQ(pat.Values({12509, 15353}), "");
}

TEST_F(Linked, AnAdjustmentListsTheLinesThatChanged) {
    Open("102=Roy 11028=1 14586=20800{13382=1.00}");
    // With no snapshot, and then with a snapshot but no results, the import stops with a message
    // and the 20800 entered before stays.
    imports.ImportT1Adjustment(1, 1);
    Calculate(1, rec::FederalSnapshot, {{10100, "100.00"}, {12000, "100.00"}});
    imports.ImportT1Adjustment(1, 1);
    EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre(HasSubstr("No copy"), "Calculate this return first."));
    EXPECT_EQ(pat.Values({14586}), "14586=20800");

    // 10100 differs by 0.99 and is left out, 12000 by 1.00 and is listed. 12100 has no filed
    // amount, so it is listed with 0.00 against 5.00. The new rows replace the old 20800.
    Calculate(1, rec::CalcResults, {{10100, "99.01"}, {12000, "99.00"}, {12100, "5.00"}});
    imports.ImportT1Adjustment(1, 1);
    EXPECT_EQ(pat.Values({14586, 13382, 13383}),
              "14586=12000 14586[1.2]=12100 13382=100.00 13382[2]=0.00 13383=99.00 13383[2]=5.00");
    EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre());

    // With nothing to list, the rows of the earlier import are removed as well.
    Calculate(1, rec::CalcResults, {{10100, "100.00"}, {12000, "100.00"}});
    imports.ImportT1Adjustment(1, 1);
    EXPECT_EQ(pat.Values({14586, 13382, 13383}), "");
    EXPECT_THAT(pat.prompts.TakeShown(), ElementsAre("No line of the return differs from what was filed."));
}

TEST_F(Linked, TheQuebecAdjustmentHasItsOwnSnapshotAndTable) {
    Open("102=Roy 703=1 11028=1");
    Calculate(1, rec::QuebecSnapshot, {{101, "100.00"}});
    // With 2 as the second argument the Quebec snapshot is compared and the result goes to 14587,
    // so the amount on 10100 leaves no row in 14586.
    Calculate(1, rec::CalcResults, {{101, "150.00"}, {10100, "150.00"}});
    imports.ImportT1Adjustment(1, 2);
    EXPECT_EQ(pat.Values({14586, 14587, 13382, 13383}), "14587=101 13382=100.00 13383=150.00");
}

class LinkedTrust : public Linked {
protected:
    LinkedTrust() : Linked(ReturnType::T3) {}
};

TEST_F(LinkedTrust, IsAdjustedToo) {
    Open("102=Estate 11028=1");
    Calculate(1, rec::FederalSnapshot, {{12100, "100.00"}});
    Calculate(1, rec::CalcResults, {{12100, "150.00"}});
    imports.ImportT1Adjustment(1, 1);
    EXPECT_EQ(pat.Values({14586, 13382, 13383}), "14586=12100 13382=100.00 13383=150.00");
}

class LinkedCorporation : public Linked {
protected:
    LinkedCorporation() : Linked(ReturnType::T2) {}
};

TEST_F(LinkedCorporation, TheRelatedPartyComesFromAnotherClient) {
    // The date in 20010 of the other corporation arrives in 22810.
    StoreClient(pat.office, "102='Holding inc.' 20010=30-06-2025", {.number = 42});
    Open("102=Acme 25100=1");
    imports.ImportRelatedPartyT2(1);
    EXPECT_EQ(pat.Values({28052, 22880, 22810}), "28052=42 22880='Holding inc.' 22810=30-06-2025");
}

}  // namespace
}  // namespace korvan::test
