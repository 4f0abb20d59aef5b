// Ending a field, moving between the fields of a row, cancelling, ditto, and the choices that act.
#include "editor/entry/entry_line.h"
#include "editor/navigation/entry_document.h"
#include "editor/navigation/field_navigation.h"
#include "editor/navigation/value_deletion.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/positions.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kSlipKind = 12461;
constexpr int kStatementSource = 26901;
constexpr std::size_t kLongestDitto = 49;

// A code that is refused because it has become a keyword of its own.
struct Jump {
    // A limit left at 0 holds for every version or year, because both are compared with >=.
    int keyword;
    int code;
    int firstVersion = 0;
    int firstYear = 0;
};

constexpr Jump kJumps[] = {
    {.keyword = kSlipKind, .code = 38, .firstYear = 2016},
    {.keyword = 12002, .code = 6, .firstVersion = 1300},
    {.keyword = 14187, .code = 7, .firstVersion = 1931},
    {.keyword = 11028, .code = 7, .firstVersion = 3106},
    {.keyword = 11028, .code = 8, .firstVersion = 3206},
};

struct ImportKeyword {
    ReturnType type;
    int keyword;
    int place;
};

// A keyword can serve several return types, as 15615 does for T1 and T3, so a lookup must match
// the type as well as the keyword.
constexpr ImportKeyword kImportKeywords[] = {
    {ReturnType::T1, 15352, 1}, {ReturnType::T1, 15615, 2}, {ReturnType::T1, 15616, 3},
    {ReturnType::T1, 16576, 4}, {ReturnType::T1, 16743, 5}, {ReturnType::T1, 16758, 6},
    {ReturnType::T2, 28051, 1}, {ReturnType::T3, 15615, 2}, {ReturnType::T3, 15616, 3},
};

// The result is a view into the stored item, so it must be used or copied before the store
// changes. The source is taken by value, and the walk over its lines leaves the caller's position
// alone.
std::string_view DittoText(const KWT& store, tagKwDataIdx_s source, FieldId field) {
    const auto textOf = [field](const KwDataItem* item) {
        return !item ? std::string_view() : field == FieldId::Third ? item->secondText : item->value;
    };
    std::string_view text = textOf(store.FindKwDataItem(source));
    if (text.empty())
        text = textOf(store.FindKwDataItem(source, Side::Comparison));
    while (text.empty() && field == FieldId::Third && --source.line >= 1)
        text = textOf(store.FindKwDataItem(source));
    return text;
}

}  // namespace

// The field takes the text before it is checked, so after a refusal it holds the refused text and
// the entry still counts as edited.
bool EntryLine::EndEntryField(std::string_view text, int enumEntry, Messages messages) {
    if (state_.targetPosition.kwIndex < 0)
        return false;
    state_.edited = true;
    EntryField& field = state_.activeField();
    // The comparison needs the old text, so it comes before SetTextCut. A changed text drops the
    // code picked for the old one; an unchanged text keeps its code when enumEntry is 0.
    if (text != field.text()) {
        field.chosenCode = 0;
        // A listed entry can replace a stored free text without the list reporting a choice.
        state_.freeTextActive &= state_.freeTextChosen || field.format.type != DataType::Code;
    }
    field.SetTextCut(text);
    if (enumEntry != 0)
        field.chosenCode = enumEntry;
    (state_.active == FieldId::Third ? state_.overlongThird : state_.overlongValue).reset();
    if (!ValidateFieldValue(kernel_, field, messages))
        return false;

    // A head or spouse role takes no second column, so one left from an earlier choice is emptied
    // here.
    if (IsHeadOrSpouseEntered())
        state_.thirdField.Clear();
    return !NamesOtherKeyword();
}

// Not const, because validating can rewrite the value field. The check has to run before the
// lookup, which then reads the text in its checked form.
bool EntryLine::IsHeadOrSpouseEntered() {
    return targetKeyword() == kw::Role && ValidateFieldValue(kernel_, state_.valueField, Messages::Silent) &&
           IsHeadOrSpouseCode(kernel_.enumerations().EnumTextToCodeForKw(GetEntryValueText(), kw::Role));
}

