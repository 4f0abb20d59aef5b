// Old records are upgraded; current ones are left alone; garbled ones do no harm.
#include <random>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/client/keyword_loader.h"
#include "records/stream/keyword_writer.h"
#include "records/upgrade/readers.h"
#include "support/kernel/test_return.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using enum ReturnType;

// Reads old record streams of all four return types through the reader that MakeKeywordReader
// supplies, and compares the records it hands out with expected text. For each table row
// ExpectUpgrades converts the stream, loads the result into a return, saves and loads it again,
// and reads it once more as current data; the values and records must hold still through all of
// that. Smaller tests cover what a reader may remember between clients, long runs, batch loads,
// current data and random streams. In each reading PreScan comes first, and records are then taken
// until none is left.
struct ReadOptions {
    int version = 0;
    bool webData = false;
};

// Collects into a new stream what the reader hands out one record at a time. A new reader is made
// on each call, so what it remembers should end with the call; StartsEveryClientAfresh depends on
// that.
KeywordStream Read(TestReturn& open, const ReadOptions& options, const KeywordStream& stored) {
    const auto reader =
        MakeKeywordReader({*open, open.utility(), options.version, open->taxYear(), options.webData}, stored);
    // The call has to stay ahead of the first NextRecord. Some results depend on records further
    // on: 14243=2000.00 is 12078=3000 less 12930=1000, yet it is written before either of them.
    reader->PreScan();
    KeywordStream read;
    // Only an empty optional ends the loop. A record with keyword 0 or kDeletedRecord is passed
    // over and reading goes on, so a dropped record in the middle does not cut off the rest of the
    // stream.
    while (const auto record = reader->NextRecord())
        if (!IsOneOf(record->keyword, 0, kDeletedRecord))
            read.Append(record->keyword, record->text);
    return read;
}

// Shorthand for a reading with webData off. ExpectUpgrades uses it for the second reading, so the
// web rules are applied to a stream once at most.
KeywordStream Read(TestReturn& open, int version, const KeywordStream& stored) {
    return Read(open, {.version = version}, stored);
}

// One row of a table, by default an individual's return for 2024. With version left out the stream
// is read as data of version 0, which some of the trust cases use.
struct OldData {
    ReturnType type = T1;
    int year = 2024;
    int version = 0;
    // The texts are owned strings, not pointers to literals, because some are put together at run
    // time, such as the 59 blanks that pad the web case and the forty rows of the long trust run.
    std::string stored;
    std::string read;
    // Copied into the office's utility settings before the reading. With edition 8, 16420=1
    // followed by 16420=2 and 9989 comes down to 16420=2 alone.
    int edition = 0;
    bool webData = false;
    // Values that the return holds before the stream is read, since a converter may fall back on
    // them. In section 35 without a 12003, the 13635 is made up from fields 102 and 103 given
    // here.
    std::string values;  // of the open return
};

// Passes on the type and year of the case, because which keywords have a place depends on both.
std::string Unplaced(const OldData& c, const KeywordStream& stored, const KeywordStream& read) {
    return UnplacedKeywords({.type = c.type, .year = c.year}, stored, read);
}

// The values that a stream loads to, and the stream that saving them writes.
class Loaded {
public:
    // An empty stream is not loaded and leaves the return as it was opened, which is needed for
    // cases whose records are all dropped. Other streams are loaded as data of the open program,
    // since they have already been converted. EXPECT is used because the ASSERT macros cannot be
    // used in a constructor.
    Loaded(const OldData& c, const KeywordStream& stream) : open_({.type = c.type, .year = c.year}) {
        EXPECT_TRUE(stream.empty() ||
                    LoadKeywordRecords(open_.kernel, stream,
                                       {.dataVersion = open_->programVersion(), .taxYear = c.year}));
    }

    std::string Values() { return Describe(open_->store); }
    // Writes the return out again through the dictionary, not from the records that were loaded,
    // so what the store did not take in cannot appear in the result.
    KeywordStream Saved() {
        const KeywordDictionary& dictionary = open_->dictionary();
        KeywordStream stream;
        KeywordWriter writer(*open_, stream);
        // The step jumps behind the last keyword of the group that the index is in.
        // WriteKeywordRecords is thus called once for a group; stepping by one would call it again
        // for each further member. Keywords below firstOwnIndex() are not written.
        for (int index = dictionary.firstOwnIndex(); index < dictionary.size();
             index = dictionary.GetKeywordGroupRange(index).last + 1)
            writer.WriteKeywordRecords(index);
        return stream;
    }

private:
    // Each object keeps a return of its own, so loading does not touch the one that ExpectUpgrades
    // converts with, and the values before and after a save can be compared side by side.
    TestReturn open_;
};

