// The bytes of a saved return, and what the loader makes of a given stream.
#include "kernel/catalogue/topic_table.h"
#include "platform/bytes.h"
#include "records/client/keyword_loader.h"
#include "records/stream/keyword_writer.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using namespace std::string_literals;

class StoredForm : public testing::Test {
protected:
    std::string SavedYear() {
        desk.Save();
        // Leaves out the first record of the stream, so the expected texts begin with the values
        // themselves.
        const KeywordStream stream = YearRecord::Decode(ReadStored(office, client, rec::Year).bytes)->stream;
        return Records(stream.slice(stream.NextPosition(0), stream.size()));
    }

    // Hands a stream straight to the loader, without a stored file, so that a test can use records
    // that a save would not write.
    bool Load(const KeywordStream& stream, Side side = Side::Current) {
        return LoadKeywordRecords(desk.kernel, stream, {.dataVersion = 4000, .taxYear = 2025, .side = side});
    }

    SmallCatalogue small{kShapes};
    TestOffice& office = small.office;
    RecordsDesk desk{office};
    // 258 is 0x0102, a number with two different low bytes, so a wrong byte order would show in
    // the stored form.
    const int client = desk.Add({.number = 258});
};

TEST_F(StoredForm, IsExactlyTheseBytes) {
    desk.Set(
        "102=Roy* 103=Zoé? 107=046-454-286 108=01-02-1980 701=1 702=2 704=2 12=Kept "
        "10=5.00* 10[1.1.3]=2.00? 11=7.00:4 20=2 23=Shop?{30=9.00}");
    // The active row and the topic selection are put in a known state before the save, so that the
    // expected bytes do not depend on where the desk happened to stand.
    desk.client().activeRowPos = InitKwDataIdx(12, 1, 2);
    desk.kernel.topics().ClearSelection();
    desk.Save();

    // The stamp and the time differ from run to run, so their bytes are built here and not written
    // out. The clock must not move between the save and this point.
    const std::string stamp(AsText(ByteWriter().i32(desk.client().memberStamp).data()));
    const std::string now(AsText(ByteWriter().i32(office.clock.now()).data()));
    // The s suffix keeps the zero bytes, at which a plain character pointer would end the string.
    // The literals are split on purpose: a hex escape takes in every hex digit that follows, so
    // \xFB and 5.00 written together would be read as one longer escape.
    const std::string year = "\0\0\0\0\xA0\x0F"s + stamp +
                             "\2\0\0\0"
                             "\0\0\0\0"
                             "\0\0"s +
                             "\x06\x27"
                             "0 0 0 12 1 2 \0"
                             "\x0A\0"
                             "\xFB"
                             "5.00\0"
                             "\xE1\x26"
                             "2.00\xF1? \0"
                             "\x0B\0"
                             "7.00 4\0"
                             "\x0E\x27"
                             "5\0"
                             "\x14\0"
                             "2\0"
                             "\x17\0"
                             "Shop\xF1& 0?\0"
                             "\x04\x27"
                             "7\0"
                             "\x1E\0"
                             "9.00\0"
                             "\x05\x27\0"
                             "\x0F\x27\0"s;
    EXPECT_EQ(AsText(ReadStored(office, client, rec::Year).bytes), year);

    const std::string permanent = "\2\1\0\0"s + desk.kernel.settings().officeCode + "Roy" +
                                  std::string(27, ' ') + "Zo\xE9" + std::string(27, ' ') +
                                  std::string(8, '\0') + stamp +
                                  "\xA0\x0F"
                                  "046-454-286\3"
                                  "01-02-1980"
                                  "1 22"
                                  "01"
                                  "1 "
                                  "\0\0\0\0"s +
                                  now +
                                  "\2\0\0\0"
                                  "0"
                                  "\0\0"
                                  "\1\0"
                                  "\0\0\0"
                                  "\1\0"
                                  "\0\x10"s +
                                  std::string(14, '\0') +
                                  "\x0C\0"
                                  "Kept\0"
                                  "\xCB\x26"
                                  "1\0"
                                  "\x07\x27"
                                  "103\0"s;
    EXPECT_EQ(AsText(ReadStored(office, client, rec::Permanent).bytes), permanent);
}

