/*
 * Supplies the building blocks of the upgrade rules. The factories do no work on a record
 * themselves: they capture their arguments by copy and return a function, which acts when it is
 * called with a reader and mostly looks at the reader's old record. Not, Both and Steps combine
 * such functions into larger ones. The longer functions towards the end work on the reader
 * directly, and change or search several records at once.
 */
#include "records/upgrade/actions.h"

#include <fmt/format.h>

#include "kernel/text/numbers.h"
#include "platform/utility.h"

namespace korvan::upgrade {
namespace {

bool Holds(const Numbers& numbers, int number) {
    return std::ranges::count(numbers, number) != 0;
}

// Keyword 0 stands for "keep the record's own", which is what the default arguments of the code
// actions rely on.
int OrOwn(int keyword, const RuleReader& reader) {
    return keyword != 0 ? keyword : reader.old.keyword;
}

}  // namespace

Test ValueIs(Numbers values) {
    return [=](const RuleReader& r) { return Holds(values, r.old.integer()); };
}

Test CodeIs(Numbers codes) {
    return [=](const RuleReader& r) { return Holds(codes, r.old.code()); };
}

Test KeyIs(Numbers keys) {
    return [=](const RuleReader& r) { return Holds(keys, r.sectionKeyValue); };
}

Test NextIs(Numbers keywords) {
    return [=](const RuleReader& r) { return Holds(keywords, r.following().keyword); };
}

Test ShorterThan(std::size_t length) {
    return [=](const RuleReader& r) { return r.old.text.size() < length; };
}

Test Collected(int jurisdiction) {
    return [=](const RuleReader& r) { return r.CollectedListContains(jurisdiction); };
}

bool HasCode(const RuleReader& reader) {
    return reader.old.hasCode();
}

Test Not(Test test) {
    return [=](const RuleReader& r) { return !test(r); };
}

// The second test runs only when the first holds, so the first can guard it.
Test Both(Test first, Test second) {
    return [=](const RuleReader& r) { return first(r) && second(r); };
}

void Delete(RuleReader& reader) {
    reader.DeleteCurrent();
}

void Skip(RuleReader& reader) {
    reader.recordActions.skip = true;
}

void Withhold(RuleReader& reader) {
    reader.recordActions.skip = reader.recordActions.skipSubValues = true;
}

void DropRestOfSection(RuleReader& reader) {
    reader.sectionActions.skipSection = true;
}

// KeyIs compares against this number, so the key record has to be handled before the records whose
// rules ask for the key.
void RememberAsKey(RuleReader& reader) {
    reader.sectionKeyValue = reader.old.integer();
}

void OpenLinkedRows(RuleReader& reader) {
    reader.InsertAfterCurrent(kLinkedRowsStart);
}

// Runs the whole list in order on the same reader. Nothing stops it early, not even a step that
// deletes the record.
Action Steps(std::vector<Action> actions) {
    return [=](RuleReader& r) {
        for (const Action& action : actions)
            action(r);
    };
}

Action Rename(int keyword) {
    return [=](RuleReader& r) { r.SetCurrentKeyword(keyword); };
}

// Every keyword that the rule applies to must be in the map: at() does not pass over a missing
// one, as the actions built on Lookup do.
Action RenameBy(NumberMap keywords) {
    return [=](RuleReader& r) { r.SetCurrentKeyword(keywords.at(r.old.keyword)); };
}

Action Become(int keyword, std::string text) {
    return [=](RuleReader& r) { r.Become(keyword, text); };
}

Action SetValue(int value) {
    return [=](RuleReader& r) { r.SetValue(std::to_string(value)); };
}

// A value without an entry in the map is left as it is.
Action MapValue(NumberMap values) {
    return [=](RuleReader& r) {
        if (const auto value = Lookup(values, r.old.integer()))
            r.SetValue(std::to_string(*value));
    };
}

Action SetCode(int code, int keyword) {
    return [=](RuleReader& r) {
        r.ReplaceCode(r.old, std::to_string(code));
        r.SetCurrentKeyword(OrOwn(keyword, r));
    };
}

// Without an entry for the code nothing happens at all: the record also keeps its keyword, even
// when another one is given.
Action MapCode(NumberMap codes, int keyword) {
    return [=](RuleReader& r) {
        if (const auto code = Lookup(codes, r.old.code()))
            SetCode(*code, keyword)(r);
    };
}

Action AppendCode(int code, int keyword) {
    return [=](RuleReader& r) { r.Become(OrOwn(keyword, r), WithCode(r.old.text, code)); };
}

Action KeepAmountOnly(int keyword) {
    return [=](RuleReader& r) { r.Become(OrOwn(keyword, r), AsCents(r.old.amount())); };
}

Action CutCode(int keyword) {
    return [=](RuleReader& r) { r.Become(OrOwn(keyword, r), r.old.firstWord()); };
}

Action InsertBehind(int keyword, std::string text) {
    return [=](RuleReader& r) { r.InsertAfterCurrent(keyword, text); };
}

// The copy carries the old record's content under the new keyword, and the record itself stays.
Action CopyBehind(int keyword) {
    return [=](RuleReader& r) { r.InsertBehind({r.old.as(keyword)}); };
}

// The old record is still read after its deletion from the stream, to fill the new row.
Action MoveToLinkedRow(int keyword) {
    return [=](RuleReader& r) {
        r.DeleteCurrent();
        r.InsertBehind(LinkedRow("", {r.old.as(keyword)}));
    };
}

// Looks at the directly following record only; if that has another keyword, nothing is renamed.
Action RenameNext(int keyword, int newKeyword) {
    return [=](RuleReader& r) {
        if (const OldRecord next = r.following(); next.is(keyword))
            r.Rename(next, newKeyword);
    };
}

Action RenameInRow(NumberMap keywords) {
    return [=](RuleReader& r) {
        for (const OldRecord& record : r.restOfRow())
            if (const auto keyword = Lookup(keywords, record.keyword))
                r.Rename(record, *keyword);
    };
}

Action MoveToBuffer(int buffer, GroupMode mode) {
    return [=](RuleReader& r) { r.MoveCurrentToGroup(buffer, mode); };
}

// Sequence(10, 13, 200, 5) maps 10 to 200, 11 to 205, 12 to 210 and 13 to 215. If last is below
// first, the map is empty.
NumberMap Sequence(int first, int last, int firstTarget, int step) {
    NumberMap map;
    for (int number = first; number <= last; ++number)
        map[number] = firstTarget + (number - first) * step;
    return map;
}

// A double holds the sum of two ints exactly, whereas adding them as ints could overflow, which is
// undefined.
int Offset(int number, int by) {
    return RoundToInt(static_cast<double>(number) + by);
}

std::optional<int> Lookup(const NumberMap& map, int number) {
    const auto found = map.find(number);
    return found != map.end() ? std::optional(found->second) : std::nullopt;
}

// Scans from the start of the stream up to, but not including, the current record. A group end
// clears the finding, so a 12002 with value 7 counts only while its section is still open; a later
// 12002 with another value does not clear it.
bool FollowsKind7Business(const RuleReader& reader) {
    bool found = false;
    for (const KeywordStream::Entry record : reader.stream) {
        if (record.position >= reader.position)
            break;
        if (record.keyword == kGroupEnd)
            found = false;
        else if (record.keyword == 12002 && reader.at(record.position).integer() == 7)
            found = true;
    }
    return found;
}

void DeriveClassFromRow(RuleReader& reader) {
    constexpr std::size_t kLongestText = 63;
    std::optional<int> code;
    // The order of the records decides. A non-zero 13575 gives 56 and overrides a 64 found before
    // it; 14205 gives 63 unless 64 was found already; both end the search. A 14473 with value 2
    // gives 64 but lets the search go on. So 14473 then 14205 yields 64, and a row with none of
    // them yields 56.
    for (const OldRecord& record : reader.restOfRow()) {
        if (record.is(13575) && record.amount() != 0) {
            code = 56;
            break;
        }
        if (record.is(14205)) {
            code = code.value_or(63);
            break;
        }
        if (record.is(14473) && record.integer() == 2)
            code = 64;
    }
    // The text of a 13608 is saved in a record of its own, cut to 63 characters, before SetValue
    // replaces the value below.
    if (reader.old.is(13608)) {
        OldRecord place = reader.following();
        // Moves on while the record found opens linked rows, so that the new record does not land
        // directly in front of such a start.
        while (place.is(kLinkedRowsStart))
            place = reader.after(place);
        reader.InsertRecordAt(place.position, 14840, reader.old.text.substr(0, kLongestText));
    }
    reader.SetValue(std::to_string(code.value_or(56)));
}

void MoveAddressToOwnRow(RuleReader& reader) {
    KeywordStream address;
    for (const OldRecord& record : reader.upTo({kLinkedRowsEnd})) {
        if (record.is(13611, 13612, 13613, 13614, 14624)) {
            // Each record goes in at the front, so the address ends up in reverse order: 13611
            // followed by 13612 becomes 13612, 13611.
            address.Insert(0, {record.copy()});
            reader.Delete(record);
        }
    }
    // This record goes in front of the address and tells whether one was found: "1" if so, "2" if
    // not. The argument is worked out before the insertion, while the stream may still be empty.
    // The row is written in both cases.
    address.Insert(0, {{16420, address.empty() ? "2" : "1"}});
    reader.stream.Insert(reader.first({kLinkedRowsEnd}).end, LinkedRow("101", address));
}

// The check comes before a number is drawn, so a slip that already has one does not use up
// another.
void NumberSlip(RuleReader& reader, int keyword, const OldRecord& end) {
    if (end.is(keyword))
        return;
    const std::optional<int> number = reader.taxReturn().returnType() == ReturnType::T3
                                          ? reader.utility.GetNextFreeRL16Number(SlipSeries::First)
                                          : reader.utility.GetNextFreeRL15Number(SlipSeries::First);
    // The text is the number padded to eight digits, then its remainder by 7 as a check digit:
    // 1234567 gives "01234567" and 5, so "012345675". When no number is to be had, nothing is
    // inserted.
    if (number)
        reader.InsertRecordAt(end.position, keyword, fmt::format("{:08}{}", *number, *number % 7));
}

}  // namespace korvan::upgrade
