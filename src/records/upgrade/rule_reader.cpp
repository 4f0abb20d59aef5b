/*
 * Splits stored records into value and marks, finds runs of them, and writes them back with the
 * marks in place. The searches all build on at(), which reads one record afresh from the stream,
 * and the edits rebuild the stored text from the parts it set apart.
 */
#include "records/upgrade/rule_reader.h"

#include <algorithm>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/stream/value_text.h"

namespace korvan {

int OldRecord::integer() const {
    return TextToInt(text);
}

double OldRecord::amount() const {
    return TextToDouble(text);
}

std::string OldRecord::firstWord() const {
    return std::string(FirstWord(text));
}

std::string OldRecord::rest() const {
    return std::string(SkipFirstWord(text));
}

int OldRecord::code() const {
    return TextToInt(SkipFirstWord(text));
}

KwRecordBuf OldRecord::as(int newKeyword, std::string_view newText) const {
    return {newKeyword, originMark + std::string(newText) + annotations};
}

OldRecord RuleReader::at(Position where) const {
    const std::string_view stored = stream.TextAt(where).substr(0, KwRecordBuf::kMaxText);
    const std::string_view unmarked = SkipOriginMark(stored);
    const std::size_t length = AnnotationsStart(unmarked);
    // The end comes from the stream and not from the cut text, so a record longer than kMaxText is
    // still stepped over whole.
    return {.keyword = stream.KeywordAt(where),
            .text = std::string(unmarked.substr(0, length)),
            .originMark = std::string(OriginMarkOf(stored)),
            .annotations = std::string(unmarked.substr(length)),
            .position = where,
            .end = stream.NextPosition(where)};
}

OldRecords RuleReader::run(Position from, const std::function<bool(const OldRecord&)>& belongs) const {
    OldRecords records;
    // The size test comes before the caller's test, which therefore never sees the empty record
    // past the end.
    for (OldRecord record = at(from); record.position < stream.size() && belongs(record);
         record = after(record))
        records.push_back(record);
    return records;
}

OldRecords RuleReader::runOf(int keyword) const {
    return run(position, [&](const OldRecord& record) { return record.is(keyword); });
}

OldRecords RuleReader::subValuesOf(const OldRecord& owner) const {
    return run(owner.end, &OldRecord::isSubValue);
}

OldRecords RuleReader::upTo(std::initializer_list<int> stops) const {
    // The stop itself is left out. If none is found, its position is the end of the stream and the
    // run takes in everything that is left.
    const Position stop = first(stops).position;
    return run(nextPosition(), [&](const OldRecord& record) { return record.position < stop; });
}

OldRecord RuleReader::first(std::initializer_list<int> stops) const {
    Position where = nextPosition();
    while (where < stream.size() && std::ranges::count(stops, stream.KeywordAt(where)) == 0)
        where = stream.NextPosition(where);
    return at(where);
}

void RuleReader::Rewrite(const OldRecord& record, int keyword, std::string_view text) {
    stream.ReplaceRecord(record.position, {record.as(keyword, text)});
}

void RuleReader::ReplaceCode(const OldRecord& record, std::string_view code) {
    std::string text = record.originMark + record.firstWord() + " " + std::string(code);
    // A record without a code keeps its annotations behind the new one; otherwise they go with the
    // old code. With code 5, "120 3" and "120" both become "120 5", but only the second keeps its
    // annotations.
    if (!record.hasCode())
        text += record.annotations;
    stream.ReplaceRecord(record.position, {{record.keyword, text}});
}

void RuleReader::AddToLinkedRow(const KwRecordBuf& record, std::string_view group) {
    // Only a row directly behind the current record counts, and the group is ignored if there is
    // one. Each record goes in at the head, so of two added in turn the later stands first.
    if (const OldRecord start = following(); start.is(kLinkedRowsStart))
        stream.Insert(start.end, {record});
    else
        InsertBehind(LinkedRow(group, {record}));
}

std::string WithCode(std::string_view text, int code) {
    return std::string(text) + " " + std::to_string(code);
}

std::string AsCents(double amount) {
    return FormatFixedDecimals(amount, 2);
}

std::string AsDollars(double amount) {
    return FormatFixedDecimals(amount, 0);
}

KeywordStream LinkedRow(std::string_view group, const KeywordStream& records) {
    KeywordStream row;
    row.Append(kLinkedRowsStart, group);
    row.Append(records);
    row.Append(kLinkedRowsEnd);
    return row;
}

KeywordStream Section(int group, const KeywordStream& records) {
    KeywordStream section;
    section.Append(kGroupStart, std::to_string(group));
    section.Append(records);
    section.Append(kGroupEnd);
    return section;
}

}  // namespace korvan
