// The keywords of an individual that still exist, but whose meaning or coding has changed.
#include "kernel/text/address.h"
#include "kernel/text/folding.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/code_page.h"
#include "platform/utility.h"
#include "records/upgrade/actions.h"
#include "records/upgrade/kw_rdr_t1.h"

namespace korvan {
namespace {

using namespace upgrade;
using T1 = KwRdrT1;

// Goes by jurisdictionCode, which the kw::Province row of the table below sets when that record
// passes. A record that comes before the province is judged by whatever value stood there until
// then.
Test LivesIn(int province) {
    return [=](const RuleReader& r) { return r.jurisdictionCode == province; };
}

// The edition number is captured by value, so the test can outlive the call that builds it, as it
// must in the static table.
Test Edition(int edition) {
    return [=](const RuleReader& r) { return r.utility.IsCustomVersion(edition); };
}

// Used under Not together with CodeIs({0}) for 12452 and its neighbours, so that code 99 goes to a
// text without a code but not to a blank one.
bool IsEmpty(const RuleReader& r) {
    return IsBlankText(r.old.text);
}

// Splits a one-line address into the street, which stays in the record, and the unit, which gets a
// record of its own behind it. A line that SplitAddressLine can't split stays whole.
void SplitOffUnit(T1& r) {
    constexpr std::size_t kLongestUnit = 31;
    // A 14622 in either of the next two records means that the unit is already separate, and a
    // second split would add another.
    if (r.following().is(14622) || r.after(r.following()).is(14622))
        return;
    if (const auto parts = SplitAddressLine(r.old.text)) {
        r.SetValue(parts->street);
        // The unit of a 1016 goes to 14622 and that of a 13611 to 14624. It is cut to 31
        // characters, and substr accepts a shorter or empty unit as it is.
        r.InsertAfterCurrent(r.old.is(1016) ? 14622 : 14624, parts->unit.substr(0, kLongestUnit));
    }
}

// Serves two windows of data versions, 1601 to 1630 and 1701 to 1702. Where it ran, the Otherwise
// row of 7004 holds back, even if the value was 2 and stayed.
void SetTo10Unless2(T1& r) {
    if (r.old.integer() != 2)
        r.SetValue("10");
}

// Brings the records behind a 7004 up to date, while the 7004 itself keeps its value. That value,
// the kind, decides what the 14530 and the 14552 get.
void Expand7004(T1& r) {
    const int kind = r.old.integer();
    OldRecord record = r.following();
    if (record.is(14530) && IsOneOf(record.integer(), 1, 3)) {
        // For kind 1 the first character of the text is replaced, so "3" becomes "8" and whatever
        // follows it is kept. For other kinds the 14530 is copied unchanged.
        KeywordStream records{record.as(14530, kind == 1 ? "8" + record.text.substr(1) : record.text)};
        // The value is that of the record as read, so a 3 still counts here when the copy already
        // says 8. It gives the rows 2003, 2002, 2001, 2000 and 1999, each with code 12, ahead of
        // the 2004 row that a 1 gets too.
        for (int year = 2003; record.integer() == 3 && year >= 1999; --year)
            records.Append(14611, WithCode(std::to_string(year), 12));
        records.Append(14611, "2004 12");
        r.stream.ReplaceRecord(record.position, records);
        // The single record has grown to several, so the step to the next one goes by the size of
        // the replacement and not by the old end.
        record = r.at(record.position + records.size());
    }
    // Without a 14530 to expand, record is still the one right behind the 7004, so the 14520 is
    // found in both cases. The 14552 goes between it and the start of its linked rows.
    if (record.is(14520) && r.after(record).is(kLinkedRowsStart))
        r.InsertRecordAt(record.end, 14552, kind == 3 ? "11" : "10");
}

// A year becomes a code: 1998 gives 2 and 1999 gives 1. Values below 1901 are left alone, so a
// record that already holds a code passes through unchanged.
void YearToCode(T1& r) {
    if (r.old.integer() >= 1901)
        r.SetValue(r.old.integer() < 1999 ? "2" : "1");
}

// Works out a 14243 from the rest of the section as 12078 less 12930, once for the main amount and
// once for the 9951 amount. For 12078 of 5000 with a 9951 of 4000, and 12930 of 1000 without one,
// the results are 4000 and 3000.
void Derive14243(T1& r) {
    constexpr double kThreshold = 1200;
    struct Amounts {
        double main = 0;
        double quebec = 0;
    } plus, minus;
    for (const OldRecord& record : r.restOfSection()) {
        // A section that has a 14243 keeps it, and nothing is derived.
        if (record.is(14243))
            return;
        // A record without a 9951 behind it counts with its own amount on both sides. The amounts
        // are assigned and not added, so of several records with the same keyword the last one
        // counts.
        if (const OldRecord next = r.after(record); record.is(12078, 12930))
            (record.is(12078) ? plus : minus) = {record.amount(), (next.is(9951) ? next : record).amount()};
    }
    // Each difference stops at zero, so a 12930 larger than the 12078 gives no negative amount.
    const double main = std::max(plus.main - minus.main, 0.0);
    const double quebec = std::max(plus.quebec - minus.quebec, 0.0);
    // The larger of the two results is compared: 1199 leaves the section as it is, while 1200 goes
    // on.
    if (AmountExceeds(kThreshold, std::max(main, quebec)))
        return;
    // The 9951 is inserted before the 14243 although it belongs behind it: both go in right after
    // the current record, so the one inserted last comes first. Equal amounts need no 9951.
    if (!AmountsEqual(main, quebec))
        r.InsertAfterCurrent(9951, AsCents(quebec));
    r.InsertAfterCurrent(14243, AsCents(main));
}

// Makes a 15947 out of the 9951 that follows, or, if there is none, out of the record's own text
// when the section has a 14570 of 1. Programs before 3001 get code 1 with it; from 3001 on the
// 15947 carries no added code, in line with Split15947, which takes the codes off.
void Derive15947(T1& r) {
    const std::string code = r.programVersion() < 3001 ? " 1" : "";
    const OldRecord next = r.following();
    if (next.is(9951))
        r.Rewrite(next, 15947, next.text + code);
    else if (std::ranges::any_of(r.restOfSection(),
                                 [](const OldRecord& o) { return o.is(14570) && o.integer() == 1; }))
        r.InsertRecordAt(next.end, 15947, r.old.text + code);
}

// Replaces a country written as text by its number. The row's ValueIs({0}) lets in texts that
// don't read as a number, so existing codes are not looked up here.
void CountryToCode(T1& r) {
    constexpr int kOtherCountry = 256;
    constexpr std::pair<std::string_view, int> kCountries[] = {
        {"USA", 1},    {"UNITED STATES", 1}, {"EU", 1},       {"Etats-Unis", 1}, {"ISRAEL", 111},
        {"ISR", 111},  {"FRANCE", 75},       {"FRA", 75},     {"UK", 81},        {"UNITED KINGDOM", 81},
        {"GBR", 81},   {"Royaume-Uni", 81},  {"GERMANY", 59}, {"Allemagne", 59}, {"DEU", 59},
        {"CHINA", 44}, {"CHINE", 44},        {"CHN", 44},
    };
    // Names in both languages and short forms share a code: "FRANCE" and "FRA" both give 75. The
    // first match ends the search and the action.
    for (const auto& [name, code] : kCountries)
        if (CompareIgnoringSeparators(name, r.old.text) == 0)
            return r.SetValue(std::to_string(code));
    // A country that isn't in the list keeps its text, as a free-text value under code 256.
    r.SetValue(MakeFreeTextValue(kOtherCountry, r.old.text));
}

// Amounts below 1 are taken as fractions, so 0.25 becomes 25, while 1 and above count as
// percentages already and stay.
void FractionToPercent(T1& r) {
    if (r.old.amount() < 1)
        r.SetValue(AsCents(r.old.amount() * 100));
}

// Moves the contents of the first 15739 section behind the current 12461 of kind 37. The snapshot
// of the records is taken once and its positions are used throughout, which is why the insertion,
// which shifts what lies behind it, comes last.
void Absorb15739Section(T1& r) {
    const OldRecords all = r.run(r.stream.NextPosition(0), [](const OldRecord&) { return true; });
    const auto head = std::ranges::find(all, 15739, &OldRecord::keyword);
    // With more than one 12461 of kind 37 it is unclear which should take the section, so nothing
    // moves. A 15739 still in place is turned into a 12461 of kind 37 by the retired rules, under
    // the same gate.
    if (head == all.end() ||
        std::ranges::count_if(all, [](const OldRecord& o) { return o.is(12461) && o.integer() == 37; }) != 1)
        return;
    KeywordStream moved;
    r.Delete(*head);
    // Stops before kGroupEnd, so the old section keeps its end mark and loses the contents.
    for (auto record = head + 1; record != all.end() && !record->is(kGroupEnd); ++record) {
        moved.Append({record->copy()});
        r.Delete(*record);
    }
    r.InsertBehind(moved);
}

// Turns "2016-05-31 11" into "31-05-2016 11". The first part must have four characters, so a date
// that already starts with the day is left alone, as is a text without exactly three parts.
void PutDayFirst(T1& r) {
    const std::string date = r.old.firstWord();
    if (const auto parts = Split(date, '-'); parts.size() == 3 && parts[0].size() == 4)
        r.SetValue(
            WithCode(std::string(parts[2]).append("-").append(parts[1]).append("-").append(parts[0]), 11));
}

// Clears away the current code 11 entry when a later one exists; the last has none behind it and
// stays. Outside a conversion run nothing is deleted.
void KeepLastProgress11(T1& r) {
    const auto later = r.CountKeywordOccurrences(kw::Progress, r.position, 11);
    if (!r.inConversionRun() || later.count == 0)
        return;
    // Walks from the start of the stream to the first code 11 entry and remembers the last
    // kGroupEnd passed on the way, so from ends up at the mark that closes the section before it.
    KwRdr::Position from = 0;
    for (const OldRecord& record :
         r.run(0, [](const OldRecord& o) { return !o.is(kw::Progress) || o.code() != 11; }))
        if (record.is(kGroupEnd))
            from = record.position;
    // Without a section before it, the deletion must not reach back over the stream's other records.
    if (from == 0)
        from = r.position;
    // The range begins with that end mark and stops short of sectionEnd, so the record at
    // sectionEnd stays.
    for (const OldRecord& record :
         r.run(from, [&](const OldRecord& o) { return o.position < later.sectionEnd; }))
        r.Delete(record);
}

// Outside a numbered group the record is skipped. Otherwise a 4 as the tenth character, index 9,
// becomes a 5; finding it there also shows that the text is long enough for replace, which throws
// on a position past the end.
void Correct12520(T1& r) {
    if (r.groupNumber == 0)
        Skip(r);
    else if (CharAt(r.old.text, 9) == '4')
        r.SetValue(std::string(r.old.text).replace(9, 1, "5"));
}

// 1996 becomes "00-00-1996", with zeros for the unknown day and month. This is the layout that the
// 12685 row of the retired rules expects, as it reads the last two digits from index 8.
void YearToDate(T1& r) {
    if (r.old.integer() > 1990)
        r.SetValue("00-00-" + std::to_string(r.old.integer()));
}

// Become changes the record in the stream while r.old keeps the text as read, so the amount is
// still there for the 13515 behind it.
void OpenSlip18(T1& r) {
    r.Become(12461, "18");
    r.InsertAfterCurrent(13515, r.old.firstWord());
}

// The code is checked here and not by a test of the row, so the row counts as run for other codes
// too. For data that its gate admits, the Otherwise row with MergeRun behind it therefore gives
// way.
void Rename16To13352(T1& r) {
    if (r.old.code() == 16)
        r.SetCurrentKeyword(13352);
}

// A run that starts with one of the codes becomes a single line; lines of other codes stay.
Action MergeRun(Numbers codes, int mergedCode) {
    // With 9 and 10 among the codes and 22 as the merged one, lines of 100 code 9, 50 code 4 and
    // 20 code 10 become one of 120 code 22, and the 50 stays. If the run starts with another code,
    // nothing is merged.
    return [=](RuleReader& r) {
        const auto merges = [&](const OldRecord& o) { return std::ranges::count(codes, o.code()) != 0; };
        const OldRecords run = r.runOf(r.old.keyword);
        if (run.empty() || !merges(run.front()))
            return;
        double total = 0;
        for (const OldRecord& record : run) {
            if (merges(record)) {
                total += record.amount();
                r.Delete(record);
            }
        }
        // Written after the deletions, because the current record may itself be among those
        // deleted and has to carry the total.
        r.SetValue(WithCode(AsCents(total), mergedCode));
    };
}

// Applies after a section of kind 1 or 2, as last12309Kind records it from the 13523 row or
// Convert12309. The year becomes the code of a 14138.
void AddStartYear(T1& r) {
    if (!IsOneOf(r.last12309Kind, 1, 2))
        return;
    const OldRecord next = r.following();
    // A 12636 right behind has not had its turn yet, so it is read directly if its year is after
    // 1980. Otherwise startYear serves, which the retired row of 12636 fills from an earlier one.
    AppendCode(next.is(12636) && next.integer() > 1980 ? next.integer() : r.startYear, 14138)(r);
    // Back to the default, so that a remembered year is used for one record and doesn't spill over
    // to the next.
    r.startYear = T1::kDefaultStartYear;
}

// The 9951 goes if its text contains a ^; one without it is kept.
void DeleteCalculatedQuebecAmount(T1& r) {
    if (const OldRecord next = r.following(); next.is(9951) && Contains(next.text, "^"))
        r.Delete(next);
}

// False in a single case: edition 8, data of exactly 2510, a program after 3214, and a 16420 right
// behind the first end of linked rows. The address is then left where it is; in all other cases
// MoveAddressToOwnRow runs.
bool LacksAddressRow(const T1& r) {
    return !(r.utility.IsCustomVersion(8) && r.dataVersion == 2510 && r.programVersion() > 3214 &&
             r.after(r.first({kLinkedRowsEnd})).is(16420));
}

// A sub-value from 9950 to 9968 right behind the record becomes the 14910. Without one the
// record's own value is copied, unless a 14910 is there already or the next record has the number
// 0.
void Derive14910(T1& r) {
    const OldRecord next = r.following();
    if (next.keyword >= 9950 && next.keyword <= 9968)
        r.Rename(next, 14910);
    else if (!next.is(0, 14910))
        CopyBehind(14910)(r);
}

// Collects the unbroken run behind the current record. The 9951 records are let through so that
// they don't cut the run short, and callers must pass over them. Records are read as they stand
// now, so changes by an earlier row are seen.
OldRecords AmountsAfter(const T1& r, int keyword) {
    return r.run(r.here().end, [&](const OldRecord& o) { return o.is(keyword, 9951); });
}

void Rename13996Run(T1& r) {
    for (const OldRecord& record : AmountsAfter(r, 13996))
        if (record.is(13996))
            r.Rename(record, 14567);
}

// The amounts before 2001 reappear in the 14143 section of kind 8.
void Split14567Run(T1& r) {
    // On old data read by a new program the row with Rename13996Run comes first, and the 14567
    // records it makes are handled here. The code is a year: 2001 and later become 15246, earlier
    // ones are deleted.
    for (const OldRecord& record : AmountsAfter(r, 14567))
        if (record.is(14567))
            r.Rename(record, record.code() >= 2001 ? 15246 : kDeletedRecord);
    // Adds the section just with its 14143, and only if there are amounts to put in it and no such
    // section was seen. InsertAmounts1998 supplies the amounts when that 14143 has its turn.
    if (!r.seen14143Kind8 && r.amounts1998 != decltype(r.amounts1998){})
        r.stream.Insert(r.first({kGroupEnd}).end, Section(133, {{14143, "8"}}));
}

// Adds up a run of 14032 records into one 14902 behind it. Where a record has sub-values, they
// count in its place: 100 with a sub-value of 60, then a plain 40, give 100.
void Total14902(T1& r) {
    const OldRecords run =
        r.run(r.position, [](const OldRecord& o) { return o.is(14032) || o.isSubValue(); });
    // The row runs again for each 14032 of the run. The deleted sub-value or the 14902 behind the
    // later ones shows that the total has been made.
    if (run.empty() || r.after(run.back()).is(kDeletedRecord, 14902))
        return;
    double total = 0;
    for (const OldRecord& record : run) {
        // A record's sub-values lie behind it, so they are still undeleted when the record itself
        // is judged.
        if (record.isSubValue() || !r.after(record).isSubValue())
            total += record.amount();
        if (record.isSubValue())
            r.Delete(record);
    }
    r.InsertRecordAt(run.back().end, 14902, AsCents(total));
}

// Moves the section's amount to buffer 52 as a 14304, with the kind translated into a code: kind 2
// gives code 1. The map's at throws on other kinds, so the row's ValueIs must list exactly these
// four. The amount is gathered before the section is dropped.
void Regroup14143(T1& r) {
    const NumberMap codes = {{1, 4}, {2, 1}, {5, 6}, {6, 7}};
    const OldRecord amount = r.following();
    r.regroupBuffer = 52;
    r.Gather(52, amount, 14304, WithCode(amount.text, codes.at(r.old.integer())), GroupMode::AddAmountByCode);
    r.DeleteCurrent();
    DropRestOfSection(r);
}

// Index 0 gets code 15, index 1 code 16 and so on. Amounts are set to zero as they are written, so
// another 14143 doesn't repeat them; a sub-amount follows its main amount as a 9951.
void InsertAmounts1998(T1& r) {
    KeywordStream records;
    for (std::size_t year = 0; year < r.amounts1998.size(); ++year) {
        if (r.amounts1998[year] == 0)
            continue;
        records.Append(14304,
                       WithCode(AsCents(std::exchange(r.amounts1998[year], 0)), 15 + static_cast<int>(year)));
        if (r.subAmounts1998[year] != 0)
            records.Append(9951, AsCents(std::exchange(r.subAmounts1998[year], 0)));
    }
    r.InsertBehind(records);
}

// Joins directly adjacent sections of kind 130 into the first. The end mark of one and the start
// mark of the next go together, so the marks stay paired, and the last section's end closes the
// whole.
void MergeSections130(T1& r) {
    r.SetValue("2");
    for (OldRecord record = r.following(); record.position < r.stream.size(); record = r.after(record)) {
        if (record.is(kGroupEnd)) {
            const OldRecord start = r.after(record);
            if (!start.is(kGroupStart) || start.integer() != 130)
                return;
            r.Delete(record);
            r.Delete(start);
        } else if (record.is(14150, 14152, 14153, 14154, 14156, 14157, 14158, 14159)) {
            // The joined part keeps no second 14150, so this action doesn't start again further
            // on.
            r.Delete(record);
        }
    }
}

// The count is compared before it goes up, so the first two sections pass and the third and later
// ones are emptied. One with nothing behind its 14170 is dropped as well, but has been counted.
void KeepTwo14170Sections(T1& r) {
    if (r.count14170++ >= 2)
        DropRestOfSection(r);
    else if (r.following().is(kGroupEnd))
        Steps({DropRestOfSection, Skip})(r);
}

// The first record of a keyword stays and its repeats go, even across section marks, until some
// other keyword ends the run. ReplaceRecord with nothing takes the record out of the stream, so
// the loop works from the back to keep the earlier positions valid.
void RemoveLaterRepeats(T1& r) {
    OldRecords run = r.run(r.old.end, [](const OldRecord& o) {
        return o.is(14170, 14171, 14172, 14173, kGroupStart, kGroupEnd);
    });
    for (; !run.empty(); run.pop_back())
        if (run.back().is(r.old.keyword))
            r.stream.ReplaceRecord(run.back().position, {});
}

// Writes what is left of the yearly amounts into a section of its own at the end of the stream,
// once per reader.
void AppendUnusedAmounts2000(T1& r) {
    if (std::exchange(r.seen14592, true))
        return;
    KeywordStream unused;
    int year = 2000;
    for (double& amount : r.amounts2000) {
        // amountsKind2 is used up from the earliest year on. With 100 for 2000, 50 for 2001 and
        // 120 to use, the first year takes 100 and the second 20, which leaves 30 with code 2001.
        // The lower limit of 0 keeps a negative amount from adding to the rest.
        const double used = std::max(std::min(amount, r.amountsKind2), 0.0);
        amount -= used;
        r.amountsKind2 -= used;
        if (AmountExceeds(amount, 0))
            unused.Append(14592, WithCode(AsCents(amount), year));
        ++year;
    }
    if (unused.empty())
        return;
    // The heading goes in after the test for empty, which it would otherwise defeat.
    unused.Insert(0, {{14590, "6"}});
    r.stream.Append(Section(187, unused));
}

// An e with an acute accent in the old code page gives such a text away.
void ConvertOemText(T1& r) {
    if (Contains(r.old.text, "\x82"))
        r.Become(15053, OemToAnsi(r.old.text));
}

// Wants two, two and four digits at indexes 0, 3 and 6 and at least one more character behind
// them; the separators may be anything. The placeholders of both languages count as dates, so a
// text that has one doesn't get another.
bool StartsWithDate(std::string_view text) {
    return (text.size() > 10 && IsAllDigits(text.substr(0, 2)) && IsAllDigits(text.substr(3, 2)) &&
            IsAllDigits(text.substr(6, 4))) ||
           StartsWithIgnoringCase(text, "jj-mm-aaaa") || StartsWithIgnoringCase(text, "dd-mm-yyyy");
}

void InsertDatePlaceholder(T1& r) {
    constexpr std::size_t kLongest = 60;
    // Read anew and not from r.old, because the row with ConvertOemText may have just changed the
    // text.
    const OldRecord record = r.here();
    const char* date = r.taxReturn().language() == Language::French ? " jj-mm-aaaa " : " dd-mm-yyyy ";
    // "5 Rent" becomes "5 dd-mm-yyyy Rent", cut to 60 characters at the end, so the first word and
    // the date survive.
    if (!StartsWithDate(record.rest()))
        r.SetValue((record.firstWord() + date + record.rest()).substr(0, kLongest));
}

// 15 becomes 1500. A code of 0 or above 9999 is left alone.
void Scale14576Code(T1& r) {
    if (r.old.code() >= 1 && r.old.code() <= 9999)
        SetCode(r.old.code() * 100)(r);
}

// The code is taken off first but remains readable in r.old, and a 2 lives on as a 16139 in front.
void Split15947(T1& r) {
    KeepAmountOnly()(r);
    if (r.old.code() == 2)
        r.InsertBeforeCurrent(16139, "1");
}

// Built on the first call and shared by all readers, so anything that changes belongs in the
// reader and not in a row. Data 1650 of year 2004 misses both windows of 7004 and is expanded by
// the Otherwise row; data 1702 falls in the second window and is not. A new row must be placed
// with regard to the Otherwise rows of its keyword.
const RuleTable<T1>& Conversions() {
    constexpr Gate k1995To1996 = Years(1995, 1996);
    constexpr Gate k1996To1997 = Years(1996, 1997);
    static const RuleTable<T1> kRules = {
        {{kw::Province}, kAlways, [](T1& r) { r.jurisdictionCode = r.old.integer(); }},
        {{1016, 13611}, UpTo(1900).since(2005), SplitOffUnit},
        {{7004}, UpTo(1630).dataFrom(1601).since(2003), SetTo10Unless2},
        {{7004}, UpTo(1702).dataFrom(1701).since(2003), SetTo10Unless2},
        {{7004}, Otherwise(UpTo(1803).since(2004)), Expand7004},
        {{10003}, kAlways, Skip},
        {{11015}, Before(1312), YearToCode},
        {{12002}, Since(2011), LivesIn(8), MapValue({{23, 17}, {24, 18}})},
        {{12004}, UpTo(1702).year(2003), CodeIs({5}), Skip},
        {{12004}, Before(3801).since(2024), FollowsKind7Business, MoveToLinkedRow(17067)},
        {{12074}, UpTo(1429).program(1400), ValueIs({1999}), Derive14243},
        {{12075}, UpTo(2922).program(2921).since(2016), Derive15947},
        {{12173}, UpTo(2301).program(2301).since(2009), ValueIs({0}), CountryToCode},
        {{12174}, Before(1020), CodeIs({2}), Become(13881, "1")},
        {{12301, 12783}, UpTo(805).year(1995), FractionToPercent},
        {{12431}, Before(1020), KeyIs({1, 6}), AppendCode(32, 12432)},
        {{12432}, Before(1020), KeyIs({3, 8, 9}), MapCode({{9, 4}})},
        {{12432}, Before(1020), KeyIs({12}), MapCode({{9, 24}})},
        {{12452, 13202, 13203, 13209}, Since(2011), Both(Not(IsEmpty), CodeIs({0})), SetCode(99)},
        {{12461}, UpTo(1010).year(1996), MapValue({{6, 5}, {12, 4}, {13, 4}, {14, 4}, {15, 4}})},
        {{12461}, Before(3012).since(2016), ValueIs({37}), Absorb15739Section},
        {{12461}, Before(3030).since(2017), MapValue({{4, 13}})},
        {{12478}, Before(1301), RenameNext(9951, 14217)},
        {{13628}, Before(1301), RenameNext(9951, 14216)},
        {{12488}, Before(1020), KeyIs({5}), SetCode(1, 12490)},
        {{12493}, k1996To1997, KeyIs({12}), MapCode({{2, 5}})},
        {{12493}, k1996To1997, KeyIs({13}), MapCode({{2, 4}})},
        {{kw::Progress}, Before(3033).since(2016), CodeIs({11}), PutDayFirst},
        {{kw::Progress}, Otherwise(), Both(Edition(6), CodeIs({11})), KeepLastProgress11},
        {{12520}, UpTo(805).year(1995), Correct12520},
        {{12522}, UpTo(1716).year(2003), MapCode({{10, 23}})},
        {{12522}, Years(2004, 2004), MapCode({{10, 23}})},
        {{12522, 12526, 12537}, k1996To1997, MapCode({{8, 10}})},
        {{12633}, k1995To1996, MapValue({{5, 14}, {10, 14}, {6, 12}})},
        {{12633}, Before(3111).since(2017), MapValue({{5, 10}, {8, 11}})},
        {{12685}, k1995To1996, YearToDate},
        {{12722}, Years(1995, 1995), MapCode({{1, 17}, {2, 18}}, 12720)},
        {{12727}, UpTo(1702).year(2003), MapCode({{56, 4}, {57, 4}, {58, 11}, {59, 11}})},
        {{12727}, Before(3801).since(2024), FollowsKind7Business, MoveToLinkedRow(17071)},
        {{12729}, k1995To1996, KeyIs({2}), SetCode(18, 12727)},
        {{12766}, Before(1020), CodeIs({1}), OpenSlip18},
        {{12778}, UpTo(2400).since(2010), Skip},
        {{12778}, UpTo(2414).year(2011), Skip},
        {{12811},
         kAlways,
         &T1::readsWebData,
         [](T1& r) { r.Become(14400, DecodePercentEscapes(r.old.text)); }},
        {{13186, 13569}, k1996To1997, KeyIs({5, 6, 15}), MapCode({{1, 4}})},
        {{13186, 13569}, k1996To1997, KeyIs({12, 13, 14}), MapCode({{1, 5}})},
        {{13304}, Before(1020), CodeIs({0}), [](T1& r) { AppendCode(r.taxReturn().IsQReturn() ? 2 : 1)(r); }},
        {{13351, 13352, 13408, 13930}, k1996To1997, KeyIs({1}), MoveToBuffer(11, GroupMode::AddAmountByCode)},
        {{13351}, Otherwise(Before(1108)), Rename16To13352},
        {{13351}, Otherwise(UpTo(1419).program(1400)), MergeRun({9, 10, 11, 12, 13, 17, 18, 19, 21}, 22)},
        {{13351}, Before(3111).since(2017), MergeRun({8, 22}, 3)},
        {{13352}, Otherwise(Before(1108)), CodeIs({0}), AppendCode(20)},
        {{13523}, kAlways, [](T1& r) { r.last12309Kind = r.old.integer(); }},
        {{13528}, Before(1222), AddStartYear},
        {{13572}, Before(2126).since(2008), MapValue({{66, 59}})},
        {{13572},
         UpTo(2931).program(3001).since(2016),
         ValueIs({19, 20, 21, 24, 27, 29, 34, 36}),
         RenameInRow({{13584, 16081}})},
        {{13575}, Before(2014).year(2006), Not(LivesIn(1)), DeleteCalculatedQuebecAmount},
        {{13575, 13656},
         UpTo(2101).since(2007),
         MapCode({{3, 9661},
                  {4, 9665},
                  {7, 9799},
                  {9, 9662},
                  {10, 9802},
                  {13, 9764},
                  {15, 9663},
                  {21, 9713},
                  {22, 9822},
                  {28, 9897},
                  {32, 9714},
                  {36, 9801},
                  {38, 9814},
                  {40, 9831},
                  {41, 9815},
                  {42, 9836}},
                 13656)},
        {{13608, 14195}, Before(1926).since(2006), DeriveClassFromRow},
        {{13616}, Before(1736).since(2004), RenameNext(9951, 14580)},
        {{13635}, UpTo(3130).program(3133).since(2018), LacksAddressRow, MoveAddressToOwnRow},
        {{13706}, Before(1736).since(2004), RenameNext(9951, 14589)},
        {{13800}, Before(1020), CodeIs({0}), AppendCode(1)},
        {{13979}, UpTo(2001).program(1936).since(2006), Derive14910},
        {{13995}, UpTo(1810).program(1801).since(2004), ValueIs({3, 4, 6}), Rename13996Run},
        {{13995}, Before(2133).since(2008), ValueIs({6}), Split14567Run},
        {{14032}, UpTo(2001).program(1936).since(2006), LivesIn(1), Total14902},
        {{14143}, UpTo(1419).program(1400), ValueIs({1, 2, 5, 6}), Regroup14143},
        {{14143}, Otherwise(UpTo(2133).program(2133).since(2008)), InsertAmounts1998},
        {{14148}, UpTo(1620), RenameNext(9956, kDeletedRecord)},
        {{14150}, Before(1512), MergeSections130},
        {{14170}, UpTo(2319).program(2200), KeepTwo14170Sections},
        {{14171, 14172, 14173}, UpTo(2319).program(2200), RemoveLaterRepeats},
        {{14200}, Before(1501), AppendCode(2)},
        {{14246}, Years(2004, 2004), MapValue({{19, 12}, {20, 13}})},
        {{14270, 14360}, UpTo(1622).since(2003), MapCode(Sequence(16, 19, 1999, 1))},
        {{14275}, UpTo(2922).program(3005).year(2016), MapCode({{2015, 32}})},
        {{14356},
         Before(1726).since(2004),
         MapValue({
             {231000, 236000}, {231210, 236110}, {231300, 237000}, {232000, 238990}, {232910, 238990},
             {232920, 238990}, {232110, 238910}, {232200, 238100}, {232300, 238190}, {232310, 238140},
             {232320, 238150}, {232330, 238160}, {232340, 238170}, {232400, 238390}, {232410, 238310},
             {232440, 238310}, {232420, 238340}, {232430, 238330}, {232450, 238320}, {232460, 238350},
             {232510, 238210}, {232520, 238220},
         })},
        {{14396}, UpTo(1820).since(2004), AppendUnusedAmounts2000},
        {{14561, 15053}, UpTo(1620), ConvertOemText},
        {{14561, 15053}, UpTo(1735).since(2004), HasCode, InsertDatePlaceholder},
        {{14576}, Before(3303).since(2019), Scale14576Code},
        {{14591}, UpTo(1820).since(2004), KeyIs({6}), Skip},
        {{14621}, Before(3111).since(2017), CodeIs({8}), KeepAmountOnly()},
        {{14922, 14924}, Before(2920).since(2015), AppendCode(13)},
        {{14927}, Before(3012).since(2016), AppendCode(1)},
        {{15079}, Before(1312), RenameNext(9951, 14232)},
        {{15448, 15453}, UpTo(2410).program(2401).since(2010), HasCode, CutCode()},
        {{15947}, UpTo(2931).program(3001).since(2016), Split15947},
        {{16420}, Before(3421).since(2021), Both(Edition(8), NextIs({16420})), Delete},
        {{16420}, Before(3421).since(2021), Edition(8), RenameNext(kLinkedRowsEnd, kDeletedRecord)},
        {{17038}, Before(1020), Both(ValueIs({2}), NextIs({12095, 13783})), Become(12461, "19")},
    };
    return kRules;
}

// A day and month is stored with a year, which is always the open one.
void MoveDayMonthToTaxYear(T1& r) {
    const KeywordDictionary& dictionary = r.taxReturn().dictionary();
    // A keyword that the dictionary doesn't know is looked up as index 0.
    const int index = dictionary.FindKeywordIndex(r.stream.KeywordAt(r.position)).value_or(0);
    if (dictionary.GetKeywordDataType(index) != DataType::DayMonth)
        return;
    const OldRecord record = r.here();
    // Finds the second dash. Without a first one, npos + 1 wraps to 0 and the second search fails
    // as well, so the test for npos covers both cases.
    const std::size_t dash = record.text.find('-', record.text.find('-') + 1);
    // For tax year 2017, "31-12-2015" becomes "31-12-2017". A year of 1000 or less, such as 0000,
    // is left as it is.
    if (record.text.size() >= 10 && dash != std::string::npos &&
        TextToInt(record.text.substr(dash + 1)) > 1000)
        r.Rewrite(record, record.keyword,
                  std::string(record.text).replace(dash + 1, 4, std::to_string(r.taxYear())));
}

}  // namespace

// The dates come last, since the rules may have changed the keyword, and with it the data type, or
// the text. They are also checked for records without a rule, for which ApplyRules returns early.
void KwRdrT1::ConvertKeyword(int) {
    ApplyRules(*this, {&Conversions()});
    MoveDayMonthToTaxYear(*this);
}

}  // namespace korvan
