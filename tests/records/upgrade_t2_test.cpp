// A corporation's old records reach the forms of today, once; its current ones stay as they are.
#include <random>

#include "records/upgrade/readers.h"
#include "support/kernel/test_return.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

// Runs short T2 record streams, written as text, through UpgradeKeywordStream and compares what
// comes back with the expected text. Each Case goes to ExpectUpgrades, which opens a return of the
// wanted year and program, converts the stored stream through Read, compares the records, and then
// reads the result again as data of the open program to see that nothing more changes. The tables
// cover sections and groups, single keywords, marked values and current data. The final test
// compares no records: it feeds in random, cut streams and checks that reading ends and the output
// stays bounded.
struct Case {
    int year = 2024;
    // A case that leaves this out is read as data of version 0, below every version named in the
    // tables. Two cases with the same stored text and different versions show both sides of a
    // version limit, as the three 20650 rows do with 1500 and 2000.
    int data = 0;     // the version that wrote the stream
    // An older program is named where the expected text holds for that program, as for 20847 under
    // 1350 and 1400. The second reading in ExpectUpgrades takes its version from the same return,
    // so it follows this value.
    int program = 0;  // 0 for the current one
    // One string holds a whole stream. A bar parts the records, and in each the keyword stands
    // before the equals sign and its text after it. 9998 with a number opens a section that 9999
    // ends, 9988 and 9989 enclose a group, and 9951 carries a further value of the record ahead of
    // it. A record may have no text at all.
    const char* stored = "";
    // The order of the records counts as much as their content, since conversion also moves,
    // merges and regroups them. An empty string means that the whole stored stream is dropped, as
    // with 26997 and 26999.
    const char* read = "";
};

// The version is that of the data and is passed apart from the return, so one open return can read
// a stream first as old data and then as its own. The tax year comes from the return, so the two
// cannot disagree.
KeywordStream Read(TestReturn& open, int version, const KeywordStream& stored) {
    return UpgradeKeywordStream({*open, open.utility(), version, open->taxYear()}, stored.bytes());
}

void ExpectUpgrades(std::span<const Case> cases) {
    for (const Case& c : cases) {
        // All cases fail at the same few source lines, so the trace adds the year, both versions
        // and the stored text to tell which row of the table it was.
        SCOPED_TRACE(testing::Message() << c.year << " " << c.data << "/" << c.program << " " << c.stored);
        // Each case gets a return of its own, so a case cannot lean on what an earlier one left
        // there. The two readings of one case do share it.
        TestReturn open({.type = ReturnType::T2, .year = c.year, .programVersion = c.program});
        const KeywordStream read = Read(open, c.data, Stream(c.stored));
        // The expected text passes through Stream and Records as well, which puts both sides into
        // the same form before they are compared.
        EXPECT_EQ(Records(read), Records(Stream(c.read)));
        // This check sees the stored and the converted stream side by side, for the type and year
        // of the case, and any text in its answer fails the case. It does not look at the expected
        // text, so it is independent of the comparison above.
        EXPECT_EQ(UnplacedKeywords({.type = ReturnType::T2, .year = c.year}, Stream(c.stored), read), "");
        // What was converted is stored by this version, and must not convert again.
        EXPECT_EQ(Records(Read(open, open->programVersion(), read)), Records(read));
    }
}