TEST_F(StoredForm, GivesSubValuesAndRowsAMainRecordToHangOn) {
    desk.Set("102=Roy 10=1 10= 10[2.1.3]=7 10[3.1.1]=8 20=1 23=First 23={30=4}");
    // Occurrences 2 and 3 of keyword 10 have only a sub-value, so each gets an empty 10 first.
    // Part 3 is written as 9953 and part 1 as 9951. In the same way the second line of 23 is
    // written empty, so that its row 30, between 9988 and 9989, does not fall to First.
    EXPECT_EQ(SavedYear(), "10=1 10= 9953=7 10= 9951=8 9998=5 20=1 23=First 23= 9988=7 30=4 9989= 9999=");

    desk.Open(client);
    EXPECT_EQ(Describe(desk.store(), {10}), "10=1 10[2]= 10[2.1.3]=7 10[3]= 10[3.1.1]=8");
    EXPECT_EQ(desk.taxReturn().owner(desk.taxReturn().values(30).first()->linkId)->line, 2);
}

TEST_F(StoredForm, HasNoYearRecordForAnEmptyYear) {
    desk.Set("102=Roy 10=1");
    desk.Save();
    // The year was stored with a value before, so the second save has to remove the record and not
    // merely write none. The name in 102 is no reason to keep it.
    desk.Set("10= 20=");
    desk.Save();
    EXPECT_TRUE(ReadStored(office, client, rec::Year).absent());
}

TEST_F(StoredForm, ListsTheDiagnosticsForTheNextOpen) {
    // One diagnostic has no location and the other points to keyword 10, so the list shows both
    // forms: a bare 40, and a 41 followed by its place.
    const ChkDiagnostic errors[] = {{.message = 40}};
    const ChkDiagnostic warnings[] = {
        {.location = desk.taxReturn().address(10), .kind = DiagnosticKind::Alert, .message = 41}};
    desk.Set("102=Roy");
    ASSERT_EQ(desk.records.SaveClientKeywordData({errors, warnings}), SaveResult::Saved);

    EXPECT_THAT(Records(YearRecord::Decode(ReadStored(office, client, rec::Year).bytes)->stream),
                testing::EndsWith("9995=40 9995=41 K10\xF1 2 9996=2"));
    desk.Open(client);
    EXPECT_THAT(desk.client().listed, testing::ElementsAre(40, 41));
    EXPECT_TRUE(desk.client().saveNeeded);
}

TEST_F(StoredForm, PlacesRecordsByTheirOrder) {
    // A repeated keyword opens a new occurrence, but within the group of 20 a second 22 is a new
    // line, and only the next 20 or 9998 opens the next occurrence. A sub-value after the unknown
    // 77 is dropped with it, while one after 9900 still goes to the 10 before. Of the 12502
    // records only the one with code 3 is kept. Only the first \xFB is a mark; the second is a
    // letter of the text.
    const struct {
        KeywordStream stream;
        std::string values;
    } cases[] = {
        {{{10, "1"}, {11, "2"}, {10, "3"}}, "10=1 10[2]=3 11=2:1"},
        {{{10, "1"}, {77, "unknown"}, {9951, "2"}}, "10=1"},
        {{{10, "1"}, {9900, "deleted"}, {9951, "2"}}, "10=1 10[1.1.1]=2"},
        {{{10, "1"}, {9953, "3"}, {9951, "2"}, {10, "4"}}, "10=1 10[1.1.1]=2 10[1.1.3]=3 10[2]=4"},
        {{{13, "Acme Ltd -5.00"}, {13, "Acme Ltd"}}, "13='Acme Ltd':-5.00 13[2]='Acme Ltd'"},
        {{{30, "no owner"}, {9951, "2"}}, ""},
        {{{20, "1"}, {22, "1"}, {22, "2"}, {20, "2"}, {22, "3"}}, "20=1 20[2]=2 22=1 22[1.2]=2 22[2]=3"},
        {{{9998, "5"}, {21, "a"}, {9999, ""}, {9998, "5"}, {21, "b"}}, "21=a 21[2]=b"},
        {{{12502, "01-02-2025 0"}, {12502, "01-02-2025 77"}, {12502, "01-02-2025 3"}}, "12502=01-02-2025:3"},
        {{{12, "\xFB\xFBx"}, {12, "\xFBy"}}, "12=\xC3\xBBx* 12[2]=y*"},
    };
    for (const auto& [stream, values] : cases) {
        // Both sides are emptied, or the occurrences of one case would be counted on in the next.
        desk.store().FreeKwData(Sides::Both);
        // Records that are dropped do not make the load fail, so this holds for every case.
        EXPECT_TRUE(Load(stream));
        EXPECT_EQ(Describe(desk.store()), values) << Records(stream);
    }
}

