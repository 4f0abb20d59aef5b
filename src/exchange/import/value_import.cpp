/*
 * Stores, replaces or deletes a single keyword value whose place is described by a qualified
 * keyword and an anchor. ValueImport turns keyword numbers into catalogue indexes, then finds the
 * occurrence and the line, and ends in Store, or in Delete for an empty value. Missing group keys
 * and owners are created on the way, but only for a value that is to be stored. The anchor belongs
 * to the caller and moves to each stored value, so a run of calls can place values beside one
 * another; the order of those calls therefore counts.
 */
#include "exchange/import/value_import.h"

#include "editor/rules/choice_rules.h"
#include "editor/updates/imported_value.h"
#include "exchange/import/imported_store.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "platform/keyword_export.h"

namespace korvan {
namespace {

constexpr int kFirstYearOfCodeCheck = 2015;

// Each step answers whether the import goes on; one that does not has said why in result_.
class ValueImport {
public:
    ValueImport(EditorKernel& kernel, tagKwDataIdx_s& anchor, const QualifiedKeyword_t& qualified,
                std::string_view value, ImportOptions options)
        : kernel_(kernel),
          return_(kernel.taxReturn()),
          store_(return_.store),
          dictionary_(return_.dictionary()),
          anchor_(anchor),
          named_(qualified),
          value_(value),
          options_(options) {}

    // Done doesn't prove that the value was stored: a protected line, a keyword that doesn't apply
    // or a missing key under an empty value also end the work with Done. A group key may have been
    // written by then even though the value was not.
    ImportResult Run() {
        if (ResolveKeywords() && FindOccurrence() && FindLine()) {
            if (value_.empty())
                Delete();
            else
                Store();
        }
        // Done and Refused both rebuild the mask; only Unusable skips it.
        if (result_ != ImportResult::Unusable)
            BuildJurisdictionMask(return_);
        return result_;
    }

private:
    // --- The catalogue

    bool InSameGroup(int a, int b) const {
        // The inGroup test keeps two ungrouped keywords from matching merely because their groupId
        // is equal.
        return a == b || (dictionary_[a].inGroup() && dictionary_[a].groupId == dictionary_[b].groupId);
    }
    bool IsGroupStart(int index) const {
        return dictionary_[index].inGroup() && dictionary_.GetKeywordGroupStart(index) == index;
    }
    bool IsLinkedRow(int index) const { return dictionary_.contains(index) && dictionary_[index].isLinked(); }
    bool Repeats(int index) const { return dictionary_.limits(index).repeats(); }
    // A group's first keyword is itself the key, so ResolveKeywords rejects a specifier that also
    // names a group or an owner for it.
    bool IsKeyTarget() const { return IsGroupStart(target_.kwIndex) && !IsLinkedRow(target_.kwIndex); }

    bool Unusable() {
        result_ = ImportResult::Unusable;
        return false;
    }

    // Unknown numbers become index 0. Without an owner, the named group must be the target's own;
    // with one, the check waits until it is clear what kind of owner it is.
    bool ResolveKeywords() {
        const auto indexOf = [&](int number) { return dictionary_.FindKeywordIndex(number).value_or(0); };
        const int index = target_.kwIndex = indexOf(named_.Kw);
        target_.part = static_cast<std::uint16_t>(named_.Part);
        if (index == 0 || (IsKeyTarget() && (named_.GroupKw != 0 || named_.OwnerKw != 0)))
            return Unusable();
        // An anchor on a linked row of another group moves to that row's owner, whose occurrence
        // the later steps may need.
        if (!InSameGroup(anchor_.kwIndex, index))
            LiftAnchor();

        group_ = indexOf(named_.GroupKw);
        groupKey_ = named_.GroupKey;
        if (named_.GroupKw != 0 &&
            (!IsGroupStart(group_) || (named_.OwnerKw == 0 && !InSameGroup(group_, index))))
            return Unusable();
        if (named_.OwnerKw == 0)
            return true;

        const int owner = indexOf(named_.OwnerKw);
        // An owner of linked rows leads to the target through its link, and a named group must
        // then be the owner's. Otherwise the "owner" is simply the first keyword of the target's
        // group, and its key replaces the group and key read above.
        if (dictionary_[owner].ownsLinkedRows) {
            owner_ = owner;
            return (IsLinkedRow(index) && (group_ == 0 || InSameGroup(group_, owner))) || Unusable();
        }
        group_ = owner;
        groupKey_ = named_.OwnerKey;
        return (IsGroupStart(owner) && InSameGroup(owner, index)) || Unusable();
    }

    // This changes the caller's anchor, and the change stays even if nothing is stored afterwards.
    // An anchor whose owner isn't found is left alone.
    void LiftAnchor() {
        if (IsLinkedRow(anchor_.kwIndex))
            anchor_ = return_.owner(anchor_.linkId).value_or(anchor_);
    }