// Flat runs become groups here. 22865=1 and 27202=2 turn into 27351=1 and 27352=2 behind a new
// 9988=180 and 27335=3, and the closing 9989 has to come before 20030, the first record outside
// the run. A run that reaches the end of the stream is closed there, as the one from 22879 is.
TEST(UpgradeT2, ConvertsSectionsGroupsAndRetiredKeywords) {
    // The sign of an amount can choose the keyword: 22070=-500 16 becomes 27062=500 34, while 500
    // 16 becomes 27063=500 94 and code 65 is left as it was. Amounts with the same code are added,
    // so 20864 with 5 and 7 under code 1 gives 20854=12 1, and code 2 keeps its own row. In the
    // 26106 case the amount 50 with code 8 becomes the 9951 of the row with code 1, and code 5
    // comes out ahead of code 4.
    const Case cases[] = {
        // The first of the retired stand-alone keywords in a section opens the "Description" row.
        {.data = 3800,
         .stored = "9998=1|21210=5|21220=6|9999=|9998=1|21190=7 old|9999=",
         .read = "9998=1|26760=Description|9988=|26762=5|26763=6|9999=|9998=1|26760=Description|9988=|26761="
                 "7|9999="},
        {.data = 3800, .stored = "22070=-500 16", .read = "27062=500 34"},
        {.data = 3800, .stored = "22070=500 16", .read = "27063=500 94"},
        {.data = 3800, .stored = "22070=500 65", .read = "22070=500 65"},
        {.data = 3800, .stored = "22071=5 21|22071=-5 2\xF1? ", .read = "27062=5 52\xF1? "},
        {.data = 3800,
         .stored = "22865=1|27202=2|20030=x",
         .read = "9988=180|27335=3|27351=1|27352=2|9989=|20030=x"},
        {.data = 3800,
         .stored = "22879=4|27181=5|22876=01-01-2010",
         .read = "9988=179|27334=3|27348=4|27349=5|27345=01-01-2010|9989="},
        // A schedule whose kind nothing tells is left out, up to and with its end.
        {.data = 3800,
         .stored = "9998=1|26896=3|26900=1|9999=|9998=2|27023=x|9999=",
         .read = "9998=1|26896=3|9998=2|27023=x|9999="},
        {.year = 2023,
         .data = 3800,
         .stored = "9998=1|26896=3|27024=1|9999=",
         .read = "9998=1|27325=12|27024=1|9999="},
        {.year = 2021, .data = 3800, .stored = "26896=3|27023=x", .read = "27325=9|27023=x"},
        {.data = 3800, .stored = "20120=15|26994=1", .read = "20120=15|27327=15"},
        {.data = 3800, .stored = "26994=1|27161=1", .read = "27327=13|27161=1"},
        {.data = 3800,
         .stored = "20120=14|26994=1|9999=|27000=5|27001=6",
         .read = "20120=14|27327=14|27320=4|9988=|27000=5|27001=6|9999="},
        {.data = 3800,
         .stored = "26106=100 1|26106=50 8|26106=20 4|26106=30 5",
         .read = "27075=100 1|9951=50|27075=30 5|27075=20 4"},
        {.data = 3800, .stored = "26740=2|26748=5|9999=|26749=6", .read = "27326=2|9999=|26749=6"},
        {.year = 2015, .data = 2825, .stored = "28427=1", .read = "28672=1"},
        {.year = 2010,
         .data = 2000,
         .stored = "20864=5 1|20864=7 1|20864=2 2",
         .read = "20854=12 1|20854=2 2"},
        // Rows of a named party go to the old records that bear its name, in any case.
        {.data = 3800,
         .stored = "9998=9|25100=10|22880=A|22890=a1|9999=|9998=9|25100=10|22880=B|22890=b1|9999=|"
                   "26090=1 a|26090=2 c",
         .read = "9998=9|25100=10|9999=|9998=9|25100=10|22880=B|22890=b1|9999=|26091=1 "
                 "a|9988=|22890=a1|26091=2 c"},
        // Old capital rows gathered before the end of section 45.
        {.data = 1000,
         .stored = "23350=x|23365=1|23360=5|9998=45|23312=1|9999=",
         .read = "9998=45|23312=2|25300=1|9999="},
        {.data = 1000,
         .stored = "23350=x|23365=1|23370=5|25300=7|9998=45|23312=1|9999=",
         .read = "9998=45|23312=2|25300=1|23300=5|25300=7|9988=|9999="},
        {.data = 1000, .stored = "23720=7|23500=1", .read = "23307=7"},
        {.data = 2000, .stored = "23720=7", .read = "22345=7"},
        {.data = 2000, .stored = "20650=10 1|20650=5 2|20650=3 0", .read = "20650=10 1|20650=5 2|20650=3 0"},
        {.data = 1500, .stored = "20650=10 1|20650=5 2|20650=3 0", .read = "27174=3 0|27174=15.00"},
    };
    // Some results join records that stand far apart. The 23365, 23370 and 25300 read before
    // section 45 are written inside it, ahead of its 9999. In data of 1500 the 20650 amounts with
    // codes 1 and 2 are added, 10 + 5 = 15.00, and written as 27174 behind the row with code 0;
    // data of 2000 keeps all three rows.
    ExpectUpgrades(cases);
}

