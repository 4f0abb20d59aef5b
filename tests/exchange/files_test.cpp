/*
 * Checks two binary readers against files built in memory: TransferFileReader, which gives a
 * family's members by number, and TemplateFile, which lists and reads client records from an
 * extract. The damage tests start from a good file and overwrite bytes at fixed offsets, so those
 * offsets have to agree with what Family and Extract build.
 */
#include <gmock/gmock.h>

#include "exchange/files/template_file.h"
#include "exchange/files/transfer_file.h"
#include "platform/bytes.h"
#include "platform/local/local_compression.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

constexpr std::size_t kFirstMemberAt = 336;
constexpr std::size_t kFirstLengthAt = kFirstMemberAt + 28;

Bytes Family() {
    // Keyword 103 occurs twice in the first member, and the displayed name must come from the
    // first of them. The accented letter is written as a percent escape.
    const KeywordStream members[] = {{{103, "Ren%E9e"}, {102, "Roy"}, {108, "01-02-1980"}, {103, "Other"}},
                                     {{103, "Luc"}}};
    return MakeTransferFile(members);
}

TEST(TransferFile, ReadsMembersByNumber) {
    const TransferFileReader reader(Family());
    EXPECT_EQ(AnsiToUtf8(FormatTransferMemberName(*reader.ReadMember(1))), "Renée Roy (01-02-1980)");
    // Number 0 gives the first member too.
    EXPECT_EQ(reader.ReadMember(0), reader.ReadMember(1));
    EXPECT_EQ(FindStreamValue(*reader.ReadMember(2), 103), "Luc");
    EXPECT_FALSE(reader.ReadMember(3));
}

TEST(TransferFile, StopsAtDamage) {
    // Offset 20 holds the count of members: 1 hides the second member, while 9999 still yields the
    // two that are there. A bad mark or length on the first member gives none, since reading stops
    // there.
    const struct {
        std::size_t at;
        std::string_view text;
        std::size_t members;
    } cases[] = {
        {0, "WEB2ZQ2", 0},
        {20, "   1", 1},
        {20, "  -1", 0},
        {20, "9999", 2},
        {kFirstMemberAt, "XMEM", 0},
        {kFirstLengthAt, "    -5", 0},
        {kFirstLengthAt, "999999", 0},
    };
    for (const auto& [at, text, members] : cases) {
        Bytes file = Family();
        StoreTextAt(file, at, text.size(), text, ' ');
        EXPECT_EQ(TransferFileReader(file).ReadMembers().size(), members) << text;
    }
}

class Templates : public testing::Test {
protected:
    TemplateFile Open(Bytes content, ReturnType type = ReturnType::T1) const {
        return {std::move(content), type, 2025, compression};
    }
    Bytes Extract(bool compress) const {
        ExtractWriter out(ReturnType::T1, compression, compress);
        out.StartFamily(1)
            .StartYear(2025)
            .StartClient(1, "Student")
            .StartPlan(0)
            .AddRecord(22, AsBytes("student"));
        // Record 22 of this client is in plan 1 alone, and client 3 below has it in 2024 alone, so
        // a lookup that ignored the plan or the year would find something.
        out.StartClient(2, "Retiree").StartPlan(0).AddRecord(1, AsBytes("retiree"));
        out.StartPlan(1).AddRecord(22, AsBytes("a plan"));
        out.StartYear(2024).StartClient(3, "Old").StartPlan(0).AddRecord(22, AsBytes("old")).EndFamily();
        return out.StartFamily(4).StartYear(2025).StartClient(4, "Farmer").EndFamily().Finish();
    }

    // Adds up to 150, the place of client 1's record. Anything Extract writes before that record
    // moves it.
    static constexpr std::size_t kFirstRecordAt = 56 + 12 + 12 + 58 + 12;
    LocalCompression compression;
};

TEST_F(Templates, ListsThoseOfTheYearAndType) {
    EXPECT_THAT(
        Open(Extract(true)).ListTemplates(),
        ElementsAre(TemplateEntry{1, "Student"}, TemplateEntry{2, "Retiree"}, TemplateEntry{4, "Farmer"}));
    EXPECT_EQ(Open(Extract(true)).ListTemplates(2).size(), 2U);
    EXPECT_TRUE(Open(Extract(true), ReturnType::T2).ListTemplates().empty());
}

TEST_F(Templates, NeverGivesTheRecordOfAnotherClientPlanOrYear) {
    for (const bool compress : {true, false}) {
        const TemplateFile file = Open(Extract(compress));
        EXPECT_EQ(file.ReadExtractMemberRecord(1, 22).value().contents, ToBytes("student"));
        EXPECT_EQ(file.ReadExtractMemberRecord(2, 1).value().clientName, "Retiree");
        EXPECT_FALSE(file.ReadExtractMemberRecord(1, 1));
        EXPECT_FALSE(file.ReadExtractMemberRecord(2, 22));
        EXPECT_FALSE(file.ReadExtractMemberRecord(3, 22));
    }
}

TEST_F(Templates, RefusesADamagedRecord) {
    // The record's length, both parts of the data's length, the checksum and the data.
    for (const bool compress : {true, false})
        for (const std::size_t offset : {3U, 14U, 19U, 24U, 36U}) {
            Bytes file = Extract(compress);
            // XOR with a nonzero value changes the byte whatever it held.
            file[kFirstRecordAt + offset] ^= 0x11;
            EXPECT_FALSE(Open(file).ReadExtractMemberRecord(1, 22)) << compress << offset;
        }

    ExtractWriter oversized(ReturnType::T1, compression, false);
    // Undamaged, but refused for its size of 32021 bytes.
    oversized.StartYear(2025).StartClient(1, "Big").StartPlan(0).AddRecord(22, Bytes(32021));
    EXPECT_FALSE(Open(oversized.Finish()).ReadExtractMemberRecord(1, 22));
}

}  // namespace
}  // namespace korvan::test