    // --- What may be written

    bool IsProtected(const KwDataItem& item) const {
        return options_.keepProtected && item.origin == Origin::Accepted;
    }
    bool HoldsProtected(const Values& values) const {
        return values.any([&](const KwDataItem& item) { return IsProtected(item); });
    }
    bool Applies(const tagKwDataIdx_s& at) const { return IsKwApplicable(return_, at, ShortForm::Lenient); }

    // The rule check covers only codes that the keyword's list contains, in T2 returns from 2015
    // on. All else counts as available, so a T2 return for 2014 passes every code.
    bool IsCodeAvailable(const tagKwDataIdx_s& at, int code) const {
        if (return_.returnType() != ReturnType::T2 || return_.taxYear() < kFirstYearOfCodeCheck ||
            code <= 0 || !return_.enumerations().FindEnumEntryOfKw(at.kwIndex, code))
            return true;
        return IsEnumChoiceAvailable({kernel_, at, at}, code);
    }

    // Asked once, before the first change of any kind.
    bool MayWrite() {
        // The first call asks and later ones go by result_, so a refusal holds for the rest of
        // this import and comes before any write.
        if (!std::exchange(guardAsked_, true) && !store_.ConfirmFiledReturnChange(target_.kwIndex))
            result_ = ImportResult::Refused;
        return result_ != ImportResult::Refused;
    }

    // --- The keys: the group's first keyword, and the owner

    const KwDataItem* FindKeyed(int index, const Values& values, int key) const {
        if (!Repeats(index))
            return values.first();
        if (key == 0 || !dictionary_[index].uniqueCodes)
            return nullptr;
        return values.main().find(
            [&](const KwDataItem& item) { return GetItemKeyValue(dictionary_, item) == key; });
    }

    // The key that was found, given the wanted value; null when it may not be changed.
    const KwDataItem* WithKey(const KwDataItem& found, int key) {
        if (GetItemKeyValue(dictionary_, found) == key)
            return &found;
        // An empty value asks for a deletion. A key that differs is then not the one that was
        // named, so it stays as it is and the import ends.
        if (value_.empty() || IsProtected(found) || !MayWrite())
            return nullptr;
        const std::string text = std::to_string(key);
        return store_.ReplaceKwDataItem(found.address(), {.value = text, .noteNumber = found.noteNumber});
    }

    const KwDataItem* CreateKey(const tagKwDataIdx_s& at, int key) {
        // A deletion must not create the group or owner it was looking for.
        if (value_.empty() || !Applies(at) || !MayWrite())
            return nullptr;
        // FindSubValue reads this flag: after a new key, the anchor's old position no longer
        // applies.
        created_ = true;
        const std::string text = std::to_string(key);
        return store_.InsertKwDataItem(at, {.value = text});
    }

    const KwDataItem* GroupKey() {
        // Key 0 accepts whatever key the group has, without rewriting it.
        if (const KwDataItem* found = FindKeyed(group_, store_.valuesAt(group_), groupKey_))
            return groupKey_ == 0 ? found : WithKey(*found, groupKey_);
        return CreateKey(InitKwDataIdx(group_, NewOccurrence(group_)), groupKey_);
    }

    // Occurrence 0 is that of an owner that stands alone, whose values are its occurrences.
    const KwDataItem* Owner(int occurrence) {
        if (const KwDataItem* found =
                FindKeyed(owner_, store_.valuesAt(owner_).inOrAnywhere(occurrence), named_.OwnerKey))
            return WithKey(*found, named_.OwnerKey);
        if (occurrence == 0)
            occurrence = NewOccurrence(owner_);
        // A new owner goes on the line after the last one in its occurrence.
        const tagKwDataIdx_s at =
            InitKwDataIdx(owner_, occurrence, GetMaxSubIndex(store_, owner_, occurrence) + 1);
        return IsCodeAvailable(at, named_.OwnerKey) ? CreateKey(at, named_.OwnerKey) : nullptr;
    }

    // Gaps aren't filled: with occurrences 1 and 4 in use, the next is 5.
    int NewOccurrence(int index) const { return GetMaxGroupOccurrence(store_, index) + 1; }

    // --- The target's occurrence

    bool FindOccurrence() {
        const int index = target_.kwIndex;
        if (group_ != 0) {
            const KwDataItem* key = GroupKey();
            if (!key)
                return false;
            target_.occurrence = key->occurrence;
        }
        if (owner_ != 0)
            return FindUnderOwner();
        if (group_ != 0)
            return true;

        if (IsLinkedRow(index)) {
            const bool anchored =
                InSameGroup(anchor_.kwIndex, index) || dictionary_[anchor_.kwIndex].ownsLinkedRows;
            return anchored ? EnterLink(anchor_.linkId) : Unusable();
        }
        if (dictionary_[index].inGroup() && !IsKeyTarget())
            return FindInGroup();
        FindAmongOccurrences();
        return true;
    }