// Numbers such as 20030 are completed by their shape: nine digits gain RC0001, an ending of RC
// alone gains 0001, and thirteen digits get RC after the ninth. 046454287 differs from the
// converted example in its last digit and stays as stored, so the ending must not be put behind
// just any nine digits.
TEST(UpgradeT2, ConvertsKeywordsUpTo25300) {
    // Other records can decide a result: 20140=100 gets code 10 after 20120=2 and code 4 without
    // it. Repeated sections can merge: the second section 5 hands its rows to the first, where 10
    // 2 and 5 2 become 15 2 and 7 3 is added at the end, and the second remains empty. For 20847
    // under program 1400 both values are added, 10 + 20 = 30 and 6 + 1 = 7, which leaves one row
    // with one 9951.
    const Case cases[] = {
        {.year = 2005, .data = 1600, .program = 1700, .stored = "240=2|240=4", .read = "241=1|240=2|240=4"},
        {.year = 2005, .data = 1600, .program = 1700, .stored = "240=4", .read = "241=3"},
        {.stored = "20030=046454286", .read = "20030=046454286RC0001"},
        {.stored = "21700=046454286RC", .read = "21700=046454286RC0001"},
        {.stored = "22146=0464542861234", .read = "22146=046454286RC1234"},
        {.stored = "22201=046454287|20400=046454286RC0002", .read = "22201=046454287|20400=046454286RC0002"},
        {.year = 2009, .data = 2132, .stored = "20080=16 x", .read = "20080=7 x"},
        {.year = 2005, .data = 1899, .stored = "20120=2|20140=100", .read = "20120=2|20140=100 10"},
        {.year = 2005, .data = 1899, .stored = "20140=100", .read = "20140=100 4"},
        {.year = 2024, .data = 1000, .program = 1400, .stored = "20530=2", .read = "20530=4"},
        {.year = 2024, .data = 1000, .program = 1400, .stored = "20530=4", .read = "20530=4|27036=1"},
        {.data = 1500, .stored = "20570=12 Roy|20551=40.00", .read = "20570=40.00 Roy"},
        {.year = 2016, .data = 2930, .program = 3001, .stored = "20710=2", .read = "20710=1"},
        {.year = 2016,
         .data = 2930,
         .program = 3001,
         .stored =
             "9998=5|20710=1|20740=10 2|9999=|9998=5|20710=2|20730=note|20740=5 2|20740=7 3|20750=9|9999=",
         .read = "9998=5|20710=1|20740=15 2|20730=note|20750=9|20740=7 3|9999=|9998=5|9999="},
        {.year = 2020,
         .data = 3300,
         .stored = "20760=11|20790=5 10|20790=6 12|9999=",
         .read = "20760=11|20790=5 15|20790=6 16|9999="},
        {.year = 2020, .data = 3200, .stored = "20760=3|20790=5 11", .read = "20760=13|20790=5 17"},
        {.year = 2008, .data = 2000, .stored = "20760=1|20790=5 3", .read = "20760=1|20790=5 7"},
        {.year = 2005,
         .data = 1000,
         .program = 1350,
         .stored = "9998=1|20850=1 1|20847=10|9951=6|20847=20|9999=",
         .read = "9998=1|20850=1 1|20847=40 3|9951=35|9999="},
        {.year = 2005,
         .data = 1000,
         .program = 1400,
         .stored = "9998=1|20847=10|9951=6|20847=20|9951=1|9999=",
         .read = "9998=1|20847=30|9951=7|9999="},
        {.year = 2009,
         .data = 2132,
         .stored = "20854=5 1|20854=7 2|20854=6 1",
         .read = "20854=11 1|20854=7 2"},
        {.year = 2008, .data = 2000, .stored = "21050=72", .read = "21050=58"},
        {.year = 2006, .data = 1800, .stored = "21117=5 8", .read = "21117=5 33"},
        {.year = 2006,
         .data = 1900,
         .stored = "21121=10 6|21121=5 7|21121=2 9",
         .read = "21121=15 7|21121=2 9"},
        {.year = 2003, .data = 1735, .stored = "20120=9|21318=100", .read = "20120=9|21318=100 9"},
        {.year = 2003, .data = 1735, .stored = "20120=2|21318=100|9951=40", .read = "20120=2|21318=40 2"},
        {.stored = "21460=2", .read = "21460=2|27237=1"},
        {.year = 2016, .data = 2900, .stored = "21608=5 1", .read = "21608=5 5"},
        {.year = 2010,
         .data = 2000,
         .stored = "21609=1|21601=a|21603=b|21604=c|21608=9|9999=|9998=1|21609=1|21601=e|21602=d|20030=x",
         .read = "21609=1|27937=a|9988=222|27939=b c|27942=9|9989=|27937=e|9988=222|27938=d|9989=|20030=x"},
        {.year = 2016,
         .data = 2800,
         .stored = "20120=2|21730=5|9951=7",
         .read = "20120=2|21730=5|9988=|27997=1|27290=7|9989="},
        {.year = 2008,
         .data = 2000,
         .stored = "21920=2|21930=5 8 9|21930=4",
         .read = "21920=2|27841=8 5|27841=4"},
        {.year = 2008,
         .data = 2000,
         .stored = "20120=2|22010=5|9951=7|9952=1",
         .read = "20120=2|22010=5|9952=1|27893=7"},
        {.year = 2023, .data = 3600, .stored = "9998=1|22781=8|9999=", .read = "9998=1|22781=23|9999="},
        {.year = 2011,
         .data = 2300,
         .stored = "9998=1|22781=8|28301=1|9988=|22847=x|9989=|9999=",
         .read = "9998=1|22781=8|28301=1|9988=|9989=|28300=x|9999="},
        {.data = 3800,
         .stored = "9998=1|26070=1|22890=a|22905=b|9999=",
         .read = "9998=1|26070=1|26580=a|26585=b|9999="},
        {.year = 2019, .data = 3000, .stored = "23230=100 5", .read = "23230=100 1  5"},
        {.year = 2005, .data = 1700, .stored = "23440=10 3 x", .read = "27415=10"},
        {.year = 2006, .data = 1900, .stored = "23530=12 ABC", .read = "23530=ABC|27691=12 13"},
        {.year = 2007,
         .data = 2000,
         .stored = "24009=a|24009=b|20030=x",
         .read = "9998=217|24009=1|27740=a|27740=b|9999=|20030=x"},
        {.year = 2005,
         .data = 1500,
         .program = 1900,
         .stored = "24089=5 63 x|24089=5 3|24089=5 15",
         .read = "24089=5 11|24089=5 14"},
        {.year = 2002, .data = 1300, .program = 1400, .stored = "24350=30|24350=60", .read = "24350=120 75"},
        {.year = 2004, .data = 1700, .stored = "20340=16", .read = "20340=12"},
        {.year = 1999, .data = 1000, .stored = "9998=1|20850=1 11|9999=", .read = "9998=1|20851=1 1|9999="},
        {.year = 2011, .data = 2400, .stored = "21050=79", .read = "21050=27"},
        {.year = 2011, .data = 2300, .stored = "20120=2|22040=3", .read = "20120=2|28295=3"},
        {.year = 2004, .data = 1700, .stored = "22780=4", .read = "22780=23"},
        {.year = 2005, .data = 1700, .stored = "22816=5", .read = "22816=5 10"},
        {.year = 2001, .data = 1400, .stored = "9998=1|24350=5|9999=", .read = "9998=1|24350=5 75.00|9999="},
        {.year = 2001, .data = 1400, .stored = "25094=2", .read = "27167=5"},
    };
    // The second reading matters most where a result is also a value that old data could hold.
    // 20530=2 becomes 4, but a stored 20530=4 gains a 27036=1, so treating the first result as old
    // data again would add a record.
    ExpectUpgrades(cases);
}

