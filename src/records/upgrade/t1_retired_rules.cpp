// The retired keywords of an individual that need more than a new number.
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/upgrade/actions.h"
#include "records/upgrade/kw_rdr_t1.h"

namespace korvan {
namespace {

using namespace upgrade;
using T1 = KwRdrT1;

// The record opens a slip of this kind.
Action Slip(int kind) {
    return Become(12461, std::to_string(kind));
}

// Unlike a deleted record, one without a number takes its sub-values with it.
void Drop(RuleReader& r) {
    r.SetCurrentKeyword(0);
}

// One case of ByKey: in a section with this key the amount gets this keyword and code, and the
// sign is put in front of its text. With "-" and code 9, 50.00 turns into -50.00 with code 9.
struct ByKeyRow {
    int key;
    int keyword;
    int code;
    const char* sign = "";
};

// What an amount becomes depends on the kind of its section.
Action ByKey(std::vector<ByKeyRow> rows, Action otherwise = Drop) {
    // The rows are copied into the action, since the list passed in is gone by the time it runs.
    // The first row with the section's key counts; without one, otherwise decides, which drops the
    // record unless the caller says differently.
    return [=](RuleReader& r) {
        const auto row = std::ranges::find(rows, r.sectionKeyValue, &ByKeyRow::key);
        if (row != rows.end())
            r.Become(row->keyword, WithCode(row->sign + r.old.text, row->code));
        else
            otherwise(r);
    };
}

// The key is known only when the record is read, so the AppendCode action is built and run on the
// spot.
Action KeyAsCode(int keyword) {
    return [=](RuleReader& r) { AppendCode(r.sectionKeyValue, keyword)(r); };
}

// Keeps what stands behind the first word and lets the first word go.
Action SecondWordAs(int keyword) {
    return [=](RuleReader& r) { r.Become(keyword, r.old.rest()); };
}

// A code that isn't in the map passes through: 11 becomes 2, while 3 stays 3.
Action MapSlipCode(int keyword) {
    const NumberMap codes = {{7, 6}, {11, 2}, {12, 5}, {21, 12}};
    return [=](RuleReader& r) { SetCode(Lookup(codes, r.old.code()).value_or(r.old.code()), keyword)(r); };
}

// One keyword for each code; other codes stay as they are.
Action KeywordByCode(NumberMap keywords) {
    // The new keyword says what the code said, so the amount alone is kept. With the list of
    // 13086, code 5 leads to 16247.
    return [=](RuleReader& r) {
        if (const auto keyword = Lookup(keywords, r.old.code()))
            KeepAmountOnly (*keyword)(r);
    };
}

// The name is cut to 36 characters before the code is added, so a long name can't push the code
// out.
Action NameWithCode(int code) {
    constexpr std::size_t kLongestName = 36;
    return [=](RuleReader& r) { r.Become(13405, WithCode(r.old.firstWord().substr(0, kLongestName), code)); };
}

// The record gives way to an owner, under which its value hangs.
Action HangUnder(int owner, std::string ownerText, int keyword) {
    // CopyBehind comes after Become and still has the original value to copy, because r.old is not
    // affected by the change of the current record.
    return Steps({Become(owner, std::move(ownerText)), CopyBehind(keyword), OpenLinkedRows});
}

// Held in the reader for the 12072 and 13469 records that come later in the stream; their rows
// reckon with this year.
void RememberYear(T1& r) {
    r.rememberedYear = r.old.integer();
}

// The keywords that lead here share one flag, so the first of them to appear gets the 13367 in
// front of it and the others add nothing.
void Insert13367Once(T1& r) {
    if (!std::exchange(r.inserted13367, true))
        r.InsertBeforeCurrent(13367, "1");
}

// The first record of an old section's data, behind the optional one that holds its number.
OldRecord ReadRegroupNumber(T1& r, int numberKeyword) {
    // Returns the record that holds the data, whether or not a number comes before it. Without the
    // number record, regroupNumber keeps its earlier value.
    const OldRecord record = r.following();
    if (!record.is(numberKeyword))
        return record;
    r.regroupNumber = record.integer();
    return r.after(record);
}

// The number goes along as the code, so ReadRegroupNumber must have run for this section first.
void GatherNumbered(T1& r, int buffer, const OldRecord& source, int keyword) {
    r.Gather(buffer, source, keyword, WithCode(source.text, r.regroupNumber));
}

// Distributes an old section over buffers by kind: kinds 1 to 18 go to 19 to 36, without 14 and
// 16. The buffers of 12221, 37 to 42, and of 12033, 43 to 49, follow directly, so a changed offset
// would mix the sections. The records themselves are held back by the Withhold row, which has to
// come after this one.
void Regroup12021(T1& r) {
    const int kind = r.old.integer();
    // Reset before the early return, so that no target from an earlier section stays in force.
    r.regroupBuffer = 0;
    OldRecord record = ReadRegroupNumber(r, 12022);
    if (kind < 1 || kind > 18 || IsOneOf(kind, 14, 16))
        return;
    const int buffer = kind + 18;
    if (record.is(12016)) {
        GatherNumbered(r, buffer, record, 14140);
        // Steps over the sub-values of the 12016 as well, to reach the 12023 or 12038 behind them.
        do
            record = r.after(record);
        while (record.isSubValue());
    }
    // Numbers 12 to 15 of kind 3 are left out: the second branch wants a 12038, so such a 12023 is
    // not gathered at all.
    if (record.is(12023) && !(kind == 3 && IsOneOf(r.regroupNumber, 12, 13, 14, 15)))
        GatherNumbered(r, buffer, record, 14142);
    else if (record.is(12038))
        GatherNumbered(r, buffer, record, 14141);
}

// Kind 3 goes to buffer 45 as a 14145 with the number as its code. The other kinds become a 14144
// with the text unchanged and the number unused.
void Regroup12033(T1& r) {
    const int kind = r.old.integer();
    r.regroupBuffer = 0;
    const OldRecord record = ReadRegroupNumber(r, 12595);
    if (kind < 1 || kind > 7 || !record.is(12034))
        return;
    if (kind == 3)
        GatherNumbered(r, kind + 42, record, 14145);
    else
        r.Gather(kind + 42, record, 14144, record.text);
}

// Kinds 1 to 6 fill buffers 37 to 42, so a 12222 in a section of kind 2 goes to 38 as a 14147 with
// the number as its code.
void Regroup12221(T1& r) {
    const int kind = r.old.integer();
    r.regroupBuffer = 0;
    const OldRecord record = ReadRegroupNumber(r, 12648);
    if (kind >= 1 && kind <= 6 && record.is(12222))
        GatherNumbered(r, kind + 36, record, 14147);
}

// Chooses the buffer for the section and leaves it in regroupBuffer, with the year in regroupYear,
// for Regroup12061 to use when the amount has its turn.
void Regroup12058(T1& r) {
    const int kind = r.old.integer();
    const OldRecord year = r.following();
    // Without a 12060 the year before the tax year is assumed.
    r.regroupYear = year.is(12060) ? year.integer() : r.taxYear() - 1;
    // For tax year 2005 the years from 1998 on are recent and 1997 is not.
    const bool recent = r.regroupYear > r.taxYear() - 8;

    // 0 means no buffer, and it stays that way for the kinds not named below and for a kind 1 that
    // is too old, whose section is dropped.
    r.regroupBuffer = 0;
    if (kind == 1 && !recent)
        DropRestOfSection(r);
    else if (IsOneOf(kind, 1, 7, 8, 9, 10))
        r.regroupBuffer = 14;
    else if (IsOneOf(kind, 3, 4))
        r.regroupBuffer = kind == 3 ? 17 : 16;
    else if (kind == 6)
        r.regroupBuffer = recent ? 15 : 18;

    // For kinds 7 to 10 the amount goes to buffer 14 a second time, as a 13992 with the kind as
    // its code, besides the 13996 that Regroup12061 makes of it.
    if (const OldRecord amount = r.after(year); IsOneOf(kind, 7, 8, 9, 10) && amount.is(12061))
        r.Gather(14, amount, 13992, WithCode(amount.text, kind), GroupMode::AddAmountByCode);
    r.DeleteCurrent();
}

// Relies on Regroup12058 having run for the section's 12058.
void Regroup12061(T1& r) {
    // Buffer 18 takes the amount as a 12034, without a year. The Withhold row for 12034 doesn't
    // catch it, since rows are chosen by the keyword as read, here 12061.
    if (r.regroupBuffer == 18)
        r.SetCurrentKeyword(12034);
    else
        r.Become(13996, WithCode(r.old.text, r.regroupYear));
    // With no buffer chosen, the converted record stays where it is.
    if (r.regroupBuffer != 0)
        r.MoveCurrentToGroup(r.regroupBuffer, GroupMode::AddAmountByCode);
}

// Decides from this section's key and the one before whether a new slip starts. Key 2 at the very
// start, with a last kind of 0, gives slip 25 with a 13523 behind it; another key 2 gives a plain
// 13523; a key 8 after that gives slip 21.
void Convert12309(T1& r) {
    if (IsOneOf(r.sectionKeyValue, 8, 9, 10) && !IsOneOf(r.last12309Kind, 8, 9, 10)) {
        Slip(21)(r);
    } else {
        OpenLinkedRows(r);
        if (IsOneOf(r.last12309Kind, 0, 8))
            Steps({Slip(25), CopyBehind(13523)})(r);
        else
            r.SetCurrentKeyword(13523);
    }
    // The section's own start and end marks are to be skipped, whichever branch was taken.
    r.sectionActions.skipStart = r.sectionActions.skipEnd = true;
    // Set at the end, because the tests above need the kind of the section before.
    r.last12309Kind = r.sectionKeyValue;
}

// In 1996 and 1997 the value 53 becomes 10, with a 13771 behind it to tell it apart. Other values
// and years keep their value under the new keyword. Linked rows are opened either way.
void Convert12860(T1& r) {
    if (r.old.integer() == 53 && Years(1996, 1997).admits(r))
        Steps({Become(13572, "10"), InsertBehind(13771, "1")})(r);
    else
        r.SetCurrentKeyword(13572);
    OpenLinkedRows(r);
}

// Turns the record into a 13608 and moves its former text to a 13599 at the head of the linked
// rows.
void Convert13438(T1& r) {
    r.Become(13608, r.sectionKeyValue == 6 && Years(1996, 1997).admits(r) ? "56" : "54");
    // Linked rows that are already there are used, as a second start mark would nest them.
    if (!r.following().is(kLinkedRowsStart))
        OpenLinkedRows(r);
    r.InsertRecordAt(r.following().end, 13599, r.old.text);
    // The first following record is the start mark and the one after it the 13599 just inserted,
    // so rows is the position right behind both.
    const KwRdr::Position rows = r.after(r.following()).end;

    for (const OldRecord& record : r.restOfSection()) {
        if (record.is(13341) && !r.WriteBufferAt(7, Offset(record.integer(), T1::kRowTagOffset), rows)) {
            r.buffer7Written = true;
            return;
        }
    }
    if (r.WriteBufferAt(7, T1::kRowTagOffset, rows) ||
        (r.pendingBuffer7Tag != 0 && r.WriteBufferAt(7, std::exchange(r.pendingBuffer7Tag, 0), rows)))
        r.buffer7Written = true;
}

// Tens of years less 2, kept within 1 to 8: 39 and younger give 1, 45 gives 2, 65 gives 4, and 100
// and older give 8.
void AgeToBracket(RuleReader& r) {
    r.Become(14097, std::to_string(std::clamp(r.old.integer() / 10 - 2, 1, 8)));
}

// The current record and its 9951 are renamed before the section's opening goes in front of them,
// because the insertion at r.position moves them on.
void OpenSection131(RuleReader& r) {
    r.SetCurrentKeyword(14130);
    RenameNext(9951, 14131)(r);
    r.stream.Insert(r.position, {{kGroupStart, "131"}, {14102, "3"}});
}

// The first word is a year, counted from 1996 as 1: 1998 gives 3, and earlier years give 1 as
// well. The remaining text becomes the 13552.
void Convert13872(RuleReader& r) {
    r.Become(13552, r.old.rest());
    r.InsertAfterCurrent(13506, std::to_string(std::max(r.old.integer(), 1996) - 1995));
}

// The first word stays, and the text behind it becomes a free-text value under code 10. Without a
// code in the record an "x" takes the place of that text.
void Convert13966(RuleReader& r) {
    r.Become(14099, r.old.firstWord() + " " + MakeFreeTextValue(10, r.old.hasCode() ? r.old.rest() : "x"));
}

// The main amount and each provincial one get a section of their own.
void SplitByJurisdiction(T1& r) {
    constexpr std::size_t kLongestRest = 19;
    // The complete record goes to buffer 53, a 9951 to 54 and a 9956 to 55. Since all are copies,
    // the original can be withheld at the end.
    r.groupStore.AddRecord(53, r.old.as(14591));
    bool anyProvincial = false;
    for (const OldRecord& subValue : r.subValuesOf(r.here())) {
        if (!subValue.is(9951, 9956))
            continue;
        // A leading minus is passed over in the search and so stays part of the number. The main
        // record's code then goes between the number and up to 19 characters of what follows it.
        const std::size_t end =
            subValue.text.find_first_not_of("0123456789.^", subValue.text.starts_with('-') ? 1 : 0);
        const std::string text = WithCode(subValue.text.substr(0, end), r.old.code())
                                     .append(Substring(subValue.text, end, kLongestRest));
        r.groupStore.AddRecord(subValue.is(9951) ? 54 : 55,
                               subValue.as(subValue.is(9951) ? 14591 : 14592, text));
        anyProvincial = true;
    }
    // In jurisdiction 1 a record without such sub-values has its own amount used for buffer 54.
    if (!anyProvincial && r.jurisdictionCode == 1)
        r.groupStore.AddRecord(54, r.old.as(14591));
    Withhold(r);
}

// Several values share a kind, such as 2 and 3, which both give 4. A value outside 1 to 9 gives
// kind 0.
void SlipFrom17002(RuleReader& r) {
    const NumberMap kinds = {{1, 12}, {2, 4}, {3, 4}, {4, 5}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 13}};
    Slip(Lookup(kinds, r.old.integer()).value_or(0))(r);
}

// Set by Convert13438, so it matters whether a 13438 came earlier in the stream. Once it is set, a
// 12860 is no longer converted and a 12861 is deleted instead of becoming a 13599.
bool Buffer7Written(const T1& r) {
    return r.buffer7Written;
}

// Several keywords have more than one row and depend on their order. 12339 is remembered before it
// is skipped, the regrouping rows read their section before Withhold, and 12636 and 17048 store
// their years before the Delete row at the end. Values passed between records live in the reader,
// as the table is shared.
const RuleTable<T1>& RetiredRules() {
    static const RuleTable<T1> kRules = {
        {{12071, 12339}, kAlways, RememberYear},
        {{12339}, kAlways, Skip},
        {{12072}, kAlways, [](T1& r) { AppendCode(Offset(r.rememberedYear, -1989), 13369)(r); }},
        {{12072, 12073, 13861, 15051}, kAlways, Insert13367Once},
        {{13101, 13490}, kAlways, NameWithCode(3)},
        {{13137, 13491}, kAlways, NameWithCode(4)},
        {{13469},
         kAlways,
         [](T1& r) { r.Become(13351, r.old.text + " " + AsDollars(2004.0 - r.rememberedYear)); }},

        {{12021}, kAlways, Regroup12021},
        {{12033}, kAlways, Regroup12033},
        {{12016, 12021, 12022, 12023, 12033, 12034, 12038, 12222, 12595, 12648}, kAlways, Withhold},
        {{12058}, kAlways, Regroup12058},
        {{12061}, kAlways, Regroup12061},
        {{12111}, kAlways, KeyIs({8, 9, 10}), KeyAsCode(13537)},
        {{12111}, Otherwise(), Rename(13528)},
        {{12146, 12975, 12981, 12987, 12993, 13011, 13023, 13029}, kAlways, Slip(7)},
        {{12154}, kAlways, ValueIs({2}), Slip(21)},
        {{12154}, Otherwise(), Slip(25)},
        {{12193}, kAlways, [](T1& r) { r.Become(13609, AsCents(r.old.amount() * 5)); }},
        {{12221}, kAlways, Regroup12221},
        {{12309}, kAlways, Convert12309},
        {{12328}, kAlways, Steps({Slip(24), CopyBehind(13539)})},
        {{12413}, kAlways, AppendCode(7, 14137)},
        {{12414}, kAlways, AppendCode(1, 14137)},
        {{12445}, kAlways, KeyIs({1, 6}), AppendCode(1, 13905)},
        {{12446}, kAlways, KeyIs({1, 3, 6, 12}), AppendCode(12, 13905)},
        {{12446}, kAlways, KeyIs({2}), AppendCode(7, 13905)},
        {{12447}, kAlways, KeyIs({1, 4, 6, 13}), AppendCode(1, 13907)},
        {{12448}, kAlways, KeyIs({1, 3, 6, 12}), AppendCode(12, 13907)},
        {{12448}, kAlways, KeyIs({2}), AppendCode(7, 13907)},
        {{12448}, kAlways, KeyIs({4, 13}), AppendCode(2, 13907)},
        {{12447, 12448}, Otherwise(), Rename(13907)},
        {{12454}, kAlways, AppendCode(2, 14340)},
        {{12454, 14148}, kAlways, SplitByJurisdiction},
        {{12465}, kAlways, AppendCode(5, 13905)},
        {{12473}, kAlways, Steps({Slip(23), CopyBehind(13547)})},
        {{12477}, kAlways, MapSlipCode(13905)},
        {{12496}, kAlways, MapSlipCode(13920)},
        {{12514}, kAlways, CodeIs({3, 4}), Rename(13207)},
        {{12514}, Otherwise(), Skip},
        {{12560}, kAlways, AppendCode(5, 12561)},
        {{12561}, kAlways, CodeIs({4, 7, 10, 11}), Rename(14220)},
        {{12561}, Otherwise(), Rename(14221)},
        {{12636}, kAlways, [](T1& r) { r.startYear = r.old.integer(); }},
        {{12685},
         kAlways,
         [](T1& r) { r.Become(14246, std::to_string(Offset(TextToInt(Substring(r.old.text, 8)), -90))); }},
        {{12746}, kAlways, SetCode(12, 12731)},
        {{12756, 12758, 12841},
         kAlways,
         CodeIs({1, 2, 3}),
         [](T1& r) { r.MoveCurrentToGroup(r.old.code() + 2, GroupMode::AddAmountByCode); }},
        {{12756, 12758, 12841}, Otherwise(), MoveToBuffer(6, GroupMode::Append)},
        {{12852}, kAlways, AppendCode(5, 14137)},
        {{12860}, kAlways, std::not_fn(Buffer7Written), Convert12860},
        {{12861}, kAlways, Buffer7Written, Delete},
        {{12861}, Otherwise(), SecondWordAs(13599)},
        {{12875}, kAlways, SecondWordAs(13341)},
        {{12932}, kAlways, Rename(14284)},
        {{12965}, kAlways, AppendCode(6, 14137)},
        {{12968}, kAlways, Slip(10)},
        {{12971}, kAlways, KeyIs({1, 2, 3, 4, 5}), KeyAsCode(13217)},
        {{12971}, Otherwise(), AppendCode(0, 12968)},
        {{12977}, kAlways, ByKey({{1, 13202, 1}, {2, 12432, 29}})},
        {{12983}, kAlways, ByKey({{1, 13202, 2}, {2, 13202, 2}})},
        {{12989}, kAlways, ByKey({{1, 13209, 1}, {2, 13209, 2}})},
        {{12995}, kAlways, ByKey({{1, 13209, 3}, {2, 13209, 4}})},
        {{12999}, kAlways, Slip(9)},
        {{13001},
         kAlways,
         ByKey({{1, 13214, 1},
                {6, 13214, 1},
                {14, 13214, 1},
                {17, 13214, 1},
                {2, 13983, 2},
                {3, 13214, 3},
                {4, 13214, 4},
                {7, 13214, 7},
                {11, 13983, 11},
                {18, 12432, 9, "-"}},
               AppendCode(0))},
        {{13005}, kAlways, Slip(8)},
        {{13007},
         kAlways,
         ByKey({{1, 13209, 5},
                {2, 13212, 2},
                {3, 13210, 3},
                {4, 13210, 4},
                {5, 13211, 5},
                {6, 13211, 6},
                {7, 13209, 7},
                {8, 13211, 8},
                {9, 13211, 9},
                {10, 13212, 10},
                {11, 13210, 11},
                {13, 12432, 9, "-"}},
               AppendCode(0))},
        {{13013}, kAlways, ByKey({{1, 13202, 3}, {2, 12432, 29}, {3, 13202, 4}, {5, 12432, 19}})},
        {{13025}, kAlways, ByKey({{3, 12432, 1}, {5, 13202, 5}, {6, 13202, 6}})},
        {{13031}, kAlways, KeyIs({1, 2, 3, 4}), KeyAsCode(13205)},
        {{13031}, Otherwise(), Drop},
        {{13086},
         Before(3031).since(2017),
         KeywordByCode({{1, 16244}, {2, 16245}, {4, 16246}, {5, 16247}, {7, 16250}, {10, 16249}})},
        {{13162, 13173}, kAlways, Slip(22)},
        {{13162}, kAlways, [](T1& r) { r.InsertAfterCurrent(13536, WithCode("-" + r.old.text, 4)); }},
        {{13173}, kAlways, [](T1& r) { r.InsertAfterCurrent(13536, WithCode(r.old.text, 1)); }},
        {{13233}, kAlways, Steps({Rename(13600), OpenLinkedRows})},
        {{13316}, kAlways, Slip(7)},
        {{13316}, kAlways, [](T1& r) { r.InsertAfterCurrent(14058, WithCode(r.old.firstWord(), 1)); }},
        {{13317}, kAlways, Rename(13327)},
        {{13360}, kAlways, CodeIs({2}), SetCode(17, 12432)},
        {{13360}, Otherwise(), SetCode(23, 12432)},
        {{13384}, kAlways, [](T1& r) { r.InsertBeforeCurrent(13320, "2"); }},
        {{13438}, kAlways, Convert13438},
        {{13503}, kAlways, AgeToBracket},
        {{13517}, kAlways, AppendCode(2, 13897)},
        {{13518}, kAlways, HangUnder(13897, "0.00 2", 14095)},
        {{13522}, kAlways, Rename(14190)},
        {{13533}, kAlways, OpenSection131},
        {{13808}, kAlways, HangUnder(13897, "0.00 1", 14095)},
        {{13866}, kAlways, HangUnder(13999, "3", 13997)},
        {{13872}, kAlways, Convert13872},
        {{13916}, kAlways, [](T1& r) { AppendCode(r.carryYear, 14148)(r); }},
        {{13931}, kAlways, Rename(14193)},
        {{13933}, kAlways, Rename(14192)},
        {{13966}, kAlways, Convert13966},
        {{14036}, kAlways, Rename(14189)},
        {{14413}, Before(3111).since(2017), KeywordByCode({{1, 16251}, {2, 16252}})},
        {{15739}, Before(3012).since(2016), Slip(37)},
        {{17002}, kAlways, SlipFrom17002},
        {{17048}, kAlways, [](T1& r) { r.carryYear = r.old.integer(); }},
        {{12060, 12636, 14473, 17048}, kAlways, Delete},
    };
    return kRules;
}

}  // namespace

// Apply finds its rows by r.old and doesn't read the record itself, so the current record must
// have been remembered before this call.
void KwRdrT1::ApplyRetiredRules() {
    RetiredRules().Apply(*this);
}

}  // namespace korvan