// A row has to pass four checks: the exact records, no unplaced keyword, the same values after a
// save, and no change on a second reading. The last three catch a result that matches the table
// but could not be kept in a return.
void ExpectUpgrades(std::span<const OldData> cases) {
    for (const OldData& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " (" << c.year << ", " << c.version << ")");
        TestReturn open({.type = c.type, .year = c.year}, c.values);
        // The edition has to be in place before Read, which hands the utility settings to the
        // reader.
        open.office.utility.edition = c.edition;
        const KeywordStream stored = Stream(c.stored);
        const KeywordStream read = Read(open, {.version = c.version, .webData = c.webData}, stored);
        EXPECT_EQ(Records(read), Records(Stream(c.read)));
        EXPECT_EQ(Unplaced(c, stored, read), "");
        Loaded loaded(c, read);
        // Values are compared, not streams, because a save writes in dictionary order and need not
        // repeat the order of the converted records. The second Loaded takes in what the first one
        // saved.
        EXPECT_EQ(Loaded(c, loaded.Saved()).Values(), loaded.Values()) << "changed by a save";
        // The result is read as the program's own data. In the 2004 trust case 30321=1 becomes 2
        // and 30321=2 becomes 4, so a rule that ran again on its own output would turn the first
        // value into 4.
        EXPECT_EQ(Records(Read(open, open->programVersion(), read)), Records(read)) << "converted twice";
    }
}

