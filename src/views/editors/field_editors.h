// The four controls in which a field is edited, of which at most one is shown. The one that is stands in for
// the view as the holder of the focus.
#pragma once

#include <QRect>

#include "editor/document/editor_view.h"
#include "views/editors/roam_edit.h"
#include "views/editors/roam_enum_box.h"

namespace korvan {

class CCkwDoc;
struct EditorColours;

// The active field's cell in the viewport.
struct FieldPlace {
    QRect cell;
    int limit = 0;      // in characters
    QString name;       // for screen readers
    int charWidth = 0;  // of the row font, which measures a code list
};

class FieldEditors {
public:
    // The listener is only remembered, and may still be under construction.
    FieldEditors(CCkwDoc& doc, QAbstractScrollArea& view, EditorListener& listener);

    EntryControlKind kind() const { return kind_; }
    bool isCodeListOpen() const { return kind_ == EntryControlKind::CodeCombo; }
    // Null for the kinds that have none.
    CRoamEdit* activeEdit() const { return edit_; }

    // Loads the document's active field. A code list without lines stays closed.
    void ShowFieldEditor(EntryControlKind kind);
    // Without taking its selected line.
    void CloseCodeList();
    EditorText GetEditorText() const;
    bool IsEditorModified() const;
    void ClearEditorModified();
    // Shows a field's text as if it had been typed.
    void Replace(const EditorText& text);

    // With nothing, the editor is hidden.
    void PlaceFieldEditor(std::optional<FieldPlace> place);
    void SetFont(const QFont& font);
    void SetColours(const EditorColours& colours);

private:
    std::string ShownText(std::string_view field) const;
    void Arrange();

    CCkwDoc& doc_;
    QAbstractScrollArea& view_;
    EntryControlKind kind_ = EntryControlKind::Unavailable;
    std::optional<FieldPlace> place_;
    CRoamEdit* edit_ = nullptr;
    CRoamEdit text_;
    CCurrencyEdit amount_;
    CMaskRoamEdit masked_;
    CRoamEnumBox codes_;
};

}  // namespace korvan
