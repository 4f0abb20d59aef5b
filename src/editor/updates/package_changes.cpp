/*
 * Writes the groups of an update package into the values of the loaded member. A group's key is
 * handled first, since it settles which occurrence the group's other keywords fill; that number is
 * kept by catalogue group and can shift as values are found. A keyword is put to the filed-return
 * guard, matched with a stored value by position, mode or code, and then replaced, added or
 * deleted. A refusal by the guard ends the walk with false, and whatever was changed before it
 * stays in the store.
 */
#include "editor/updates/package_changes.h"

#include <map>

#include "editor/updates/imported_value.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/update.h"

namespace korvan {
namespace {

// Keyed lines that the preparer supplies, and that a new key therefore leaves alone.
constexpr int kKeptLines[] = {22797, 23210, 27795, 27796};

// What an update says about one keyword.
struct Change {
    int index = 0;
    std::string text;
    int code = 0;        // stored with the text
    int wantedCode = 0;  // finds the value to change
    UpdateMode mode = UpdateMode::Add;
};

// Applies one group of a package.
class GroupChanges {
public:
    explicit GroupChanges(TaxReturn& taxReturn)
        : return_(taxReturn), store_(taxReturn.store), dictionary_(taxReturn.dictionary()) {}

    bool Apply(const UpdateGroup& group) {
        std::optional<int> key;
        if (group.groupKeyword != 0) {
            key = dictionary_.FindKeywordIndex(group.groupKeyword);
            // Without its key nothing says which occurrence the keywords are for, so the whole
            // group is passed over; true lets the next group go on.
            if (!key)
                return true;
            if (!MarkChange(*key))
                return false;
            OpenOccurrence(
                {*key, FormatImportedValue(return_, group.keyText, 0), group.code, group.code, group.mode},
                group.rewritesKey);
        }

        for (const UpdateKeyword& keyword : group.keywords) {
            const std::optional<int> index = dictionary_.FindKeywordIndex(keyword.keyword);
            // Under a key, keywords of other catalogue groups are dropped. Without one, a single
            // package group may touch several catalogue groups, each with its own occurrence.
            if (!index || (key && dictionary_[*index].groupId != dictionary_[*key].groupId))
                continue;
            if (!MarkChange(*index))
                return false;
            if (dictionary_[*index].inGroup())
                ChangeInGroup(ChangeOf(keyword, *index));
            else
                ChangeStandAlone(ChangeOf(keyword, *index));
        }
        return true;
    }

private:
    // A filed or locked return is guarded as it is against keyed changes: the first change may ask.
    bool MarkChange(int index) { return store_.ConfirmFiledReturnChange(index); }

    Change ChangeOf(const UpdateKeyword& keyword, int index) const {
        Change change{index, FormatImportedValue(return_, keyword.text, index), keyword.code, keyword.code,
                      keyword.mode};
        // The code may come inside the text: "120 7" gives the wanted code 7. The stored code
        // stays 0, so that ColumnsOf splits the text itself.
        if (change.code == 0 && dictionary_[index].secondType == DataType::Code)
            change.wantedCode = TextToInt(SkipFirstWord(change.text));
        return change;
    }

    bool IsSingle(const Change& change) const { return dictionary_.limits(change.index).count == 1; }
    bool GoesByCode(const Change& change) const {
        return change.wantedCode != 0 &&
               (dictionary_[change.index].uniqueCodes || change.mode == UpdateMode::ByCode);
    }
    // Empty text does not delete in every case: for a keyword without a subtype, code 5 with no
    // text is stored as the value "5".
    bool Deletes(const Change& change) const {
        return change.text.empty() && (dictionary_.HasKeywordSubType(change.index) || change.code == 0);
    }

    const KwDataItem* FindByCode(const Values& values, const Change& change) const {
        return values.main().find(
            [&](const KwDataItem& item) { return GetItemKeyValue(dictionary_, item) == change.wantedCode; });
    }

    // Of a stand-alone keyword, or of a group's key.
    std::optional<int> FindOccurrence(const Change& change) const {
        const Values values = store_.valuesAt(change.index);
        const KwDataItem* found = nullptr;
        // When neither branch is taken nothing is found, and a caller that stores then takes a new
        // occurrence, so an added value does not overwrite an earlier one.
        if (IsSingle(change) || change.mode == UpdateMode::First)
            found = values.first();
        else if (GoesByCode(change))
            found = FindByCode(values, change);
        return found ? std::optional(found->occurrence) : std::nullopt;
    }

    int NewOccurrence(int index) const { return GetMaxGroupOccurrence(store_, index) + 1; }

    void OpenOccurrence(const Change& key, bool rewritesKey) {
        const std::optional<int> found = FindOccurrence(key);
        const int occurrence = found.value_or(NewOccurrence(key.index));
        // Recorded before the early return, so that the keywords that follow land in this
        // occurrence even when its key is left alone.
        occurrences_[dictionary_[key.index].groupId] = occurrence;
        // A key found only because the mode is First stands as it is, unless the group rewrites
        // keys and brings a code.
        if (found && !((rewritesKey && key.code != 0) || IsSingle(key) || GoesByCode(key)))
            return;
        Store(key, occurrence, 1);
        // Only an occurrence that already stood can hold lines keyed for the key that was just
        // replaced.
        if (found)
            DeleteKeyedLines(key.index, occurrence);
    }