// Keywords that still exist, converted by their own rules (in the order of the rules).
TEST(Upgrade, ConvertsTheLiveKeywordsOfAnIndividual) {
    // Several rules hold back when the target is already there or the value does not fit: 1016
    // gives its leading 12 to 14622 unless a 14622 follows, and 17307 takes the year 2024 when its
    // own has four digits but keeps 15-06-19. Sums are formed over a run: of the 13351 rows, 1, 2
    // and 8 give 11.00 3, while 4 4 stays apart.
    const OldData cases[] = {
        {.version = 1900, .stored = "1016=12-345 Main Street", .read = "1016=345 Main Street|14622=12"},
        {.version = 1900,
         .stored = "1016=12-345 Main Street|14622=7",
         .read = "1016=12-345 Main Street|14622=7"},
        {.version = 1610, .stored = "7004=3|7004=2", .read = "7004=10|7004=2"},
        {.version = 1803,
         .stored = "7004=1|14530=3|14520=5|9988=",
         .read = "7004=1|14530=8|14611=2003 12|14611=2002 12|14611=2001 12|14611=2000 12|14611=1999 12|"
                 "14611=2004 12|14520=5|14552=10|9988="},
        {.version = 1803,
         .stored = "7004=3|14530=1|14520=5|9988=",
         .read = "7004=3|14530=1|14611=2004 12|14520=5|14552=11|9988="},
        {.version = 1311, .stored = "11015=1998|11015=1999|11015=1900", .read = "11015=2|11015=1|11015=1900"},
        {.version = 4000,
         .stored = "703=8|12002=23|12002=24|12002=5",
         .read = "703=8|12002=17|12002=18|12002=5"},
        {.version = 3800,
         .stored = "12002=7|13635=Shop|12004=5 1",
         .read = "12002=7|13635=Shop|9988=|17067=5 1|9989="},
        {.version = 3800, .stored = "12002=7|9999=|12727=5 1", .read = "12002=7|9999=|12727=5 1"},
        {.version = 1429,
         .stored = "9998=193|12074=1999|12078=3000|12930=1000|9999=",
         .read = "9998=193|12074=1999|14243=2000.00|12078=3000|12930=1000|9999="},
        {.version = 1429,
         .stored = "9998=193|12074=1999|12078=3000|9951=500|12930=1000|9999=",
         .read = "9998=193|12074=1999|14243=2000.00|9951=0.00|12078=3000|9951=500|12930=1000|9999="},
        {.version = 2922, .stored = "12075=5|9951=3", .read = "12075=5|15947=3.00"},
        {.version = 2922,
         .stored = "9998=193|12075=5|12078=1|14570=1|9999=",
         .read = "9998=193|12075=5|12078=1|15947=5.00|14570=1|9999="},
        {.version = 2300,
         .stored = "12173=united states|12173=Canada",
         .read = "12173=1|12173=256\xF1  Canada"},
        {.version = 1019, .stored = "12174=5 2", .read = "13881=1"},
        {.version = 1019,
         .stored = "9998=7|12461=1|12431=50|9999=",
         .read = "9998=7|12461=1|12432=50 32|9999="},
        {.version = 1019,
         .stored = "9998=7|12461=3|12432=10 9|9999=|9998=7|12461=12|12432=10 9|9999=",
         .read = "9998=7|12461=3|12432=10 4|9999=|9998=7|12461=12|12432=10 24|9999="},
        {.version = 3900, .stored = "12452=100|13203=5 0", .read = "12452=100 99|13203=5 99"},
        {.version = 3900,
         .stored = "12452=100\xF1? |12452=\xFB"
                   "100",
         .read = "12452=100 99\xF1? |12452=\xFB"
                 "100 99"},
        {.version = 3011,
         .stored = "9998=7|12461=37|9999=|9998=7|15739=x|12458=Payer|9999=",
         .read = "9998=7|12461=37|12458=Payer|9999=|9998=7|9999="},
        {.version = 3029, .stored = "12461=4", .read = "12461=13"},
        {.version = 1300,
         .stored = "12478=123|9951=456|16420=2|9988=|13628=1|9951=2|9989=",
         .read = "12478=123|14217=456|16420=2|9988=|13628=1|14216=2|9989="},
        {.version = 1019,
         .stored = "9998=7|12461=5|12488=10 3|9999=",
         .read = "9998=7|12461=5|12490=10 1|9999="},
        {.version = 3032, .stored = "12502=2024-03-15 11", .read = "12502=15-03-2024 11"},
        {.version = 3110, .stored = "12633=5|12633=8", .read = "12633=10|12633=11"},
        {.version = 1019, .stored = "12766=25 1", .read = "12461=18|13515=25"},
        {.version = 2400, .stored = "12778=3|13150=1", .read = "13150=1"},
        {.version = 1019, .stored = "13304=10|13800=7", .read = "13304=10 1|13800=7 1"},
        {.version = 1107, .stored = "13351=5 16|13352=5", .read = "13352=5 16|13352=5 20"},
        {.version = 1400,
         .stored = "13351=1 10|13351=2 21|13351=4 4|13351=8 12",
         .read = "13351=11.00 3|13351=4 4"},
        {.version = 1221, .stored = "13523=1|13528=10|12636=2001", .read = "13523=1|14138=10 2001"},
        {.version = 1221, .stored = "13523=3|13528=10", .read = "13523=3|13528=10"},
        {.version = 2125, .stored = "13572=66", .read = "13572=59"},
        {.version = 2931,
         .stored = "13572=19|9988=|13584=5|9989=|13584=6",
         .read = "13572=19|9988=|16081=5|9989=|13584=6"},
        {.version = 2101, .stored = "13656=10 3|13575=10 21", .read = "13656=10 9661|13656=10 9713"},
        {.year = 1995, .version = 805, .stored = "12301=0.5|12301=2", .read = "12301=50.00|12301=2"},
        {.year = 1995,
         .version = 805,
         .stored = "9998=35|12520=01-01-1994|9999=|12520=01-01-1994",
         .read = "9998=35|12520=01-01-1995|9999="},
        {.year = 2006,
         .version = 2013,
         .stored = "13575=5|9951=^3|13575=6|9951=2",
         .read = "13575=5|13575=6|9951=2"},
        {.version = 1925,
         .stored = "13608=5|9988=|13575=10|9989=",
         .read = "13608=56|9988=|14840=5|13575=10|9989="},
        {.version = 1925, .stored = "14195=5|9988=|14473=2|9989=", .read = "14195=64|9988=|9989="},
        {.version = 1735,
         .stored = "16420=2|9988=|13616=123|9951=456|9989=|13706=1|9951=2",
         .read = "16420=2|9988=|13616=123|14580=456|9989=|13706=1|14589=2"},
        {.version = 3130,
         .stored = "13635=Shop|13611=1 Main|13612=Ottawa|9989=",
         .read = "13635=Shop|9989=|9988=101|16420=1|13612=Ottawa|13611=1 Main|9989="},
        {.version = 3130, .stored = "13635=Shop|9989=", .read = "13635=Shop|9989=|9988=101|16420=2|9989="},
        {.version = 2510,
         .stored = "13635=Shop|9989=|16420=1",
         .read = "13635=Shop|9989=|16420=1",
         .edition = 8},
        {.version = 2001,
         .stored = "13979=5|9951=3|13979=5|13150=1",
         .read = "13979=5|14910=3|13979=5|14910=5|13150=1"},
        {.version = 1810,
         .stored = "9998=46|13995=3|13996=5 2001|9951=1|13996=6 2002|9999=",
         .read = "9998=46|13995=3|14567=5 2001|9951=1|14567=6 2002|9999="},
        {.version = 2132,
         .stored = "9998=46|13995=6|14567=5 2001|14567=6 2000|9999=",
         .read = "9998=46|13995=6|15246=5 2001|9999=|9998=133|14143=8|14304=6.00 17|9999="},
        {.version = 2001,
         .stored = "703=1|14032=5|9951=2|9952=3|14032=4|13150=1",
         .read = "703=1|14032=5|14032=4|14902=9.00|13150=1"},
        {.version = 1419,
         .stored = "9998=133|14143=1|14144=5|9951=2|9999=",
         .read = "9998=133|9998=133|14143=8|14304=5 4|9951=2"},
        {.version = 1620, .stored = "14148=5 2001|9956=3", .read = "14148=5 2001"},
        {.version = 2133,
         .stored = "9998=46|13995=6|14567=-0.50 1998|9999=|9998=133|14143=8|9999=",
         .read = "9998=46|13995=6|14567=-0.50 1998|9999=|9998=133|14143=8|14304=-0.50 15|9999="},
        {.version = 1511,
         .stored = "9998=130|14150=1|14152=3|9999=|9998=130|14150=1|9999=",
         .read = "9998=130|14150=2|9999="},
        {.version = 2319,
         .stored = "9998=192|14170=1|14171=5|9999=|9998=192|14170=2|14171=6|9999=|9998=192|14170=3|9999=",
         .read = "9998=192|14170=1|14171=5|9999=|9998=192|9998=192|14170=3"},
        {.version = 1500, .stored = "14200=5", .read = "14200=5 2"},
        {.version = 1622, .stored = "14270=5 17|14270=5 20", .read = "14270=5 2000|14270=5 20"},
        {.version = 1725, .stored = "14356=232110|14356=111000", .read = "14356=238910|14356=111000"},
        {.version = 1820,
         .stored = "9998=309|14396=5|14453=50.00 2000|9999=|9998=309|14396=2|14453=20.00 2001|9999=",
         .read = "9998=309|14396=5|14453=50.00 2000|9999=|9998=309|14396=2|14453=20.00 2001|9999=|"
                 "9998=187|14590=6|14592=30.00 2000|9999="},
        {.version = 1620, .stored = "14561=Caf\x82", .read = "15053=Caf\xE9"},
        {.version = 1735,
         .stored = "14561=Note x|14561=Note 01-02-2003 paid",
         .read = "14561=Note dd-mm-yyyy x|14561=Note 01-02-2003 paid"},
        {.version = 3302, .stored = "14576=5 12", .read = "14576=5 1200"},
        {.version = 1820, .stored = "9998=187|14590=6|14591=5|9999=", .read = "9998=187|14590=6|9999="},
        {.version = 3110, .stored = "14621=5 8|14621=5 2", .read = "14621=5.00|14621=5 2"},
        {.version = 2919, .stored = "14922=5|14924=6", .read = "14922=5 13|14924=6 13"},
        {.version = 3011, .stored = "14927=5", .read = "14927=5 1"},
        {.version = 1311, .stored = "15079=5|9951=3", .read = "15079=5|14232=3"},
        {.version = 2410, .stored = "15448=5 3|15453=6 1", .read = "15448=5|15453=6"},
        {.version = 2931, .stored = "15947=5 2|15947=6", .read = "16139=1|15947=5.00|15947=6.00"},
        {.version = 3420, .stored = "16420=1|16420=2|9989=", .read = "16420=2", .edition = 8},
        {.version = 4000,
         .stored = "17307=15-06-2019|17307=15-06-19",
         .read = "17307=15-06-2024|17307=15-06-19"},
        {.version = 4000,
         .stored = "13150=12.5 x|9951=3|12811=a%20b|12921=1|14259=1|14260=45",
         .read = "13150=12.50 " + std::string(59, ' ') + "x|9951=3.00|14400=a b",
         .webData = true},
    };
    // Results may land in another section. From the two sections 309, 50.00 - 20.00 = 30.00 is
    // written with the year 2000 into a new section 187 behind them. In section 46 the 2001 amount
    // stays as 15246, and the 2000 amount goes to section 133 as 14304=6.00 17. The values after a
    // save are compared as well, so a record has to be right for the section it ends up in.
    ExpectUpgrades(cases);
}