bool EntryLine::NamesOtherKeyword() const {
    const std::string text = state_.activeField().text();
    if (targetKeyword() == kSlipKind && NamesEmploymentSlip(text))
        return true;
    const KernelGlobals& globals = kernel_.globals();
    // Each row applies from its own version or year on. For keyword 11028, version 3150 refuses
    // code 7, listed from 3106, but still takes code 8, listed from 3206. The code is looked up
    // last, once the other conditions hold.
    return std::ranges::any_of(kJumps, [&](const Jump& jump) {
        return jump.keyword == targetKeyword() && globals.programVersion >= jump.firstVersion &&
               globals.taxYear >= jump.firstYear && CodeOf(text, state_.targetPosition.kwIndex) == jump.code;
    });
}

// The blank in the prefix keeps longer names apart: "T4" and "t4 slip" match, "T4A" does not.
bool NamesEmploymentSlip(std::string_view text) {
    return EqualsIgnoringCase(text, "T4") || StartsWithIgnoringCase(text, "T4 ");
}

bool EntryLine::SelectEntryField(int column) {
    const bool known = column >= 0 && column <= 2;
    // The range is tested before the cast, so a negative number also falls back to the first
    // column. With swapped columns, column 1 activates the third field.
    state_.active = state_.fieldIn(known ? static_cast<EntryColumn>(column) : EntryColumn::First);
    return known;
}

// The order decides. A head or spouse role is complete by itself, then the first column must be
// filled, and only then is the second asked for. A target with a nonzero part, or a keyword
// without a subtype, needs no second column.
std::optional<int> EntryLine::GetNextEntryColumn() {
    if (IsHeadOrSpouseEntered())
        return std::nullopt;
    if (fieldIn(EntryColumn::First).empty())
        return 1;
    const tagKwDataIdx_s& target = state_.targetPosition;
    if (fieldIn(EntryColumn::Second).empty() && target.part == 0 &&
        kernel_.dictionary().HasKeywordSubType(target.kwIndex))
        return 2;
    return std::nullopt;
}

bool EntryLine::IsSecondFieldFilledAfterEdit() const {
    return state_.edited && state_.columnOf(state_.active) == EntryColumn::First && state_.thirdPartInUse &&
           !fieldIn(EntryColumn::Second).empty();
}

bool EntryLine::IsSecondFieldPendingUnedited() const {
    // The format is tested on the value field itself, whichever column it stands in: a coded value
    // never counts as pending here.
    return !state_.edited && state_.columnOf(state_.active) == EntryColumn::First && state_.thirdPartInUse &&
           state_.valueField.format.type != DataType::Code && fieldIn(EntryColumn::Second).empty();
}

bool EntryLine::IsCodedThirdPartMissing() const {
    // This asks for the value field, not for a screen column, so it also holds when the value
    // stands second.
    return state_.edited && state_.active == FieldId::Value && state_.thirdPartInUse &&
           state_.thirdField.format.type == DataType::Code && state_.thirdField.empty();
}

bool EntryLine::CancelEntryChanges() {
    state_.edited = false;
    // The flag is cleared as it is read, so a second cancel cannot discard another value. The
    // position is tested too, because a commit may have deleted the value already.
    if (!std::exchange(state_.newRowPending, false) || !state_.targetPosition.isKeyword())
        return false;
    DiscardNewValue(kernel_, navigation_, document_, state_.targetPosition);
    return true;
}

bool EntryLine::CanDittoInLine() const {
    return state_.newRowPending || state_.startedEmpty || state_.dittoSource;
}