// Whether neighbours fold into one depends on their codes. 26159=714 and 716 come out as a single
// 718 without the brackets between them, and the 26165 of the second is dropped; 714 and 740 stay
// two records, 718 and 742, and 26165 is kept.
TEST(UpgradeT2, ConvertsKeywordsFrom26050) {
    // Amounts of 27785 are added before they are rounded: 10.4 + 2.2 = 12.6 gives 13, and 10.4 -
    // 10.4 = 0 writes no record. The two 27062 rows with code 63 leave their run as 27718=15.00
    // 999, written before the next foreign record, 20030. For 26349 the second row has no 9951,
    // and its 3 counts in both sums: 1 + 3 = 4 and 2 + 3 = 5.
    const Case cases[] = {
        {.year = 2011, .data = 2300, .stored = "26050=150 1", .read = "26050=150 8"},
        {.data = 3800, .stored = "26079=123456789RT0001", .read = "29074=123456789RT0001"},
        {.year = 2013, .data = 2600, .stored = "26097=337110|26097=12", .read = "26097=337110"},
        {.year = 2021,
         .data = 3300,
         .stored = "26101=2|9988=|28114=5 1|9989=|28114=6 1",
         .read = "26101=2|9988=|9989=|28114=6 1"},
        {.year = 2013,
         .data = 2500,
         .stored = "26107=100 2|20030=x",
         .read = "26107=2|9988=88|28428=100 1|9989=|20030=x"},
        {.year = 2010, .data = 2100, .stored = "26112=5|26114=7 2", .read = "26112=5 99|26114=7 99"},
        // Only a 26148 that comes before the first 26140 moves behind it.
        {.year = 2010,
         .data = 2100,
         .stored = "26148=5 3|26148=5 2|26140=1|26148=6 4",
         .read = "26140=1|26148=3|26148=6 4"},
        {.year = 2006, .data = 1900, .stored = "26151=1|26155=6|9999=", .read = "26151=4|26155=6|9999="},
        {.year = 2004,
         .data = 1700,
         .stored = "26159=714|26164=1|9989=|9988=|26159=716|26165=2|20030=x",
         .read = "26159=718|26164=1|20030=x"},
        {.year = 2004,
         .data = 1700,
         .stored = "26159=714|26164=1|9989=|9988=|26159=740|26165=2",
         .read = "26159=718|26164=1|26159=742|26165=2"},
        {.year = 2004, .data = 1700, .stored = "26160=5 423|26173=5 29", .read = "26160=5 418|26175=5 1"},
        {.stored = "26195=046454286", .read = "26195=046454286RC0001"},
        {.year = 2013, .data = 2500, .stored = "26231=2|26255=7", .read = "26231=2|26255=7 3"},
        {.year = 2006,
         .data = 1800,
         .stored = "9988=|26349=1|9951=2|26349=3|9989=",
         .read = "9988=|26349=4|9951=5|9989="},
        {.year = 2019,
         .data = 3100,
         .stored = "9998=101|26596=1|26610=5 1|26610=7 5|26609=8 9|26607=z|9999=",
         .read = "9998=101|26596=1|28823=7|9988=101|28822=|26607=z|26610=5 1|9989=|9999=|"
                 "9998=101|26596=2|9988=101|28822=|26609=8 9|9989=|9999="},
        {.year = 2007,
         .data = 1900,
         .stored = "9998=1|27326=11|26750=5 3|9999=",
         .read = "9998=1|27326=11|26750=5 20|9999="},
        {.year = 2007, .data = 1900, .stored = "20120=10|26852=4", .read = "20120=10|27722=4"},
        {.year = 2007,
         .data = 1900,
         .stored = "20120=10|20120=6|26852=4",
         .read = "20120=10|20120=6|26852=4|27722=4"},
        {.year = 2004,
         .data = 1700,
         .stored = "26956=1|9988=|26958=100 1|26958=50 2|26959=a|26960=b|9989=",
         .read = "26956=1|26958=1|9988=143|27369=100|27370=50|26959=a|26960=b|9989="},
        {.year = 2025, .data = 3900, .stored = "26980=5 24|26980=5 23", .read = "26980=5 23"},
        {.year = 2007,
         .data = 1900,
         .stored = "27062=10 63|27062=5 63|27062=7 1|20030=x",
         .read = "27062=7 1|27718=15.00 999|20030=x"},
        {.year = 2010, .data = 2200, .stored = "27129=5", .read = "27129=5 23"},
        {.year = 2024, .data = 3600, .stored = "27130=6", .read = "27130=7"},
        {.year = 2010,
         .data = 2100,
         .stored = "27137=1|27138=5|27140=1|27142=2|20030=x",
         .read = "27137=3|27138=5|27872=1|9988=224|27140=1|27142=2|9989=|20030=x"},
        {.year = 2017,
         .data = 3000,
         .stored = "27264=Anne Roy|27264=Anne Marie Roy",
         .read = "27264=Anne|27441=Roy|27264=Anne"},
        {.year = 2012,
         .data = 2400,
         .stored = "9998=1|27326=9|27309=4|9999=",
         .read = "9998=1|27326=9|27309=36|9999="},
        {.year = 2012,
         .data = 2400,
         .stored = "9998=1|27326=5|27309=20|9999=",
         .read = "9998=1|27326=5|28329=20|9999="},
        {.year = 2007,
         .data = 1900,
         .stored = "9998=1|27327=14|27320=3|9999=",
         .read = "9998=1|27327=14|27320=10|9999="},
        {.year = 2016,
         .data = 2800,
         .stored = "27326=16|28144=1 2|26749=9|9999=",
         .read = "27326=16|27309=41|9988=|28673=9|9989=|9999="},
        {.year = 2005, .data = 1800, .stored = "27353=2", .read = "27353=4"},
        {.year = 2007,
         .data = 1900,
         .stored = "9998=1|27580=34|27588=x|9999=",
         .read = "9998=1|27580=34|9999=|9998=198|27580=37|27588=x|9999="},
        {.year = 2008, .data = 2000, .stored = "27705=5 1 x", .read = "27705=5 2"},
        {.year = 2010, .data = 2100, .stored = "27785=10.4|27785=-10.4", .read = ""},
        {.year = 2010, .data = 2100, .stored = "27785=10.4|27785=2.2", .read = "27785=13"},
        {.year = 2023, .data = 3600, .stored = "27824=100 Line|9988=", .read = "27824=100|9988=|27826=Line"},
        {.year = 2023, .data = 3600, .stored = "27825=7", .read = "9988=|29515=2|27825=7|9989="},
        {.year = 2016,
         .data = 2800,
         .stored = "27999=1|28005=a|28009=1|9988=|28010=2|28011=3|9999=",
         .read = "27999=1|28005=a|9988=|28009=1|9989=|9988=|28010=2|28011=3|9999="},
        {.data = 3800, .stored = "28293=1|28293=3", .read = "28293=3"},
        {.year = 2015, .data = 2500, .stored = "28383=a|28385=b", .read = "28385=b|9988=|28383=a|9989="},
        {.year = 2015, .data = 2700, .stored = "28434=1|9999=|28434=2", .read = "28434=1|9999=|28434=2"},
        {.year = 2015,
         .data = 2700,
         .stored = "28434=1|9999=",
         .read = "28434=1|9999=|9998=251|28434=2|9999="},
        {.year = 2023,
         .data = 3500,
         .stored = "28822=V|9988=|28825=10 3|28825=20 4|9989=",
         .read = "9988=|9989=|9988=101|26608=10 4|28828=V|9989=|9988=101|26608=20 5|9989="},
        {.year = 2022, .data = 3400, .stored = "26070=2", .read = "26070=1"},
        {.year = 2005, .data = 1900, .stored = "26109=7 0", .read = "26109=7 15"},
        {.year = 2007, .data = 1900, .stored = "26252=2|26252=1|26318=2", .read = "26252=1|26318=1"},
        {.year = 2004, .data = 1700, .stored = "26486=2|26954=2|26954=1", .read = "26486=6|26954=1"},
        {.year = 2016, .data = 2800, .stored = "26904=5 1001|26904=5 77777", .read = "26904=5 1001"},
        {.year = 2013, .data = 2600, .stored = "26997=x|26999=y", .read = ""},
        {.year = 2005,
         .data = 1300,
         .stored = "9998=1|27038=5|27038=6|9999=",
         .read = "9998=1|27038=11|9999="},
        {.year = 2011,
         .data = 2300,
         .stored = "9998=1|22781=8|28301=1|9988=|27176=y|9989=|9999=",
         .read = "9998=1|22781=8|28301=1|9988=|9989=|28299=y|9999="},
        {.year = 2008,
         .data = 2000,
         .stored = "27309=5|26750=3 1|26750=4 2|9999=",
         .read = "27309=5|26750=3 00|26750=4 2|9999="},
        {.year = 2010, .data = 2200, .stored = "27326=2", .read = "27326=18"},
        {.year = 2007, .data = 1900, .stored = "27640=2|20030=x|27641=1", .read = "27640=2|20030=x"},
        {.year = 2010, .data = 2100, .stored = "27889=5", .read = "27889=5 24"},
        {.year = 2013, .data = 2600, .stored = "28088=5", .read = "28088=5 1"},
        {.year = 2021, .data = 3300, .stored = "28407=5 2", .read = "28407=5 7"},
        {.year = 2020,
         .data = 3200,
         .stored = "27778=1|9988=|28629=5 3|9989=",
         .read = "27778=1|9988=|28629=5 1|9989="},
        {.year = 2019,
         .data = 3100,
         .stored = "28822=V|9988=|28825=5 3|9989=",
         .read = "28822=V|9988=|28825=5 5|9989="},
        {.year = 2017, .data = 2900, .stored = "27483=5 2", .read = "27483=5 5"},
        {.year = 2024, .data = 3600, .stored = "28857=12", .read = "28857=12.00"},
    };
    // One group can also become several. In 2023 each 28825 row gets a group 101 of its own with
    // its code raised by one, 3 to 4 and 4 to 5, while 28822 goes into the first of them as 28828.
    // In 2019 the same keywords stay in place and code 3 becomes 5, so year and version must both
    // fit the rule.
    ExpectUpgrades(cases);
}