// Retired keywords, renamed, coded, regrouped or gathered into buffers.
TEST(Upgrade, ReplacesTheRetiredKeywordsOfAnIndividual) {
    // One old record can spread over several sections: 12454=10 2001 with 9951=-4 and 9956=6 gives
    // three sections 187, holding 6, -4 and 10, each with the year 2001. They follow 13150, which
    // stood behind them in the stream, so what is gathered comes out late and the expected order
    // must show it.
    const OldData cases[] = {
        {.version = 1000,
         .stored = "13131=5|12233=6|13150=5|13153=4",
         .read = "13368=5|12432=6 18|13150=5|9951=4"},
        {.version = 1000, .stored = "13101=Ann Roy|13150=5", .read = "13150=5|9998=107|13404=1|13405=Ann 3"},
        {.version = 1000, .stored = "12339=1950|13469=5", .read = "9998=107|13404=1|13351=5 54"},
        {.version = 1000, .stored = "12071=1995|12072=7|15051=3", .read = "13367=1|13369=7 6|13368=3"},
        {.version = 1000,
         .stored = "9998=10|12021=2|12022=5|12016=100|9951=10|12023=50|9999=",
         .read = "9998=10|9999=|9998=132|14139=2|14140=100 5|9951=10|14142=50 5"},
        {.version = 1000, .stored = "12021=3|12022=12|12023=50|12021=14|12016=5", .read = ""},
        {.version = 1000,
         .stored = "12033=3|12595=4|12034=70|12033=6|12034=5",
         .read = "9998=133|9998=133|14143=3|14145=70 4|9998=133|14143=8|14304=5 7"},
        {.version = 1000,
         .stored = "12221=2|12648=9|12222=40",
         .read = "12221=2|9998=134|14146=2|14147=40 9"},
        {.version = 1000,
         .stored = "12058=3|12060=2020|12061=50|12058=7|12060=2023|12061=5",
         .read = "9998=46|13995=3|14567=50 2020|9998=46|13995=1|13992=5 7|13996=5 2023"},
        {.version = 1000,
         .stored = "9998=50|12058=1|12060=2010|12061=5|9999=|13150=1",
         .read = "9998=50|13150=1"},
        {.version = 1000,
         .stored = "12058=6|12060=2010|12061=5",
         .read = "9998=42|9998=133|9998=133|14143=8|14304=5 7"},
        {.version = 1000,
         .stored = "9998=60|12309=1|13150=5|9999=|9998=60|12309=2|13150=6|9999=",
         .read = "12461=25|13523=1|9988=|13150=5|13523=2|9988=|13150=6"},
        {.version = 1000,
         .stored = "9998=7|12461=8|12111=5|12111=6|9999=",
         .read = "9998=7|12461=8|13537=5 8|13537=6 8|9999="},
        {.version = 1000,
         .stored = "12154=2|12193=10|12328=5",
         .read = "12461=21|13609=50.00|12461=24|13539=5"},
        {.version = 1000,
         .stored = "12193=\xFB"
                   "10|13503=\xFB"
                   "45",
         .read = "13609=\xFB"
                 "50.00|14097=\xFB"
                 "2"},
        {.version = 1000,
         .stored = "12413=1|12414=2|12852=3|12965=4|12465=5",
         .read = "14137=1 7|14137=2 1|14137=3 5|14137=4 6|13905=5 5"},
        {.version = 1000,
         .stored = "9998=7|12461=2|12446=5|12447=6|12448=7|9999=|9998=7|12461=4|12447=6|12448=7|9999=",
         .read =
             "9998=7|12461=2|13905=5 7|13907=6|13907=7 7|9999=|9998=7|12461=13|13907=6 1|13907=7 2|9999="},
        {.version = 1000,
         .stored = "12454=10 2001|9951=-4|9956=6|13150=1",
         .read = "13150=1|9998=187|14590=6|14592=6 2001|9998=187|14590=1|14591=-4 2001|9998=187|14590=15|"
                 "14591=10 2001"},
        {.version = 1000,
         .stored = "12473=5|12477=5 11 x|12496=6 7",
         .read = "12461=23|13547=5|13905=5 2|13920=6 6"},
        {.version = 1000,
         .stored = "12514=5 3|12514=5 1|12685=01-02-2095|12746=5 3 x",
         .read = "13207=5 3|14246=5|12731=5 12"},
        {.version = 1000, .stored = "12756=100 2|12758=5 9", .read = "12524=5 9|12522=100 2"},
        {.version = 1000, .stored = "12932=7|12933=5|13150=1|12789=7", .read = "13150=1|14284=7|14269=5"},
        {.version = 1000, .stored = "12192=5|12789=7|12789=3", .read = "14284=7|14285=5|14284=3"},
        {.version = 1000,
         .stored = "13233=Lot 5|13241=2|12422=x|13250=2",
         .read = "13600=Lot 5|9988=|13601=x"},
        {.version = 1000,
         .stored = "9998=35|12002=1|12003=Shop|1040=1 Main|9999=",
         .read = "9998=35|12002=1|13635=Shop|9988=|13611=1 Main|9999="},
        {.version = 1000,
         .stored = "9998=35|12002=1|1040=1 Main|9999=",
         .read = "9998=35|12002=1|13635=Ann Roy|9988=|9999=|9988=101|16420=1|13611=1 Main|9989=",
         .values = "102=Roy 103=Ann"},
        {.version = 1000,
         .stored = "12860=7|13342=4|12861=3 Note|12864=50|9998=35|12002=1|13438=5|13341=3|9999=",
         .read = "9998=35|12002=1|13608=54|9988=|13599=5|13572=7|9988=|13573=4|13599=Note|13577=50|9999="},
        {.version = 3130,
         .stored = "9998=250|16358=5|16408=6|9999=",
         .read = "9998=250|9999=|9998=251|16422=1|16423=5|16424=6|9999="},
        {.version = 1000,
         .stored = "13503=39|13503=40|13503=99|13503=100",
         .read = "14097=1|14097=2|14097=7|14097=8"},
        {.version = 1000, .stored = "13533=5|9951=2", .read = "9998=131|14102=3|14130=5|14131=2"},
        {.version = 1000,
         .stored = "13518=5|13866=6",
         .read = "13897=0.00 2|9988=|14095=5|13999=3|9988=|13997=6"},
        {.version = 1000,
         .stored = "13517=5|13522=6|13872=1997 abc",
         .read = "13897=5 2|14190=6|13552=abc|13506=2"},
        {.version = 1000, .stored = "17048=2020|13916=5|13966=5 x", .read = "14148=5 2020|14099=5 10\xF1  x"},
        {.version = 1000, .stored = "17002=9|17002=10", .read = "12461=13|12461=0"},
        {.version = 1000,
         .stored = "9998=7|12461=3|12971=5|13001=6|9999=|9998=7|12461=18|13001=6|9999=",
         .read = "9998=7|12461=3|13217=5 3|13214=6 3|9999=|9998=7|12461=18|12432=-6 9|9999="},
        {.version = 1000,
         .stored = "9998=7|12461=2|12977=1|12983=2|12989=3|12995=4|13007=5|13013=6|13025=7|13031=8|9999=",
         .read =
             "9998=7|12461=2|12432=1 29|13202=2 2|13209=3 2|13209=4 4|13212=5 2|12432=6 29|13205=8 2|9999="},
        {.version = 3030,
         .stored = "13086=5 4|13086=5 3|14413=6 1",
         .read = "16246=5.00|13086=5 3|16251=6.00"},
        {.version = 1000,
         .stored = "13162=5|13173=6|13316=7 x|13317=8",
         .read = "12461=22|13536=-5 4|12461=22|13536=6 1|12461=7|14058=7 1|13327=8"},
        {.version = 1000,
         .stored = "13360=5 2|13360=5 3|13384=6",
         .read = "12432=5 17|12432=5 23|13320=2|13312=6"},
        {.version = 3011, .stored = "15739=x", .read = "12461=37"},
    };
    // Many amounts take their code from another record. 12022=5 is written behind both 100 and 50
    // in section 132, and 17048=2020 supplies the year for 13916=5. The kind of the section can
    // also turn the sign: 13001=6 becomes 13214=6 3 where 12461 is 3, but 12432=-6 9 where it is
    // 18. Codes outside the known range, such as 12022=12, drop their amounts.
    ExpectUpgrades(cases);
}

