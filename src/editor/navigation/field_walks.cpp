// The order of the shown fields: by catalogue index, except that a group is walked an occurrence at a
// time and linked rows follow the value that owns them.
#include <algorithm>

#include "editor/navigation/field_navigation.h"
#include "editor/navigation/line_limit.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

using Position = tagKwDataIdx_s;
using Found = std::optional<Position>;

// Bound from which the backward walk looks for a group's highest occurrence, so the walk relies on
// occurrence numbers staying below it.
constexpr int kBeyondEveryOccurrence = 1000;

// Leaves every member but the part as it was, so the result is another part of the same line.
Position WithPart(Position at, int part) {
    at.part = static_cast<std::uint16_t>(part);
    return at;
}

// Steps that both directions share. A walk keeps no position of its own: each call starts from the
// address that it is given, and what is shown comes from the navigation's open group and sub-field
// cursor at that moment.
class Walk {
public:
    explicit Walk(const FieldNavigation& navigation)
        : navigation_(navigation), store_(navigation.taxReturn().store), dictionary_(store_.dictionary()) {}

    // Turns a candidate address into a result or into nothing, so that the searches can try one
    // place after another.
    Found Try(const Position& at) const { return navigation_.IsShownField(at) ? Found(at) : std::nullopt; }

    // Only owners and linked rows carry a link id, and an owner only once it has a value.
    Found WithLink(Found at) const {
        if (!at)
            return at;
        const KeywordDefinition& keyword = dictionary_[at->kwIndex];
        // The walks copy the link id of the address they started from into new addresses. For a
        // keyword without links that id is stale and is cleared, and for an owner it is cleared
        // before the owner's own link is loaded.
        if (keyword.ownsLinkedRows || !keyword.isLinked())
            at->linkId = 0;
        return keyword.ownsLinkedRows || keyword.isLinked() ? LoadKwDataIdxLink(store_, *at) : *at;
    }

protected:
    // A link that names another owner is not followed: its rows would lead the walk back to that one.
    bool LeadsToRows(const Position& at) const {
        // Rows hang under the whole value, which is part 0. A sub-field of an owner never leads to
        // them.
        if (at.part != 0 || !dictionary_[at.kwIndex].ownsLinkedRows)
            return false;
        const Found owner = store_.links().GetKwLinkOwner(at.linkId);
        return owner && owner->kwIndex == at.kwIndex && owner->occurrence == at.occurrence &&
               owner->line == at.line;
    }

    Found OwnerOf(const Position& at) const {
        // The owner comes back as part 0, the whole value, from which the walk can carry on in the
        // owner's own occurrence.
        if (!dictionary_[at.kwIndex].isLinked())
            return std::nullopt;
        const Found owner = store_.links().GetKwLinkOwner(at.linkId);
        return owner ? Found(WithPart(*owner, 0)) : std::nullopt;
    }

    const FieldNavigation& navigation_;
    const KWT& store_;
    const KeywordDictionary& dictionary_;
};

class ForwardWalk : public Walk {
public:
    using Walk::Walk;

    // Tries the nearest places first: the rows under the value, the rest of its occurrence, the
    // same for each owner above it, later occurrences, and then the following keywords.
    Found After(Position at) const {
        if (const Found firstRow = LeadsToRows(at) ? GetKwLinkFirstRow(store_, at.linkId) : std::nullopt) {
            if (Try(*firstRow))
                return firstRow;
            // A first row that is not shown still serves as the starting point, so later rows
            // under the same owner are found before the walk returns to the owner.
            at = *firstRow;
        }
        // When the rows under an owner run out, the walk carries on after the owner.
        for (Found from = at; from; from = OwnerOf(at)) {
            // The address has to follow the climb, because the group and occurrence used after the
            // loop are those of the outermost owner reached, not those of the linked row.
            at = *from;
            if (const Found next = InOccurrence(at))
                return next;
        }
        const KeywordRange group = store_.dictionary().GetKeywordGroupRange(at.kwIndex);
        const Found next = dictionary_[at.kwIndex].inGroup() ? InLaterGroupOccurrence(at.occurrence, group)
                                                             : InLaterOccurrence(at);
        // Keywords below the first own index are never entered. With a first own index of 40, a
        // walk that leaves a group ending at 12 goes on at 40, not at 13.
        return next ? next : FromKeyword(std::max(group.last + 1, dictionary_.firstOwnIndex()));
    }

private:
    // Goes no further than the address's own occurrence. Outside a group that means the stored
    // lines and sub-fields of the one keyword.
    Found InOccurrence(const Position& at) const {
        if (const Found next = NextStoredLineOrSubField(at))
            return next;
        if (!dictionary_[at.kwIndex].inGroup())
            return std::nullopt;
        if (const Found next = NextKeyedLine(at))
            return next;
        return NextKeywordOfGroup(at);
    }

