// The sections, the pre-scan, and the keywords that no longer exist.
#include "records/upgrade/kw_rdr_t2.h"

#include <array>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/upgrade/actions.h"

namespace korvan {
namespace {

using namespace upgrade;
using T2 = KwRdrT2;

// Schedule lines of an old table: a code that tells the line, and where a positive or negative amount goes.
struct LineCode {
    int code;
    int positiveKeyword;
    int positiveCode;
    int negativeKeyword;
    int negativeCode;
    // When set, a negative amount loses its sign on its new line. In 22070, code 1 with 500 goes
    // to 27062 code 26, and with -500 to 27062 code 33 as 500.
    bool negate;
};

// 22070 ...
constexpr LineCode kAdditions[] = {
    {4, 27062, 27, 27062, 27, false},   {1, 27062, 26, 27062, 33, true},   {16, 27063, 94, 27062, 34, true},
    {2, 27063, 92, 27062, 30, true},    {3, 27063, 92, 27062, 30, true},   {19, 27062, 25, 27063, 95, true},
    {20, 27062, 15, 27063, 89, true},   {21, 27062, 29, 27063, 97, true},  {10, 27062, 55, 27062, 55, false},
    {22, 27062, 8, 27062, 8, false},    {5, 27062, 41, 27062, 41, false},  {6, 27062, 48, 27062, 48, false},
    {7, 27062, 46, 27062, 46, false},   {66, 27062, 47, 27062, 47, false}, {77, 27062, 45, 27062, 45, false},
    {8, 27062, 38, 27062, 38, false},   {18, 27062, 39, 27062, 39, false}, {23, 27062, 44, 27062, 44, false},
    {9, 27062, 49, 27062, 49, false},   {24, 27062, 53, 27063, 107, true}, {12, 27062, 58, 27062, 58, false},
    {13, 27063, 103, 27063, 103, true}, {25, 27063, 86, 27063, 86, true},  {14, 27062, 7, 27062, 7, false},
    {17, 27062, 42, 27062, 42, false},  {11, 27062, 43, 27062, 43, false}, {15, 27063, 102, 27062, 51, true},
    {26, 27063, 106, 27062, 54, true},  {27, 27063, 88, 27063, 88, true},
};

// ... and 22071. Code 21 has no line any more.
constexpr LineCode kDeductions[] = {
    {1, 27063, 81, 27062, 2, false},    {2, 27063, 105, 27062, 52, true},  {3, 27063, 80, 27062, 1, true},
    {4, 27063, 82, 27062, 3, true},     {5, 27063, 87, 27062, 6, true},    {6, 27062, 10, 27062, 10, true},
    {7, 27062, 11, 27062, 11, true},    {8, 27062, 12, 27062, 12, true},   {9, 27062, 14, 27062, 14, false},
    {10, 27062, 13, 27062, 13, false},  {11, 27062, 16, 27062, 16, false}, {12, 27062, 18, 27062, 18, false},
    {13, 27062, 17, 27062, 17, false},  {14, 27062, 19, 27062, 19, false}, {15, 27062, 20, 27062, 20, false},
    {16, 27062, 21, 27062, 21, false},  {17, 27062, 22, 27062, 22, false}, {18, 27062, 23, 27062, 23, false},
    {19, 27062, 24, 27062, 24, false},  {20, 27062, 28, 27062, 28, true},  {21, 0, 0, 0, 0, false},
    {22, 27063, 96, 27062, 32, true},   {23, 27062, 35, 27063, 98, true},  {24, 27062, 36, 27062, 36, false},
    {25, 27062, 4, 27063, 84, true},    {26, 27062, 37, 27062, 37, false}, {27, 27063, 99, 27063, 99, true},
    {28, 27063, 100, 27063, 100, true}, {29, 27062, 50, 27063, 101, true}, {30, 27062, 56, 27062, 56, false},
    {31, 27062, 57, 27062, 57, false},  {32, 27062, 59, 27062, 59, false}, {33, 27062, 60, 27063, 108, true},
};

const LineCode* FindLine(std::span<const LineCode> table, int code) {
    // Null when the table lacks the code. The two callers treat that differently: an unknown
    // addition stays as it is, an unknown deduction is skipped.
    const auto found = std::ranges::find(table, code, &LineCode::code);
    return found != table.end() ? &*found : nullptr;
}

void ToScheduleLine(RuleReader& r, const LineCode& line) {
    const int amount = r.old.integer();
    // Zero counts as positive.
    if (amount >= 0)
        r.Become(line.positiveKeyword, WithCode(std::to_string(amount), line.positiveCode));
    else
        r.Become(line.negativeKeyword,
                 WithCode(std::to_string(line.negate ? -static_cast<long long>(amount) : amount),
                          line.negativeCode));
}

void AdditionToLine(RuleReader& r) {
    if (const LineCode* line = FindLine(kAdditions, r.old.code()))
        ToScheduleLine(r, *line);
}

void DeductionToLine(RuleReader& r) {
    const LineCode* line = FindLine(kDeductions, r.old.code());
    // The entry for code 21 has 0 as its keyword, which marks a line without a successor. It is
    // skipped like a code that the table does not have.
    if (line && line->positiveKeyword != 0)
        ToScheduleLine(r, *line);
    else
        Skip(r);
}

// Old stand-alone records of a kind that now is a linked row under its owner.
struct RowBlock {
    std::string_view group;
    // The owner is the new record that heads the rows; the map leads from each old keyword to the
    // one it has within the row.
    int owner;
    NumberMap keywords;
};

Action ToRowBlock(const RowBlock& block) {
    // The block is captured by value, so the action does not depend on the lifetime of its
    // argument.
    return [=](RuleReader& r) {
        // The run takes in all neighbouring records of the block at once. It holds at least the
        // current record as long as the keywords of the rule and of the map agree; run.back()
        // depends on that.
        const OldRecords run =
            r.run(r.position, [&](const OldRecord& o) { return block.keywords.contains(o.keyword); });
        KeywordStream records{{block.owner, "3"}};
        for (const OldRecord& record : run)
            records.Append({record.as(block.keywords.at(record.keyword))});
        // For block 180, a 22865 followed by a 27202 becomes one linked row: 27335 with "3", then
        // 27351 and 27352 with the old contents.
        r.stream.Replace(r.position, run.back().end, LinkedRow(block.group, records));
    };
}

const RowBlock kBlock180{"180", 27335, {{22865, 27351}, {27202, 27352}}};
const RowBlock kBlock179{
    "179",
    27334,
    {{22876, 27345}, {22877, 27346}, {22878, 27347}, {22879, 27348}, {27181, 27349}, {27182, 27350}}};

void AddDescriptionRow(T2& r) {
    r.AddDescriptionRow(r.old.keyword);
}

// The rows that a 22880 of the named-rows section gathered go behind every 26090 of the same name.
void RecallNamedRows(T2& r) {
    constexpr std::size_t kLongestName = 255;
    const std::string name = r.old.rest().substr(0, kLongestName);
    // The record gets its new keyword whether or not rows were gathered for the name.
    r.SetCurrentKeyword(26091);
    // Checked before anything is inserted, so that no start of linked rows is left without rows
    // behind it.
    if (name.empty() || !r.groupStore.HasBufferWithText(T2::kNamedRowsBuffer, name))
        return;
    r.InsertAfterCurrent(kLinkedRowsStart);
    // following() is the row start just inserted, and the rows go in behind it.
    r.groupStore.WriteBufferWithText(T2::kNamedRowsBuffer, name, r.stream, r.following().end);
}

// Amounts by code class: 8 to 10 go with 1 as its sub-value, 11 with 5.
void MergeCodes26106(RuleReader& r) {
    const OldRecords run = r.runOf(26106);
    long long s1 = 0, s5 = 0, s8 = 0, s11 = 0;
    bool any8 = false, any11 = false;
    // Example: code 1 with 100, code 8 with 20, code 9 with 5 and code 5 with 30. That gives 100
    // under code 1 with a 9951 of 25, and 30 under code 5 without a sub-value.
    for (const OldRecord& record : run) {
        const int code = record.code();
        if (IsOneOf(code, 8, 9, 10))
            s8 += record.integer(), any8 = true;
        else if (code == 11)
            s11 += record.integer(), any11 = true;
        else if (code == 1)
            s1 += record.integer();
        else if (code == 5)
            s5 += record.integer();
    }
    KeywordStream block;
    // The line for code 1 is written even with 0 when there are amounts of codes 8 to 10, because
    // their sum needs a record to follow.
    if (any8 || s1 != 0) {
        block.Append(27075, WithCode(std::to_string(s1), 1));
        if (any8)
            block.Append(9951, std::to_string(s8));
    }
    // Starts as true when there is nothing to place, which turns off both calls below.
    bool fivesPlaced = !(any11 || s5 != 0);
    const auto placeFives = [&] {
        block.Append(27075, WithCode(std::to_string(s5), 5));
        if (any11)
            block.Append(9951, std::to_string(s11));
        fivesPlaced = true;
    };
    for (const OldRecord& record : run) {
        if (!IsOneOf(record.code(), 1, 5, 8, 9, 10, 11))
            block.Append({record.as(27075)});
        // The line for code 5 goes in once, after the first record with a code above 3 has been
        // handled. Codes 2, 5 and 7 thus keep their order. If no such record comes, it goes to the
        // end.
        if (record.code() > 3 && !fivesPlaced)
            placeFives();
    }
    if (!fivesPlaced)
        placeFives();
    // The current record is never left out of the stream: a record behind it would take its place unread.
    r.stream.Replace(r.position, run.back().end, block.empty() ? KeywordStream{{kDeletedRecord, ""}} : block);
}

void Convert26740(T2& r) {
    // Kept for the later records of the section; EndSection sets it back to 0.
    r.saved26740 = r.old.integer();
    r.SetCurrentKeyword(27326);
}

// The kind of an old schedule follows from the first record of its section that tells it.
void Convert26896(RuleReader& r) {
    for (const OldRecord& record : r.upTo({kGroupStart, kGroupEnd})) {
        // From tax year 2022 on a 27023 no longer decides, and the search goes on past it.
        if (record.is(27033, 27020, 27022) || (record.is(27023) && r.taxYear() < 2022))
            return r.Become(27325, "9");
        if (record.is(27024, 26857))
            return r.Become(27325, "12");
    }
    // Without a telling record no kind can be given, and the section is not kept.
    DropRestOfSection(r);
}

void Convert26994(T2& r) {
    int kind = 0;
    // The first 14 or 15 in the list wins. The pre-scan adds the positive values of 20120 to that
    // list.
    for (const int value : r.GetCollectedList()) {
        if (IsOneOf(value, 14, 15)) {
            kind = value;
            break;
        }
    }
    for (const OldRecord& record : r.upTo({kGroupStart, kGroupEnd})) {
        // A 27161 in the rest of the section overrules the list. With neither, the kind is 0.
        if (record.is(27161)) {
            kind = 13;
            break;
        }
    }
    r.Become(27327, std::to_string(kind));
    // The mere announcement is not enough: rows are added only if the pre-scan found a 27000 or
    // 27001 to gather.
    if (r.group4 != T2::Group4::Gathered)
        return;
    r.InsertBehind({{27320, "4"}, {kLinkedRowsStart, ""}});
    // following() is the 27320 and the record after it the row start, so the gathered records land
    // inside the rows.
    r.groupStore.WriteBuffer(T2::kGroup4Buffer, 0, r.stream, r.after(r.following()).end);
}

// The answer moved into a section of its own. It goes behind the end of the section, or before the
// start of the next one, so that it never lands inside another section.
void MoveTo29078(RuleReader& r) {
    // Any value other than 1 is written as 2.
    const bool yes = r.old.integer() == 1;
    r.DeleteCurrent();
    const OldRecord stop = r.first({kGroupEnd, kGroupStart});
    const KwRdr::Position at = stop.is(kGroupEnd) ? stop.end : stop.position;
    r.stream.Insert(at, Section(251, {{29078, yes ? "1" : "2"}}));
}

const RuleTable<T2>& Retired() {
    // Data from before 1017 turns 23720 into 23307, later data turns it into 22345. The keywords
    // given to AddDescriptionRow and ToRowBlock have to match the maps used there, since those are
    // read with at().
    static const RuleTable<T2> kRules = {
        {{20551, 23365, 23500, 27362, 27363}, kAlways, Delete},
        {{21190, 21210, 21220, 21340, 21350, 21355, 21357, 21360, 21365, 21367, 22320, 22325, 24220},
         kAlways,
         AddDescriptionRow},
        {{22070}, kAlways, AdditionToLine},
        {{22071}, kAlways, DeductionToLine},
        {{22865, 27202}, kAlways, ToRowBlock(kBlock180)},
        {{22876, 22877, 22878, 22879, 27181, 27182}, kAlways, ToRowBlock(kBlock179)},
        {{23720}, Before(1017), Rename(23307)},
        {{23720}, Otherwise(), Rename(22345)},
        {{26090}, kAlways, RecallNamedRows},
        {{26106}, kAlways, MergeCodes26106},
        {{26740}, kAlways, Convert26740},
        {{26896}, kAlways, Convert26896},
        {{26994}, kAlways, Convert26994},
        {{27024}, Before(3801).since(2024), MoveTo29078},
        {{28427}, UpTo(2825).program(2832).since(2015), ValueIs({1}), Become(28672, "1")},
    };
    return kRules;
}

Action TakeInto(int buffer, GroupMode mode = GroupMode::Append) {
    // The move copies the current record, so it has to come before the deletion.
    return Steps({MoveToBuffer(buffer, mode), Delete});
}

// Data from before 1017 kept its capital rows in another form.
void TakeOldRow(T2& r) {
    // What happens to a row depends on the last 23350 before it. Under Keep neither branch
    // applies, and the row stays in the stream.
    if (r.oldRows == T2::OldRows::Gather)
        TakeInto(T2::kOldRowsBuffer)(r);
    else if (r.oldRows == T2::OldRows::Drop)
        r.DeleteCurrent();
}

void Scan23350(T2& r) {
    const OldRecord next = r.following();
    // The 23365 is looked at from here, ahead of its turn, because it decides about the rows that
    // follow and has a rule of its own that deletes it.
    if (next.is(23365) && next.integer() == 1) {
        r.oldRows = T2::OldRows::Gather;
        r.groupStore.StartBuffer(T2::kOldRowsBuffer);
        // Converted before it is taken, so the buffer holds the new form.
        r.Become(23312, "3");
        TakeInto(T2::kOldRowsBuffer)(r);
    } else if (r.oldRowStage == T2::OldRowStage::None) {
        r.oldRowStage = T2::OldRowStage::Kept;
        r.oldRows = T2::OldRows::Keep;
        r.Become(23312, "2");
    } else {
        r.oldRows = T2::OldRows::Drop;
        r.DeleteCurrent();
    }
}

const RuleTable<T2>& RetiredScans() {
    constexpr Gate kNamedByYear = Before(2133).since(2009);
    // A 23720 from before 1017 can meet two rules: one treats it as an old row, the other notes
    // that its value was 1.
    static const RuleTable<T2> kRules = {
        {{20864}, kNamedByYear, Rename(20854)},
        {{20867}, kNamedByYear, Rename(20863)},
        {{23350}, Before(1017), Scan23350},
        {{23720}, Before(1017), TakeOldRow},
        {{23720, 23500}, kAlways, ValueIs({1}), [](T2& r) { r.oldRowSingle = true; }},
        {{26994}, kAlways, [](T2& r) { r.group4 = T2::Group4::Announced; }},
    };
    return kRules;
}

// Rows of a named party go to the old records of the same name, when there are any; a name that no old
// record asks for keeps its rows where they are.
void OpenNamedRows(T2& r) {
    r.rowGroupOpen = false;
    // The whole stream is searched, as the 26090 may stand before or behind this section. That
    // works only in the pre-scan, since the read pass renames those records to 26091.
    for (const KeywordStream::Entry record : r.stream)
        if (record.keyword == 26090 && EqualsIgnoringCase(r.at(record.position).rest(), r.old.text))
            r.rowGroupOpen = true;
    if (!r.rowGroupOpen)
        return;
    // The name becomes the text of the buffer, by which RecallNamedRows finds it again. The 22880
    // can then go, because the 26091 carries the name.
    r.groupStore.StartBuffer(T2::kNamedRowsBuffer, true)->text = r.old.text;
    r.DeleteCurrent();
}

bool InNamedRowsSection(const T2& r) {
    return r.sectionKeyValue == 10;
}

const RuleTable<T2>& LiveScans() {
    // The rows of 22880 and of 27000 depend on state set by records before them: rowGroupOpen by
    // OpenNamedRows, group4 by a 26994. Such a record is left alone if it comes first.
    static const RuleTable<T2> kRules = {
        {{20120},
         kAlways,
         [](const T2& r) { return r.old.integer() > 0; },
         [](T2& r) { r.Collect(r.old.integer()); }},
        {{20650},
         UpTo(1511).program(1512),
         CodeIs({1, 2}),
         TakeInto(T2::kAmountsBuffer, GroupMode::AddAmount)},
        {{22880}, kAlways, InNamedRowsSection, OpenNamedRows},
        {{22890, 22893, 22894, 22895, 22902, 22905},
         kAlways,
         [](const T2& r) { return InNamedRowsSection(r) && r.rowGroupOpen; },
         TakeInto(T2::kNamedRowsBuffer)},
        {{22345, 23360, 23370, 23380, 23385, 23386, 23400, 23410, 23420, 23440, 23460, 23480, 23501, 23673,
          23685, 23686, 25300},
         Before(1017),
         TakeOldRow},
        {{23365}, UpTo(1016).program(1017), Delete},
        {{27000, 27001},
         kAlways,
         [](const T2& r) { return r.group4 != T2::Group4::None; },
         [](T2& r) {
             TakeInto(T2::kGroup4Buffer)(r);
             // Tells Convert26994 in the read pass that there is something to write.
             r.group4 = T2::Group4::Gathered;
         }},
        {{28383, 28384}, UpTo(2520).program(2521), TakeInto(T2::kLinkedRowsBuffer)},
    };
    return kRules;
}

}  // namespace

bool KwRdrT2::InCatalogue(int keyword) const {
    // Asks only whether the keyword is known, not whether it exists in the tax year as
    // DispatchKeyword does.
    return taxReturn().dictionary().FindKeywordIndex(keyword).has_value();
}

void KwRdrT2::AddDescriptionRow(int keyword) {
    static const NumberMap kNewKeywords = {
        {21190, 26761}, {21210, 26762}, {21220, 26763}, {24220, 26764}, {22320, 26765},
        {22325, 26766}, {21340, 26767}, {21350, 26768}, {21355, 26769}, {21357, 26770},
        {21360, 26771}, {21365, 26772}, {21367, 26773},
    };
    // A 21190 keeps its first word only; the others keep their whole text.
    const std::string text = keyword == 21190 ? old.firstWord() : old.text;
    KeywordStream records;
    // The heading and the row start are written for the first such record of a section. The
    // records after it add only themselves, until BeginSection clears the flag.
    if (!std::exchange(descriptionOpen, true)) {
        records.Append(26760, "Description");
        records.Append(kLinkedRowsStart);
    }
    records.Append({old.as(kNewKeywords.at(keyword), text)});
    stream.ReplaceRecord(position, records);
}

void KwRdrT2::MergeOccurrencesGrossedUp(int oldKeyword, int newKeyword, int code) {
    constexpr std::array kParts = {9951, 9958, 9961, 9962};
    if (!InCatalogue(newKeyword))
        return;
    // Unlike MergeKeywordOccurrences, this takes only an unbroken run from the current record on.
    // That record must be of the old keyword or one of the four parts, or the run would have no
    // front.
    const OldRecords run = this->run(position, [&](const OldRecord& o) {
        return o.is(oldKeyword) || std::ranges::count(kParts, o.keyword) != 0;
    });

    long long total = 0;
    std::array<long long, kParts.size()> parts{};
    for (auto record = run.begin(); record != run.end(); ++record) {
        if (!record->is(oldKeyword))
            continue;
        total += record->integer();
        for (std::size_t part = 0; part < kParts.size(); ++part) {
            // The search stops at the next main record, so a sub-value is never credited to the
            // record before its owner. A record without the part counts there with its main
            // amount.
            const auto own = std::find_if(record + 1, run.end(), [&](const OldRecord& o) {
                return o.is(oldKeyword) || o.is(kParts[part]);
            });
            parts[part] += own != run.end() && own->is(kParts[part]) ? own->integer() : record->integer();
        }
    }
    // The old amounts were three quarters of the whole.
    const auto grossUp = [](long long amount) { return std::to_string(RoundToInt(amount / 0.75)); };
    KeywordStream merged{
        run.front().as(newKeyword, code != 0 ? WithCode(grossUp(total), code) : grossUp(total))};
    for (std::size_t part = 0; part < kParts.size(); ++part)
        if (parts[part] != total)
            merged.Append(kParts[part], grossUp(parts[part]));
    stream.Replace(position, run.back().end, merged);
}

void KwRdrT2::BeginSection(int firstKeyword) {
    if (IsOneOf(firstKeyword, 22781, 25100, 27326, 27327, 27580))
        sectionKeyValue = following().integer();
    // The next description record has to write its heading again in the new section.
    descriptionOpen = false;
    // Rows of one named party never join the buffer of the party of another section.
    if (scanning)
        rowGroupOpen = false;
}

bool KwRdrT2::EndSection() {
    constexpr int kCapitalGroup = 45;
    rowGroupOpen = false;
    saved26740 = 0;
    // The old rows wait until the stage is Converted, and are written at the end of a section of
    // group 45 only.
    if (groupNumber != kCapitalGroup || oldRows == OldRows::Written || oldRowStage != OldRowStage::Converted)
        return false;
    while (groupStore.WriteBuffer(kOldRowsBuffer, 0, stream, position)) {
    }
    // Keeps a later section of the same group from going through this again.
    oldRows = OldRows::Written;
    // True makes ProcessSectionEnd read the inserted rows before the section's end.
    return true;
}

void KwRdrT2::ScanOther() {
    ApplyRules(*this, {&RetiredScans()});
}

void KwRdrT2::ScanKeyword(int) {
    ApplyRules(*this, {&LiveScans()});
}

void KwRdrT2::ReadOther() {
    Remember();
    Retired().Apply(*this);
    // A rule may have replaced the record by nothing at all.
    if (here().is(0))
        recordActions.skip = true;
}

void KwRdrT2::ConvertKeyword(int) {
    ApplyRules(*this, {&T2Conversions(), &T2LaterConversions()});
    // Read from the stream again, because the tables may have replaced the record. ProcessKeyword
    // then uses up the `skip` and does not deliver it.
    if (stream.KeywordAt(position) == 0)
        recordActions.skip = true;
}

}  // namespace korvan