// A filler such as 30384=100000014 is added only if the section has no 30384; a stored 5 is kept.
// Context is needed here too: 30321 is converted after 30010=2 and left alone without it.
TEST(Upgrade, ConvertsTheDataOfATrust) {
    // Codes can fall together, and their amounts are then added. For 30589, 9 becomes 14 and 12
    // becomes 16, so 100 9 with 50 14 gives 150 14, and 100 12 with 7 16 gives 107 16. The 30194
    // rows are sorted into groups by code and written from 14 down to 11, whatever their order in
    // the stream; the row with code 9 is dropped.
    const OldData cases[] = {
        {.type = T3,
         .version = 3812,
         .stored = "12002=7|13635=Shop|12004=5 1",
         .read = "12002=7|13635=Shop|9988=|17067=5 1|9989="},
        {.type = T3,
         .version = 1913,
         .stored = "13572=5|9988=|13577=7|9989=|13572=14|9988=|13577=8|9989=",
         .read = "13572=5|9988=|13576=7|9989=|13572=14|9988=|13577=8|9989="},
        {.type = T3, .version = 2125, .stored = "13572=66", .read = "13572=59"},
        {.type = T3,
         .version = 2930,
         .stored = "13572=19|13584=5|9989=|13584=6",
         .read = "13572=19|16081=5|9989=|13584=6"},
        {.type = T3,
         .version = 1925,
         .stored = "13608=5|9988=|14205=1|9989=",
         .read = "13608=63|9988=|14840=5|14205=1|9989="},
        {.type = T3,
         .version = 3130,
         .stored = "13635=Shop|13614=K1A 0B1|9989=",
         .read = "13635=Shop|9989=|9988=101|16420=1|13614=K1A 0B1|9989="},
        {.type = T3,
         .version = 2830,
         .stored = "14146=5 2006|30310=5 2014|30240=5 2005",
         .read = "14146=5 9|30310=5 1|30240=5 24"},
        {.type = T3,
         .version = 3604,
         .stored = "14586=30|14586=54|14586=91|13382=5|9989=|14586=11090",
         .read = "14586=471|14586=549|9989="},
        {.type = T3, .version = 3104, .stored = "14947=5", .read = "14947=5|16308=5"},
        {.type = T3,
         .version = 2820,
         .stored = "30077=7|28532=5|28533=6|9989=|28532=1",
         .read = "30077=7|28595=5|28596=6|9989=|28532=1"},
        {.type = T3,
         .version = 2830,
         .stored = "30138=6|30143=x|9989=|30138=5|30143=y",
         .read = "30138=6|30887=x|9989=|30138=5|30143=y"},
        {.type = T3,
         .version = 2212,
         .stored = "30194=5 1|30194=6 2|30194=7 15|30194=8 3|30194=9 10|30194=4 9",
         .read = "30194=14|9988=157|30655=5 1|9989=|30194=13|9988=157|30655=7 15|9989=|"
                 "30194=12|9988=157|30654=8 18|30654=9 16|9989=|30194=11|9988=157|30653=6 8|9989="},
        {.type = T3,
         .version = 2730,
         .stored = "30232=18|13608=5|9988=|30342=4 01-02-2013|9989=",
         .read = "30232=34|13608=5|9988=|30835=01-02-2013|9989="},
        {.type = T3, .version = 2731, .stored = "30232=18", .read = "30232=18"},
        {.type = T3, .version = 2905, .stored = "30272=5 2010|30805=5 2014", .read = "30272=5 5|30805=5 1"},
        {.type = T3,
         .version = 3129,
         .stored = "30275=1|30542=50|30542=0|9989=",
         .read = "30275=1|30275=50 7|30542=0|9989="},
        {.type = T3, .version = 3129, .stored = "30606=1|30821=40|9989=", .read = "30606=1|30607=40 9|9989="},
        {.type = T3,
         .year = 2004,
         .version = 1900,
         .stored = "30010=2|30321=1|30321=2",
         .read = "30010=2|30321=2|30321=4"},
        {.type = T3, .year = 2004, .version = 1900, .stored = "30321=1", .read = "30321=1"},
        {.type = T3, .version = 2519, .stored = "30324=5 2|30324=5 1", .read = "30690=5|30324=5 1"},
        {.type = T3, .version = 3604, .stored = "30349=5 abc", .read = "30349=5 1\xF1  abc"},
        {.type = T3,
         .stored = "9998=111|30138=1|30382=2|9999=",
         .read = "9998=111|30138=1|30382=2|30384=100000014|9999="},
        {.type = T3,
         .stored = "9998=111|30138=1|30382=2|30384=5|9999=",
         .read = "9998=111|30138=1|30382=2|30384=5|9999="},
        {.type = T3,
         .version = 2830,
         .stored = "30427=2005|30429=1998|30526=17|30526=24",
         .read = "30427=10|30429=17|30526=15|30526=10"},
        {.type = T3,
         .version = 2530,
         .stored = "30589=100 9|30589=50 14|30589=100 12|30589=7 16",
         .read = "30589=150 14|30589=107 16"},
        {.type = T3, .version = 2530, .stored = "30589=100 9|30589=5 16", .read = "30589=100 14|30589=5 16"},
        {.type = T3,
         .version = 3029,
         .stored = "30667=4 abc|30667=4 def|9988=158|30940=x|9989=",
         .read = "30667=4|9988=|30940=abc|9989=|30667=4|9988=158|30940=def|30940=x|9989="},
        {.type = T3, .version = 2830, .stored = "30865=5 33|30866=5 2014", .read = "30865=5 1|30866=5 1"},
        {.type = T3, .year = 2020, .stored = "31361=5|14473=2|13150=1", .read = "13150=1"},
    };
    // Text behind a code can move into a group. The first 30667=4 has no group, so one is made for
    // its note; the second already has group 158, and its note goes in ahead of the 30940 that is
    // there.
    ExpectUpgrades(cases);
}

