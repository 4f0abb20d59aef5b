// The row that is being entered: where it goes, its three fields, and how far the entry has come.
#pragma once

#include <optional>
#include <string>

#include "editor/entry/entry_field.h"
#include "kernel/store/kw_data_idx.h"

namespace korvan {

// The third field holds the keyword's second column.
enum class FieldId { Name, Value, Third };

// The fields as they stand on screen. The third field comes first for a keyword such as an amount with
// a code, where the second column is entered first.
enum class EntryColumn { Name = 0, First = 1, Second = 2 };

struct EntryLineState {
    static constexpr int kNameWidth = 18;
    static constexpr int kValueCapacity = 255;
    static constexpr int kThirdCapacity = 80;

    explicit EntryLineState(bool upperCase);

    EntryField& field(FieldId id);
    const EntryField& field(FieldId id) const;
    EntryField& activeField() { return field(active); }
    const EntryField& activeField() const { return field(active); }
    FieldId fieldIn(EntryColumn column) const;
    EntryColumn columnOf(FieldId id) const;
    // The code picked from an open list: the active field's or, failing that, the other data field's.
    int GetActiveFieldEnumEntry() const;

    tagKwDataIdx_s entryPosition;
    tagKwDataIdx_s targetPosition;
    std::optional<tagKwDataIdx_s> dittoSource;

    EntryField nameField;
    EntryField valueField;
    EntryField thirdField;
    FieldId active = FieldId::Name;

    // A stored text that is longer than its field is wide. It is stored again as it was, unless the
    // preparer edits that field.
    std::optional<std::string> overlongValue;
    std::optional<std::string> overlongThird;

    int valueWidth = 0;
    int thirdWidth = 0;
    bool thirdPartInUse = false;
    bool columnsSwapped = false;

    bool edited = false;          // a field has been ended with a text that is not stored yet
    bool startedEmpty = false;    // there was no value when the entry began
    bool freeTextActive = false;  // the code being edited is its list's free-text code
    bool freeTextChosen = false;  // and was picked during this entry, not just loaded
    bool newRowPending = false;   // an empty value was made for this entry; a cancel removes it
    int noteNumber = 0;
    int aliasEnumPreset = 0;
};

}  // namespace korvan
