// Going into a field and coming out of it: selecting it, opening its list or dialog, finishing it with Enter,
// and filling it from the row before or from a preset.
#pragma once

#include <optional>
#include <string>

namespace korvan {

class CCkwDoc;
class FieldEditors;
class ParagraphEditor;
class ViewDialogs;
struct ViewFeatures;

class FieldEntry {
public:
    enum class AfterRow { MoveOn, Stay };

    FieldEntry(CCkwDoc& doc, FieldEditors& editors, ViewDialogs& dialogs, const ViewFeatures& features)
        : doc_(doc), editors_(editors), dialogs_(dialogs), features_(features) {}

    // False when the active row is refused, and stays the active one.
    bool SelectRowAtColumn(int row, int column);
    // Opens the active field's list or dialog. False for a field that has none.
    bool OnEditField();
    // The dialog of a large code list or of a file name. True when it filled the editor.
    bool Browse();

    void FinishField(AfterRow after);
    void OnCodeListSelEndOk();
    void Ditto();
    void InsertPreset(char letter);

    void OpenParagraphEditor();
    bool IsParagraphEditorOpen() const { return paragraph_ != nullptr; }
    std::optional<std::string> TakeChangedParagraph();
    void OpenAttachment();

private:
    bool MayChange() const;
    bool OpenCodeDialog();
    bool BrowseForFile();
    bool isStatementItem() const;
    void EditStatementItems();

    CCkwDoc& doc_;
    FieldEditors& editors_;
    ViewDialogs& dialogs_;
    const ViewFeatures& features_;
    ParagraphEditor* paragraph_ = nullptr;  // while it runs
};

}  // namespace korvan