// Pairs of cases mark the last version that a rule applies to. 20760=7 becomes 9 in data of 3330
// and stays 7 in 3331, and the added 29161 appears in data of 2711 but not in 2712.
TEST(Upgrade, ConvertsTheDataOfAPartnership) {
    // The filler 100000014 depends on the latest 20120: after 2 it is written before the 9999, but
    // 1 followed by 3 gets none. A 29161 that is already stored is kept and not doubled. For 29125
    // the filler goes into the record with value 1 and not into the one with 2.
    const OldData cases[] = {
        {.type = T5013,
         .version = 3330,
         .stored = "20760=7|20760=8|20760=6",
         .read = "20760=9|20760=9|20760=6"},
        {.type = T5013, .version = 3331, .stored = "20760=7", .read = "20760=7"},
        {.type = T5013,
         .version = 3330,
         .stored = "27429=5 1 x|29023=6 1|29023=6 2",
         .read = "27429=5 15|29023=6 15|29023=6 2"},
        {.type = T5013,
         .version = 2711,
         .stored = "20120=2|25100=1|9999=",
         .read = "20120=2|25100=1|29161=100000014|9999="},
        {.type = T5013,
         .version = 2711,
         .stored = "20120=1|20120=3|25100=1|9999=",
         .read = "20120=1|20120=3|25100=1|9999="},
        {.type = T5013,
         .version = 2711,
         .stored = "20120=2|25100=1|29161=5|9999=",
         .read = "20120=2|25100=1|29161=5|9999="},
        {.type = T5013,
         .version = 2711,
         .stored = "20120=2|29125=1|9989=|29125=2|9989=",
         .read = "20120=2|29125=1|29160=100000014|9989=|29125=2|9989="},
        {.type = T5013, .version = 2712, .stored = "20120=2|25100=1|9999=", .read = "20120=2|25100=1|9999="},
    };
    ExpectUpgrades(cases);
}

