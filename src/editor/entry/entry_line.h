// The editing engine behind the active row. The document opens it on a row, hands it the text of each
// field that the preparer ends, and commits it; nothing reaches the value store before that.
//
// A refusal has always been explained to the preparer by the time it is returned. Columns are screen
// columns: 1 on the left, 2 on the right.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/entry/choice_list.h"
#include "editor/entry/entry_context.h"
#include "editor/entry/entry_layout.h"
#include "editor/entry/entry_line_state.h"

namespace korvan {

class ClientRecords;
class EntryDocument;
class FieldNavigation;
struct KwDataItem;
struct NewValue;

// Whether the kind of a slip is that of the employment slip, which has a keyword of its own.
bool NamesEmploymentSlip(std::string_view text);

// Why a keyword cannot take one more value. The numbers are those of the messages.
enum class NewEntryRefusal {
    UnknownName = -1,
    None = 0,
    NotConfirmed = 96,
    LimitReached = 163,
    AlreadyEntered = 164,
    NeedsOwner = 288,
    NotAvailable = 472,
    KindNotConfirmed = 679,
    OutOfJurisdiction = 830,
    NoRoom = 214,
};

struct NewEntry {
    NewEntryRefusal refusal = NewEntryRefusal::None;
    tagKwDataIdx_s position;  // of the new empty value or, for AlreadyEntered, of the existing one

    explicit operator bool() const { return refusal == NewEntryRefusal::None; }
};

struct CommitResult {
    bool accepted = true;   // otherwise a check refused, and the entry stays open on `failedField`
    bool changed = false;   // the rows must be rebuilt
    bool reloaded = false;  // the store refused, and the fields hold the stored value again
    EntryColumn failedField = EntryColumn::Name;
};

struct LinkedImportChoice {
    int place = 0;  // in the return type's list of imports, from 1
    int occurrence = 0;
};

struct EntryNoteRef {
    int noteNumber = 0;
    int recordType = 0;
};

struct EntryNoteParams {
    std::string text;
    int noteNumber = 0;
    int width = 0;
    int kind = 0;
};

class EntryLine {
public:
    // The kernel has started, and all four outlive the entry line.
    EntryLine(EditorKernel& kernel, ClientRecords& records, FieldNavigation& navigation,
              EntryDocument& document);

    // Opening.

    void BeginEntryAt(const tagKwDataIdx_s& position);
    void ClearEntryLine();
    // Stores an empty value for a typed name, or at a position, and opens its first column.
    [[nodiscard]] NewEntry OpenNewKeywordEntry(std::string_view name);
    [[nodiscard]] NewEntry OpenNewKeywordEntry(const tagKwDataIdx_s& position);

    // What the rows and the view show.

    const EntryLineState& state() const { return state_; }
    EntryContext context() const { return {kernel_, state_.entryPosition, state_.targetPosition}; }
    const tagKwDataIdx_s& GetEntryPosition() const { return state_.entryPosition; }
    // Index 0 once a commit has deleted the value.
    const tagKwDataIdx_s& GetEntryTargetPosition() const { return state_.targetPosition; }
    int GetEntryKeywordIndex() const { return state_.entryPosition.kwIndex; }
    bool IsEntryKeywordRequired() const;
    std::string GetEntryValueText() const { return state_.valueField.text(); }
    std::string GetEntryThirdText() const { return state_.thirdField.text(); }
    std::string GetFirstDataFieldText() const { return fieldIn(EntryColumn::First).text(); }
    std::string GetSecondDataFieldText() const { return fieldIn(EntryColumn::Second).text(); }
    int GetEntryValueWidth() const { return state_.valueWidth; }
    int GetEntryThirdWidth() const { return state_.thirdWidth; }
    EntryControlKind GetEntryControlKind(const tagKwDataIdx_s& position, int column) const;

    // Coded fields.

