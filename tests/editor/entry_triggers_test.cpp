/*
 * Fills a return from text, runs the entry triggers for the last value of one keyword, and checks
 * what they wrote to other keywords. Trigger needs the value to be in the store already, because
 * it only looks up its address and does not enter anything. The last test enters its codes through
 * the editor instead, since the event it expects appears only for a change made after the client
 * was reopened.
 */
#include "editor/rules/entry_triggers.h"

#include <gtest/gtest.h>

#include "support/editor/preparer.h"
#include "support/kernel/values_text.h"

namespace korvan::test {
namespace {

using enum ReturnType;

// As if the keyword's last value had just been committed.
void Trigger(Preparer& pat, int keyword) {
    TaxReturn& taxReturn = pat.doc.taxReturn();
    // The last item in the keyword's list passes for the one just entered, so the list must not be
    // empty, and a case puts that value after the keyword's others.
    const tagKwDataIdx_s at = taxReturn.store.list(taxReturn.address(keyword).kwIndex).back().address();
    RunKeywordEntryTriggers({pat.doc.kernel(), at, at}, pat.doc.records(), pat.doc);
}

TEST(EntryTriggers, FillInWhatFollows) {
    const struct {
        ReturnType type;
        const char* values;
        int stored;
        int follower;
        // Each follower value ends in a semicolon, with a second text after a colon: "7;8;" is two
        // values, and a lone ";" is one value left empty, not a missing one.
        const char* texts;
    } cases[] = {
        {T1, "703=14", 703, 12174, "1;"},
        {T1, "703=1 1017=Laval", 1017, 14218, "1;"},
        {T1, "12690=10-03-2025 11022=01-03-2025", 11022, 16047, "10;"},
        {T1, "12690=10-03-2025 16047=10", 16047, 11022, "01-03-2025;"},
        {T1, "12690=10-03-2025 16047=10", 12690, 16047, ";"},
        {T1, "13404=1 13406=500:1", 13406, 13404, "1;5;"},
        {T1, "12502=01-02-2026:8 16136=1", 16136, 12502, "01-02-2026:50;"},
        {T1, "12502=01-02-2026:8 16136=2", 16136, 12502, "01-02-2026:8;"},
        {T2, "20890[1]=11 28813[1]=7 20890[2]=11", 20890, 28813, "7;8;"},
        {T2, "20890[1]=11 28813[1]=1500 20890[2]=11", 20890, 28813, "1500;"},
        {T2, "28522=4", 28522, 28966, "2;"},
        {T2, "28522=1", 28522, 28971, "1;"},
        {T2, "28522[1]=1{30713=Acme 28972=x 28971=3} 28522[2]=1{30713=ACME 28972=X 28971=4}", 28972, 28971,
         "3;3;"},
        {T2, "28301=7{22856=40} 29548=7", 29548, 22856, "40;40;"},
        {T2, "28301=7{22856=40} 29548=8", 29548, 22856, "40;"},
    };
    for (const auto& c : cases) {
        Preparer pat({.type = c.type});
        FillStore(pat.doc.taxReturn().store, c.values);
        Trigger(pat, c.stored);
        std::string texts;
        for (const KwDataItem& item : pat.doc.taxReturn().values(c.follower))
            texts += item.value + (item.secondText.empty() ? "" : ':' + item.secondText) + ';';
        EXPECT_EQ(texts, c.texts) << c.values;
    }
}

TEST(EntryTriggers, ASequenceNumberJoinsTheRowsOfItsLink) {
    Preparer pat({.type = T5013});
    TaxReturn& taxReturn = pat.doc.taxReturn();
    FillStore(taxReturn.store, "29258[1]=3{29687=1} 29258[2]=3");
    const int linkId = taxReturn.values(29258).in(2).first()->linkId;
    // Moves the second row's link to occurrence 5, so the new 29687 must take its occurrence from
    // the link and not from its place in the list.
    taxReturn.store.links().SetKwLinkOccurrence(linkId, 5);
    Trigger(pat, 29258);
    EXPECT_EQ(taxReturn.values(29687).under(linkId).in(5).text(), "2");
}

TEST(EntryTriggers, AQuebecBeneficiaryGetsSlipNumbersOnce) {
    Preparer pat({.type = T3});
    FillStore(pat.doc.taxReturn().store, "30010=2 30138=1{30226=50:1}");
    Trigger(pat, 30226);
    const int number = pat.doc.taxReturn().values(30384).integer();
    EXPECT_GT(number, 0);
    // The last digit checks the others by their remainder modulo 7: 125 would pass, since 12 % 7
    // is 5.
    EXPECT_EQ(number % 10, number / 10 % 7);
    const std::string numbered = pat.Values({30384, 30884});
    Trigger(pat, 30226);
    EXPECT_EQ(pat.Values({30384, 30884}), numbered);
}

TEST(EntryTriggers, EachAttachedFileHasItsOwnDigest) {
    Preparer pat({.type = T2});
    pat.office.utility.internalConfig["EfileTestMode"] = 1;
    FillStore(pat.doc.taxReturn().store, "29500=1{29502=a.pdf 29502=b.pdf}");
    Trigger(pat, kw::AttachedFile);
    // Trigger passes the address of one value only, yet both lines must have a digest.
    EXPECT_TRUE(pat.doc.taxReturn().values(kw::AttachmentDigest).onLine(1));
    EXPECT_TRUE(pat.doc.taxReturn().values(kw::AttachmentDigest).onLine(2));
}

TEST(EntryTriggers, ASavedClientsNewMaritalStatusAddsItsEvent) {
    Preparer pat;
    pat.NewClient();
    ASSERT_TRUE(pat.PutCode(kw::MaritalStatus, 2));
    EXPECT_EQ(pat.Values({kw::MaritalChange}), "");
    ASSERT_TRUE(pat.Reopen());
    ASSERT_TRUE(pat.PutCode(kw::MaritalStatus, 4));
    EXPECT_EQ(pat.Values({kw::MaritalChange}), "12100=2");
}

}  // namespace
}  // namespace korvan::test