// The byte \xFB in front of a value has to survive, and the number behind it has to convert as if
// the byte were not there. 72 becomes 58 and 16 becomes 7, the same results as in the unmarked
// cases for 21050 and 20080.
TEST(UpgradeT2, KeepsTheOriginMarkAndReadsTheNumberBehindIt) {
    // The marked texts are split into two literals because a hex escape takes in every hex digit
    // that follows it. Written in one piece, \xFB72 would be a single escape too large for a char.
    const Case cases[] = {
        {.year = 2008,
         .data = 2000,
         .stored = "21050=\xFB"
                   "72",
         .read = "21050=\xFB"
                 "58"},
        {.year = 2009,
         .data = 2132,
         .stored = "20080=\xFB"
                   "16",
         .read = "20080=\xFB"
                 "7"},
        {.stored = "20030=\xFB"
                   "046454286",
         .read = "20030=\xFB"
                 "046454286RC0001"},
    };
    ExpectUpgrades(cases);
}

// A 2024 return stored by 3800 still had its answer in 27024, which now has a section of its own.
TEST(UpgradeT2, MovesTheAnswerOf27024IntoItsSection) {
    // The new section 251 cannot open inside another one. With 27024 in section 7 it waits until
    // the 9999 of that section; outside a section it comes before the next 9998, or at the end of
    // the stream. The 2023 case has the same version and keeps 27024 where it is, so the tax year
    // decides as well.
    const Case cases[] = {
        {.data = 3800,
         .stored = "20030=046454286|27024=1",
         .read = "20030=046454286RC0001|9998=251|29078=1|9999="},
        {.data = 3800,
         .stored = "9998=7|27024=2|9999=|9998=8",
         .read = "9998=7|9999=|9998=251|29078=2|9999=|9998=8"},
        {.data = 3800, .stored = "27024=1|9998=8|20030=x", .read = "9998=251|29078=1|9999=|9998=8|20030=x"},
        {.year = 2023, .data = 3800, .stored = "27024=1", .read = "27024=1"},
    };
    ExpectUpgrades(cases);
}