    Found NextStoredLineOrSubField(const Position& at) const {
        const int subField = navigation_.NextSubField(at);
        const Found stored = GetNextKwDataLine(store_, at);
        // The stored position and the offered sub-field compete, and the lower part on the same
        // line wins. From part 2, with sub-field 5 next, a stored part 3 comes first, but a value
        // on the next line has to wait until sub-field 5 has been visited.
        if (stored && (subField == 0 || (stored->line == at.line && stored->part < subField)) && Try(*stored))
            return stored;
        return subField == 0 ? std::nullopt : Try(WithPart(at, subField));
    }

    Found NextKeyedLine(const Position& at) const {
        if (!dictionary_[at.kwIndex].keyed)
            return std::nullopt;
        const int freeLine = GetMaxSubIndex(store_, at.kwIndex, at.occurrence) + 1;
        for (int line = at.line + 1; line <= freeLine; ++line)
            if (const Found next = Try(InitKwDataIdx(at.kwIndex, at.occurrence, line, 0, at.linkId)))
                return next;
        return std::nullopt;
    }

    // Most keywords of a group have no value in a given occurrence, and most of those can show no field
    // without one: the walk passes over them unasked.
    Found NextKeywordOfGroup(const Position& at) const {
        const KeywordRange group = store_.dictionary().GetKeywordGroupRange(at.kwIndex);
        // The link id goes along, so that a walk among linked rows stays with the rows of the same
        // owner.
        Position first = InitKwDataIdx(at.kwIndex, at.occurrence, 1, 0, at.linkId);
        while (++first.kwIndex <= group.last) {
            const int withValue = FindNextKeywordInOccurrence(store_, at.occurrence, group, first.kwIndex)
                                      .value_or(group.last + 1);
            // Jumps to the nearer of the next keyword with a value and the next that may show
            // empty. In a group 10 to 20, standing at 12 with a value at 18 and a possible empty
            // field at 15, it goes to 15. When there is neither, it lands on 21 and the loop ends.
            if (withValue > first.kwIndex)
                first.kwIndex = std::min(withValue, navigation_.NextMayShowWithoutValue(first));
            if (first.kwIndex > group.last)
                break;
            if (Try(first))
                return first;
            if (const Found stored = TryFirstStoredLine(first))
                return stored;
        }
        return std::nullopt;
    }

    Found TryFirstStoredLine(const Position& at) const {
        const Found stored = GetFirstKwDataLine(store_, at);
        return stored ? Try(*stored) : std::nullopt;
    }

    // For a keyword outside a group: first the later occurrences that hold a value on either side,
    // then one empty occurrence after the highest.
    Found InLaterOccurrence(const Position& at) const {
        const KeywordRange keyword{at.kwIndex, at.kwIndex};
        for (auto next = NextOccurrence(at.occurrence, keyword); next;
             next = NextOccurrence(next->occurrence, keyword))
            if (const Found stored = TryFirstStoredLine(InitKwDataIdx(at.kwIndex, next->occurrence)))
                return stored;

        // An occurrence that only the comparison data has is already a place to key the value in, so
        // a keyword of one value shows no second row beside it.
        const int highest = GetMaxOccurrence(store_, at.kwIndex);
        // An address above the highest occurrence is already the empty one on offer, so the walk
        // stops there. The count and the highest number are tested separately: with a limit of 3
        // and values in occurrences 1 and 3 there is room by count, yet occurrence 4 is not
        // offered.
        if (at.occurrence > highest || !HasRoom(at.kwIndex) ||
            highest >= SignedLineLimit(dictionary_[at.kwIndex]))
            return std::nullopt;
        return Try(InitKwDataIdx(at.kwIndex, highest + 1, at.line));
    }