    ChoiceList FillEntryEnumList();
    void SetEnumFilterLocation(const tagKwDataIdx_s& location) { filterLocation_ = location; }
    void ClearEnumFilterLocation() { filterLocation_.reset(); }
    // The code that selects among the groups of the entry's choices.
    int GetEntryGroupCode() const;
    int GetActiveFieldEnumEntry() const { return state_.GetActiveFieldEnumEntry(); }
    void SetActiveFieldEnumEntry(int code) { state_.activeField().chosenCode = code; }
    // The code last entered for the keyword under the same link; 0 when there is none.
    int GetEntryLinkedLineCode() const;
    // Choosing free text also empties the field for it.
    bool IsFreeTextChoice(std::string_view text);
    bool IsGifiImportChoice(std::string_view text) const;
    // Commits a choice that asks for an import. Nothing for any other choice, or when it is refused.
    std::optional<LinkedImportChoice> RunLinkedImportChoice(std::string_view text);

    // Moving between the fields.

    // False when the text is refused, and for the texts that stand for another keyword.
    [[nodiscard]] bool EndEntryField(std::string_view text, int enumEntry, Messages messages);
    // 0 is the name. Any number above 2 selects column 1 and gives false.
    bool SelectEntryField(int column);
    // Nothing when the row is to be committed.
    std::optional<int> GetNextEntryColumn();
    bool IsSecondFieldFilledAfterEdit() const;
    bool IsSecondFieldPendingUnedited() const;
    bool IsCodedThirdPartMissing() const;

    // Finishing.

    [[nodiscard]] CommitResult CommitEntryLine(Messages messages);
    // True when the row had just been added. Removing it has then moved the selection to another row.
    bool CancelEntryChanges();

    // Ditto.

    bool CanDittoInLine() const;
    // Gives the text that it put into the active field.
    std::string FillFromDittoSource();
    // The new empty value after the last of the position's keyword.
    std::optional<tagKwDataIdx_s> StartNewOccurrenceFrom(tagKwDataIdx_s position);
    void SetDittoSource(const tagKwDataIdx_s& position);

    // The note of the value being edited. A refusal leaves it as it was.

    std::optional<EntryNoteRef> GetEntryNoteRef() const;
    // Starts a note when the value has none.
    std::optional<EntryNoteParams> GetEntryNoteParams();
    [[nodiscard]] bool SaveEntryNote(std::string_view text);
    [[nodiscard]] bool RemoveEntryNote();

private:
    enum class Marks { Drop, Keep };

    const EntryField& fieldIn(EntryColumn column) const { return state_.field(state_.fieldIn(column)); }
    int targetKeyword() const;
    int CodeOf(std::string_view text, int kwIndex) const;
    bool IsHeadOrSpouseEntered();
    bool NamesOtherKeyword() const;

    void ResetEntry();
    void LoadEntryKeywordName(int kwIndex);
    void LoadEntryValue(const tagKwDataIdx_s& position);
    void LoadThirdPart(const tagKwDataIdx_s& position);
    void LoadRole();
    NewEntry OpenNewValue(const tagKwDataIdx_s& position);

    // True, with a word to the preparer, when the entry would empty a value that must stay.
    bool RefusesToEmpty(Messages messages) const;
    bool MayChangeValue() const;
    std::string StoredText(FieldId id) const;
    bool StoreEntryValue(Marks marks);
    bool isStatementLine() const;
    bool ConfirmValue(const NewValue& value, const KwDataItem* old) const;
    bool PutValue(tagKwDataIdx_s at, const NewValue& value);
    void AlignWithComparison(const KwDataItem& item);
    bool DeleteEntryValue();
    bool isNoteKeyword() const;
    int entryNoteNumber() const;

    EditorKernel& kernel_;
    ClientRecords& records_;
    FieldNavigation& navigation_;
    EntryDocument& document_;
    EntryLineState state_;
    std::optional<tagKwDataIdx_s> filterLocation_;
};

}  // namespace korvan
