// The searches and edits from which the upgrade rules are made.
#include <algorithm>
#include <map>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/stream/keyword_writer.h"
#include "records/upgrade/kw_rdr.h"

namespace korvan {
namespace {

// Gives the upgrade rules their tools: a short list of collected numbers, a count over the rest of
// the stream, and edits that replace, move, merge or join records. The edits work at `position`
// and leave it where it is, so a record inserted there becomes the current one. Where several
// records are involved, the spent ones are first marked as deleted in place and the edit that
// changes lengths comes last.
constexpr std::size_t kMostCollected = 29;

std::size_t EndOfFirstWord(std::string_view text) {
    // The zero only ends the list for find_first_of and is not searched for. Leading blanks count
    // as part of the first word: in "  12 abc" it ends at 4. In a blank text it ends at the text's
    // size.
    constexpr char kEnds[] = {' ', kFreeTextMarker, '\0'};
    return std::min(text.find_first_of(kEnds, text.find_first_not_of(' ')), text.size());
}

}  // namespace

void KwRdr::SetCollectedList(const std::vector<int>& list) {
    collected_.clear();
    for (const int value : list)
        Collect(value);
}

void KwRdr::Collect(int value) {
    // Zeros and whatever comes after the 29th number are dropped silently; duplicates are kept.
    if (value != 0 && collected_.size() < kMostCollected)
        collected_.push_back(value);
}

bool KwRdr::CollectedListContains(int value) const {
    return IsInIntList(value, collected_);
}

KwRdr::KeywordCount KwRdr::CountKeywordOccurrences(int keyword, Position after,
                                                   std::optional<int> secondWord) const {
    KeywordCount result;
    Position sectionEnd = 0;
    for (Position at = stream.NextPosition(after); at < stream.size(); at = stream.NextPosition(at)) {
        const int number = stream.KeywordAt(at);
        if (number == kGroupEnd && secondWord)
            sectionEnd = at;
        else if (number == keyword && (!secondWord || stream.ReadRecord(at).secondWord() == *secondWord))
            result = {result.count + 1, sectionEnd};
    }
    return result;
}

void KwRdr::ReplaceCurrent(int keyword, std::string_view text) {
    stream.ReplaceRecord(position, {{keyword, std::string(text)}});
}

void KwRdr::RenameAndAppendText(int keyword, std::string_view text) {
    ReplaceCurrent(keyword, std::string(stream.TextAt(position)).append(text));
}

void KwRdr::InsertRecordAt(Position at, int keyword, std::string_view text) {
    stream.Insert(at, {{keyword, std::string(text)}});
}

void KwRdr::MoveCurrentToGroup(int buffer, GroupMode mode) {
    currentGroup = groupStore.AddRecord(buffer, current(), mode);
    // This replaces all the actions, so a `skip` or skipSubValues set earlier for the record is
    // lost.
    recordActions = {.moved = true};
}

void KwRdr::MergeKeywordOccurrences(int keyword, int newKeyword, Scope scope) {
    if (position == 0)
        return;

    // A record without one of these sub-values counts there with its main value.
    std::map<int, double> subTotals{{9951, 0}, {9958, 0}, {9961, 0}, {9962, 0}};
    // Example: 100 with a 9951 of 40, then 50 without sub-values. The total is 150 and 9951 gets
    // 40 + 50 = 90; the other three also come to 150, so only 9951 is written behind the merged
    // record.
    double total = 0;
    std::optional<Position> first;
    const int end = scope == Scope::Row ? kLinkedRowsEnd : kGroupEnd;
    for (auto found = stream.find(keyword, position, end); found;
         found = stream.find(keyword, stream.NextPosition(found->position), end)) {
        std::map<int, double> subValues;
        for (Position at = stream.NextPosition(found->position); IsSubValueNumber(stream.KeywordAt(at));
             at = stream.NextPosition(at)) {
            const int number = stream.KeywordAt(at);
            subValues[number] += stream.ReadRecord(at).amount();
            // Its amount is in the merged record now, which the sub-value would otherwise join again.
            if (subTotals.contains(number))
                stream.SetKeyword(at, kDeletedRecord);
        }

        const double amount = stream.ReadRecord(found->position).amount();
        total += amount;
        for (auto& [number, subTotal] : subTotals)
            subTotal += subValues.contains(number) ? subValues[number] : amount;
        first = first.value_or(found->position);
        // Marking a record as deleted leaves the positions valid, which the search and `first`
        // rely on until the replacement at the end.
        stream.SetKeyword(found->position, kDeletedRecord);
    }
    if (!first)
        return;

    KeywordStream merged{
        {newKeyword, std::string(OriginMarkOf(stream.TextAt(*first))) + FormatFixedDecimals(total, 0)}};
    for (const auto& [number, subTotal] : subTotals)
        if (!AmountsEqual(subTotal, total))
            merged.Append(number, FormatFixedDecimals(subTotal, 0));
    stream.ReplaceRecord(*first, merged);
}

void KwRdr::JoinLongName() {
    std::string rest;
    Position at = nextPosition();
    for (const int piece : {kSecondNamePiece, kThirdNamePiece}) {
        // The pieces count only in this order: a third piece without a second one stays where it
        // is.
        if (stream.KeywordAt(at) != piece)
            break;
        rest += stream.TextAt(at);
        stream.SetKeyword(at, kDeletedRecord);
        at = stream.NextPosition(at);
    }
    RenameAndAppendText(kw::LastName, rest);
}

std::optional<std::string> InsertWordAfterFirst(std::string_view text, std::string_view word,
                                                std::size_t size) {
    constexpr std::size_t kLongestRest = 63;
    // The 2 stands for the two blanks added below. The rest keeps its own leading blank, so "12
    // abc" with "7" becomes "12 7  abc", 9 bytes from 6 + 1 + 2.
    if (text.size() + word.size() + 2 > size)
        return std::nullopt;

    const std::size_t end = EndOfFirstWord(text);
    const std::string_view rest = text.substr(end, kLongestRest);
    std::string result = std::string(text.substr(0, end)).append(" ").append(word);
    if (!rest.empty() && rest != " ")
        result.append(" ").append(rest);
    return result;
}

std::string KeepFirstWord(std::string_view text) {
    // The first word also ends at the marker, so annotations directly behind it are not taken
    // twice.
    return std::string(text.substr(0, EndOfFirstWord(text)))
        .append(Substring(text, text.find(kFreeTextMarker)));
}

}  // namespace korvan
