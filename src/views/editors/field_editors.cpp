/*
 * Chooses the control that suits the active field's kind, loads it from the document, and reads
 * the entry back in stored form. kind_, edit_ and place_ together decide what is visible:
 * ShowFieldEditor sets the first two, PlaceFieldEditor the third, and both end in Arrange, which
 * shows, hides and moves the focus. The calls may come in either order, and nothing appears until
 * there is both a place and a control.
 */
#include "views/editors/field_editors.h"

#include "editor/document/ckw_doc.h"
#include "kernel/store/values.h"
#include "views/rows/editor_colours.h"

namespace korvan {

using enum EntryControlKind;

FieldEditors::FieldEditors(CCkwDoc& doc, QAbstractScrollArea& view, EditorListener& listener)
    : doc_(doc),
      view_(view),
      text_(listener, view.viewport()),
      amount_(listener, view.viewport()),
      masked_(listener, view.viewport()),
      codes_(listener, view.viewport()) {}

void FieldEditors::ShowFieldEditor(EntryControlKind kind) {
    // The kind is set first because ShownText, called below, formats according to it.
    kind_ = kind;
    edit_ = nullptr;
    if (FindInputMask(kind)) {
        edit_ = &masked_;
        masked_.SetEmptyText(ShownText({}));
    } else if (kind == Amount)
        edit_ = &amount_;
    else if (IsOneOf(kind, Text, OpenList, Attachment))
        edit_ = &text_;

    if (edit_) {
        // The format is set before Load, so an amount is loaded under the current settings.
        amount_.SetNumberFormat(doc_.kernel().settings().numberFormat());
        const FieldText field = doc_.GetCurrentFieldText();
        edit_->Load(kind, ShownText(field.text), doc_.kernel().settings().entryMode);
        // The flag comes last, so that field.isNow decides it rather than whatever Load leaves
        // behind.
        edit_->setModified(field.isNow);
    } else if (kind == CodeCombo) {
        codes_.Load(doc_.LoadEnumList());
        // An empty list falls back to CodeList: isCodeListOpen() turns false and Arrange leaves
        // the box hidden.
        if (codes_.count() == 0)
            kind_ = CodeList;
    }
    Arrange();
}

// A number is offered in the format in which the rows show it, so that it reads back as it was shown.
std::string FieldEditors::ShownText(std::string_view field) const {
    if (const InputMask* mask = FindInputMask(kind_))
        return TextForMask(*mask, field, doc_.kernel().globals().language);
    // Decimal and percent fields can be edited in the plain text control, so the data type is
    // checked as well as the kind.
    const bool number = kind_ == Amount || (kind_ == Text && IsOneOf(doc_.GetCurrentFieldType(),
                                                                     DataType::Decimal, DataType::Percent));
    return number ? ShowDecimalPoint(field, doc_.kernel().settings().numberFormat()) : std::string(field);
}

void FieldEditors::CloseCodeList() {
    // Showing the field again as CodeList makes isCodeListOpen() false, and Arrange then hides the
    // box.
    if (isCodeListOpen())
        ShowFieldEditor(CodeList);
}

EditorText FieldEditors::GetEditorText() const {
    // An open list in which nothing has been chosen gives empty text.
    if (isCodeListOpen())
        return {codes_.choice().value_or("")};
    if (!edit_)
        return {};
    const KernelGlobals& globals = doc_.kernel().globals();
    // A masked entry is converted back with the language and tax year, and carries no chosen code.
    if (const InputMask* mask = FindInputMask(kind_))
        return {TextFromMask(*mask, edit_->editorText(), globals.language, globals.taxYear)};
    return {edit_->editorText(), edit_->chosenCode};
}

bool FieldEditors::IsEditorModified() const {
    return isCodeListOpen() ? codes_.choice().has_value() : edit_ && edit_->isModified();
}

// A list counts as modified once a line has been chosen in it, so it closes once that line has been taken.
void FieldEditors::ClearEditorModified() {
    CloseCodeList();
    if (edit_)
        edit_->setModified(false);
}

void FieldEditors::Replace(const EditorText& text) {
    if (!edit_)
        return;
    edit_->Replace(ShownText(text.text));
    edit_->chosenCode = text.chosenCode;
    // Replacing with empty text leaves the editor unmodified, so IsEditorModified() returns false.
    edit_->setModified(!text.text.empty());
}

void FieldEditors::PlaceFieldEditor(std::optional<FieldPlace> place) {
    place_ = std::move(place);
    Arrange();
}

// The focus moves before the control that had it is hidden; Qt would otherwise pass it to another window.
void FieldEditors::Arrange() {
    QWidget* shown = nullptr;
    if (place_ && isCodeListOpen()) {
        shown = &codes_;
        codes_.PlaceAt(place_->cell, place_->charWidth);
    } else if (place_ && edit_) {
        shown = edit_;
        edit_->SetLimit(place_->limit);
        edit_->setGeometry(place_->cell);
    }
    if (shown) {
        shown->setAccessibleName(place_->name);
        shown->show();
    }
    // Nothing changes when the same control stays shown, or when none was shown and none is now.
    if (shown == view_.focusProxy())
        return;

    // Whether the view or one of its children had the focus is read before the proxy changes. If
    // the focus was elsewhere, it is left there.
    const QWidget* focus = view_.window()->focusWidget();
    const bool hadFocus = focus == &view_ || view_.isAncestorOf(focus);
    QWidget* previous = view_.focusProxy();
    view_.setFocusProxy(shown);
    if (hadFocus)
        view_.setFocus();
    // Going from text_ to amount_, the proxy is now amount_ and text_ is hidden last, after the
    // focus has left it.
    if (previous && previous != view_.focusProxy())
        previous->hide();
}

void FieldEditors::SetFont(const QFont& font) {
    for (QWidget* control : std::initializer_list<QWidget*>{&text_, &amount_, &masked_, &codes_})
        control->setFont(font);
}

void FieldEditors::SetColours(const EditorColours& colours) {
    // The code list gets the font above but no colours here. In high contrast the editors take the
    // colours of the rows' values and fields.
    for (CRoamEdit* edit : std::initializer_list<CRoamEdit*>{&text_, &amount_, &masked_})
        edit->SetColours(
            colours[colours.highContrast ? ScreenElement::ValueText : ScreenElement::EditorText],
            colours[colours.highContrast ? ScreenElement::FieldBackground : ScreenElement::EditorBackground]);
}

}  // namespace korvan
