/*
 * Removes marked values from the open return, or merges marked values of a comparison return into
 * it. Deletion runs through the keywords one at a time, and only afterwards closes gaps between
 * group occurrences and sorts again. The merge descends from group to occurrence to line, and from
 * an owning value into its linked rows. A false from any of these levels ends the whole walk, yet
 * the clean-up after it still runs. Both returns sit in one store and are told apart by side.
 */
#include "records/groups/value_maintenance.h"

#include <algorithm>
#include <map>
#include <set>

#include "kernel/applicability/jurisdictions.h"
#include "kernel/applicability/value_checks.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/fiscal_period.h"
#include "kernel/store/marks.h"
#include "kernel/store/para_access.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "records/client/client_messages.h"
#include "records/client/client_records.h"
#include "records/client/family_queries.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

void DeleteMarkedValuesOf(KWT& store, EditorRows* rows, int index) {
    // Holds the values that were not deleted. They keep their mark, so without this set the search
    // would find the same one again and the loop would never end.
    std::set<const KwDataItem*> kept;
    // A deletion takes the rest of its line along and renumbers the lines after it, so search afresh.
    while (const KwDataItem* item = store.valuesAt(index).find(
               [&](const KwDataItem& candidate) { return candidate.marked && !kept.contains(&candidate); })) {
        const tagKwDataIdx_s at = item->address();
        // With no editor rows there is nobody to object, and the store alone decides. A veto from
        // the rows is turned into NotFound, so it skips this one value instead of ending the loop
        // as Refused does.
        const bool allowed = !rows || rows->CanDeleteKeywordValue(at);
        const Deletion result = allowed ? store.DeleteKwDataLine(at) : Deletion::NotFound;
        // Ends the work on this keyword only; the caller still goes on to the next index.
        if (result == Deletion::Refused)
            return;
        if (result != Deletion::Deleted)
            kept.insert(item);
    }
}

std::optional<std::string> CreateNoteFromTransferMember(ClientRecords& records,
                                                        const KeywordDefinition& keyword) {
    constexpr std::size_t kLongestText = 4000;
    constexpr std::size_t kLongestTitle = 50;
    CParaAccess& notes = records.kernel().notes();
    const NoteId note = NoteOf(keyword, notes.GetFreeNoteNumber(keyword));
    // Cut before storing, so a longer member note loses its tail and the copy still succeeds.
    const std::string text = records.hooks.comparison->GetTransferMemberNote().substr(0, kLongestText);
    if (!notes.LoadText(note, CParaAccess::IfAbsent::Create) ||
        notes.StoreText(text, keyword.limits.width) == CParaAccess::Stored::Failed)
        return std::nullopt;
    // The title, at most 50 long, becomes the value of the keyword, while the full text stays in
    // the note.
    return notes.GetTitle(note, kLongestTitle);
}

// The value of a note keyword is the note's number and the start of its text.
std::optional<std::string> CopyNote(ClientRecords& records, const KwDataItem& item) {
    EditorKernel& kernel = records.kernel();
    const KeywordDefinition& keyword = kernel.dictionary()[item.kwIndex];
    if (!records.hooks.comparison)
        return std::nullopt;
    // Here the text comes from the transfer member's note, so no family file is opened for it.
    if (keyword.number == 14400 && kernel.globals().rhsMode == RhsMode::TransferFile)
        return CreateNoteFromTransferMember(records, keyword);

    FlatLibrary& flat = *kernel.host().flat;
    const int clientId = records.hooks.comparison->sourceClientId();
    const YearAndPlan source = GetStateYearAndPlan(kernel.globals());
    const auto family = flat.OpenFamFile(flat.database().GetFileId(clientId).value_or(0), source.year);
    const CFamMemAllData* member = family ? family->GetMemberById(clientId) : nullptr;
    // Zero stands for every way to fail: no family file, no such member, or a copy that did not
    // work.
    const int number =
        member ? kernel.notes().CopyFromOtherFile(*member, source.plan, NoteOf(keyword, item.integer())) : 0;
    if (number == 0)
        return std::nullopt;
    // Only the number changes, since the note may get another one here. A value "12 Rent" whose
    // note is copied as number 5 becomes "5 Rent".
    return std::to_string(number) + item.value.substr(LeadingDigits(item.value).size());
}

// Each step answers false when the merge must stop.
class ComparisonMerge {
public:
    explicit ComparisonMerge(ClientRecords& records)
        : records_(records),
          return_(records.kernel().taxReturn()),
          store_(return_.store),
          dictionary_(return_.dictionary()) {}

