/*
 * Decides which fields of a return are shown for entry, and steps through the parts into which one
 * value can be split by jurisdiction. A field with a value is shown; for one without, the client's
 * role, the open group occurrence and the interview are asked in turn. Two pieces of state steer
 * the answers: the open group instance, and the sub-field cursor, which holds one value's position
 * and the mask of its parts. Until OpenSubFieldCursor succeeds, the stepping methods have no value
 * to step through. A looser pair of tests lets a walk over the keywords pass by those that the
 * full test would refuse.
 */
#include "editor/navigation/field_navigation.h"

#include <algorithm>
#include <climits>

#include "editor/navigation/line_limit.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/derived_keywords.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/place_index.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

constexpr int kLastSubField = 18;
// Where GetLastSubField starts looking; stepping forward goes on to kLastSubField.
constexpr int kLastSubFieldFromBelow = 15;

// True when a part of this line is filled, even if the line has no main value.
bool HasFilledSubValue(const KWT& store, const tagKwDataIdx_s& at) {
    const auto filled = [&](const KwDataItem& item) {
        return !item.isMain() && item.occurrence == at.occurrence && item.line == at.line &&
               !item.value.empty();
    };
    // The range runs from the lowest part of this line to the lowest of the next, for instance
    // from {2, 3, INT_MIN} to {2, 4, INT_MIN}. The test for INT_MAX keeps line + 1 from
    // overflowing; such a line, or a keyword without an index, is found by scanning the list.
    if (PlaceIndex* index = store.placeIndexFor(at.kwIndex); index && at.line < INT_MAX)
        return std::ranges::any_of(index->Range(at.kwIndex, Side::Current, {at.occurrence, at.line, INT_MIN},
                                                {at.occurrence, at.line + 1, INT_MIN}),
                                   [&](const KwDataItem* item) { return filled(*item); });
    return std::ranges::any_of(store.list(at.kwIndex), filled);
}

bool IsEveryCodeUsed(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KWT& store = taxReturn.store;
    // The codes allowed can depend on another code: the owner's for a linked keyword, the row's
    // key otherwise. Where that is 0, the set for 1 is taken.
    const int selector =
        store.dictionary()[at.kwIndex].isLinked() ? GetLinkOwnerCode(store, at) : GetRowKeyCode(store, at);
    const std::vector<int> allowed =
        taxReturn.enumerations().AllowedEnumValues(at.kwIndex, selector == 0 ? 1 : selector);
    const Values all = store.valuesAt(at.kwIndex);
    // A keyword that starts a row may use a code once over all occurrences, any other once in its
    // own occurrence.
    const Values used = store.dictionary().IsRowStartKeyword(at.kwIndex) ? all : all.in(at.occurrence);
    // An empty set must not count as used up, though all_of is true for it.
    return !allowed.empty() && std::ranges::all_of(allowed, [&](int code) { return used.holds(code); });
}

}  // namespace

bool FieldNavigation::IsShownField(const tagKwDataIdx_s& at, const OpenGroupInstance& open) const {
    const KWT& store = return_.store;
    if (!store.dictionary().contains(at.kwIndex))
        return false;
    // A value on either side shows the field before the role is asked, so what has been entered
    // stays visible to any role.
    if (store.FindKwDataItem(at) || store.FindKwDataItem(at, Side::Comparison) || IsUnderSubFieldCursor(at))
        return true;
    if (!IsKeywordShownForRole(at.kwIndex))
        return false;
    if (store.dictionary()[at.kwIndex].number == 16820 && IsKeyword16820Offered())
        return true;
    if (HasFilledSubValue(store, at))
        return true;
    // False ends the matter here, while nothing leaves the decision to the interview.
    if (const std::optional<bool> shown = IsShownInOpenGroup(at, open))
        return *shown;
    return IsShownInInterview(at);
}

// Each way in which IsShownField shows a field that has no value in its occurrence, asked loosely.
bool FieldNavigation::MayShowWithoutValue(const tagKwDataIdx_s& at) const {
    const KeywordDictionary& dictionary = return_.dictionary();
    if (!dictionary.contains(at.kwIndex))
        return false;
    const KeywordDefinition& keyword = dictionary[at.kwIndex];
    // This must hold wherever IsShownField would show such a field: a yes too many costs one more
    // test, a no too many loses the field. So 16820 passes without asking whether it is offered.
    return IsUnderSubFieldCursor(at) || keyword.number == 16820 ||
           (keyword.inGroup() && at.part == 0 && IsInGroupInstance(at, open_)) ||
           (return_.globals().darurOravuMode > 0 && dictionary.IsRowStartKeyword(at.kwIndex));
}