    bool FindUnderOwner() {
        int occurrence = target_.occurrence;
        if (group_ == 0 && dictionary_[owner_].inGroup()) {
            // The anchor may still be on a linked row of the target's own group, which
            // ResolveKeywords leaves in place. Its owner is needed here, because only the owner's
            // occurrence says which one to use.
            LiftAnchor();
            occurrence = OccurrenceOfGroup(owner_);
            if (occurrence == 0)
                return Unusable();
        }
        const KwDataItem* owner = Owner(occurrence);
        return owner && EnterLink(owner->linkId);
    }

    bool EnterLink(int linkId) {
        const KwLinkEntry* link = store_.links().GetKwLink(linkId);
        // A link that is missing, free or made for another group can't hold the target.
        if (!link || link->isFree() || !InSameGroup(link->groupFirstIndex, target_.kwIndex))
            return Unusable();
        target_.linkId = linkId;
        // Storing the first row records its occurrence in the link.
        target_.occurrence = link->rowOccurrence != 0 ? link->rowOccurrence : NewOccurrence(target_.kwIndex);
        return true;
    }

    // The anchor's, or else the only one that the keyword's group can have; otherwise 0.
    int OccurrenceOfGroup(int index) const {
        if (InSameGroup(anchor_.kwIndex, index))
            return anchor_.occurrence;
        const int start = dictionary_.GetKeywordGroupStart(index);
        // A repeating group without an anchor in it is ambiguous, and the callers turn the 0 into
        // Unusable.
        if (Repeats(start))
            return 0;
        // The first keyword's value decides, then the asked keyword's own; a group with neither
        // starts at occurrence 1.
        for (const int candidate : {start, index})
            if (const KwDataItem* first = store_.valuesAt(candidate).first())
                return first->occurrence;
        return 1;
    }

    bool FindInGroup() {
        const int index = target_.kwIndex;
        target_.occurrence = OccurrenceOfGroup(index);
        if (target_.occurrence == 0)
            return Unusable();
        // With the anchor elsewhere the line stays 0, and FindLine takes the first matching line.
        if (!InSameGroup(anchor_.kwIndex, index))
            return true;
        if (const KwDataItem* found = FindKeyed(index, TargetValues(), named_.LineKey))
            target_.line = found->line;
        else if (!value_.empty())
            target_.line = NewLine();
        return true;
    }

    void FindAmongOccurrences() {
        const int index = target_.kwIndex;
        const Values values = store_.valuesAt(index);
        // This list serves Delete. Without a line key it takes in every occurrence, so an empty
        // value then clears them all, apart from protected ones.
        for (const KwDataItem& item : values.main())
            if (!Repeats(index) || named_.LineKey == 0 ||
                GetItemKeyValue(dictionary_, item) == named_.LineKey)
                occurrences_.push_back(item.occurrence);
        const KwDataItem* found = FindKeyed(index, values, named_.LineKey);
        target_.occurrence =
            found ? found->occurrence : GetMaxGroupOccurrence(store_, index, Sides::Current) + 1;
    }

    // --- The target's line

    Values TargetValues() const { return store_.valuesAt(target_.kwIndex).in(target_.occurrence); }
    int NewLine() const { return GetMaxSubIndex(store_, target_.kwIndex, target_.occurrence) + 1; }

    bool FindLine() {
        const Values values = TargetValues();
        for (const KwDataItem& item : values.main()) {
            if (named_.LineKey != 0 && TextToInt(item.secondText) != named_.LineKey)
                continue;
            // One protected match stops the whole import, including for the other lines.
            if (IsProtected(item))
                return false;
            lines_.push_back(item.line);
        }
        if (target_.line == 0 && !lines_.empty())
            target_.line = lines_.front();
        return target_.part == 0 || FindSubValue();
    }

    bool FindSubValue() {
        // The part number is also the jurisdiction's number; a sub-value of one that isn't
        // selected is dropped.
        if (!return_.IsJurisdictionSelected(target_.part))
            return false;
        // A sub-value that follows a value of the same keyword joins that value's line, overriding
        // the place found so far.
        if (anchor_.kwIndex == target_.kwIndex && !created_) {
            target_.occurrence = anchor_.occurrence;
            target_.line = anchor_.line;
        }
        if (target_.line == 0 && !options_.appendLine)
            if (const KwDataItem* first = TargetValues().ofPart(target_.part).first())
                target_.line = first->line;
        return true;
    }

    // --- The change