    Found InLaterGroupOccurrence(int occurrence, KeywordRange group) const {
        // The group's first keyword is preferred if it is shown, even when empty. In a group 10 to
        // 14 whose next occurrence has its first value at 12, the result is 10 when that field is
        // shown and 12 otherwise.
        if (const auto next = NextOccurrence(occurrence, group))
            return Try(InitKwDataIdx(group.first, next->occurrence))
                .value_or(InitKwDataIdx(next->kwIndex, next->occurrence));

        // The interview offers one more occurrence of a group that has been started.
        if (navigation_.taxReturn().globals().darurOravuMode <= 0)
            return std::nullopt;
        const int highest = GetMaxGroupOccurrence(store_, group.first);
        const Position offered = InitKwDataIdx(group.first, highest + 1);
        // From the offered occurrence itself no further one is offered, which keeps the walk from
        // running on without end. The first keyword must have values on the main side, and both
        // its limit and its codes must leave room.
        if (occurrence <= highest && store_.valuesAt(group.first).main() && HasRoom(group.first) &&
            navigation_.CanAddCodedValue(offered))
            return Try(offered);
        return std::nullopt;
    }

    // Looks at one group after another, starting with the group of the index.
    Found FromKeyword(int index) const {
        while (index < dictionary_.size()) {
            const KeywordRange group = store_.dictionary().GetKeywordGroupRange(index);
            // A group with values is entered at its lowest occurrence. If that is the open
            // instance, the walk starts at the first keyword, which may be empty, and otherwise at
            // the first keyword that has a value.
            if (const auto lowest = NextOccurrence(0, group)) {
                const Position start = InitKwDataIdx(group.first, lowest->occurrence);
                return navigation_.IsInOpenGroupInstance(start)
                           ? start
                           : InitKwDataIdx(lowest->kwIndex, lowest->occurrence);
            }
            // In a group without any value only the keyword at the index is tried.
            if (const Found empty = Try(InitKwDataIdx(index)))
                return empty;
            index = group.last + 1;
        }
        return std::nullopt;
    }

    std::optional<OccurrenceInRange> NextOccurrence(int after, KeywordRange range) const {
        return FindNextOccurrenceInRange(store_, Sides::Both, after, range);
    }

    // Counts the values of the main side only. The limit is signed, so a count byte of 200 reads
    // as -56 and there is no room even for a keyword without values.
    bool HasRoom(int kwIndex) const {
        return store_.valuesAt(kwIndex).main().count() < SignedLineLimit(dictionary_[kwIndex]);
    }
};

class BackwardWalk : public Walk {
public:
    using Walk::Walk;

    // The order of After reversed: earlier lines and sub-fields, earlier keywords of the
    // occurrence under the same link, the owner, earlier occurrences, and then earlier groups. The
    // two have to stay mirror images, or stepping forward and back would visit different fields.
    Found Before(const Position& at) const {
        if (const Found previous = PreviousStoredLineOrSubField(at))
            return previous;
        const KeywordRange group = store_.dictionary().GetKeywordGroupRange(at.kwIndex);
        if (const Found previous = InKeywords({group.first, at.kwIndex - 1}, at.occurrence, at.linkId))
            return previous;
        if (const Found owner = OwnerOf(at))
            return owner;
        for (int occurrence = at.occurrence - 1; occurrence > 0; --occurrence)
            if (const Found previous = InKeywords(group, occurrence))
                return previous;
        return FromKeyword(group.first - 1);
    }

private:
    Found PreviousStoredLineOrSubField(const Position& at) const {
        const int subField = navigation_.PreviousSubField(at);
        const Found stored = GetPreviousKwDataLine(store_, at);
        // Here the higher part on the same line wins. From part 6, with sub-field 2 before it, a
        // stored part 4 comes first. Rows follow their owner, so stepping back onto an owner from
        // below means stopping at its last row.
        if (stored && (subField == 0 || (stored->line == at.line && stored->part > subField)))
            return LastRowUnder(*stored).value_or(*stored);
        return subField == 0 ? std::nullopt : Found(WithPart(at, subField));
    }