// One client's remembered year and inserted 13367 are not the next one's.
TEST(Upgrade, StartsEveryClientAfresh) {
    // One return serves all three readings, so anything remembered outside the reader would show
    // in the next one.
    TestReturn open({.year = 2024});
    // Both passes must give 13367=1. If the note that it has been inserted outlived the first
    // reader, the second pass would lack it.
    for (int client = 0; client < 2; ++client)
        EXPECT_EQ(Records(Read(open, 1000, Stream("12071=1995|12073=7"))), "13367=1 13369=0.00 9951=7");
    // No 12071 comes first here, so the remembered year must be 0 and the result 0 - 1989 = -1989.
    // A year left over from the loop would give 1995 - 1989 = 6, the code that 12072=7 gets after
    // 12071=1995 in the table of retired keywords.
    EXPECT_EQ(Records(Read(open, 1000, Stream("12072=7"))), "13367=1 13369=7 -1989");
}

// Each group of a regrouped run is as long as its members need.
TEST(Upgrade, KeepsEveryMemberOfALongTrustRun) {
    std::string stored;
    std::string read = "30194=14|9988=157";
    // The amounts run from 100000.25 to 100039.25, all with code 1, so all forty belong in the one
    // group 157 under 30194=14. Each is different, which makes a lost, doubled or misplaced member
    // visible.
    for (int member = 0; member < 40; ++member) {
        stored += "|30194=" + std::to_string(100000 + member) + ".25 1";
        read += "|30655=" + std::to_string(100000 + member) + ".25 1";
    }
    // The closing 9989 is added once, behind the last member. The array is a temporary, but it
    // lives until the call returns, which is as long as the span over it is used.
    ExpectUpgrades(
        std::array{OldData{.type = T3, .version = 2212, .stored = stored, .read = read + "|9989="}});
}