TEST_F(StoredForm, OfComparisonDataLeavesTheReturnAlone) {
    desk.Set("102=Roy 701=1 20=1");
    ASSERT_TRUE(
        Load({{9990, "1 1 1 9 9 9 "}, {701, "2"}, {20, "3"}, {9991, "102"}, {9992, "102 4"}, {9995, "40"}},
             Side::Comparison));

    // The 3 gets occurrence 2, because occurrence 1 belongs to the return's own 20=1. The records
    // from 9990 up leave no trace in the return: its note number, active row and list stay empty.
    EXPECT_EQ(Describe(desk.store(), {}, Side::Comparison), "701=2 20[2]=3");
    EXPECT_EQ(Describe(desk.store(), {102, 701}), "102=Roy 701=1");
    EXPECT_EQ(desk.taxReturn().values(102).first()->noteNumber, 0);
    EXPECT_EQ(desk.client().activeRowPos.kwIndex, 0);
    EXPECT_TRUE(desk.client().listed.empty());
}

TEST_F(StoredForm, AppendsABlockOnlyWhenAllOfItFits) {
    KeywordStream stream;
    const KeywordDictionary& dictionary = desk.kernel.dictionary();
    // Keyword 77 is not in the catalogue, so the block is refused although there is plenty of
    // room.
    EXPECT_FALSE(AppendKeywordRecords(stream, 100, dictionary, {77, "1"}));
    // A record takes two bytes for its number, its text and a closing zero. 9998=5, 20=1 and 21=a
    // take 4 bytes each and 9999 takes 3, which makes 15, so a limit of 14 refuses the block. The
    // last check shows that a refused block leaves nothing behind, not even its first records.
    EXPECT_FALSE(AppendKeywordRecords(stream, 14, dictionary, {20, "1"}, {21, "a"}));
    EXPECT_TRUE(AppendKeywordRecords(stream, 15, dictionary, {20, "1"}, {21, "a"}));
    EXPECT_EQ(Records(stream), "9998=5 20=1 21=a 9999=");
}

TEST(KeywordStreamTest, NeverReadsPastBytesThatStopShort) {
    // The first record takes 2 + 3 + 1 = 6 bytes. A cut inside its text, at 3 to 5 bytes, delivers
    // the part that is there. A cut after only a number, as at 2 or 8 bytes, delivers nothing for
    // that record, and 9 bytes give the first letter of the second one.
    const KeywordStream whole{{10, "abc"}, {11, "de"}};
    const std::string expected[] = {"",       "",       "",       "10=a",   "10=ab",
                                    "10=abc", "10=abc", "10=abc", "10=abc", "10=abc 11=d"};
    for (std::size_t length = 0; length < std::size(expected); ++length)
        EXPECT_EQ(Records(KeywordStream(whole.bytes().first(length))), expected[length]) << length;
}

TEST(KeywordStreamTest, AppendsATextThatItHoldsItself) {
    // Short records of two lengths, so that the stream is sure to grow just as one has been begun.
    KeywordStream stream{{10, "ab"}};
    std::string expected = Records(stream);
    for (int record = 0; record < 600; ++record) {
        // The text appended lies in the stream's own bytes, so it has to be copied before growing
        // moves them. The lengths alternate between 1 and 2, giving "a" for even records and "ab"
        // for odd ones.
        stream.Append(11, stream.TextAt(0).substr(0, 1 + record % 2));
        expected += record % 2 == 0 ? " 11=a" : " 11=ab";
    }
    EXPECT_EQ(Records(stream), expected);
}

TEST(KeywordStreamTest, ReadsATextWithoutItsMarks) {
    const KeywordStream stream{{10,
                                "\xFB"
                                "99\xF1  Peru\xF1& 2"},
                               {11, "5.00 99\xF1  tips"},
                               {9999, ""},
                               {12, "x"}};
    // The leading mark, the code 99 and the annotation after the text all go. In keyword 11 the
    // typed text takes the place of the code 99 and is joined to the amount without a space.
    EXPECT_EQ(ReadStreamKeywordText(stream, 10), "Peru");
    EXPECT_EQ(ReadStreamKeywordText(stream, 11), "5.00tips");
    // The search ends at the 9999, so the 12 behind it is not found.
    EXPECT_EQ(ReadStreamKeywordText(stream, 12, 0, kGroupEnd), std::nullopt);
}

}  // namespace
}  // namespace korvan::test