    Found LastRowUnder(const Position& at) const {
        return LeadsToRows(at) ? GetKwLinkLastRow(store_, at.linkId) : std::nullopt;
    }

    // The last field that these keywords show in the occurrence.
    Found InKeywords(KeywordRange range, int occurrence, int linkId = 0) const {
        // Runs downward, and an empty range, such as the one before the first keyword of a group,
        // gives nothing.
        for (int index = range.last; index >= range.first; --index)
            if (const Found last = LastFieldOf(InitKwDataIdx(index, occurrence, 1, 0, linkId)))
                return last;
        return std::nullopt;
    }

    Found LastFieldOf(const Position& firstLine) const {
        const KeywordDefinition& keyword = dictionary_[firstLine.kwIndex];
        if (keyword.inGroup() && keyword.keyed) {
            Position freeLine = firstLine;
            freeLine.line = GetMaxSubIndex(store_, firstLine.kwIndex, firstLine.occurrence) + 1;
            if (Try(freeLine))
                return freeLine;
        }
        const Found stored = GetLastKwDataLine(store_, firstLine);
        // A keyword without a value can show its empty first line only inside a group. Outside one
        // it is passed over.
        if (!stored)
            return keyword.inGroup() ? Try(firstLine) : std::nullopt;
        if (const Found row = LastRowUnder(*stored))
            return row;
        // The cursor may offer sub-fields beyond the last stored part: with part 4 stored and 9
        // the last on offer, the result is part 9. For a value that is not under the cursor the
        // last sub-field is 0 and the stored part stands.
        return WithPart(*stored, std::max<int>(stored->part, navigation_.GetLastSubField(*stored)));
    }

    Found FromKeyword(int index) const {
        // Index 0 is never visited, even when the first own index is 0.
        while (index >= std::max(dictionary_.firstOwnIndex(), 1)) {
            const KeywordRange group = store_.dictionary().GetKeywordGroupRange(index);
            if (const auto highest = FindPreviousOccurrenceInRange(store_, kBeyondEveryOccurrence, group)) {
                const bool open = dictionary_[index].groupId == navigation_.openGroup().groupId;
                // The open group may show empty fields after its last value, so its search begins
                // at the group's last keyword. In other groups it can begin at the keyword found
                // with the highest occurrence.
                if (const Found last =
                        InKeywords({group.first, open ? group.last : highest->kwIndex}, highest->occurrence))
                    return last;
            }
            index = group.first - 1;
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<tagKwDataIdx_s> FieldNavigation::GetFirstShownField() const {
    const ForwardWalk walk(*this);
    // This address is not tested by After, which looks only beyond it, so it has to be tried
    // first.
    const Position first = InitKwDataIdx(return_.dictionary().firstOwnIndex());
    return walk.WithLink(IsShownField(first) ? first : walk.After(first));
}

std::optional<tagKwDataIdx_s> FieldNavigation::GetNextShownField(const tagKwDataIdx_s& after) const {
    // The end of the catalogue is tested before the address is otherwise judged, so an index
    // beyond it gives nothing and does not start again at the first field.
    if (after.kwIndex >= return_.dictionary().size())
        return std::nullopt;
    if (!after.isKeyword() || after.occurrence < 0 || after.line < 0)
        return GetFirstShownField();
    const ForwardWalk walk(*this);
    return walk.WithLink(walk.After(after));
}

std::optional<tagKwDataIdx_s> FieldNavigation::GetPreviousShownField(const tagKwDataIdx_s& before) const {
    if (!before.isKeyword())
        return std::nullopt;
    const BackwardWalk walk(*this);
    const int last = return_.dictionary().size() - 1;
    if (before.kwIndex <= last)
        return walk.WithLink(walk.Before(before));
    // Starts one occurrence above the highest of the last group, so that all its stored values lie
    // before the starting point. With a highest occurrence of 3 the walk starts in occurrence 4.
    return walk.WithLink(walk.Before(InitKwDataIdx(last, GetMaxGroupOccurrence(return_.store, last) + 1)));
}

}  // namespace korvan
