// Where a new value of a keyword goes, whether it may be added, and opening the entry line on it.
#include <functional>

#include "editor/entry/entry_line.h"
#include "editor/entry/name_resolution.h"
#include "editor/navigation/entry_document.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "platform/family_file.h"
#include "records/client/client_records.h"

namespace korvan {
namespace {

constexpr int kProposedFromReturn = 15035;

// Tries in turn the existing occurrence of a group that may occur only once, the occurrence of the
// active row, and a new occurrence after the last.
tagKwDataIdx_s PlaceOfNewValue(const FieldNavigation& navigation, int kwIndex, const tagKwDataIdx_s& active) {
    const KWT& store = navigation.taxReturn().store;
    const KeywordDictionary& dictionary = store.dictionary();
    const KeywordDefinition& keyword = dictionary[kwIndex];
    const int first = dictionary.GetKeywordGroupStart(kwIndex);

    if (dictionary[first].limits.count == 1) {
        if (const int only = GetMaxGroupOccurrence(store, kwIndex, Sides::Current); only > 0)
            return InitKwDataIdx(kwIndex, only, GetMaxSubIndex(store, kwIndex, only, Sides::Current) + 1);
    } else if (kwIndex != first && !keyword.ownsLinkedRows &&
               dictionary[active.kwIndex].groupId == keyword.groupId) {
        const int line = GetMaxSubIndex(store, kwIndex, active.occurrence, Sides::Current) + 1;
        const tagKwDataIdx_s beside = InitKwDataIdx(kwIndex, active.occurrence, line);
        // Asked as if the active occurrence were the open one, without changing the navigation's
        // own open group. If the field would not show there, for instance because its codes are
        // all used, the value starts a new occurrence.
        if (navigation.IsShownField(beside, {keyword.groupId, active.occurrence}))
            return beside;
    }
    return InitKwDataIdx(kwIndex, GetMaxGroupOccurrence(store, kwIndex) + 1);
}

// A row with only its second text filled is not empty, and so is not keyed over.
bool IsEmpty(const KwDataItem& item) {
    return item.value.empty() && item.secondText.empty();
}

// A keyword that already stands as an empty row where its new value would go is keyed on that row: a second
// row beside it would leave the empty one first, where the checks read it as missing after the save.
const KwDataItem* EmptyRowFor(const KWT& store, const tagKwDataIdx_s& place) {
    const KeywordDefinition& keyword = store.dictionary()[place.kwIndex];
    // An empty linked row may hang from an owner other than the one meant, so it is left alone.
    if (keyword.isLinked())
        return nullptr;
    // If the highest occurrence is 3, a place in 4 lets an empty row of any occurrence serve,
    // while a place in 2 looks only at the rows of 2.
    const bool newOccurrence = place.occurrence > GetMaxGroupOccurrence(store, place.kwIndex);
    const Values rows = store.valuesAt(place.kwIndex).main();
    return (newOccurrence ? rows : rows.in(place.occurrence)).find(IsEmpty);
}

// For the same reason a keyword of a group that would start an occurrence of its own goes into one that
// holds only empty rows, such as the required occurrence that a new return opens with.
std::optional<tagKwDataIdx_s> EmptyOccurrenceFor(const KWT& store, const tagKwDataIdx_s& place) {
    const KeywordDictionary& dictionary = store.dictionary();
    const KeywordDefinition& keyword = dictionary[place.kwIndex];
    if (!keyword.inGroup() || keyword.isLinked() ||
        place.occurrence <= GetMaxGroupOccurrence(store, place.kwIndex))
        return std::nullopt;
    const KeywordRange group = dictionary.GetKeywordGroupRange(place.kwIndex);
    // The whole group is looked at, not just this keyword: one filled row anywhere makes the
    // occurrence an entry of its own.
    const auto holdsOnlyEmptyRows = [&](int occurrence) {
        for (int index = group.first; index <= group.last; ++index)
            if (store.valuesAt(index).in(occurrence).any(std::not_fn(IsEmpty)))
                return false;
        return true;
    };
    for (const int occurrence : GetOccurrencesInRange(store, Sides::Current, group))
        if (holdsOnlyEmptyRows(occurrence))
            return InitKwDataIdx(place.kwIndex, occurrence, 1);
    return std::nullopt;
}

// The first refusal wins: availability comes before the limit, and the limit before jurisdiction
// and a missing owner.
NewEntryRefusal CheckCatalogue(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[at.kwIndex];
    if (!IsRequiredKeyword(taxReturn, at.kwIndex))
        return NewEntryRefusal::NotAvailable;

    // Whether the limit holds for all values of the keyword together. For the other keywords of a
    // group it is not applied here; IsShownField weighs it within one occurrence.
    const bool counted = !keyword.inGroup() || keyword.countedOverAll ||
                         (taxReturn.dictionary().IsRepeatingGroupStart(at.kwIndex) && !keyword.isLinked());
    const int limit = keyword.limits.count;
    // With a limit of 3, three main rows are accepted and a fourth is refused. A limit of kNoLimit
    // or more is no limit.
    if (counted && limit < KeywordLimits::kNoLimit &&
        taxReturn.store.valuesAt(at.kwIndex).main().count() >= limit)
        return limit == 1 ? NewEntryRefusal::AlreadyEntered : NewEntryRefusal::LimitReached;
    if (!IsKwInJurisdiction(taxReturn, at.kwIndex))
        return NewEntryRefusal::OutOfJurisdiction;
    return keyword.isLinked() && at.linkId == 0 ? NewEntryRefusal::NeedsOwner : NewEntryRefusal::None;
}

// The question that the office wants asked before this keyword is entered.
NewEntryRefusal QuestionFor(const EditorKernel& kernel, const KeywordDefinition& keyword) {
    const EditorSettings& settings = kernel.settings();
    // A set option silences its question. At most one question is asked, and this one goes before
    // those below.
    if (keyword.kind == KeywordKind::AsksBeforeEntry && !settings.has(SetupOption::AskingKind))
        return NewEntryRefusal::KindNotConfirmed;
    // These two are asked about only in a T2 return, the kind above in any return.
    const bool asks = (keyword.number == 25094 && !settings.has(SetupOption::Keyword25094)) ||
                      (keyword.number == 27525 && !settings.has(SetupOption::Keyword27525));
    return asks && kernel.globals().returnType == ReturnType::T2 ? NewEntryRefusal::NotConfirmed
                                                                 : NewEntryRefusal::None;
}

// The number of a refusal is also that of its message or question. Answering No gives the question
// back as the refusal, with nothing more shown.
NewEntryRefusal CheckNewEntry(const EditorKernel& kernel, const tagKwDataIdx_s& at) {
    if (const NewEntryRefusal refusal = CheckCatalogue(kernel.taxReturn(), at);
        refusal != NewEntryRefusal::None) {
        kernel.messenger().ShowMessageById(static_cast<int>(refusal));
        return refusal;
    }
    const NewEntryRefusal question = QuestionFor(kernel, kernel.dictionary()[at.kwIndex]);
    const bool agreed =
        question == NewEntryRefusal::None || kernel.messenger().AskYesNoMessage(static_cast<int>(question));
    return agreed ? NewEntryRefusal::None : question;
}

// Only kProposedFromReturn gets a proposal: at most 12 characters of a field in the family file,
// or an empty text when there is none.
std::string ProposedValue(const ClientRecords& records, int keyword) {
    if (keyword != kProposedFromReturn)
        return {};
    const int clientId = records.kernel().taxReturn().client.clientId;
    return records.family().GetPrintQueueField(clientId, "L11", 92).value_or("").substr(0, 12);
}

}  // namespace

NewEntry EntryLine::OpenNewKeywordEntry(std::string_view name) {
    ClearEntryLine();
    const NameMatch match = ResolveKeywordName(kernel_, document_, name);
    // ResolveKeywordName has already told the preparer why; a cancelled choice ends here too,
    // without a message.
    if (!match)
        return {NewEntryRefusal::UnknownName};
    state_.aliasEnumPreset = match.presetCode;
    const KWT& store = kernel_.taxReturn().store;
    const tagKwDataIdx_s place = PlaceOfNewValue(navigation_, match.kwIndex, document_.GetActiveKwDataIdx());
    // The empty row is already in the store, so this path inserts nothing and does not pass
    // through CheckNewEntry with its limits and questions.
    if (const KwDataItem* empty = EmptyRowFor(store, place)) {
        BeginEntryAt(empty->address());
        // Set after BeginEntryAt, so that the alias's code is in place when the field is selected,
        // whatever BeginEntryAt leaves in the state.
        state_.aliasEnumPreset = match.presetCode;
        SelectEntryField(1);
        return {.position = empty->address()};
    }
    return OpenNewValue(EmptyOccurrenceFor(store, place).value_or(place));
}

// The caller has settled the place, so no empty row or occurrence is looked for.
NewEntry EntryLine::OpenNewKeywordEntry(const tagKwDataIdx_s& position) {
    ClearEntryLine();
    return OpenNewValue(position);
}

NewEntry EntryLine::OpenNewValue(const tagKwDataIdx_s& position) {
    KWT& store = kernel_.taxReturn().store;
    if (const NewEntryRefusal refusal = CheckNewEntry(kernel_, position); refusal != NewEntryRefusal::None) {
        // A refusal comes back with the address of the keyword's first value, if it has one, and
        // otherwise with the place that was asked for.
        const KwDataItem* existing = store.valuesAt(position.kwIndex).first();
        return {refusal, existing ? existing->address() : position};
    }
    // The row enters the store before anything is typed into it; newRowPending records that below.
    const KwDataItem* item = store.InsertKwDataItem(
        position, {ProposedValue(records_, kernel_.dictionary()[position.kwIndex].number)});
    if (!item) {
        kernel_.messenger().ShowMessageById(static_cast<int>(NewEntryRefusal::NoRoom));
        return {NewEntryRefusal::NoRoom};
    }
    // The address is read from the item, which is where the store put the value. Target and
    // pending flag are set before BeginEntryAt, which thus starts with both in place.
    state_.targetPosition = item->address();
    state_.newRowPending = true;
    BeginEntryAt(item->address());
    SelectEntryField(1);
    return {.position = item->address()};
}

}  // namespace korvan
