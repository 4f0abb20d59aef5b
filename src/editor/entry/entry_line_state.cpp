/*
 * Sets up the row's three fields and translates between a field and the screen column where it
 * stands. The name is fixed in its own column; the two data fields trade places when
 * columnsSwapped is set. columnOf asks fieldIn, so the two directions cannot disagree.
 */
#include "editor/entry/entry_line_state.h"

#include <utility>

namespace korvan {

EntryLineState::EntryLineState(bool upperCase)
    : nameField(1, kNameWidth, true),
      valueField(20, kValueCapacity, upperCase),
      thirdField(75, kThirdCapacity, upperCase) {
    nameField.format.type = DataType::KeywordName;
    nameField.prompt = {.message = 112, .column = 1, .shown = true};
    nameField.required = true;
    valueField.required = true;
}

const EntryField& EntryLineState::field(FieldId id) const {
    return id == FieldId::Name ? nameField : id == FieldId::Value ? valueField : thirdField;
}

EntryField& EntryLineState::field(FieldId id) {
    // The cast only removes the const added here, since this overload runs on a non-const state.
    return const_cast<EntryField&>(std::as_const(*this).field(id));
}

FieldId EntryLineState::fieldIn(EntryColumn column) const {
    if (column == EntryColumn::Name)
        return FieldId::Name;
    // With columnsSwapped set, First gives Third and Second gives Value.
    return (column == EntryColumn::First) != columnsSwapped ? FieldId::Value : FieldId::Third;
}

EntryColumn EntryLineState::columnOf(FieldId id) const {
    if (id == FieldId::Name)
        return EntryColumn::Name;
    return id == fieldIn(EntryColumn::First) ? EntryColumn::First : EntryColumn::Second;
}

int EntryLineState::GetActiveFieldEnumEntry() const {
    if (activeField().chosenCode != 0)
        return activeField().chosenCode;
    return active == FieldId::Third ? valueField.chosenCode : thirdField.chosenCode;
}

}  // namespace korvan