TEST(Upgrade, OnlyABatchConversionKeepsJustTheLastFinalStep) {
    // The second section is the later one both by position and by date. The dates already have the
    // day first, the form that the 12502 rule produces.
    constexpr std::string_view kTwoFinalSteps =
        "9998=270|12502=01-02-2024 11|12346=first|9999=|9998=270|12502=03-04-2024 11|12346=second|9999=";
    // Both runs load the same stream and differ in conversionRun alone, so the flag accounts for
    // the different result.
    for (const bool conversionRun : {false, true}) {
        TestReturn open({.type = T1, .year = 2024});
        open.office.utility.edition = 6;
        // This goes through LoadKeywordRecords because conversionRun is an option of loading,
        // which ReadOptions does not have. A failed load stops the test, as the values compared
        // below would mean nothing.
        ASSERT_TRUE(
            LoadKeywordRecords(open.kernel, Stream(kTwoFinalSteps),
                               {.dataVersion = 3900, .taxYear = 2024, .conversionRun = conversionRun}));
        // Only 12346 is described. An ordinary load keeps both, the second as 12346[2]; a
        // conversion run ends with the second as the sole occurrence.
        EXPECT_EQ(Describe(open->store, {12346}),
                  conversionRun ? "12346=second" : "12346=first 12346[2]=second");
    }
}

TEST(Upgrade, LeavesEveryLiveKeywordOfCurrentDataAlone) {
    // Rules are chosen by return type, so each type is tried with the keywords of its own
    // dictionary.
    for (const ReturnType type : {T1, T2, T3, T5013}) {
        TestReturn open({.type = type});
        const KeywordDictionary& dictionary = open->dictionary();
        KeywordStream stored;
        // Index 0 is left out. So are 27362 and 27363, which are further pieces of a long name and
        // would be joined to the record before them, so the streams could not come out equal. The
        // text "10 1" has the amount and code form that many converters look for.
        for (int index = 1; index < dictionary.size(); ++index)
            if (dictionary.existsInTaxYear(index) && !IsOneOf(dictionary[index].number, 27362, 27363))
                stored.Append(dictionary[index].number, "10 1");
        const int version = open->programVersion();
        // The stream is read twice in a row as current data, so a change that shows only in the
        // second reading is found too.
        EXPECT_EQ(Records(Read(open, version, Read(open, version, stored))), Records(stored));
    }
}

TEST(Upgrade, ComesToTheEndOfGarbledStreams) {
    // -2147483648 has no positive counterpart in 32 bits, 2147483647 cannot grow by one, and "--"
    // holds no number at all, which tries sums, sign changes and parsing at their limits. The
    // index below uses a literal 9, so a text added here is not drawn until that number is raised
    // too.
    const char* const texts[] = {"", "1", "2", "7 3", "6 2001", "-2147483648", "2147483647 9", "\xFB", "--"};
    std::mt19937 random(1);
    // The second value is where the random keywords of the type begin. T2 draws from 9000 numbers,
    // 20000 to 28999; the others draw from 3000, so an individual's run from 12000 to 14999.
    for (const auto& [type, first] : {std::pair{T1, 12000}, {T2, 20000}, {T3, 30000}, {T5013, 20000}}) {
        TestReturn open({.type = type});
        for (int round = 0; round < 20; ++round) {
            KeywordStream stored;
            for (int count = 0; count < 500; ++count) {
                // About one record in four is taken from these, so sections and groups open and
                // close at random, without partners or in the wrong order.
                const int structure[] = {9951, 9988, 9989, 9998, 9999};
                const int keyword = first + static_cast<int>(random() % (type == T2 ? 9000 : 3000));
                stored.Append(random() % 4 == 0 ? structure[random() % 5] : keyword, texts[random() % 9]);
            }
            const KeywordStream cut(stored.bytes().first(stored.size() - random() % 9));
            // Versions go from 1000 to 2900 here. The bound is four times the input, and as with
            // every reading that has no expected text, coming back at all is half of the check.
            EXPECT_LT(Read(open, 1000 + 100 * round, cut).size(), 4 * stored.size());
        }
    }
}

}  // namespace
}  // namespace korvan::test