// The rows of section 9 are of the same kind as those that data of 3800 hands over to a 26090 of
// the same name. Here they must stay in their section.
TEST(UpgradeT2, LeavesCurrentDataOfNamedPartiesAndLongNamesAlone) {
    // A long name is stored in pieces and read as one record. The pieces bring their own leading
    // blanks, so they are joined without adding any. The joined 102 must then pass the second
    // reading unchanged.
    const Case cases[] = {
        {.year = 2025,
         .data = 4000,
         .stored = "9998=9|25100=10|22880=A|22890=a1|22905=a2|9999=",
         .read = "9998=9|25100=10|22880=A|22890=a1|22905=a2|9999="},
        {.year = 2025,
         .data = 4000,
         .stored = "102=First piece|27362= second|27363= third",
         .read = "102=First piece second third"},
    };
    ExpectUpgrades(cases);
}

TEST(UpgradeT2, ComesToTheEndOfCutAndGarbledOldStreams) {
    // Keywords that start the longer procedures, among structure.
    const int keywords[] = {9951,  9988,  9989,  9998,  9999,  20710, 21609, 21601, 21603, 21604,
                            22880, 22890, 23312, 23350, 23365, 23720, 24009, 26090, 26106, 26148,
                            26140, 26159, 26596, 26610, 26609, 26956, 26958, 26994, 27000, 27024,
                            27062, 27137, 27140, 27326, 28144, 27999, 28009, 28385, 28383, 28434,
                            28822, 28825, 20120, 22865, 27202, 21190, 22070, 26896};
    // The texts mix nothing, plain numbers, numbers with a code, a negative amount, a lone mark,
    // words and the largest 32-bit integer. 714 and 716 are the 26159 values that fold together,
    // and 63 is a 27062 code that is gathered, so random rows can still enter those longer paths.
    const char* const texts[] = {"",    "1",   "2",    "7 3",   "10 63",       "-5 2",
                                 "714", "716", "\xFB", "a b c", "2147483647 9"};
    // The fixed seed repeats the same rounds on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Years run from 2000 to 2025 and start again at round 26, while the data version below
        // climbs by 80 a round, from 1000 to 4120. The second pass over the years therefore meets
        // them with later versions.
        TestReturn open({.type = ReturnType::T2, .year = 2000 + round % 26});
        KeywordStream stored;
        for (int count = 0; count < 300; ++count)
            stored.Append(keywords[random() % std::size(keywords)], texts[random() % std::size(texts)]);
        // Up to eight bytes are taken off the end, so the last record can be incomplete. With 300
        // records appended, the stream is far longer than that and the subtraction cannot wrap.
        const KeywordStream cut(stored.bytes().first(stored.size() - random() % 9));
        // Random records have no expected text, so the check is that reading returns at all and
        // that its output stays below eight times the input. A converter that kept writing without
        // moving on would break one or the other.
        EXPECT_LT(Read(open, 1000 + 80 * round, cut).size(), 8 * stored.size());
    }
}

}  // namespace
}  // namespace korvan::test