std::string EntryLine::FillFromDittoSource() {
    // Without a source set by SetDittoSource, the document's active position is copied.
    const tagKwDataIdx_s source = state_.dittoSource.value_or(document_.GetActiveKwDataIdx());
    if (state_.active == FieldId::Name || !source.isKeyword())
        return {};
    EntryField& field = state_.activeField();
    const std::string_view stored = DittoText(kernel_.taxReturn().store, source, state_.active);

    std::string text(stored);
    // Free text is taken out of its stored form first. Otherwise a stored code is turned into its
    // list text by the source's keyword, not the entry's.
    if (const std::optional<std::string_view> freeText = FreeTextOf(stored))
        text = *freeText;
    else if (!stored.empty() && field.format.type == DataType::Code)
        text = kernel_.enumerations().GetCodedValueText(stored, source.kwIndex).text;
    if (field.format.type != DataType::Code)
        text = text.substr(0, kLongestDitto);
    // One closing '^' is dropped, but a text that is nothing else stays.
    if (text.size() >= 2 && text.ends_with('^'))
        text.pop_back();
    field.SetTextCut(text);
    // The code is read from the stored form, since the text now shows the list's wording.
    field.chosenCode = field.format.type == DataType::Code ? TextToInt(stored) : 0;
    return text;
}

std::optional<tagKwDataIdx_s> EntryLine::StartNewOccurrenceFrom(tagKwDataIdx_s position) {
    if (!position.isKeyword())
        return std::nullopt;
    const KWT& store = kernel_.taxReturn().store;
    const KeywordDefinition& keyword = kernel_.dictionary()[position.kwIndex];
    // A group's first keyword begins a new occurrence, unless it owns linked rows or is itself
    // linked; those get a new line in the present one.
    const bool startsOccurrence = kernel_.dictionary().IsRepeatingGroupStart(position.kwIndex) &&
                                  !keyword.ownsLinkedRows && !keyword.isLinked();
    if (!keyword.inGroup() || startsOccurrence)
        position = InitKwDataIdx(position.kwIndex, GetMaxGroupOccurrence(store, position.kwIndex) + 1);
    else
        position.line = GetMaxSubIndex(store, position.kwIndex, position.occurrence) + 1;
    // On the line path the position is a copy, and the new row must not take over its link.
    if (keyword.ownsLinkedRows)
        position.linkId = 0;

    const NewEntry entry = OpenNewKeywordEntry(position);
    if (!entry)
        return std::nullopt;
    // The open group is closed only after the value exists, so a refusal leaves it open.
    navigation_.CloseOpenGroup();
    return entry.position;
}

void EntryLine::SetDittoSource(const tagKwDataIdx_s& position) {
    state_.dittoSource = position;
}

bool EntryLine::IsFreeTextChoice(std::string_view text) {
    const EnumerationTable& enumerations = kernel_.enumerations();
    const int kwIndex = GetEntryKeywordIndex();
    const int freeTextCode = enumerations.GetEnumFreeTextCode(kernel_.dictionary()[kwIndex].enumeration);
    const bool chosen = freeTextCode != 0 && enumerations.EnumTextToCode(text, kwIndex) == freeTextCode;
    // The field is emptied only on the change to free text. Choosing it again keeps what has been
    // typed.
    if (chosen && !state_.freeTextActive)
        state_.activeField().Clear();
    state_.freeTextActive = state_.freeTextChosen = chosen;
    return chosen;
}

bool EntryLine::IsGifiImportChoice(std::string_view text) const {
    return targetKeyword() == kStatementSource && CodeOf(text, GetEntryKeywordIndex()) == 2;
}

std::optional<LinkedImportChoice> EntryLine::RunLinkedImportChoice(std::string_view text) {
    const auto listed = std::ranges::find_if(kImportKeywords, [&](const ImportKeyword& entry) {
        return entry.type == kernel_.globals().returnType && entry.keyword == targetKeyword();
    });
    // The tests run from left to right, so the field is ended only for a listed keyword with code
    // 1. Any other choice leaves the entry untouched.
    if (listed == std::end(kImportKeywords) || CodeOf(text, GetEntryKeywordIndex()) != 1 ||
        !EndEntryField(text, 0, Messages::Silent))
        return std::nullopt;
    const CommitResult commit = CommitEntryLine(Messages::Silent);
    // An accepted commit that changed nothing starts no import either.
    if (!commit.accepted || !commit.changed)
        return std::nullopt;
    return LinkedImportChoice{listed->place, state_.targetPosition.occurrence};
}

}  // namespace korvan
