// The keywords of a corporation from 26050 on that still exist, but whose meaning or coding has changed.
#include <array>
#include <ranges>

#include "kernel/catalogue/enumeration_table.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/upgrade/actions.h"
#include "records/upgrade/kw_rdr_t2.h"

namespace korvan {
namespace {

using namespace upgrade;
using T2 = KwRdrT2;

// Serves two purposes: the limit under which a 26109 still gets its code, and the cut for the text
// SplitOff27826 moves out. The first is a strict comparison, so a word of 254 characters is the
// longest that is coded.
constexpr std::size_t kLongestValue = 255;
constexpr int kIndustries = 483;
constexpr int kStatementItems = 236;

// The first word with a new code, or alone when that would make the value too long.
Action CutAndCode(int code, std::size_t shorterThan) {
    // Captures by value, because the static rule table calls this action long after CutAndCode has
    // returned.
    return [=](RuleReader& r) {
        const std::string amount = r.old.firstWord();
        // With a limit of 20, a word of 19 characters gets the code and one of 20 is stored bare.
        // Either way the text behind the first word is dropped.
        r.SetValue(amount.size() < shorterThan ? WithCode(amount, code) : amount);
    };
}

// byCode picks what is looked up in the list: the record's code, as the 26904 rule needs, or its
// integer value, as the industry rules need.
Test Listed(int list, bool byCode) {
    return [=](const RuleReader& r) {
        return r.taxReturn().enumerations().EnumContainsValue(byCode ? r.old.code() : r.old.integer(), list);
    };
}

void MoveBehindSameNumber(RuleReader& r) {
    // A text of any other length stays under its old keyword.
    if (r.old.text.size() != 15)
        return;
    // The old record must stay readable through r.old after the deletion, since its text is
    // written again as 29074. MoveBehind26140, MoveToSection198 and RowOf29515 count on the same.
    r.DeleteCurrent();
    r.InsertBehind({r.old.as(29074)});
}

void DeleteLines28114(RuleReader& r) {
    for (const OldRecord& record : r.upTo({kLinkedRowsEnd}))
        if (record.is(28114))
            r.Delete(record);
}

void RowOf28428(RuleReader& r) {
    // A value of "500 ABC" is split in two: 28428 gets "500 1" and the current record keeps "ABC".
    const std::string line = r.old.firstWord() + " 1";
    r.SetValue(r.old.rest());
    // A row that already follows takes the line as its first record, right behind the start mark.
    // Otherwise the line needs a row of its own.
    if (const OldRecord next = r.following(); next.is(kLinkedRowsStart))
        r.stream.Insert(next.end, {{28428, line}});
    else
        r.InsertBehind(LinkedRow("88", {{28428, line}}));
}

// Its rule applies only while seen26140 is unset, so the 26140 it looks for can only stand further
// on in the data.
void MoveBehind26140(RuleReader& r) {
    const OldRecord target = r.first({26140});
    r.DeleteCurrent();
    // Without a 26140 ahead, or with one of the listed codes, the record is deleted and not
    // written again. Otherwise it returns behind the 26140 without its first word.
    if (target.is(26140) && !IsOneOf(r.old.code(), 1, 2, 5, 8, 9, 10, 11))
        r.stream.Insert(target.end, {r.old.as(26148, r.old.rest())});
}

void SetTo4ByJurisdiction(RuleReader& r) {
    // kGroupEnd is in the list to stop the search, so that a 26155 of a later section is not taken
    // for this one's.
    const OldRecord jurisdiction = r.first({26155, kGroupEnd});
    if (jurisdiction.is(26155) && IsOneOf(jurisdiction.integer(), 3, 6, 8, 10, 11, 13, 14))
        r.SetValue("4");
}

// Two old codes of one line, with whatever rows stood between them, become the line's new code.
void JoinPair26159(RuleReader& r) {
    const int first = r.old.integer();
    // The rule admits only 714, 716, 738 and 740, so a value outside the first pair belongs to the
    // second.
    const std::array pair = IsOneOf(first, 714, 716) ? std::array{714, 716} : std::array{738, 740};
    OldRecords taken;
    // Starts one record beyond the next, so the record right behind the current line stays
    // whatever it is. The walk passes over 26164 and 26165 and ends at the partner code or at the
    // first other keyword that is not a row mark.
    for (OldRecord record = r.after(r.following()); record.position < r.stream.size();
         record = r.after(record)) {
        if (record.is(kLinkedRowsStart, kLinkedRowsEnd)) {
            // Only the row marks are taken. The 26164 and 26165 between them stay and so end up
            // outside a row.
            taken.push_back(record);
        } else if (record.is(26159) && IsOneOf(record.integer(), pair[0], pair[1])) {
            taken.push_back(record);
            // The partner's follower goes with it, as the current line's own follower was kept.
            // The joined line is left with one such record instead of two.
            if (const OldRecord next = r.after(record); next.position < r.stream.size())
                taken.push_back(next);
            break;
        } else if (!record.is(26164, 26165)) {
            break;
        }
    }
    for (const OldRecord& record : taken)
        r.Delete(record);
    // Set whether or not a partner was found: 714 or 716 gives 718, and 738 or 740 gives 742.
    r.SetValue(std::to_string(pair[0] == 714 ? 718 : 742));
}

void SetCodeByRow26255(RuleReader& r) {
    // rowWork comes from the 26231 rule in the table below, so a 26231 has to be read before the
    // 26255 it governs. Its value 2 gives code 3, any other gives code 1.
    r.SetValue(WithCode(r.old.text, r.rowWork == 2 ? 3 : 1));
}

void Merge(RuleReader& r, RuleReader::Scope scope) {
    r.MergeKeywordOccurrences(r.old.keyword, r.old.keyword, scope);
}

// The lines of one old schedule part into rows and sections of their own kinds.
void SplitSection26596(RuleReader& r) {
    KeywordStream kept, amounts, kind2, kind3;
    // Walking backwards while appending turns the order round: in each of the four streams the
    // line that stood last comes first.
    for (const OldRecord& record : r.restOfSection() | std::views::reverse) {
        const int code = record.code();
        if ((record.is(26610) && code >= 1 && code <= 4) || record.is(26607))
            kept.Append({record.copy()});
        else if (record.is(26610) && code == 5)
            amounts.Append({record.as(28823, std::to_string(record.integer()))});
        else if (record.is(26609) && IsOneOf(code, 9, 10))
            kind2.Append({record.copy()});
        else if (record.is(26609) && code >= 11 && code <= 13)
            kind3.Append({record.copy()});
        else
            continue;
        // Reached only by records that one of the branches has copied. The rest hit the continue
        // above and stay in the old section.
        r.Delete(record);
    }
    // Builds a whole section: the 26596 with its kind, then a row that opens with an empty 28822
    // and holds the collected lines.
    const auto section = [](std::string_view kind, const KeywordStream& lines) {
        KeywordStream records{{28822, ""}};
        records.Append(lines);
        KeywordStream section{{26596, std::string(kind)}};
        section.Append(LinkedRow("101", records));
        return Section(101, section);
    };
    KeywordStream sections;
    if (!kind2.empty())
        sections.Append(section("2", kind2));
    if (!kind3.empty())
        sections.Append(section("3", kind3));
    // The new sections go behind the end of the current one, kind 2 before kind 3. If neither has
    // lines, the stream is empty and nothing is added.
    r.stream.Insert(r.first({kGroupEnd}).end, sections);

    // The kept lines return in a row of their own, behind the 28823 amounts, which stand outside
    // it. Without kept lines no row is made.
    if (!kept.empty()) {
        KeywordStream row{{28822, ""}};
        row.Append(kept);
        amounts.Append(LinkedRow("101", row));
    }
    r.InsertBehind(amounts);
}

void DeleteAfter26740(T2& r) {
    // A saved -2 deletes the record in any tax year, a saved 2 only from 2003 on. With 2 and tax
    // year 2002 the record stays.
    if (r.saved26740 == -2 || (r.saved26740 == 2 && r.taxYear() >= 2003))
        r.DeleteCurrent();
}

void MoveTo27722(RuleReader& r) {
    // With a 6 or an 8 in the collected list the 26852 stays and 27722 is added as a second
    // record. Otherwise the record itself is renamed and no 26852 remains.
    if (r.CollectedListContains(6) || r.CollectedListContains(8))
        r.InsertBehind({r.old.as(27722)});
    else
        r.SetCurrentKeyword(27722);
}

// The old row of 26956 held amounts by code in 26958; they become rows of their own.
void RowsOf27369(RuleReader& r) {
    const OldRecord start = r.following();
    // Indexed directly by the codes 1 to 4, so slot 0 stays unused. When a code occurs twice the
    // later amount wins, and 0 counts as no amount.
    std::array<long long, 5> amounts{};
    using Position = KwRdr::Position;
    // The three runs must follow each other in the order 26958, 26959, 26960. An empty run hands
    // on the position it started from, so the next one is looked for at the same place.
    const auto runOf = [&](Position from, int keyword) {
        return r.run(from, [=](const OldRecord& o) { return o.is(keyword); });
    };
    const OldRecords codes = runOf(start.end, 26958);
    for (const OldRecord& record : codes)
        if (record.code() >= 1 && record.code() <= 4)
            amounts.at(static_cast<std::size_t>(record.code())) = record.integer();
    const Position afterCodes = codes.empty() ? start.end : codes.back().end;
    const OldRecords lines = runOf(afterCodes, 26959);
    const Position afterLines = lines.empty() ? afterCodes : lines.back().end;
    const OldRecords details = runOf(afterLines, 26960);
    OldRecord end = r.at(details.empty() ? afterLines : details.back().end);
    // Takes in the closing mark of the old row if it comes directly behind the runs. If another
    // record stands there, the replacement stops in front of it.
    const Position to = end.is(kLinkedRowsEnd) ? end.end : end.position;

    KeywordStream rows;
    // Codes 1 and 2 share one row, 3 and 4 another. Code 1 with 100 and code 2 with 50 give a
    // 26958 of 1 and a row with 27369 of 100 and 27370 of 50.
    for (const std::size_t kind : {1U, 3U}) {
        const long long main = amounts.at(kind);
        const long long other = amounts.at(kind + 1);
        if (main == 0 && other == 0)
            continue;
        rows.Append(26958, std::to_string(kind));
        rows.Append(kLinkedRowsStart, "143");
        if (main != 0)
            rows.Append(27369, std::to_string(main));
        if (other != 0) {
            rows.Append(27370, std::to_string(other));
            // The 26959 lines belong to the second amount of the pair and are left out when it is
            // 0.
            rows.Append(r.stream.slice(afterCodes, afterLines));
        }
        // The 26960 lines are copied into each row written, so they appear twice when both pairs
        // have amounts.
        rows.Append(r.stream.slice(afterLines, details.empty() ? afterLines : details.back().end));
        rows.Append(kLinkedRowsEnd);
    }
    // Must come last, because the slices above still read the old row. The 26956 in front of it
    // stays, and if all amounts are 0 the old row disappears without a successor.
    r.stream.Replace(start.position, to, rows);
}

// A line of code 63 or 112 stands for the total of the schedule, which has a keyword of its own now.
void Total999(RuleReader& r) {
    const bool addition = r.old.is(27062);
    const int code = addition ? 63 : 112;
    if (r.old.code() != code)
        return;
    // The run has to hold at least one record, because its last one fixes where the total goes.
    const OldRecords run = r.runOf(r.old.keyword);
    double total = 0;
    for (const OldRecord& record : run) {
        // Lines with other codes stay. Two 27062 lines of code 63 with 100 and 50 are deleted and
        // give one 27718 of 150 with code 999 behind the run.
        if (record.code() == code) {
            total += record.amount();
            r.Delete(record);
        }
    }
    r.InsertRecordAt(run.back().end, addition ? 27718 : 27719, WithCode(AsCents(total), 999));
}

// The old lines 27140 to 27142 become a linked row under a new 27872.
void RowOf27872(RuleReader& r) {
    // The old value survives only in the new 27872, where 1 stays 1 and anything else becomes 2.
    // The current record becomes 3 even if no lines follow to be moved.
    const int kind = r.old.integer();
    r.SetValue("3");
    OldRecord record = r.following();
    // These stay between the current record and the new 27872.
    while (record.is(27138, 27139))
        record = r.after(record);
    const OldRecords run =
        r.run(record.position, [](const OldRecord& o) { return o.is(27140, 27141, 27142); });
    if (run.empty())
        return;
    KeywordStream rows{{27872, kind == 1 ? "1" : "2"}};
    rows.Append(LinkedRow("224", r.stream.slice(run.front().position, run.back().end)));
    r.stream.Replace(run.front().position, run.back().end, rows);
}

void SplitNames27264(RuleReader& r) {
    constexpr std::size_t kLongestWord = 30;
    std::vector<std::string> words;
    // Repeated blanks yield empty words, which are skipped. Each word is cut to 30 characters.
    for (const std::string_view word : Split(r.old.text, ' '))
        if (!word.empty())
            words.emplace_back(word.substr(0, kLongestWord));
    if (words.empty())
        return;
    r.SetValue(words[0]);
    // "A B" leaves A here and puts B in a 27441. With three words or more only the first is
    // written.
    if (words.size() == 2)
        r.InsertAfterCurrent(27441, words[1]);
}

void Recode27309(RuleReader& r) {
    const int value = r.old.integer();
    if (r.sectionKeyValue == 9 && value == 4)
        r.SetValue("36");
    else if (r.sectionKeyValue == 5 && value == 20)
        r.Become(28329, "20");
}

void ZeroCodesOf26750(RuleReader& r) {
    // Goes from last to first, so that a replacement of another length cannot shift the records
    // still to be handled.
    for (const OldRecord& record : r.restOfRow() | std::views::reverse)
        if (record.is(26750) && IsOneOf(record.code(), 1, 5))
            r.ReplaceCode(record, "00");
}

// An old kind 16 of 27326 told its kind in a 28144, and kept an amount in a 26749.
void Code28144(RuleReader& r) {
    // A snapshot taken before any change. The records found in it keep their old positions, which
    // the steps below go on using.
    const OldRecords section = r.restOfSection();
    const auto last = [&](const std::function<bool(const OldRecord&)>& matches) {
        std::optional<OldRecord> found;
        for (const OldRecord& record : section)
            if (matches(record))
                found = record;
        return found;
    };
    const auto count = std::ranges::count_if(section, [](const OldRecord& o) { return o.is(28144); });
    const auto kind = last([](const OldRecord& o) { return o.is(28144); });
    const auto amount = last([](const OldRecord& o) { return o.is(26749); });
    const auto line23 = last([](const OldRecord& o) { return o.is(27309) && o.integer() == 23; });
    // With several 28144 the kind is ambiguous: only the 27309 of 23 goes, and the 28144 and 26749
    // stay.
    if (count > 1 && line23)
        return r.Delete(*line23);
    if (count != 1)
        return;
    // Exactly one 28144 was counted, so kind holds a record here. A code other than 1, 2 or 3
    // leaves the section untouched, as the lookup comes before the deletions.
    const int code = kind->code();
    const auto value = Lookup({{1, 23}, {2, 41}, {3, 42}}, code);
    if (!value)
        return;
    r.Delete(*kind);
    if (amount)
        r.Delete(*amount);

    KwRdr::Position line = 0;
    if (!line23) {
        // The new 27309 starts where the 28144 ended, so that position is also where the amount's
        // row is looked for.
        r.InsertRecordAt(kind->end, 27309, std::to_string(*value));
        line = kind->end;
    } else {
        // Code 1 stands for 23, which the line found already holds. Codes 2 and 3 turn it into 41
        // and 42.
        if (code != 1)
            r.Rewrite(*line23, 27309, std::to_string(*value));
        line = line23->position;
    }
    if (!amount)
        return;
    // The amount belongs in the row of the 27309 at this position: in front of the row's other
    // records if it has one, in a new row otherwise.
    if (const OldRecord next = r.after(r.at(line)); next.is(kLinkedRowsStart))
        r.stream.Insert(next.end, {amount->as(28673)});
    else
        r.stream.Insert(next.position, LinkedRow("", {amount->as(28673)}));
}

void MoveToSection198(RuleReader& r) {
    r.DeleteCurrent();
    // Without a section end ahead there is no place for the new section, and the record stays
    // deleted.
    if (const OldRecord end = r.first({kGroupEnd}); end.is(kGroupEnd))
        r.stream.Insert(end.end, Section(198, {{27580, "37"}, r.old.copy()}));
}

void Delete27641(RuleReader& r) {
    constexpr int kLookAhead = 3;
    OldRecord record = r.following();
    // Looks at no more than the next three records and leaves at the end of the row or section, so
    // a 27641 further away is not touched.
    for (int count = 0; count < kLookAhead && record.position < r.stream.size();
         ++count, record = r.after(record)) {
        if (record.is(kGroupEnd, kLinkedRowsEnd))
            return;
        if (record.is(27641))
            return r.Delete(record);
    }
}

void SumRun27785(RuleReader& r) {
    const OldRecords run = r.runOf(27785);
    double total = 0;
    for (const OldRecord& record : run) {
        total += record.amount();
        r.Delete(record);
    }
    // The whole run is already deleted, and Become writes one record back with the total. 100 and
    // 50 leave 150, while 100 and -100 leave nothing.
    if (!AmountsEqual(total, 0))
        r.Become(27785, AsDollars(total));
}

void SplitOff27826(RuleReader& r) {
    const std::string rest = r.old.rest().substr(0, kLongestValue);
    // A 27824 of "12 ABC" keeps 12, and ABC goes to a 27826: first in the row that follows, or
    // directly in front of the next record if that starts no row.
    r.SetValue(std::to_string(r.old.integer()));
    if (rest.empty())
        return;
    const OldRecord next = r.following();
    r.stream.Insert(next.is(kLinkedRowsStart) ? next.end : next.position, {{27826, rest}});
}

// The rule passes over records whose row already begins with 29515, or each conversion would wrap
// them again.
void RowOf29515(RuleReader& r) {
    r.DeleteCurrent();
    r.InsertBehind(LinkedRow("", {{29515, "2"}, r.old.copy()}));
}

// The lines 28009 to 28011 of the only 28005 of a section move into one row.
void Gather28009(RuleReader& r) {
    const OldRecords section = r.restOfSection();
    // With none or several 28005 it would not be clear which one owns the lines, so nothing moves.
    // The count of one also makes the dereference below valid.
    if (std::ranges::count_if(section, [](const OldRecord& o) { return o.is(28005); }) != 1)
        return;
    const OldRecord owner = *std::ranges::find_if(section, [](const OldRecord& o) { return o.is(28005); });
    std::optional<KwRdr::Position> insertAt;
    // Both bounds are read anew on each turn, because the stream grows while the loop runs.
    for (KwRdr::Position at = owner.end; at < r.stream.size() && r.stream.KeywordAt(at) != kGroupEnd;) {
        const OldRecord record = r.at(at);
        if (record.is(kLinkedRowsStart)) {
            insertAt = record.end;
        } else if (record.is(28009, 28010, 28011) && !insertAt) {
            const KeywordStream row = LinkedRow("", {record.copy()});
            r.stream.ReplaceRecord(at, row);
            // Points at the closing mark of the new row, so that later lines follow the first one.
            // If the row takes 30 positions and its mark 6, that is at + 24.
            insertAt = at + row.size() - KeywordStream{{kLinkedRowsEnd, ""}}.size();
            // Steps over the whole new row. Entering it would reset insertAt at its start mark and
            // move the line just placed.
            at += row.size();
            continue;
        } else if (record.is(28009, 28010, 28011)) {
            const KeywordStream moved{record.copy()};
            r.Delete(record);
            r.stream.Insert(*insertAt, moved);
            *insertAt += moved.size();
            // The insertion further up pushes everything behind it along by moved.size(). The sum
            // holds only as long as Delete itself leaves positions unchanged.
            at = record.end + moved.size();
            continue;
        }
        at = record.end;
    }
}

void WriteLinkedRows28385(RuleReader& r) {
    if (!r.groupStore.HasBuffer(T2::kLinkedRowsBuffer, 0))
        return;
    r.InsertAfterCurrent(kLinkedRowsEnd);
    // following() is now the end mark just inserted, so the buffered rows land between the current
    // record and that mark.
    r.groupStore.WriteBuffer(T2::kLinkedRowsBuffer, 0, r.stream, r.following().position);
}

void AddSection251(RuleReader& r) {
    OldRecord last = r.here();
    // A 28434 of 2 anywhere ahead ends the work. With several of 1, the first adds the section
    // behind the last one's, and the others then find it and add none.
    for (const OldRecord& record : r.upTo({})) {
        if (record.is(28434) && record.integer() == 2)
            return;
        if (record.is(28434) && record.integer() == 1)
            last = record;
    }
    OldRecord end = r.after(last);
    while (end.position < r.stream.size() && !end.is(kGroupEnd))
        end = r.after(end);
    r.stream.Insert(end.is(kGroupEnd) ? end.end : r.stream.size(), Section(251, {{28434, "2"}}));
}

void RowsOf26608(RuleReader& r) {
    std::vector<long long> kind3, kind4;
    bool mixed = false;
    const OldRecords row = r.upTo({kLinkedRowsEnd});
    for (const OldRecord& record : row) {
        if (record.is(28825) && record.code() == 3)
            kind3.push_back(record.integer());
        else if (record.is(28825) && record.code() == 4)
            kind4.push_back(record.integer());
        else if (!record.is(kLinkedRowsStart))
            mixed = true;
    }
    for (const OldRecord& record : row)
        if (record.is(28825) && IsOneOf(record.code(), 3, 4))
            r.Delete(record);
    if (!mixed)
        r.DeleteCurrent();

    KeywordStream rows;
    // Amounts 10 and 20 of code 3 and 5 of code 4 give the rows 20 with code 4, 10 with code 4 and
    // 5 with code 5. Only the first kind also takes a 28828.
    for (const long long amount : kind3 | std::views::reverse)
        rows.Append(LinkedRow("101", {{26608, WithCode(std::to_string(amount), 4)}, r.old.as(28828)}));
    for (const long long amount : kind4 | std::views::reverse)
        rows.Append(LinkedRow("101", {{26608, WithCode(std::to_string(amount), 5)}}));
    const OldRecord end = r.first({kLinkedRowsEnd});
    r.stream.Insert(end.is(kLinkedRowsEnd) ? end.end : r.stream.size(), rows);
}

// Some rules only leave state for others: 26140 sets seen26140 for 26148, and 26231 sets rowWork
// for 26255. In the code maps a result can also be a source, as 10 gives 18 and 18 gives 28, so a
// record must pass its map once only.
const RuleTable<T2>& Conversions() {
    constexpr Gate kDataOf2132 = UpTo(2132).program(2133).since(2009);
    constexpr Gate kDataOf1730 = UpTo(1730).program(1731).since(2003);
    constexpr Gate kDataOf2825 = UpTo(2825).program(2832).since(2015);
    static const RuleTable<T2> kRules = {
        {{26050}, UpTo(2330).since(2010), CodeIs({1}), CutAndCode(8, 40)},
        {{26070}, Before(3501).since(2021), SetValue(1)},
        {{26079}, Before(3801).since(2024), MoveBehindSameNumber},
        {{26097, 28396, 28397}, UpTo(2610).program(2611).since(2012), Not(Listed(kIndustries, false)), Skip},
        {{26097, 28396, 28397}, Otherwise(Before(3030).since(2017)), Not(Listed(kIndustries, false)), Skip},
        {{26097, 28396, 28397},
         Otherwise(UpTo(3515).program(3516).since(2022)),
         Not(Listed(kIndustries, false)),
         Skip},
        {{26101}, UpTo(3325).program(3401).since(2020), ValueIs({2}), DeleteLines28114},
        {{26107}, UpTo(2530).program(2531).since(2012), RowOf28428},
        {{26109},
         Before(1920).since(2005),
         Both(CodeIs({0}), ShorterThan(20)),
         CutAndCode(15, kLongestValue)},
        {{26112}, kDataOf2132, ShorterThan(20), AppendCode(99)},
        {{26114}, kDataOf2132, CutAndCode(99, 20)},
        {{26140}, kDataOf2132, [](T2& r) { r.seen26140 = true; }},
        {{26148}, kDataOf2132, [](const T2& r) { return !r.seen26140; }, MoveBehind26140},
        {{26151}, Before(1920).since(2005), ValueIs({1}), SetTo4ByJurisdiction},
        {{26159}, kDataOf1730, ValueIs({714, 716, 738, 740}), JoinPair26159},
        {{26160},
         kDataOf1730,
         MapCode({{423, 418},
                  {424, 419},
                  {432, 401},
                  {433, 402},
                  {434, 463},
                  {445, 410},
                  {446, 411},
                  {455, 425},
                  {472, 470},
                  {476, 474}})},
        {{26173},
         kDataOf1730,
         MapCode({{3, 19},
                  {6, 16},
                  {7, 24},
                  {10, 18},
                  {12, 25},
                  {14, 23},
                  {17, 27},
                  {18, 28},
                  {22, 17},
                  {24, 20},
                  {25, 21},
                  {26, 22},
                  {27, 26},
                  {29, 1}},
                 26175)},
        {{26195}, kAlways, CompleteBusinessNumber},
        {{26231}, kAlways, [](RuleReader& r) { r.rowWork = r.old.integer(); }},
        {{26252}, Before(1926).since(2006), ValueIs({2}), Delete},
        {{26255}, UpTo(2530).program(2531).since(2012), Not(HasCode), SetCodeByRow26255},
        {{26318}, Before(2040).since(2007), ValueIs({2}), SetValue(1)},
        {{26349}, Before(1900).since(2005), [](RuleReader& r) { Merge(r, RuleReader::Scope::Row); }},
        {{26352}, Before(1900).since(2005), [](RuleReader& r) { Merge(r, RuleReader::Scope::Section); }},
        {{26486}, kDataOf1730, ValueIs({1, 2, 3}), SetValue(6)},
        {{26596}, Before(3130).since(2018), ValueIs({1}), SplitSection26596},
        {{26748, 26749, 26756}, kAlways, DeleteAfter26740},
        {{26750}, Before(1933).since(2006), Both(KeyIs({11}), HasCode), SetCode(20)},
        {{26852}, Before(2000).since(2006), Collected(10), MoveTo27722},
        {{26904}, kDataOf2825, Not(Listed(kStatementItems, true)), Skip},
        {{26954}, kDataOf1730, ValueIs({2}), Delete},
        {{26956}, kDataOf1730, NextIs({kLinkedRowsStart}), RowsOf27369},
        {{26980}, UpTo(3902).program(3911).since(2025), CodeIs({24}), Delete},
        {{26997, 26998, 26999}, UpTo(2620).program(2621).since(2013), Skip},
        {{27037, 27038},
         UpTo(1429).program(1400),
         [](RuleReader& r) { Merge(r, RuleReader::Scope::Section); }},
        {{27062, 27063}, Before(2000).since(2006), Total999},
        {{27129}, UpTo(2236).since(2009), ShorterThan(20), AppendCode(23)},
        {{27130}, UpTo(2725).program(2731).since(2014), ValueIs({5}), SetValue(6)},
        {{27130}, UpTo(3630).program(3631).since(2023), ValueIs({6}), SetValue(7)},
        {{27137}, kDataOf2132, RowOf27872},
        {{27176}, UpTo(2325).since(2010), KeyIs({7, 8, 9, 10}), MoveBehindRow(28299)},
        {{27264}, UpTo(3001).program(3012).since(2016), SplitNames27264},
        {{27309}, UpTo(2420).since(2011), Recode27309},
        {{27309}, Otherwise(Before(2120).since(2007)), ValueIs({5, 6, 7}), ZeroCodesOf26750},
        {{27320},
         Before(1933).since(2006),
         [](RuleReader& r) {
             // Under any other section key the value stays as it is.
             if (r.sectionKeyValue == 14)
                 r.SetValue("10");
         }},
        {{27320}, Otherwise(Before(2040).since(2007)), ValueIs({4}), SetValue(10)},
        {{27326}, UpTo(2236).since(2009), ValueIs({2}), SetValue(18)},
        {{27326}, kDataOf2825, ValueIs({16}), Code28144},
        {{27353}, UpTo(1825).program(1826).since(2004), ValueIs({1, 2}), MapValue({{1, 3}, {2, 4}})},
        {{27362, 27363}, kAlways, Delete},
        {{27483}, UpTo(2920).program(2921).since(2016), CodeIs({1, 2}), SetCode(5)},
        {{27588}, Before(2000).since(2006), KeyIs({34}), MoveToSection198},
        {{27640}, Before(2000).since(2006), ValueIs({2}), Delete27641},
        {{27705}, Before(2041).since(2007), SetCode(2)},
        {{27785}, Before(2120).years(2007, 2022), SumRun27785},
        {{27824}, UpTo(3601).program(3605).since(2022), SplitOff27826},
        {{27825},
         UpTo(3601).program(3610).since(2022),
         [](const T2& r) { return r.rowKeyword != 29515; },
         RowOf29515},
        {{27889}, kDataOf2132, ShorterThan(20), AppendCode(24)},
        {{27999}, kDataOf2825, ValueIs({1}), Gather28009},
        {{28088}, UpTo(2610).program(2611).since(2012), ShorterThan(20), AppendCode(1)},
        {{28293}, Before(3801).since(2024), ValueIs({1, 2}), Delete},
        {{28385}, UpTo(2520).program(2521), WriteLinkedRows28385},
        {{28407}, UpTo(3325).program(3401).since(2020), CodeIs({2}), SetCode(7)},
        {{28434}, UpTo(2725).program(2731).since(2014), ValueIs({1}), AddSection251},
        {{28629}, UpTo(3230).program(3231).since(2019), CodeIs({3}), SetCode(1)},
        {{28822}, Before(3601).since(2022), RowsOf26608},
        {{28825}, UpTo(3132).program(3133).since(2018), CodeIs({3, 4}), SetCode(5)},
        {{28857}, Before(3631).since(2023), [](RuleReader& r) { r.SetValue(AsCents(r.old.amount())); }},
    };
    return kRules;
}

}  // namespace

const upgrade::RuleTable<KwRdrT2>& upgrade::T2LaterConversions() {
    return Conversions();
}

}  // namespace korvan