// Across the keywords of one group occurrence only the sub-field cursor and keyword 16820 change that
// answer: the open instance answers alike for all of them, and the interview's row start is the group's
// first keyword.
int FieldNavigation::NextMayShowWithoutValue(const tagKwDataIdx_s& from) const {
    const KeywordDictionary& dictionary = return_.dictionary();
    if (MayShowWithoutValue(from))
        return from.kwIndex;
    int next = dictionary.GetKeywordGroupRange(from.kwIndex).last + 1;
    // Keeps the lowest index that lies after the start and may show. A missing index becomes next
    // itself, which fails the comparison and changes nothing.
    const auto consider = [&](std::optional<int> index) {
        tagKwDataIdx_s at = from;
        at.kwIndex = index.value_or(next);
        if (at.kwIndex > from.kwIndex && at.kwIndex < next && MayShowWithoutValue(at))
            next = at.kwIndex;
    };
    // In a group of indexes 40 to 60, starting at 42, next is first 61. A cursor at 55 that
    // applies to this position lowers it to 55, and 16820 at 48 then lowers it to 48. With
    // neither, 61 tells the caller to leave the group.
    consider(cursor_.occurrence != 0 ? std::optional(cursor_.kwIndex) : std::nullopt);
    consider(dictionary.FindKeywordIndex(16820));
    return next;
}

bool FieldNavigation::IsKeyword16820Offered() const {
    if (return_.taxYear() > 2022)
        return false;
    const int code = return_.values(7001).code();
    const int province = return_.values(kw::Province).code();
    // Codes other than 16 and 0 end in no offer. The related client record is looked up only for
    // code 0 and a client who is not the head.
    if (code == 16)
        return (province >= 1 && province <= 12) || province == 18;
    return code == 0 && return_.client.role != MemberRole::Head &&
           return_.CheckRelatedClientRecord(return_.client.clientId);
}

// Nothing when the open group has no say about this field.
std::optional<bool> FieldNavigation::IsShownInOpenGroup(const tagKwDataIdx_s& at,
                                                        const OpenGroupInstance& open) const {
    const KWT& store = return_.store;
    const KeywordDefinition& keyword = store.dictionary()[at.kwIndex];
    // A linked keyword must also hang from the link that is open, not merely from the same
    // occurrence.
    if (!keyword.inGroup() || at.part != 0 || !IsInGroupInstance(at, open) ||
        (keyword.isLinked() && at.linkId != open.linkId) || !IsKwApplicable(return_, at, ShortForm::Lenient))
        return std::nullopt;

    const Values values = store.valuesAt(at.kwIndex);
    const int limit = SignedLineLimit(keyword);
    if (at.line == 1) {
        // hasValue comes first because first() is dereferenced after it.
        const bool enteredElsewhere = values.hasValue() && values.first()->occurrence != at.occurrence;
        return !(limit == 1 && keyword.countedOverAll && enteredElsewhere);
    }
    if (at.line < 1 || !keyword.keyed || at.line != GetMaxSubIndex(store, at.kwIndex, at.occurrence) + 1)
        return std::nullopt;
    if (keyword.uniqueCodes && !CanAddCodedValue(at))
        return false;
    if (limit > KeywordLimits::kNoLimit || values.in(at.occurrence).main().count() < limit)
        return true;
    return std::nullopt;
}

// Uses the strict short-form test, where the open group uses the lenient one.
bool FieldNavigation::IsShownInInterview(const tagKwDataIdx_s& at) const {
    return return_.globals().darurOravuMode > 0 && return_.dictionary().IsRowStartKeyword(at.kwIndex) &&
           return_.topics().IsKeywordTopicMarked(at.kwIndex) &&
           IsKwApplicable(return_, at, ShortForm::Strict);
}

bool FieldNavigation::IsKeywordShownForRole(int kwIndex) const {
    const int keyword = return_.dictionary()[kwIndex].number;
    const MemberRole role = return_.client.role;
    // For a client with a role this keyword has a rule of its own, which replaces the lists below.
    if (keyword == 13413 && role != MemberRole::None)
        return NeedsKeyword13413(return_);
    switch (role) {
    case MemberRole::Head: return keyword != 17001;
    case MemberRole::Spouse: return !IsOneOf(keyword, 1016, 7008, 13560, 14375, 17001);
    case MemberRole::HeadsDependant:
    case MemberRole::SpousesDependant:
        return !IsOneOf(keyword, 1016, kw::Telephone, 1025, 1026, 7008, kw::MaritalChange, 12132, 12504,
                        12778, 12956, 13502, 13560, 14002, 14375);
    default: return true;
    }
}

// Whether one more code fits beside those already entered. A keyword without an enumeration has no
// codes to run out of.
bool FieldNavigation::CanAddCodedValue(const tagKwDataIdx_s& at) const {
    const int enumeration = return_.dictionary()[at.kwIndex].enumeration;
    if (enumeration == 0)
        return true;
    if (IsEveryCodeUsed(return_, at))
        return false;
    const Values values = return_.store.valuesAt(at.kwIndex);
    // In a T1 return, code 13 of this enumeration closes its occurrence to further codes.
    if (return_.returnType() == ReturnType::T1 && enumeration == 211)
        return !values.in(at.occurrence).holds(13);
    if (return_.returnType() == ReturnType::T3 && enumeration == 28) {
        const Values limit = return_.values(30197);
        // Without a value in 30197 the bound is 9: with 7 main values, 8 < 9 lets another in; with
        // 8, 9 < 9 does not. All occurrences are counted together.
        return values.main().count() + 1 < (limit ? limit.integer() : 9);
    }
    return true;
}

