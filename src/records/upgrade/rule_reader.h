// The reader as the upgrade rules see it: the record as it was read, views of what follows it, and edits
// that keep a value's marks.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "records/upgrade/kw_rdr.h"

namespace korvan {

// A stored record with its marks set apart, so that a rule can neither misread nor lose them. Its positions
// are good until the stream changes length before it: rewrite a list of them from last to first.
struct OldRecord {
    int keyword = 0;
    std::string text;
    std::string originMark;
    std::string annotations;
    KeywordStream::Position position = 0;
    KeywordStream::Position end = 0;

    int integer() const;
    double amount() const;
    std::string firstWord() const;
    std::string rest() const;  // from the second word on
    bool hasCode() const { return !rest().empty(); }
    int code() const;
    bool is(std::convertible_to<int> auto... keywords) const { return IsOneOf(keyword, keywords...); }
    bool isSubValue() const { return IsSubValueNumber(keyword); }

    // With the same marks.
    KwRecordBuf as(int newKeyword, std::string_view newText) const;
    KwRecordBuf as(int newKeyword) const { return as(newKeyword, text); }
    KwRecordBuf copy() const { return as(keyword); }
};

using OldRecords = std::vector<OldRecord>;

class RuleReader : public KwRdr {
public:
    using KwRdr::KwRdr;

    using KwRdr::CollectedListContains, KwRdr::DeleteCurrent, KwRdr::InsertAfterCurrent,
        KwRdr::InsertBeforeCurrent, KwRdr::InsertRecordAt, KwRdr::JoinLongName,
        KwRdr::MergeKeywordOccurrences, KwRdr::MoveCurrentToGroup, KwRdr::Scope, KwRdr::SetCurrentKeyword;
    using KwRdr::dataVersion, KwRdr::groupNumber, KwRdr::groupStore, KwRdr::jurisdictionCode, KwRdr::position,
        KwRdr::recordActions, KwRdr::rowKeyword, KwRdr::rowWork, KwRdr::sectionActions,
        KwRdr::sectionFirstValue, KwRdr::sectionKeyValue, KwRdr::sectionKeyword, KwRdr::stream,
        KwRdr::utility;
    using ReturnQueries::programVersion, ReturnQueries::taxReturn, ReturnQueries::taxYear;

    // The current record as it was before the first of its rules ran.
    OldRecord old;
    void Remember() { old = here(); }

    // Past the end: keyword 0.
    OldRecord at(Position where) const;
    OldRecord here() const { return at(position); }
    OldRecord after(const OldRecord& record) const { return at(record.end); }
    OldRecord following() const { return at(nextPosition()); }

    // The records from a position on, for as long as they pass the test.
    OldRecords run(Position from, const std::function<bool(const OldRecord&)>& belongs) const;
    OldRecords runOf(int keyword) const;  // starts with the current record
    OldRecords subValuesOf(const OldRecord& owner) const;
    // What follows the current record, up to one of these numbers or the end of the stream.
    OldRecords upTo(std::initializer_list<int> stops) const;
    OldRecords restOfSection() const { return upTo({kGroupEnd}); }
    OldRecords restOfRow() const { return upTo({kLinkedRowsEnd, kGroupEnd}); }
    // The record at which upTo stops.
    OldRecord first(std::initializer_list<int> stops) const;

    void Become(int keyword, std::string_view text) {
        stream.ReplaceRecord(position, {old.as(keyword, text)});
    }
    void SetValue(std::string_view text) { Become(old.keyword, text); }
    void Rewrite(const OldRecord& record, int keyword, std::string_view text);
    // Whatever followed the old code goes with it.
    void ReplaceCode(const OldRecord& record, std::string_view code);
    void Rename(const OldRecord& record, int keyword) { stream.SetKeyword(record.position, keyword); }
    void Delete(const OldRecord& record) { Rename(record, kDeletedRecord); }
    void InsertBehind(const KeywordStream& records) { stream.Insert(nextPosition(), records); }
    // At the head of the current record's linked rows; a row of that group is made when it has none.
    void AddToLinkedRow(const KwRecordBuf& record, std::string_view group = {});
};

// "12.50 3"
std::string WithCode(std::string_view text, int code);
std::string AsCents(double amount);
std::string AsDollars(double amount);

KeywordStream LinkedRow(std::string_view group, const KeywordStream& records);
KeywordStream Section(int group, const KeywordStream& records);

}  // namespace korvan