    void Store() {
        const KeywordDefinition& keyword = dictionary_[target_.kwIndex];
        // Sub-values and keywords with unique codes are left out, so appendLine can't double a
        // code or part a sub-value from its line.
        const bool appends =
            options_.appendLine && keyword.limits.repeats() && !keyword.uniqueCodes && target_.part == 0;
        if (target_.line == 0 || appends)
            target_.line = NewLine();

        const Values line = TargetValues().onLine(target_.line);
        // Applicability is tested only when no matching line exists, so a value already there can
        // be replaced even where the keyword doesn't apply. MayWrite stands last so that the user
        // is asked only about a change that can go ahead.
        if (HoldsProtected(line.ofPart(target_.part)) || (lines_.empty() && !Applies(target_)) ||
            !IsCodeAvailable(target_, named_.LineKey) || !MayWrite())
            return;
        if (target_.part != 0 && !line && !CreateMainValue())
            return;
        // The next import starts from here; if nothing was stored, the anchor stays where it was.
        if (const KwDataItem* stored = StoreImportedValue(kernel_, target_, named_.LineKey, value_))
            anchor_ = stored->address();
    }

    // A sub-value needs a line to hang on.
    bool CreateMainValue() {
        const std::string key = std::to_string(named_.LineKey);
        NewValue main{.value = "0"};
        // The key goes where the keyword keeps its codes: line key 7 gives "0" and "7" with a
        // second column in use, otherwise "7" and "0".
        if (named_.LineKey != 0)
            main =
                IsSecondColumnInUse(dictionary_, target_.kwIndex) ? NewValue{"0", key} : NewValue{key, "0"};
        tagKwDataIdx_s at = target_;
        at.part = 0;
        return store_.InsertKwDataItem(at, main) != nullptr;
    }

    // Its sub-values and the rows under it go with a main value.
    bool WouldLoseProtected(const KwDataItem& item) const {
        // A sub-value is deleted alone, so only its own protection counts.
        if (!item.isMain())
            return IsProtected(item);
        if (const KwLinkDefinition* link = dictionary_.FindLinkOfOwner(item.kwIndex)) {
            const KeywordRange rows = dictionary_.GetKeywordGroupRange(link->groupStart);
            for (int index = rows.first; index <= rows.last; ++index)
                if (HoldsProtected(store_.valuesAt(index).under(item.linkId)))
                    return true;
        }
        return HoldsProtected(store_.valuesAt(item.kwIndex).in(item.occurrence).onLine(item.line));
    }

    void Delete() {
        std::vector<tagKwDataIdx_s> doomed;
        const Values values = store_.valuesAt(target_.kwIndex).ofPart(target_.part);
        for (const KwDataItem& item : values) {
            // Occurrences are listed only for keywords that stand outside a group or are its key;
            // the others are matched by line within the target occurrence.
            const bool listed = IsInIntList(item.occurrence, occurrences_) ||
                                (item.occurrence == target_.occurrence && IsInIntList(item.line, lines_));
            if (listed && !WouldLoseProtected(item))
                doomed.push_back(item.address());
        }
        // With nothing to delete, the user isn't asked about changing a filed return.
        if (doomed.empty() || !MayWrite())
            return;
        // The anchor may be on a row about to go, so it moves to the owner while the link can
        // still be followed.
        if (target_.part == 0 && IsLinkedRow(target_.kwIndex))
            LiftAnchor();
        // From the last, because the lines after a deleted one move up.
        std::ranges::sort(doomed, std::greater(), &tagKwDataIdx_s::place);
        for (const tagKwDataIdx_s& at : doomed)
            store_.DeleteKwDataLine(at, {.guarded = false});
    }

    EditorKernel& kernel_;
    TaxReturn& return_;
    KWT& store_;
    const KeywordDictionary& dictionary_;
    // A reference to the caller's variable, through which one import tells the next where it
    // ended.
    tagKwDataIdx_s& anchor_;
    const QualifiedKeyword_t& named_;
    std::string_view value_;
    ImportOptions options_;

    ImportResult result_ = ImportResult::Done;
    int group_ = 0;  // catalogue indexes; 0 for none
    int owner_ = 0;
    int groupKey_ = 0;
    tagKwDataIdx_s target_;  // its line is 0 until it is known
    bool created_ = false;   // the group's occurrence, or the owner
    bool guardAsked_ = false;
    std::vector<int> occurrences_;  // what an empty value deletes
    std::vector<int> lines_;
};

}  // namespace

ImportResult ImportKeywordValue(EditorKernel& kernel, tagKwDataIdx_s& anchor,
                                const QualifiedKeyword_t& qualified, std::string_view value,
                                ImportOptions options) {
    // Each call builds a new object, so the filed-return check is made afresh for each value and
    // only the anchor carries over.
    return ValueImport(kernel, anchor, qualified, value, options).Run();
}

}  // namespace korvan