// Group 0 closes the open group: the default instance is stored, whatever occurrence and link came
// with it.
bool FieldNavigation::SetOpenGroupInstance(int groupId, int occurrence, int linkId) {
    const OpenGroupInstance wanted{groupId, occurrence, linkId};
    const bool changed = wanted != open_;
    open_ = groupId == 0 ? OpenGroupInstance{} : wanted;
    return changed;
}

bool FieldNavigation::IsInGroupInstance(const tagKwDataIdx_s& at, const OpenGroupInstance& open) const {
    if (open.groupId == 0)
        return false;
    const KeywordDictionary& dictionary = return_.dictionary();
    const KwLinkEntry* link =
        dictionary[at.kwIndex].isLinked() ? return_.store.links().GetKwLink(at.linkId) : nullptr;
    // A linked row is shown under its owner, so the owner's group and occurrence are compared. If
    // its link is not found, its own position is used.
    const tagKwDataIdx_s& shownUnder = link ? link->owner : at;
    return dictionary[shownUnder.kwIndex].groupId == open.groupId && shownUnder.occurrence == open.occurrence;
}

bool FieldNavigation::IsSameGroupOccurrence(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) const {
    const KWT& store = return_.store;
    return GetOwnerGroupId(store, a) == GetOwnerGroupId(store, b) &&
           GetOwnerOccurrence(store, a) == GetOwnerOccurrence(store, b);
}

// The old cursor is dropped first, so any refusal leaves none open.
SubFieldResult FieldNavigation::OpenSubFieldCursor(const tagKwDataIdx_s& at) {
    ResetSubFieldCursor();
    // The status is passed on by number, so the values of JurisdictionStatus other than Split must
    // agree with those of SubFieldResult.
    if (const auto status = GetKwJurisdictionStatus(return_, at.kwIndex); status != JurisdictionStatus::Split)
        return static_cast<SubFieldResult>(status);
    // Only an existing main value can be split, so the position is rebuilt without its part before
    // the search.
    if (!return_.store.FindKwDataItem(InitKwDataIdx(at.kwIndex, at.occurrence, at.line)))
        return SubFieldResult::NoValue;

    const KeywordDefinition& keyword = return_.dictionary()[at.kwIndex];
    // This keyword is split only when 21920 in the same occurrence has a value other than 4 or 5.
    if (keyword.number == 21930 && keyword.kind == KeywordKind::SpecialCode) {
        const Values selector = return_.values(21920).in(at.occurrence);
        if (!selector || IsOneOf(selector.integer(), 4, 5))
            return SubFieldResult::NotSplit;
    }
    cursor_ = {at.kwIndex, at.occurrence, at.line, keyword.jurisdictions};
    return SubFieldResult::Opened;
}

// The part is left out of the comparison, so the main value and its parts all count as on the
// cursor.
bool FieldNavigation::IsOnCursorValue(const tagKwDataIdx_s& at) const {
    return at.kwIndex == cursor_.kwIndex && at.occurrence == cursor_.occurrence && at.line == cursor_.line;
}

bool FieldNavigation::IsUnderSubFieldCursor(const tagKwDataIdx_s& at) const {
    return IsOnCursorValue(at) && IsEnterablePart(at.part);
}

// A part is open when its bit is set both in the keyword's mask and in the return's. With masks 10
// and 8, only bit 3 is common, so part 3 is enterable and part 1 is not. The range test comes
// first and keeps part 0 out.
bool FieldNavigation::IsEnterablePart(int part) const {
    return part >= 1 && part <= kLastSubField &&
           ((cursor_.jurisdictions & return_.jurisdictionMask) >> part & 1U) != 0;
}

// Gives 0 when no part is left. With parts 3 and 7 open, 0 leads to 3, 3 to 7, and 7 to 0.
int FieldNavigation::NextEnterablePart(int after) const {
    for (int part = after + 1; part <= kLastSubField; ++part)
        if (IsEnterablePart(part))
            return part;
    return 0;
}

int FieldNavigation::PreviousEnterablePart(int before) const {
    for (int part = before - 1; part > 0; --part)
        if (IsEnterablePart(part))
            return part;
    return 0;
}

int FieldNavigation::NextSubField(const tagKwDataIdx_s& at) const {
    return IsOnCursorValue(at) ? NextEnterablePart(at.part) : 0;
}

int FieldNavigation::PreviousSubField(const tagKwDataIdx_s& at) const {
    return IsOnCursorValue(at) ? PreviousEnterablePart(at.part) : 0;
}

// The search excludes its starting number, hence the + 1: part 15 is the first one tried.
int FieldNavigation::GetLastSubField(const tagKwDataIdx_s& at) const {
    return IsOnCursorValue(at) ? PreviousEnterablePart(kLastSubFieldFromBelow + 1) : 0;
}

}  // namespace korvan