    void DeleteKeyedLines(int keyIndex, int occurrence) {
        const KeywordRange group = dictionary_.GetKeywordGroupRange(keyIndex);
        for (int index = group.first; index <= group.last; ++index) {
            const KeywordDefinition& keyword = dictionary_[index];
            if (index == keyIndex || !keyword.keyed || IsInIntList(keyword.number, kKeptLines))
                continue;
            // Counting down keeps the line numbers still to be visited valid, even if a deletion
            // moves up the lines after it.
            for (int line = GetMaxSubIndex(store_, index, occurrence, Sides::Current); line > 0; --line)
                Delete(index, occurrence, line);
        }
    }

    void ChangeStandAlone(const Change& change) {
        const std::optional<int> occurrence = FindOccurrence(change);
        if (!Deletes(change))
            Store(change, occurrence.value_or(NewOccurrence(change.index)), 1);
        else if (occurrence)
            Delete(change.index, *occurrence, 1);
    }

    void ChangeInGroup(const Change& change) {
        const int start = dictionary_.GetKeywordGroupStart(change.index);
        // A reference into the map: a group not seen yet starts at 0, and what is assigned here
        // also holds for the group's later keywords.
        int& occurrence = occurrences_[dictionary_[change.index].groupId];
        if (occurrence == 0 && change.index != start)
            occurrence = DefaultOccurrence(change.index, start);

        const Values values = store_.valuesAt(change.index).inOrAnywhere(occurrence);
        const KwDataItem* found = nullptr;
        // A repeating keyword that does not go by code finds nothing on purpose: its text becomes
        // a further line, and a deletion has no effect.
        if (GoesByCode(change))
            found = FindByCode(values, change);
        else if (!dictionary_.limits(change.index).repeats())
            found = values.first();

        if (found) {
            // The value may have been found in another occurrence than the one being filled; later
            // keywords of the group then follow it there.
            occurrence = found->occurrence;
            if (Deletes(change))
                Delete(change.index, occurrence, found->line);
            else
                Store(change, occurrence, found->line);
        } else if (!Deletes(change)) {
            if (change.index == start)
                occurrence = NewOccurrence(start);
            Store(change, occurrence, GetMaxSubIndex(store_, change.index, occurrence) + 1);
        }
    }

    // Used when no key has opened an occurrence: the first that holds this keyword, else the first
    // that holds the group's start, else 1.
    int DefaultOccurrence(int index, int groupStart) const {
        for (const int candidate : {index, groupStart})
            if (const KwDataItem* first = store_.valuesAt(candidate).first())
                return first->occurrence;
        return 1;
    }

    std::pair<std::string, std::string> ColumnsOf(const Change& change) const {
        if (change.code != 0) {
            const std::string code = std::to_string(change.code);
            // Code 7 with text "abc" gives "abc" and "7" where the second column is in use,
            // otherwise "7" and "abc". With empty text the code moves to the first column.
            const bool codeIsSecond = IsSecondColumnInUse(dictionary_, change.index) && !change.text.empty();
            return codeIsSecond ? std::pair(change.text, code) : std::pair(code, change.text);
        }
        const std::size_t blank = change.text.find(' ');
        if (blank == std::string::npos || !dictionary_.HasKeywordSubType(change.index))
            return {change.text, ""};
        // Only the first blank divides: "12 Main St" becomes "12" and "Main St".
        return {change.text.substr(0, blank), change.text.substr(blank + 1)};
    }

    // The preparer's note and the rows under the value stay with it.
    void Store(const Change& change, int occurrence, int line) {
        const auto [value, secondText] = ColumnsOf(change);
        const tagKwDataIdx_s at = InitKwDataIdx(change.index, occurrence, line);
        if (const KwDataItem* old = store_.FindKwDataItem(at))
            std::ignore = store_.ReplaceKwDataItem(old->address(),
                                                   {value, secondText, Origin::Entered, old->noteNumber});
        else
            std::ignore = store_.InsertKwDataItem(at, {value, secondText});
    }

    void Delete(int index, int occurrence, int line) {
        // Apply has already asked the guard before the change began, so the deletion does not ask
        // again.
        store_.DeleteKwDataLine(InitKwDataIdx(index, occurrence, line), {.guarded = false});
    }

    TaxReturn& return_;
    KWT& store_;
    const KeywordDictionary& dictionary_;
    std::map<int, int> occurrences_;  // the one being filled, by catalogue group; 0 while not known
};

}  // namespace

// Each group gets its own GroupChanges, so an occurrence opened by one is not carried into the
// next. The first refusal stops the rest; a package without groups gives true.
bool ApplyPackageChanges(TaxReturn& taxReturn, const UpdatePackage& package) {
    return std::ranges::all_of(
        package.groups, [&](const UpdateGroup& group) { return GroupChanges(taxReturn).Apply(group); });
}

}  // namespace korvan