    bool CopyMarkedValues() {
        // Steps from group to group, so each is handled once: after a group at indexes 40 to 46
        // the loop goes on at 47.
        for (int first = dictionary_.firstOwnIndex(); first < dictionary_.size();
             first = dictionary_.GetKeywordGroupRange(first).last + 1) {
            for (const int source :
                 GetOccurrencesInRange(store_, Sides::Comparison, dictionary_.GetKeywordGroupRange(first))) {
                // The maximum is read again for each occurrence, because earlier copies may have
                // raised it. If occurrence 2 must move and the highest is 5, it goes to 6; the
                // next one that must move then goes to 7.
                const int target = CanCopyIntoSameOccurrence(first, source)
                                       ? source
                                       : GetMaxGroupOccurrence(store_, first) + 1;
                if (!CopyRhsGroupOccurrence(first, source, target, 0))
                    return false;
            }
        }
        return true;
    }

private:
    bool CanCopyIntoSameOccurrence(int first, int occurrence) const {
        const tagKwDataIdx_s start = InitKwDataIdx(first, occurrence);
        // Sharing the occurrence is fine unless the first keyword is marked in the return and
        // another value there is marked as well. Only then would the merge overwrite values that
        // differ on both sides.
        if (!IsKwDataMarked(store_, start) ||
            IsOccurrenceFreeOfMarkedValues(dictionary_.GetKeywordGroupRange(first), occurrence))
            return true;
        // A code that may be used only once cannot start another occurrence.
        const KwDataItem* incoming = store_.FindKwDataItem(start, Side::Comparison);
        // The occurrence is shared after all when the return already uses the incoming code
        // anywhere, or when this occurrence has an entry whose code is still 0.
        return dictionary_[first].uniqueCodes && incoming &&
               store_.valuesAt(first).any([&](const KwDataItem& item) {
                   return item.code() == incoming->code() ||
                          (item.code() == 0 && item.occurrence == occurrence);
               });
    }

    bool IsOccurrenceFreeOfMarkedValues(KeywordRange group, int occurrence) const {
        for (int index = group.first; index <= group.last; ++index) {
            const tagKwDataIdx_s at = InitKwDataIdx(index, occurrence);
            const KwDataItem* held = store_.FindKwDataItem(at);
            // Keyed keywords do not count as a clash, because CopyLines can give their values a
            // new line. Missing, empty and unmarked values do not count either.
            if (!dictionary_[index].keyed && held && !held->value.empty() && IsKwDataMarked(store_, at))
                return false;
        }
        return true;
    }

    bool CopyRhsGroupOccurrence(int first, int source, int target, int ownerLink) {
        const int last = dictionary_.GetKeywordGroupRange(first).last;
        for (int index = first; index <= last; ++index)
            if (!CopyLines(index, source, target, ownerLink))
                return false;
        return true;
    }

    bool CopyLines(int index, int source, int target, int ownerLink) {
        const KeywordDefinition& keyword = dictionary_[index];
        const KwDataList& list = store_.list(index, Side::Comparison);
        std::map<int, int> movedLines;  // so that sub-values follow their main value
        for (const KwDataItem* item = GetFirstLineInList(list, source); item;
             item = GetNextLineInList(list, item->address())) {
            // Rows take the link of their owner in the return. Other values keep their own link
            // only if the occurrence stays the same; in a new occurrence they start with 0, so
            // they do not share rows with the old one.
            const int link = keyword.isLinked() ? ownerLink : target == source ? item->linkId : 0;
            const int line = movedLines.try_emplace(item->line, item->line).first->second;
            tagKwDataIdx_s at = InitKwDataIdx(index, target, line, item->part, link);

            if (item->marked) {
                // A keyed main value that does not fit at its own line is tried once more on a
                // fresh line after the last. The check below then judges the final place, and a
                // value that fails there is skipped together with its linked rows.
                if (keyword.keyed && item->isMain() && !CheckKwDataItem(return_, at, *item, true))
                    at =
                        InitKwDataIdx(index, target, GetMaxSubIndex(store_, index, target) + 1, 0, ownerLink);
                if (!CheckKwDataItem(return_, at, *item, true))
                    continue;
                if (!CopyValue(*item, at))
                    return false;
                // Set only after the main value has been handled, so parts read later see the
                // move. A part read earlier would keep its old line.
                movedLines[item->line] = at.line;
            }
            // Runs for unmarked owners too, since marked rows can hang below an owner that is the
            // same on both sides. Linked keywords do not descend again, which keeps this recursion
            // one level deep.
            if (keyword.ownsLinkedRows && !keyword.isLinked() && item->isMain() && !CopyLinkedRows(*item, at))
                return false;
        }
        return true;
    }

