// The sections, the pre-scan, and the records that call gathered buffers back into the stream.
#include "records/upgrade/kw_rdr_t1.h"

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/upgrade/actions.h"

namespace korvan {
namespace {

using namespace upgrade;
using T1 = KwRdrT1;

// Cut as text: binary arithmetic would leave 0.29 a cent short.
double WholeCents(const OldRecord& record) {
    const std::string word = record.firstWord();
    const std::size_t point = word.find('.');
    // Keeps the point and at most two digits, without rounding: "12.345" gives 12.34.
    return TextToDouble(point == std::string::npos ? word : word.substr(0, point + 3));
}

void AddToTag(T1& r, int buffer, int amount) {
    // The buffer must have been started, as the pointer is used unchecked; 12860 does that for
    // buffer 7 before 12861 and 13342 add to its tag.
    int& tag = r.groupStore.GetBuffer(buffer)->tag;
    tag = Offset(tag, amount);
}

void StartBuffer51(T1& r) {
    // Buffer 51 stands in for a buffer 50 with tag 7, so it is not started when either is there
    // already. Recall50Or51 tries them in the same order.
    if (!r.groupStore.HasBuffer(51, 7) && !r.groupStore.HasBuffer(50, 7))
        r.groupStore.StartBuffer(51)->tag = 7;
}

void StartBuffer50(T1& r) {
    r.groupStore.StartBuffer(50)->tag = r.old.integer();
    // The record gets its new keyword before the later rule for 12932 takes it into the buffer.
    // Recall50Or51 falls back on the same keyword when it finds no buffer.
    r.SetCurrentKeyword(14284);
}

void TagBuffer8(T1& r) {
    // Relies on an earlier 13233 having started buffer 8. The value lives on as the tag that
    // RecallEvery8 looks for, so the record itself can go.
    r.groupStore.GetBuffer(8)->tag = r.old.integer();
    r.DeleteCurrent();
}

Action TakeInto(int buffer) {
    // The move has to come first, since it copies the current record and would otherwise store a
    // deleted one.
    return Steps({MoveToBuffer(buffer, GroupMode::Append), Delete});
}

const RuleTable<T1>& RetiredScans() {
    // Some keywords stand here twice: the upper rules start or tag a buffer, the lower ones put
    // the record into it, so their order matters. A buffer 7 with tag 3 gets 10003 when its 13342
    // is 4, which is how Recall7 tells the two kinds apart.
    static const RuleTable<T1> kRules = {
        {{12192, 12196}, kAlways, StartBuffer51},
        {{12860}, kAlways, [](T1& r) { r.groupStore.StartBuffer(7); }},
        {{12861}, kAlways, [](T1& r) { AddToTag(r, 7, r.old.integer()); }},
        {{13342}, kAlways, ValueIs({4}), [](T1& r) { AddToTag(r, 7, T1::kRowTagOffset); }},
        {{12932}, kAlways, StartBuffer50},
        {{13233}, kAlways, [](T1& r) { r.groupStore.StartBuffer(8); }},
        {{13241}, kAlways, TagBuffer8},

        {{13233, 12422, 13236, 13237, 13242, 13243, 13240}, kAlways, TakeInto(8)},
        {{12860, 12861, 13342, 13651, 12862, 12888, 12864, 12867, 12865, 12866, 12890, 12891, 12892, 12868,
          12873, 12869, 12871},
         kAlways,
         TakeInto(7)},
        {{13715}, kAlways, TakeInto(12)},
        {{12932, 12933, 13810, 12936, 12938, 12939, 13811, 14182, 13442}, kAlways, TakeInto(50)},
        {{12192, 12196}, kAlways, TakeInto(51)},
    };
    return kRules;
}

void NoteAmount2000(T1& r) {
    // With key 5 a later amount of the same code replaces the earlier one; with key 2 the amounts
    // of all four codes are added up. The rule admits codes 2000 to 2003 only, which gives indexes
    // 0 to 3.
    if (r.sectionKeyValue == 5)
        r.amounts2000.at(static_cast<std::size_t>(r.old.code() - 2000)) = WholeCents(r.old);
    else if (r.sectionKeyValue == 2)
        r.amountsKind2 += WholeCents(r.old);
}

void NoteAmount1998(T1& r) {
    const auto year = static_cast<std::size_t>(r.old.code() - 1998);
    r.amounts1998.at(year) = WholeCents(r.old);
    // Only a 9951 directly behind the record counts; without one the year's sub-amount is left as
    // it was.
    if (r.following().is(9951))
        r.subAmounts1998.at(year) = WholeCents(r.following());
}

const RuleTable<T1>& LiveScans() {
    // These findings come from the pre-scan because the read pass needs them before it may have
    // met the records. The province, for one, decides on sub-values in IsStaleQuebecSubValue.
    static const RuleTable<T1> kRules = {
        {{kw::Province}, kAlways, [](T1& r) { r.jurisdictionCode = r.old.integer(); }},
        {{14396}, UpTo(1820).since(2004), RememberAsKey},
        {{14453}, UpTo(1820).since(2004), CodeIs({2000, 2001, 2002, 2003}), NoteAmount2000},
        {{14592}, UpTo(1820).since(2004), [](T1& r) { r.seen14592 = true; }},
        {{13995}, UpTo(2133).since(2008), RememberAsKey},
        {{14567}, UpTo(2133).since(2008), Both(KeyIs({6}), CodeIs({1998, 1999, 2000})), NoteAmount1998},
        {{14143}, UpTo(2133).since(2008), ValueIs({8}), [](T1& r) { r.seen14143Kind8 = true; }},
    };
    return kRules;
}

// A business without a name of its own goes by the client's.
void WriteBusinessDetails(T1& r) {
    constexpr std::size_t kLongestName = 41;
    r.DeleteCurrent();
    OldRecord name;
    // The buffer goes in at the current position, ahead of the deleted marker, so here() is its
    // first record.
    if (r.WriteBuffer(9, 0)) {
        name = r.here();
    } else {
        const TaxReturn& client = r.taxReturn();
        const std::string fullName = std::string(client.values(kw::FirstName).text()) + " " +
                                     std::string(client.values(kw::LastName).text());
        r.InsertAfterCurrent(13635, fullName.substr(0, kLongestName));
        name = r.following();
    }
    // The start of the rows goes directly behind the name, and buffer 10 behind that start. The
    // row start is therefore what after(name) finds.
    r.InsertRecordAt(name.end, kLinkedRowsStart);
    r.WriteBufferAt(10, 0, r.after(name).end);
}

void Recall50Or51(T1& r) {
    const int tag = r.old.integer();
    // Deleted before the buffer goes in, because afterwards `position` stands at the first
    // inserted record. If no buffer is found, giving the record a keyword again brings it back
    // with its text.
    r.DeleteCurrent();
    if (!r.WriteBuffer(50, tag) && !(tag == 7 && r.WriteBuffer(51, tag)))
        r.SetCurrentKeyword(14284);
}

void RecallEvery8(T1& r) {
    r.DeleteCurrent();
    r.WriteEveryBuffer(8, r.old.integer());
}

void Recall7(T1& r) {
    const int tag = r.old.integer();
    r.DeleteCurrent();
    if (r.WriteBuffer(7, tag))
        r.buffer7Written = false;
    else if (r.groupStore.HasBuffer(7, Offset(tag, T1::kRowTagOffset)))
        r.pendingBuffer7Tag = Offset(tag, T1::kRowTagOffset);
}

void MoveRestToSection251(T1& r) {
    KeywordStream moved{{16422, "1"}};
    // Everything from here to the section's end moves, so a second 16358 or 16408 in the section
    // goes along under its new keyword. The originals are only marked as deleted, and the new
    // section is inserted last.
    for (const OldRecord& record : r.run(r.position, [](const OldRecord& o) { return !o.is(kGroupEnd); })) {
        moved.Append({record.as(record.is(16358) ? 16423 : record.is(16408) ? 16424 : record.keyword)});
        r.Delete(record);
    }
    r.stream.Insert(r.first({kGroupEnd}).end, Section(251, moved));
}

const RuleTable<T1>& Recalls() {
    static const RuleTable<T1> kRules = {
        {{T1::kBusinessMarker}, kAlways, WriteBusinessDetails},
        {{12789}, kAlways, Recall50Or51},
        {{13250}, kAlways, RecallEvery8},
        {{13341}, kAlways, Recall7},
        {{16358, 16408}, UpTo(3130).program(3133).since(2018), MoveRestToSection251},
    };
    return kRules;
}

}  // namespace

void KwRdrT1::WriteEveryBuffer(int number, int tag) {
    // Ends when WriteBuffer finds no more buffers with the tag. Each goes in at the same position,
    // so one written later stands ahead of one written earlier.
    while (WriteBuffer(number, tag)) {
    }
}

void KwRdrT1::Gather(int buffer, const OldRecord& source, int keyword, std::string_view text,
                     GroupMode mode) {
    const auto owner = groupStore.AddRecord(buffer, source.as(keyword, text), mode);
    // Only one sub-value is taken, and only when the store returned a place for the record. The
    // source itself stays in the stream.
    if (const OldRecord subValue = after(source); owner && subValue.isSubValue())
        groupStore.AddSubValue(*owner, subValue.copy());
}

// Data from the web has amounts in any form, and a few records that the editor has no use for.
void KwRdrT1::BeforeKeyword() {
    constexpr std::size_t kSecondColumnWidth = 60;
    Remember();
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    if (dictionary.GetKeywordDataType(dictionary.FindKeywordIndex(old.keyword).value_or(0)) ==
        DataType::Amount) {
        // An amount with a code keeps the rest of its text, set to the right in a column of 60.
        SetValue(AsCents(old.amount()) +
                 (old.hasCode() ? " " + RightJustify(old.rest(), kSecondColumnWidth) : ""));
        if (const OldRecord subValue = following(); subValue.is(9951))
            Rewrite(subValue, 9951, AsCents(subValue.amount()));
    }

    const OldRecord partner = following();
    // Such a pair goes as a whole: 14259 with a 14260 of 40 or 45, and 14262 with a 14263 of 5.
    const bool unwantedPair = (old.is(14259) && partner.is(14260) && IsOneOf(partner.integer(), 40, 45)) ||
                              (old.is(14262) && partner.is(14263) && partner.integer() == 5);
    if (unwantedPair)
        Delete(partner);
    if (unwantedPair || old.is(12921, 10002, 11007, 11015))
        DeleteCurrent();
}

void KwRdrT1::BeginSection(int firstKeyword) {
    // The records of these sections are delivered without a section start and end of their own.
    if (IsOneOf(firstKeyword, 12309, 12070))
        sectionActions.skipStart = sectionActions.skipEnd = true;

    if (IsOneOf(firstKeyword, 12309, 12002, 12461, 12968, 12975, 12981, 12987, 12993, 12999, 13005, 13011,
                13023, 13029, 13404, 14396, 14590))
        sectionKeyValue = next().integer();
    else if (firstKeyword != 12070)
        sectionKeyValue = 0;
}

bool KwRdrT1::EndSection() {
    constexpr int kBusinessGroup = 35;
    if (groupNumber != kBusinessGroup)
        return false;
    // All insertions are made at the section's end, each ahead of the one before. The read pass
    // thus meets buffers 8, then buffers 7, then the marker, which WriteBusinessDetails replaces.
    if (groupStore.HasBuffer(9, 0) || groupStore.HasBuffer(10, 0))
        InsertBeforeCurrent(kBusinessMarker);
    WriteEveryBuffer(7, 0);
    WriteEveryBuffer(8, 0);
    return true;
}

void KwRdrT1::ScanOther() {
    ApplyRules(*this, {&RetiredScans()});
}

void KwRdrT1::ScanKeyword(int) {
    ApplyRules(*this, {&LiveScans()});
}

void KwRdrT1::ReadOther() {
    Remember();
    // Only the first record of a recalled buffer goes on through the tables below now. The others
    // stand behind it and are processed when the reader gets to them.
    Recalls().Apply(*this);

    // The current record may now be the first one of a recalled buffer.
    Remember();
    ApplyRetiredTables();
    ApplyRetiredRules();
    FinishRetiredRecord();
}

}  // namespace korvan
