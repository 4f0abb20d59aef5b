// The keywords of a corporation up to 25300 that still exist, but whose meaning or coding has changed.
#include <fmt/format.h>

#include <array>
#include <map>
#include <ranges>

#include "kernel/text/identifiers.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/upgrade/actions.h"
#include "records/upgrade/kw_rdr_t2.h"

namespace korvan {
namespace {

using namespace upgrade;
using T2 = KwRdrT2;

// Upper length handed to InsertWordAfterFirst. When that yields no text, the callers fall back on
// the old text or leave the record as it stands.
constexpr std::size_t kLongestValue = 255;

// "%d %s": an amount with the rest of the old value, when there was one.
std::string WithRest(long long amount, const OldRecord& record) {
    // An empty rest must not leave a trailing blank: 140 with rest "5" gives "140 5", and without
    // a rest just "140".
    const std::string rest = record.rest();
    return rest.empty() ? std::to_string(amount) : std::to_string(amount) + " " + rest;
}

// Compares the first value of the enclosing section, not the value of the record being converted.
Test FirstValueIs(int value) {
    return [=](const RuleReader& r) { return r.sectionFirstValue == value; };
}

// The kOldRows rules that delete or rename records, or add a row start, test this. NumberOldRow
// has no such test in the table because it handles both states itself.
bool OldRowsWritten(const T2& r) {
    return r.oldRows == T2::OldRows::Written;
}

// The flag is set before the status is looked at, so even a status without a 241 counterpart uses
// up the one conversion that the rule's test allows. For 1 to 3 and 5 to 7 the 240 record stays
// and gains a 241 in front; for 4 the record itself turns into 241 "3".
void SetStatusCode(T2& r) {
    r.statusCodeDone = true;
    const int status = r.old.integer();
    if (IsOneOf(status, 1, 2, 3))
        r.InsertBeforeCurrent(241, "1");
    else if (status == 4)
        r.Become(241, "3");
    else if (IsOneOf(status, 5, 6, 7))
        r.InsertBeforeCurrent(241, "2");
}

// Replaces a two-digit type and keeps whatever follows it: "16" becomes "7". It depends on the
// rule's ValueIs({15, 16, 17}), since substr(2) throws on a text shorter than two characters.
void CorporationTypeTo7(RuleReader& r) {
    r.SetValue("7" + r.old.text.substr(2));
}

// AppendCode builds an action, which is run at once on the same reader. The code is 10 when 2 is
// in the collected list, otherwise 4.
void AddProvinceCode(RuleReader& r) {
    AppendCode(r.CollectedListContains(2) ? 10 : 4)(r);
}

// The version check sits here and not in the rule's gate because it depends on the record. Data of
// exactly version 1324 still qualifies for values 2 and 6, but not for 3 or 10; older data
// qualifies with any value.
bool Before1324ForRole(const T2& r) {
    constexpr int kVersion = 1324;
    return (r.dataVersion < kVersion || (r.dataVersion == kVersion && IsOneOf(r.old.integer(), 2, 6))) &&
           r.programVersion() >= kVersion && r.InCatalogue(27036);
}

void RecodeRole(RuleReader& r) {
    MapValue({{2, 4}, {3, 5}, {6, 7}, {10, 9}})(r);
    if (IsOneOf(r.old.integer(), 4, 5, 7, 9))
        r.InsertAfterCurrent(27036, "1");
}

// The share that an old record kept apart now leads the officer's value.
void TakeShareOf20551(RuleReader& r) {
    // The search covers at most six records after the current one and stops at a group boundary,
    // so that a share from a neighbouring section is not picked up.
    constexpr int kLookAhead = 6;
    // Stands when no 20551 is found within reach.
    std::string share = "100.00";
    OldRecord record = r.following();
    for (int count = 0; count < kLookAhead && record.position < r.stream.size();
         ++count, record = r.after(record)) {
        if (record.is(kGroupStart, kGroupEnd))
            break;
        if (record.is(20551)) {
            share = record.text;
            break;
        }
    }
    // Only the first word gives way to the share: "50 3" with a 20551 of "25.00" becomes "25.00
    // 3". The 20551 record itself is not removed here.
    const std::string rest = r.old.rest();
    r.SetValue(rest.empty() ? share : share + " " + rest);
}

// The amounts of a second 20710 section, of value 2, join those of the first one of value 1.
void MergeValue2Sections(RuleReader& r) {
    // The predicate accepts every record, so this is a snapshot from the current record onwards.
    // Positions taken from it are used after the deletions below, which relies on Delete leaving
    // the later positions valid.
    const OldRecords all = r.run(r.position, [](const OldRecord&) { return true; });
    const auto isOfValue = [](int value) {
        return [=](const OldRecord& o) { return o.is(20710) && o.integer() == value; };
    };
    // Without a section of value 2 there is nothing to join.
    const auto lastValue2 = std::ranges::find_if(all | std::views::reverse, isOfValue(2));
    if (lastValue2 == (all | std::views::reverse).end())
        return;
    // With no value 1 section to join, the last value 2 section simply takes over value 1 and
    // keeps its lines.
    if (std::ranges::none_of(all, isOfValue(1)))
        return r.Rewrite(*lastValue2, 20710, "1");

    KeywordStream texts;
    // Codes 2 to 6 and the keywords 20750, 20758 and 27501 cannot collide as keys. Looking up a
    // missing key creates a zero entry, so zero means "nothing held" and the tests look at
    // amounts, not at the size of the map.
    std::map<int, long long> held;  // by code of 20740, or by keyword
    const auto anyHeld = [&] {
        return std::ranges::any_of(held | std::views::values, [](long long a) { return a != 0; });
    };
    const auto anyHeldLine = [&] {
        return std::ranges::any_of(std::array{2, 3, 4, 5, 6}, [&](int code) { return held[code] != 0; });
    };
    // True between a 20710 of value 2 and the next group end. Records outside such a stretch are
    // passed over untouched.
    bool inValue2 = false;
    for (const OldRecord& record : all) {
        if (isOfValue(2)(record)) {
            r.Delete(record);
            inValue2 = true;
        } else if (record.is(kGroupEnd)) {
            inValue2 = false;
        } else if (!inValue2) {
        } else if (record.is(20730)) {
            texts.Append({record.copy()});
            r.Delete(record);
        } else if (record.is(20740)) {
            if (IsOneOf(record.code(), 2, 3, 4, 5, 6))
                held[record.code()] = record.integer();
            if (anyHeldLine())
                r.Delete(record);
        } else if (record.is(20750, 20758, 27501)) {
            held[record.keyword] = record.integer();
            r.Delete(record);
        }
    }

    // Cannot be the end of the list, because the case without a value 1 was dealt with above.
    const auto value1 = std::ranges::find_if(all, isOfValue(1));
    const auto sectionEnd =
        std::find_if(value1, all.end(), [](const OldRecord& o) { return o.is(kGroupEnd); });
    // Rewrites are only collected here. Applying them at once could change text lengths and shift
    // the section end, which is needed for the insertion first.
    std::vector<std::pair<OldRecord, std::string>> rewrites;
    for (auto record = value1; record != sectionEnd; ++record) {
        // std::exchange clears each amount as it is used, so that a second line with the same code
        // does not receive it again and only unmatched amounts remain. Say value 1 has 100 under
        // code 3, and value 2 has 40 under code 3 and 25 under code 5: the line becomes 140 with
        // code 3, and 25 with code 5 is left to be added.
        if (record->is(20740) && IsOneOf(record->code(), 2, 3, 4, 5, 6))
            rewrites.emplace_back(
                *record, WithCode(std::to_string(record->integer() + std::exchange(held[record->code()], 0)),
                                  record->code()));
        else if (record->is(20750, 20758, 27501))
            rewrites.emplace_back(
                *record, std::to_string(record->integer() + std::exchange(held[record->keyword], 0)));
    }
    // What found no partner becomes new lines: first the 20730 texts, then the keyword amounts,
    // then 20740 in order of code.
    if (anyHeld() || !texts.empty()) {
        KeywordStream added = texts;
        for (const int keyword : {20750, 27501, 20758})
            if (held[keyword] != 0)
                added.Append(keyword, std::to_string(held[keyword]));
        for (const int code : {2, 3, 4, 5, 6})
            if (held[code] != 0)
                added.Append(20740, WithCode(std::to_string(held[code]), code));
        // New lines go just before the group end, or to the end of the stream when the section is
        // not closed. This comes before the rewrites because it lies behind them all.
        r.stream.Insert(sectionEnd != all.end() ? sectionEnd->position : r.stream.size(), added);
    }
    // Back to front, so that a text of another length does not move a record still to be
    // rewritten.
    for (const auto& [record, text] : rewrites | std::views::reverse)
        r.Rewrite(record, record.keyword, text);
}

// Whatever the old 20760 said about its 20790 lines.
Action RecodeLinesOf20760(std::function<std::optional<int>(int kind, int code)> recode) {
    return [=](RuleReader& r) {
        // The recode function gets the first value of the 20760 and the code of each 20790; an
        // empty result leaves that line alone. Going backwards keeps the earlier positions right
        // even if a new code is longer or shorter.
        const OldRecords section = r.restOfSection();
        for (const OldRecord& record : section | std::views::reverse)
            if (record.is(20790))
                if (const auto code = recode(r.old.integer(), record.code()))
                    r.ReplaceCode(record, std::to_string(*code));
    };
}

void FirstCodeDigitTo7(RuleReader& r) {
    for (const OldRecord& record : r.restOfSection()) {
        if (!record.is(20790) || record.code() != 3)
            continue;
        std::string text = record.text;
        // The rest starts with the code, so its length from the end locates the digit: in "120 3"
        // the rest is one character long, index 4 is overwritten and the text becomes "120 7". The
        // length stays the same, which is why a forward loop will do.
        text[text.size() - record.rest().size()] = '7';
        r.Rewrite(record, record.keyword, text);
    }
}

// Kinds 11 and 12 are settled by their own table, so their code 11 stays as it is. For the other
// kinds 10 and 12 become 17, and 11 does so only under kind 3.
std::optional<int> Recode20790(int kind, int code) {
    if (IsOneOf(kind, 11, 12))
        return Lookup({{10, 15}, {12, 16}}, code);
    if (IsOneOf(code, 10, 12) || (kind == 3 && code == 11))
        return 17;
    return std::nullopt;
}

// Source and target are the same keyword, so occurrences within the section are merged without a
// rename.
void MergeWholeSection(RuleReader& r) {
    r.MergeKeywordOccurrences(r.old.keyword, r.old.keyword, RuleReader::Scope::Section);
}

// The target keyword and code are fixed when the table is built, while the source keyword is read
// from the record at run time. One factory can thus serve the rules for 20847, 20850 and 24350.
Rule<T2>::Action GrossUp(int keyword, int code) {
    return [=](T2& r) { r.MergeOccurrencesGrossedUp(r.old.keyword, keyword, code); };
}

// Later records of the same keyword and code, up to the end of the section or row, join the first.
void MergeSameCode(RuleReader& r) {
    // The sum starts with the current record: "100 5" followed by "40 5" becomes "140 5". Records
    // with another code are passed over without ending the search.
    long long total = r.old.integer();
    bool merged = false;
    for (const OldRecord& record : r.upTo({kGroupEnd, kLinkedRowsEnd})) {
        if (record.is(r.old.keyword) && record.code() == r.old.code()) {
            total += record.integer();
            r.Delete(record);
            merged = true;
        }
    }
    // A record without a partner keeps its exact text instead of being formatted anew.
    if (merged)
        r.SetValue(WithRest(total, r.old));
}

// Codes 6 and 8 became 7 and 9, which take in the amounts of their pair.
void MergePairs21121(RuleReader& r) {
    int code = r.old.code();
    // For 6 and 8 the code alone must change, so the record is rewritten even if nothing is
    // merged. A 7 or 9 is rewritten only if it absorbed something.
    bool changed = IsOneOf(code, 6, 8);
    if (changed)
        ++code;
    else if (!IsOneOf(code, 7, 9))
        return;
    long long total = r.old.integer();
    // Only 21121 records directly behind this one count. With 100 under code 6, then 50 under 7
    // and 20 under 8, the first becomes 150 under code 7 and the third stays for its own turn.
    for (const OldRecord& record : r.run(r.old.end, [](const OldRecord& o) { return o.is(21121); })) {
        if (IsOneOf(record.code(), code, code - 1)) {
            total += record.integer();
            r.Delete(record);
            changed = true;
        }
    }
    if (changed)
        r.SetValue(WithCode(std::to_string(total), code));
}

// Each jurisdiction's part becomes a line of its own; the main value goes to a jurisdiction left over.
void SplitParts21318(RuleReader& r) {
    constexpr int kFirstPartNumber = 9949;
    std::vector<int> placed;
    const OldRecords parts = r.subValuesOf(r.old);
    // Backwards, because each rewrite lengthens the text and would shift the parts after it.
    for (const OldRecord& part : parts | std::views::reverse) {
        // The jurisdiction is coded in the keyword: 9951 gives 2, so a part of "500" becomes a
        // 21318 with "500 2". Numbers from 30 up are written too, but not noted as placed.
        const int number = part.keyword - kFirstPartNumber;
        if (number < 30)
            placed.push_back(number);
        const auto text = InsertWordAfterFirst(part.text, std::to_string(number), kLongestValue);
        r.Rewrite(part, 21318, text.value_or(part.text));
    }
    // The first of 2, 9 and 12 in the collected list that has no part of its own gets the main
    // value. The search ends there even if the longer text does not fit; the record then stays as
    // it was.
    for (const int jurisdiction : r.GetCollectedList()) {
        if (IsOneOf(jurisdiction, 2, 9, 12) && std::ranges::count(placed, jurisdiction) == 0) {
            if (const auto text =
                    InsertWordAfterFirst(r.old.text, std::to_string(jurisdiction), kLongestValue))
                r.SetValue(*text);
            return;
        }
    }
    // Reached only when no such jurisdiction is left over for the main value.
    Skip(r);
}

void Add27237(RuleReader& r) {
    // A 27237 that already follows must not be doubled.
    if (!r.following().is(27237))
        r.InsertAfterCurrent(27237, "1");
}

// The old lines under 21609 become one linked row, across the sections that repeated it.
void ChainRows21609(RuleReader& r) {
    static const NumberMap kLines = {
        {21602, 27938}, {21604, 27939}, {21606, 27940}, {21607, 27941}, {21608, 27942}};
    KeywordStream block;
    // The replaced stretch begins behind the 21609, which therefore stays.
    const KwRdr::Position from = r.following().position;
    OldRecord record = r.following();
    while (record.position < r.stream.size()) {
        if (record.is(21601)) {
            block.Append({record.as(27937)});
            block.Append(kLinkedRowsStart, "222");
        } else if (record.is(21603)) {
            // A 21604 directly behind a 21603 becomes the second word of the same 27939. Moving on
            // to it here makes the common step at the end of the loop pass both. A 21604 on its
            // own gets its 27939 through kLines.
            const OldRecord next = r.after(record);
            if (next.is(21604)) {
                block.Append({record.as(27939, record.text + " " + next.text)});
                record = next;
            } else {
                block.Append({record.as(27939)});
            }
        } else if (const auto keyword = Lookup(kLines, record.keyword)) {
            block.Append({record.as(*keyword)});
        } else if (!record.is(21605)) {
            // Any record that is not one of the old lines closes the row; a 21605 is left out
            // without closing it. The chain goes on only if the second record after the closing
            // one is again a 21609 of value 1, as when one section ends and the next begins.
            block.Append(kLinkedRowsEnd);
            const OldRecord repeat = r.after(r.after(record));
            if (!repeat.is(21609) || repeat.integer() != 1)
                break;
            record = repeat;
        }
        record = r.after(record);
    }
    // After a break, the record that ended the chain is outside the replaced stretch and survives.
    // The boundaries between repeated sections are inside it and disappear.
    r.stream.Replace(from, record.position, block);
}

KeywordStream RowOf27290(const OldRecord& amount) {
    return LinkedRow("", {{27997, "1"}, amount.as(27290)});
}

void Insert27735(RuleReader& r) {
    // Behind the sub-values, if there are any, so that the new record does not separate them from
    // their main record.
    const OldRecords parts = r.subValuesOf(r.old);
    r.InsertRecordAt(parts.empty() ? r.old.end : parts.back().end, 27735, "1");
}

void MoveTo27290(RuleReader& r) {
    const bool moves = r.CollectedListContains(2);
    // A sub-value directly behind the record is removed in any case, but returns as a 27290 row
    // only if 2 was collected. Without a sub-value the row is made from the main value, and the
    // record itself stays.
    if (const OldRecord part = r.following(); part.isSubValue()) {
        r.Delete(part);
        if (moves)
            r.stream.Insert(part.end, RowOf27290(part));
    } else if (moves) {
        r.InsertBehind(RowOf27290(r.old));
    }
}

void SwapWordsOf21930(RuleReader& r) {
    const OldRecords rest = r.restOfRow();
    for (const OldRecord& record : rest | std::views::reverse) {
        if (!record.is(21930))
            continue;
        // "3 120" becomes "120 3" under 27841; a single word keeps its text and only the keyword
        // changes.
        const std::string second(FirstWord(SkipFirstWord(record.text)));
        r.Rewrite(record, 27841, second.empty() ? record.text : second + " " + record.firstWord());
    }
}

void Take27893From9951(RuleReader& r) {
    // The main value serves only if no 9951 is among the sub-values; with several, the last one
    // counts.
    double amount = r.old.amount();
    const OldRecords parts =
        r.run(r.old.end, [](const OldRecord& o) { return o.keyword >= kSubValueBase && o.keyword <= 9962; });
    for (const OldRecord& part : parts)
        if (part.is(9951))
            amount = part.amount();
    // Inserted before the 9951 records are taken out, since their removal would shift this
    // position. The removal then runs backwards for the same reason.
    r.InsertRecordAt(parts.empty() ? r.old.end : parts.back().end, 27893, AsDollars(amount));
    for (const OldRecord& part : parts | std::views::reverse)
        if (part.is(9951))
            r.stream.ReplaceRecord(part.position, {});
}

void NumberOldRow(T2& r) {
    // When old rows are written, a 23312 directly before a 25300 is superfluous; otherwise it
    // becomes the 25300 itself, with the next number of the count kept on the reader. In the other
    // state the record stays and only shows, as 1 or 2, whether there was a single old row.
    if (OldRowsWritten(r)) {
        if (r.following().is(25300))
            r.DeleteCurrent();
        else
            r.Become(25300, std::to_string(++r.oldRowCount));
    } else {
        r.SetValue(r.oldRowSingle ? "1" : "2");
        r.oldRowStage = T2::OldRowStage::Converted;
    }
}

void CapitalByCode(RuleReader& r) {
    // value() throws for any code but 2, 3 and 8, so the rule's CodeIs must list no more than this
    // table does.
    CutCode(Lookup({{2, 27414}, {3, 27415}, {8, 27416}}, r.old.code()).value())(r);
}

void SplitInto27691(RuleReader& r) {
    // "500 12" leaves "12" here, and 500 moves to a 27691 with code 13.
    r.SetValue(r.old.rest());
    r.InsertAfterCurrent(27691, WithCode(r.old.firstWord(), 13));
}

void OpenSection217(T2& r) {
    // Blocks the rule for later 24009 records, including the one inserted below.
    r.once24009 = true;
    const OldRecords run = r.runOf(24009);
    for (const OldRecord& record : run)
        r.Rename(record, 27740);
    // The closing record goes in before the opening one, because an insertion at the front would
    // invalidate the end of the run. The result is group 217 with a 24009 of "1", the former 24009
    // records as 27740, and the group end.
    r.stream.Insert(run.back().end, {{kGroupEnd, ""}});
    r.stream.Insert(r.position, {{kGroupStart, "217"}, {24009, "1"}});
}

void RecodeTable24089(RuleReader& r) {
    // Follows the code through both steps, which is why their gates are tested here under a rule
    // that applies always. As an example, 67 becomes 15 in the first step and is then skipped in
    // the second if both gates admit it.
    int code = r.old.code();
    if (UpTo(1538).program(1600).since(2002).admits(r) && r.old.hasCode() && code != 1) {
        code = Lookup({{63, 11}, {64, 12}, {65, 13}, {67, 15}, {68, 16}, {69, 17}}, code).value_or(code);
        r.ReplaceCode(r.old, std::to_string(code));
    }
    if (!Before(1900).since(2005).admits(r))
        return;
    // Must come before the lookup: a 10 that becomes 15 there is to be kept, whereas a code that
    // is already 15 is skipped.
    if (code == 15)
        return Skip(r);
    // Read again through here(), since the first step may have changed the text.
    if (const auto recoded = Lookup({{3, 14}, {9, 22}, {10, 15}}, code))
        r.ReplaceCode(r.here(), std::to_string(*recoded));
}

bool EarlyInItsYear(const RuleReader& r) {
    // In tax year 2001 a first value of 2 gives 1999 and passes; a first value of 1 gives 2000 and
    // does not. A record that already has a code is left alone.
    return r.taxYear() - r.sectionFirstValue < 2000 && !r.old.hasCode();
}

const RuleTable<T2>& Conversions() {
    constexpr Gate kOldRows = Before(1017);
    constexpr Gate kDataOf2132 = UpTo(2132).program(2133).since(2009);
    constexpr Gate kDataOf1730 = UpTo(1730).program(1731).since(2003);
    // Built on the first call and shared afterwards, so entries must not capture anything
    // belonging to one reader; per-file state lives on the reader passed in. A row gives keywords,
    // a gate, an optional test and an action. Some actions rely on their row's test to limit the
    // values, so the two must be changed together.
    static const RuleTable<T2> kRules = {
        {{kw::LastName}, kAlways, &RuleReader::JoinLongName},
        {{240},
         UpTo(1621).program(1622).since(2002),
         [](const T2& r) { return !r.statusCodeDone; },
         SetStatusCode},
        {{20030, 20400, 20600, 20705, 21700, 22146, 22201}, kAlways, CompleteBusinessNumber},
        {{20080}, kDataOf2132, ValueIs({15, 16, 17}), CorporationTypeTo7},
        {{20140}, Before(1900).since(2005), Both(Not(HasCode), ShorterThan(32)), AddProvinceCode},
        {{20340}, kDataOf1730, ValueIs({16}), SetValue(12)},
        {{20530}, kAlways, Before1324ForRole, RecodeRole},
        {{20570}, Before(1537), TakeShareOf20551},
        {{20650}, Before(1512), CodeIs({0}), Rename(27174)},
        {{20710}, UpTo(2930).program(3001).since(2016), MergeValue2Sections},
        {{20760}, Before(2041).since(2007), ValueIs({1, 3}), FirstCodeDigitTo7},
        {{20760}, UpTo(3230).program(3231).since(2019), ValueIs({3}), SetValue(13)},
        {{20760},
         UpTo(3302).program(3312).since(2019),
         ValueIs({2, 3, 11, 12}),
         RecodeLinesOf20760(Recode20790)},
        {{20847}, UpTo(1429).program(1400), MergeWholeSection},
        {{20847}, Otherwise(Before(1324).since(2000)), FirstValueIs(1), GrossUp(20847, 3)},
        {{20850}, Years(1999, 1999), FirstValueIs(1), MapCode({{11, 1}, {12, 2}}, 20851)},
        {{20850}, UpTo(1427).program(1424).since(2000), FirstValueIs(1), GrossUp(27037, 0)},
        {{20854, 20863}, kDataOf2132, MergeSameCode},
        {{21050}, Before(2120).since(2007), ValueIs({72}), SetValue(58)},
        {{21050}, Before(2415).since(2010), ValueIs({79}), SetValue(27)},
        {{21117}, UpTo(1832).program(1833).since(2005), CodeIs({8}), SetCode(33)},
        {{21121}, Before(1933).since(2006), MergePairs21121},
        {{21318}, UpTo(1735).since(2003), Not(HasCode), SplitParts21318},
        {{21460}, Since(2003), ValueIs({2}), Add27237},
        {{21460}, Otherwise(Before(1933).since(2006)), ValueIs({13}), Steps({Skip, DropRestOfSection})},
        {{21608}, UpTo(2920).program(2921).since(2016), CodeIs({1, 2}), SetCode(5)},
        {{21609}, kDataOf2132, ValueIs({1}), ChainRows21609},
        {{21730}, Before(2021).since(2006), Insert27735},
        {{21730}, UpTo(2825).program(2832).since(2015), MoveTo27290},
        {{21920}, Before(2120).since(2007), ValueIs({2}), SwapWordsOf21930},
        {{22010}, Before(2120).since(2007), Collected(2), Take27893From9951},
        {{22040}, UpTo(2325).since(2010), Both(ValueIs({2, 3, 5}), Collected(2)), Rename(28295)},
        {{22345, 23360, 23385, 23386, 23400, 23410, 23480, 23500, 23501, 23673},
         kOldRows,
         OldRowsWritten,
         Delete},
        {{22780}, Before(1716).since(2003), ValueIs({1, 4, 7}), SetValue(23)},
        {{22781}, UpTo(1538).program(1600).since(2002), ValueIs({1, 2, 3, 4, 5, 6}), DropRestOfSection},
        {{22781}, UpTo(3601).program(3610).since(2022), KeyIs({7, 8, 9, 10}), SetValue(23)},
        {{22816}, UpTo(1735).since(2004), ShorterThan(20), AppendCode(10)},
        {{22847}, UpTo(2325).since(2010), KeyIs({7, 8, 9, 10}), MoveBehindRow(28300)},
        {{22890, 22893, 22894, 22895, 22902, 22905},
         kAlways,
         [](const T2& r) { return r.sectionKeyword == 26070; },
         RenameBy({{22890, 26580},
                   {22893, 26581},
                   {22894, 26582},
                   {22895, 26583},
                   {22902, 26584},
                   {22905, 26585}})},
        {{23230},
         UpTo(3132).program(3133).since(2018),
         [](RuleReader& r) {
             // "250 4" becomes "250 1 4"; if the result does not fit, the old text is kept.
             r.SetValue(InsertWordAfterFirst(r.old.text, "1", kLongestValue).value_or(r.old.text));
         }},
        {{23312}, kOldRows, NumberOldRow},
        {{23370, 23380, 23420, 23460},
         kOldRows,
         OldRowsWritten,
         RenameBy({{23370, 23300}, {23380, 23301}, {23420, 23302}, {23460, 23304}})},
        {{23440}, UpTo(1736).since(2004), CodeIs({2, 3, 8}), CapitalByCode},
        {{23530}, Before(1933).since(2006), SplitInto27691},
        {{23720}, kOldRows, OldRowsWritten, Rename(23307)},
        {{24009}, Before(2021).since(2006), [](const T2& r) { return !r.once24009; }, OpenSection217},
        {{24089}, kAlways, RecodeTable24089},
        {{24350}, Before(1324).since(2000), GrossUp(24350, 75)},
        {{24350},
         Otherwise(Before(1430).dataFrom(1324).since(2000)),
         EarlyInItsYear,
         [](RuleReader& r) { r.SetValue(r.old.text + " 75.00"); }},
        {{25094},
         Before(1437).year(2001),
         ValueIs({1, 2, 3}),
         [](RuleReader& r) {
             // value() is covered by the ValueIs({1, 2, 3}) of this rule: 2, for instance, becomes
             // a 27167 of "5".
             r.Become(27167, std::to_string(Lookup({{1, 1}, {2, 5}, {3, 7}}, r.old.integer()).value()));
         }},
        {{25300}, kOldRows, OldRowsWritten, InsertBehind(kLinkedRowsStart, "")},
    };
    return kRules;
}

}  // namespace

namespace upgrade {

void CompleteBusinessNumber(RuleReader& r) {
    const std::string& number = r.old.text;
    // Fifteen characters are already complete. The format pads or cuts to exactly nine characters,
    // so CheckSin gets the same length whatever was entered.
    if (number.size() == 15 || !CheckSin(fmt::format("{:<9.9}", number)))
        return;
    const std::string_view account = Substring(number, 9, 2);
    // Each branch ends at fifteen characters: 9 plus "RC0001", 11 plus "0001", or 13 with "RC" put
    // between the first nine and the last four. Other lengths, and 13 characters that already
    // contain RC in any case, stay unchanged.
    if (number.size() == 9)
        r.SetValue(number + "RC0001");
    else if (number.size() == 11 && account == "RC")
        r.SetValue(number + "0001");
    else if (number.size() == 13 && !EqualsIgnoringCase(account, "RC"))
        r.SetValue(number.substr(0, 9) + "RC" + number.substr(9, 4));
}

Action MoveBehindRow(int keyword) {
    return [=](RuleReader& r) {
        const OldRecord end = r.first({kLinkedRowsEnd});
        // The record found is checked again because the search may end without a row end. In that
        // case nothing is inserted and the record is simply dropped.
        if (end.is(kLinkedRowsEnd))
            r.stream.Insert(end.end, {r.old.as(keyword)});
        r.DeleteCurrent();
    };
}

// Gives other code access to the table in the unnamed namespace. The reference stays valid because
// the table is static.
const RuleTable<KwRdrT2>& T2Conversions() {
    return Conversions();
}

}  // namespace upgrade
}  // namespace korvan
