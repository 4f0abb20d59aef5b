// The status words, and the guard that reads them.
#include "records/client/status_words.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

// Builds a word from bit numbers, not from masks: Word({8}) has only bit 8 set.
StatusWord Word(std::initializer_list<int> bits) {
    StatusWord word = 0;
    for (const int bit : bits)
        SetStatusBit(word, bit);
    return word;
}

TEST(StatusWords, FollowTheKeywords) {
    using enum ReturnType;
    // Each row gives the values, the word before and the word expected after. A lone code 6 sets
    // bit 8, but after an 8 it does not take over and bit 11 stands. Code 20 turns bits 14 and 26
    // into 31 alone, so bits from before need not remain. Code 7 sets nothing by itself and bit 9
    // once 12706 is there. For T2, code 43 gives nothing where code 3 gives three bits.
    const struct {
        ReturnType type;
        std::string values;
        StatusWord before, after;
    } cases[] = {
        {T1, "12502=01-02-2026:6", 0, Word({8})},
        {T1, "12502=01-02-2026:8 12502=01-02-2026:6", 0, Word({11})},
        {T1, "12502=01-02-2026:20", Word({14, 26}), Word({31})},
        {T1, "12502=01-02-2026:7", 0, 0},
        {T1, "12502=01-02-2026:7 12706=1", 0, Word({9})},
        {T1, "12502=01-02-2026:18", Word({1}), Word({12})},
        {T1, "12704='fed-ok 123' 12706=1", Word({9}), Word({11})},
        {T1, "12502=01-02-2026:2 10026='ybit -7' 10026='YBIT 5' 10026='YBIT 0'", 0, Word({5})},
        {T2, "28763=1 28765=1 12502=01-02-2026:3", 0, Word({9, 14, 27})},
        {T2, "28763=1 28765=1 12502=01-02-2026:43", 0, 0},
    };
    for (const auto& [type, values, before, after] : cases) {
        TestOffice office({.type = type});
        RecordsDesk desk(office);
        desk.Set(values);
        EXPECT_EQ(ComputeMemberStatusWord(desk.taxReturn(), before, true), after) << values;
    }
}

class Guard : public testing::Test {
protected:
    // True if the guard lets the change through. The guard is asked directly; no value is changed
    // by this call.
    bool Change(int keyword = 13150) {
        return desk.store().ConfirmFiledReturnChange(desk.taxReturn().address(keyword).kwIndex);
    }
    void SetOverrideRight(bool on) {
        std::uint16_t& word = desk.kernel.settings().accessWord;
        const auto right = static_cast<std::uint16_t>(UserRight::Override);
        word = on ? word | right : word & ~right;
    }

    TestOffice office;
    RecordsDesk desk{office};
    const int client = desk.Add();
};

TEST_F(Guard, WeighsHowFarTheReturnHasGone) {
    // Message 0 means that nothing is shown. At progress 1 the change is refused with or without
    // the override right, and only the message differs, 431 or 420. At progress 8 the right
    // decides: with it the change passes after message 422, without it 420 refuses.
    const struct {
        int progress;
        char strictness;
        bool mayOverride;
        int message;
        bool allowed;
    } cases[] = {
        {1, '3', false, 420, false}, {1, '3', true, 431, false},  {4, '3', false, 0, true},
        {4, '2', true, 423, true},   {9, '3', true, 424, true},   {9, '4', true, 0, true},
        {8, '4', true, 422, true},   {8, '4', false, 420, false},
    };
    for (const auto& [progress, strictness, mayOverride, message, allowed] : cases) {
        SCOPED_TRACE(progress);
        // Opened again for each case, because an allowed change leaves its mark on the client and
        // would make a later refusal look like a change.
        desk.Open(client);
        desk.Set("12502=01-02-2026:" + std::to_string(progress));
        desk.kernel.globals().residenceCode = strictness;
        SetOverrideRight(mayOverride);

        EXPECT_EQ(Change(), allowed);
        EXPECT_EQ(desk.client().changeBits.yearData, allowed);
        EXPECT_EQ(desk.prompts.TakeShown(),
                  message ? std::vector{Message(desk, message)} : std::vector<std::string>{});
    }
}

TEST_F(Guard, AsksAboutARelativeUntilTheAnswerIsYes) {
    desk.Set("102=Roy 12502=01-02-2026:8");
    desk.Save();
    desk.Add({.kind = NewClientKind::Spouse, .familyId = client});
    SetOverrideRight(true);
    // The first question is answered no and the change is refused; the second is answered yes.
    // From then on nothing is asked, even after a save, which is why only two messages are
    // expected for the three changes of an ordinary keyword.
    desk.prompts.answers = {false, true};

    EXPECT_TRUE(Change(107)) << "a tracked keyword is never questioned";
    EXPECT_FALSE(Change());
    EXPECT_TRUE(Change());
    desk.Save();
    EXPECT_TRUE(Change());
    EXPECT_THAT(desk.prompts.shown, ElementsAre(Message(desk, 427), Message(desk, 427)));
    EXPECT_THAT(desk.prompts.proposals, ElementsAre(Proposal::No, Proposal::No));
    EXPECT_EQ(office.host.count(WM_KWED_DATACHANGED), 1);
}

TEST_F(Guard, AChangeTakesBackTheVerifiedMarkAndTheFamilysResults) {
    desk.Set("102=Roy");
    desk.Save();
    CFamMemAllData& member = *desk.records.family().GetMemberById(client);
    ASSERT_TRUE(MarkKeywordsVerified(member));
    member.WriteRec(rec::CalcResults, 0, Bytes{1});
    ASSERT_EQ(desk.records.family().Commit(), FlatError::None);

    // Opening and saving without a change is the control: the verified bit and the results must
    // still be there, so that their loss below can only come from the change.
    desk.Open(client);
    desk.Save();
    EXPECT_EQ(member.GetYearProcStat(), Word({year_bit::Verified}));
    EXPECT_TRUE(member.AccessRec(rec::CalcResults));

    ASSERT_TRUE(Change());
    EXPECT_THAT(desk.prompts.questions, ElementsAre(Message(desk, 421)));
    // 'MBIT 20' ends up as bit 20 of the member's summary status, not in the word for the year,
    // which holds the edited bit alone.
    desk.Set("703=2 13150=1.00 12212='MBIT 20'");
    desk.Save();
    EXPECT_EQ(member.GetYearProcStat(), Word({year_bit::Edited}));
    EXPECT_FALSE(member.AccessRec(rec::CalcResults));
    EXPECT_EQ(member.identity().summaryStatus, Word({20}));
}

}  // namespace
}  // namespace korvan::test
