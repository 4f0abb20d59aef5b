/*
 * Converts a trust's old records through one rule table, whose rows pair keywords and a gate with
 * optional tests and an edit. ScanKeyword first gathers the jurisdiction codes, which the rows
 * with Collected depend on, and BeginSection picks up the key of one kind of section. While
 * reading, ReadOther drops retired keywords and ConvertKeyword runs the table on the current
 * record. The helpers above the table do the edits that need more than a simple mapping, such as
 * merging a run or regrouping it.
 */
#include "records/upgrade/kw_rdr_t3.h"

#include <ranges>

#include "kernel/text/strings.h"
#include "records/upgrade/actions.h"

namespace korvan {
namespace {

using namespace upgrade;

void DeleteWithLinkedAmounts(RuleReader& r) {
    r.DeleteCurrent();
    // Delete only changes the keyword, so the positions in the list stay good and the loop may run
    // forwards.
    for (const OldRecord& record : r.restOfRow())
        if (record.is(13382, 13383))
            r.Delete(record);
}

// Each positive amount of the keyword in the row becomes a coded line of another.
Action FoldAmountsInto(int keyword, int target, int code) {
    return [=](RuleReader& r) {
        // An insertion moves everything behind it, so the row is worked from its last record to
        // its first. With target 30275 and code 7, an amount of 250 becomes 30275 "250 7" behind
        // the old record, which is then deleted. Zero and negative amounts stay as they are.
        const OldRecords row = r.restOfRow();
        for (const OldRecord& record : row | std::views::reverse) {
            if (!record.is(keyword) || record.integer() <= 0)
                continue;
            r.stream.Insert(record.end,
                            {record.as(target, WithCode(std::to_string(record.integer()), code))});
            r.Delete(record);
        }
    };
}

// Replaces a run of 30194 with one 30194 per group key, highest key first, each followed by a
// linked row of its members. For example, "500 2" becomes 30653 "500 8" under key 11, and "70 4"
// becomes 30655 "70 4" under key 14.
void Regroup30194(RuleReader& r) {
    struct Target {
        int keyword;
        int code;
        int groupKey;
    };
    static const std::map<int, Target> kTargets = {
        {1, {30655, 1, 14}},   {2, {30653, 8, 11}},   {3, {30654, 18, 12}}, {4, {30655, 4, 14}},
        {5, {30655, 5, 13}},   {6, {30655, 6, 14}},   {7, {30655, 7, 14}},  {8, {30655, 8, 13}},
        {10, {30654, 16, 12}}, {15, {30655, 15, 13}},
    };
    const OldRecords run = r.runOf(30194);
    std::map<int, KeywordStream, std::greater<>> members;
    for (const OldRecord& record : run) {
        if (const auto found = kTargets.find(record.code()); found != kTargets.end()) {
            const Target& target = found->second;
            members[target.groupKey].Append(
                {record.as(target.keyword, WithCode(record.firstWord(), target.code))});
        }
    }
    KeywordStream groups;
    for (const auto& [key, records] : members) {
        groups.Append(30194, std::to_string(key));
        groups.Append(LinkedRow("157", records));
    }
    // Codes outside the table vanish with the run as soon as one group exists. If no code is
    // known, the run stays untouched.
    if (!groups.empty())
        r.stream.Replace(r.position, run.back().end, groups);
}

// Adds the partner records directly behind this one to its amount: 9 takes in 14, while 12 and 16
// take in each other. "100 12" followed by "50 16" gives "150 16".
void MergePartnerCodes(RuleReader& r) {
    const int code = r.old.code();
    const int partner = code == 9 ? 14 : code == 12 ? 16 : 12;
    const OldRecords partners = r.run(
        r.old.end, [&](const OldRecord& record) { return record.is(30589) && record.code() == partner; });
    double total = r.old.integer();
    for (const OldRecord& record : partners) {
        total += record.integer();
        r.Delete(record);
    }
    // A lone 16 already has its final code and keeps its text, but a lone 9 or 12 must still
    // change to 14 or 16.
    if (code != 16 || !partners.empty())
        r.SetValue(WithCode(AsDollars(total), code == 9 ? 14 : 16));
}

void MakeSecondWordFreeText(RuleReader& r) {
    constexpr std::size_t kLongest = 199;
    // The limit covers both words and the space; SetValue adds the marks afterwards, outside it.
    r.SetValue((r.old.firstWord() + " " + MakeFreeTextValue(1, r.old.rest())).substr(0, kLongest));
}

void MoveSecondWordTo30940(RuleReader& r) {
    r.SetValue("4");
    // The old text still holds the second word after SetValue has cut it from the stream: "4 ABC"
    // leaves "4" and puts "ABC" into the linked row.
    r.AddToLinkedRow({30940, r.old.rest()});
}

const RuleTable<RuleReader>& Conversions() {
    constexpr Gate kYearsAsCodes = UpTo(2830).program(2832).since(2015);
    constexpr Gate kLaterYearsAsCodes = UpTo(2905).program(2917).since(2015);
    // A keyword may have several rows. For 30321, the row from 2 to 4 stands before the one from 1
    // to 2, so a 1 ends as 2 and is not carried on to 4.
    static const RuleTable<RuleReader> kRules = {
        {{12004}, Before(3813).since(2024), FollowsKind7Business, MoveToLinkedRow(17067)},
        {{12727}, Before(3813).since(2024), FollowsKind7Business, MoveToLinkedRow(17071)},
        {{13572, 13608, 13768}, Before(1914), RememberAsKey},
        {{13572}, Before(2126).since(2008), MapValue({{66, 59}})},
        {{13572},
         UpTo(2930).program(3005).since(2016),
         ValueIs({19, 20, 21, 24, 27, 29, 34, 36}),
         RenameInRow({{13584, 16081}})},
        {{13577},
         Before(1914),
         Not(KeyIs({0, 13, 14, 15, 19, 20, 21, 24, 27, 29, 30, 34, 36, 46})),
         Rename(13576)},
        {{13608}, Before(1926).since(2006), DeriveClassFromRow},
        {{13635}, UpTo(3130).program(3133).since(2018), MoveAddressToOwnRow},
        {{14146, 30310, 30525, 30543}, kYearsAsCodes, MapCode(Sequence(2005, 2014, 10, -1))},
        {{14586}, Before(3605), MapValue({{30, 471}, {31, 472}, {54, 549}})},
        {{14586}, Before(3605), ValueIs({91, 11090}), DeleteWithLinkedAmounts},
        {{14947}, Before(3105).since(2017), CopyBehind(16308)},
        {{30077}, Before(2821).since(2015), ValueIs({7}), RenameInRow({{28532, 28595}, {28533, 28596}})},
        {{30138}, kYearsAsCodes, ValueIs({6}), RenameInRow({{30143, 30887}})},
        {{30194}, Before(2213), Regroup30194},
        {{30218}, Years(2004, 2005), KeyIs({11}), Rename(30418)},
        {{30232}, Before(2731).since(2014), MapValue({{1, 32}, {2, 33}, {18, 34}})},
        {{30240}, kYearsAsCodes, MapCode(Sequence(2005, 2014, 24, 1))},
        {{30272}, kLaterYearsAsCodes, MapCode(Sequence(2010, 2014, 5, -1))},
        {{30275}, Before(3130).since(2018), FoldAmountsInto(30542, 30275, 7)},
        {{30321}, Before(1901).years(2004, 2005), MapValue({{2, 4}})},
        {{30321}, Before(1901).years(2004, 2005), Collected(2), MapValue({{1, 2}})},
        {{30324}, Before(2520), CodeIs({2}), CutCode(30690)},
        {{30342},
         Before(2731).since(2014),
         ValueIs({4}),
         [](RuleReader& r) { r.Become(30835, r.old.rest()); }},
        {{30349}, Before(3605), MakeSecondWordFreeText},
        {{30382},
         kAlways.program(2706),
         ValueIs({2}),
         [](RuleReader& r) {
             // Stopping at the section's end keeps a 30384 of a later section from being taken for
             // this one's.
             NumberSlip(r, 30384, r.first({30384, kGroupEnd}));
         }},
        {{30427, 30429}, kYearsAsCodes, MapValue(Sequence(1998, 2014, 17, -1))},
        {{30526}, kYearsAsCodes, MapValue(Sequence(17, 21, 15, -1))},
        {{30526}, kYearsAsCodes, MapValue(Sequence(24, 33, 10, -1))},
        {{30589}, Before(2531).since(2012), CodeIs({9, 12, 16}), MergePartnerCodes},
        {{30606}, Before(3130).since(2018), FoldAmountsInto(30821, 30607, 9)},
        {{30667}, Before(3030).since(2017), ValueIs({4}), MoveSecondWordTo30940},
        {{30805}, kLaterYearsAsCodes, MapCode({{2014, 1}})},
        {{30865}, kYearsAsCodes, MapCode({{33, 1}})},
        {{30866}, kYearsAsCodes, MapCode({{2014, 1}})},
    };
    return kRules;
}

}  // namespace

void KwRdrT3::BeginSection(int firstKeyword) {
    if (firstKeyword == 30138)
        sectionKeyValue = next().integer();
}

void KwRdrT3::ScanKeyword(int keyword) {
    if (keyword != 30010)
        return;
    // A later 30010 overwrites the code, whereas the collected list takes every positive one.
    jurisdictionCode = current().integer();
    if (jurisdictionCode > 0)
        Collect(jurisdictionCode);
}

void KwRdrT3::ReadOther() {
    if (here().is(14473, 31361, 31362, 31363, 31364, 31380))
        DeleteCurrent();
    // Set to true or false for each record, so that one skip does not carry over to the next.
    recordActions.skip = here().is(0);
}

void KwRdrT3::ConvertKeyword(int) {
    ApplyRules(*this, {&Conversions()});
}

}  // namespace korvan
