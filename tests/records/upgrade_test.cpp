// Old records are upgraded; current ones are left alone; garbled ones do no harm.
#include <random>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/client/keyword_loader.h"
#include "records/upgrade/readers.h"
#include "support/kernel/test_return.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using enum ReturnType;

// "10=5|9953=7"
KeywordStream Stream(std::string_view text) {
    KeywordStream stream;
    for (const std::string_view record : Split(text, '|'))
        stream.Append(TextToInt(record), record.substr(record.find('=') + 1));
    return stream;
}

KeywordStream Read(TestReturn& open, int version, const KeywordStream& stored) {
    const auto reader = MakeKeywordReader({*open, open.utility(), version, open->taxYear()}, stored);
    reader->PreScan();
    KeywordStream read;
    while (const auto record = reader->NextRecord())
        if (record->keyword != kDeletedRecord)
            read.Append(record->keyword, record->text);
    return read;
}

TEST(Upgrade, ConvertsOldRecordsOnce) {
    const struct {
        ReturnType type;
        int version;
        const char* stored;
        const char* read;
    } cases[] = {
        {T1, 3900, "12452=100", "12452=100 99"},
        {T1, 3900, "12452=100\xF1? ", "12452=100 99\xF1? "},
        {T1, 1000,
         "12193=\xFB"
         "10",
         "13609=\xFB"
         "50.00"},
        {T1, 1000, "13503=39|13503=40|13503=100", "14097=1|14097=2|14097=8"},
        {T1, 2300, "12173=united states", "12173=1"},
        {T1, 1400, "13351=1 10|13351=2 21|13351=4 4|13351=8 12", "13351=11.00 3|13351=4 4"},
        {T1, 1000, "13101=Ann Roy|13150=5|13153=4", "13150=5|9951=4|9998=107|13404=1|13405=Ann 3"},
        {T1, 1000, "12071=1995|12072=7", "13367=1|13369=7 6"},
        {T1, 3800, "12002=7|12004=5 1", "12002=7|9988=|17067=5 1|9989="},
        {T3, 2730, "30232=18|30342=4 01-02-2013", "30232=34|30835=01-02-2013"},
        {T3, 2731, "30232=18", "30232=18"},
        {T3, 3604, "14586=91|13382=5|9989=|14586=30", "9989=|14586=471"},
        {T5013, 3330, "20760=7", "20760=9"},
        {T5013, 3331, "20760=7", "20760=7"},
        {T5013, 2711, "20120=2|25100=1|9999=", "20120=2|25100=1|29161=100000014|9999="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TestReturn open({.type = c.type, .year = 2024});
        const KeywordStream read = Read(open, c.version, Stream(c.stored));
        EXPECT_EQ(Records(read), Records(Stream(c.read)));
        EXPECT_EQ(Records(Read(open, open->programVersion(), read)), Records(read));
    }
}

TEST(Upgrade, OnlyABatchConversionKeepsJustTheLastFinalStep) {
    constexpr std::string_view kTwoFinalSteps =
        "9998=270|12502=01-02-2024 11|12346=first|9999=|9998=270|12502=03-04-2024 11|12346=second|9999=";
    for (const bool conversionRun : {false, true}) {
        TestReturn open({.type = T1, .year = 2024});
        open.office.utility.edition = 6;
        ASSERT_TRUE(
            LoadKeywordRecords(open.kernel, Stream(kTwoFinalSteps),
                               {.dataVersion = 3900, .taxYear = 2024, .conversionRun = conversionRun}));
        EXPECT_EQ(Describe(open->store, {12346}),
                  conversionRun ? "12346=second" : "12346=first 12346[2]=second");
    }
}

TEST(Upgrade, LeavesEveryLiveKeywordOfCurrentDataAlone) {
    for (const ReturnType type : {T1, T2, T3, T5013}) {
        TestReturn open({.type = type});
        const KeywordDictionary& dictionary = open->dictionary();
        KeywordStream stored;
        for (int index = 1; index < dictionary.size(); ++index)
            if (dictionary.existsInTaxYear(index) && !IsOneOf(dictionary[index].number, 27362, 27363))
                stored.Append(dictionary[index].number, "10 1");
        const int version = open->programVersion();
        EXPECT_EQ(Records(Read(open, version, Read(open, version, stored))), Records(stored));
    }
}

TEST(Upgrade, ComesToTheEndOfGarbledStreams) {
    const char* const texts[] = {"", "1", "2", "7 3", "6 2001", "-2147483648", "2147483647 9", "\xFB", "--"};
    std::mt19937 random(1);
    for (const auto& [type, first] : {std::pair{T1, 12000}, {T2, 20000}, {T3, 30000}, {T5013, 20000}}) {
        TestReturn open({.type = type});
        for (int round = 0; round < 20; ++round) {
            KeywordStream stored;
            for (int count = 0; count < 500; ++count) {
                const int structure[] = {9951, 9988, 9989, 9998, 9999};
                const int keyword = first + static_cast<int>(random() % (type == T2 ? 9000 : 3000));
                stored.Append(random() % 4 == 0 ? structure[random() % 5] : keyword, texts[random() % 9]);
            }
            const KeywordStream cut(stored.bytes().first(stored.size() - random() % 9));
            EXPECT_LT(Read(open, 1000 + 100 * round, cut).size(), 4 * stored.size());
        }
    }
}

}  // namespace
}  // namespace korvan::test