    bool CopyValue(const KwDataItem& item, tagKwDataIdx_s at) {
        // Asked before the texts are made, because making them can already create a note in the
        // open member.
        if (!store_.ConfirmFiledReturnChange(at.kwIndex))
            return false;
        const bool whole = return_.returnType() == ReturnType::T2 && dictionary_[at.kwIndex].number == 28856;
        const auto texts = whole ? ValueTexts{item.value, item.secondText} : CopyKwValueTexts(records_, item);
        // A note that could not be copied costs only this value; true lets the merge go on.
        if (!texts)
            return true;

        if (const KwDataItem* empty = store_.FindKwDataItem(at); empty && empty->linkId != 0)
            at.linkId = empty->linkId;  // it may have rows already
        // A value that does not fit ends the merge after one message, rather than one message for
        // each remaining value.
        if (store_.ReplaceKwDataItem(at, {texts->value, texts->secondText}))
            return true;
        records_.kernel().messenger().ShowMessageById(kReturnTooLargeMessage);
        return false;
    }

    bool CopyLinkedRows(const KwDataItem& comparisonOwner, const tagKwDataIdx_s& at) {
        const KwDataItem* owner = store_.FindKwDataItem(at);
        const KwLinkEntry* to = owner ? store_.links().GetKwLink(owner->linkId) : nullptr;
        const KwLinkEntry* from = store_.links().GetKwLink(comparisonOwner.linkId);
        // Without a link entry on both sides there is nothing to attach rows to, which is no
        // reason to stop.
        if (!to || !from)
            return true;
        const int first = from->groupFirstIndex;
        // Rows join those the owner already has. With a row occurrence of 3 they go to 3; with 0
        // and a highest occurrence of 6 they start 7.
        const int target =
            to->rowOccurrence != 0 ? to->rowOccurrence : GetMaxGroupOccurrence(store_, first) + 1;
        return CopyRhsGroupOccurrence(first, from->rowOccurrence, target, owner->linkId);
    }

    ClientRecords& records_;
    TaxReturn& return_;
    KWT& store_;
    const KeywordDictionary& dictionary_;
};

}  // namespace

void DeleteMarkedValues(ClientRecords& records) {
    TaxReturn& taxReturn = records.kernel().taxReturn();
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    for (int index = 1; index < dictionary.size(); ++index)
        DeleteMarkedValuesOf(taxReturn.store, records.hooks.rows, index);
    // Waits until the loop above has finished, because an occurrence is only known to be empty
    // once every keyword of its group has been through deletion.
    for (int index = 1; index < dictionary.size(); index = dictionary.GetKeywordGroupRange(index).last + 1)
        if (dictionary[index].inGroup())
            CloseGroupOccurrenceGaps(taxReturn.store, records.hooks.rows, index);

    ResortAllKeywordGroups(taxReturn, records.hooks.rows);
    taxReturn.client.checkClean = false;
    // Deleting, closing gaps and sorting all renumber, so a remembered location could now name
    // another value.
    taxReturn.client.currentLocation = kNoLocation;
}

void MergeRhsListIntoCurrent(ClientRecords& records) {
    TaxReturn& taxReturn = records.kernel().taxReturn();
    const WaitCursor wait(*records.kernel().host().application);
    // The result is not needed: values copied before a stop remain, so the steps below are due
    // either way. Marks are cleared only now because the copy reads them on both sides.
    ComparisonMerge(records).CopyMarkedValues();

    if (records.hooks.rows)
        records.hooks.rows->ClearMarks();
    else
        UnmarkAllKwData(taxReturn.store);
    // The mask and the T2 dates are worked out from the return, so they must follow the copy.
    BuildJurisdictionMask(taxReturn);
    if (taxReturn.returnType() == ReturnType::T2)
        ComputeT2PeriodDates(taxReturn);
    taxReturn.client.checkClean = false;

    taxReturn.store.FreeKwData(Sides::Comparison);
    if (records.hooks.comparison)
        records.hooks.comparison->LoadRhsData();
}

std::optional<ValueTexts> CopyKwValueTexts(ClientRecords& records, const KwDataItem& comparison) {
    constexpr std::size_t kFieldSize = 80;
    constexpr int kLongFieldSize = 180;
    const TaxReturn& taxReturn = records.kernel().taxReturn();
    const KeywordDefinition& keyword = taxReturn.dictionary()[comparison.kwIndex];
    const bool isLong =
        taxReturn.returnType() == ReturnType::T1 && IsOneOf(keyword.number, 16560, 16924, 17030, 17126);
    // Only the four long T1 keywords look at their width: 120 gives 120, and 300 is held to 180.
    // The second text has the short bound in every case.
    const std::size_t size = isLong ? std::min<int>(keyword.limits.width, kLongFieldSize) : kFieldSize;

    const std::optional<std::string> value =
        taxReturn.dictionary().GetKeywordDataType(comparison.kwIndex) == DataType::Note
            ? CopyNote(records, comparison)
            : comparison.value;
    if (!value)
        return std::nullopt;
    return ValueTexts{CopyBounded(*value, size), CopyBounded(comparison.secondText, kFieldSize)};
}

}  // namespace korvan
