// A view without a window: an in-place editor that holds a text, and a record of what it was told.
#pragma once

#include <vector>

#include "editor/document/ckw_doc.h"

namespace korvan::test {

// Takes the place of the editor window. Calls from the document overwrite public fields that a
// test reads back, and fields the test sets are the answers the document gets. The view registers
// itself with the document and unregisters on destruction, so the document must outlive it.
class FakeView : public EditorView {
public:
    explicit FakeView(CCkwDoc& doc) : doc_(doc) { doc_.SetCCkwViewPtr(this); }
    ~FakeView() override { doc_.SetCCkwViewPtr(nullptr); }

    EntryControlKind kind = EntryControlKind::Unavailable;
    EditorText editor;
    bool modified = false;
    std::optional<std::string> pendingKeyword;

    bool paragraphOpen = false;
    std::optional<std::string> changedParagraph;
    bool warningsOpen = false;

    CCkwHint lastHint;
    std::string clientName;
    std::string identifier;
    std::string rhsModeText;
    int timesMinimised = 0;
    int timerRestarts = 0;
    int interviews = 0;

    void OnUpdate(const CCkwHint& hint) override { lastHint = hint; }

    // Reloads the active field's text from the document, so anything typed but not yet taken in is
    // replaced.
    void ShowFieldEditor(EntryControlKind newKind) override {
        const FieldText field = doc_.GetCurrentFieldText();
        kind = newKind;
        editor = {field.text};
        modified = field.isNow;
    }
    EditorText GetEditorText() const override { return editor; }
    // An open code list counts as modified for as long as a line is selected.
    bool IsEditorModified() const override {
        // For a combo the modified flag is ignored: ClearEditorModified alone does not make one
        // that holds text report itself unmodified.
        return kind == EntryControlKind::CodeCombo ? !editor.text.empty() : modified;
    }
    void ClearEditorModified() override { modified = false; }
    // Keeps one name until it is taken; a second one posted before then replaces it.
    void PostNewKeyword(std::string_view name) override { pendingKeyword = name; }

    bool IsParagraphEditorOpen() const override { return paragraphOpen; }
    // Hands the change over once; the next call returns nothing.
    std::optional<std::string> TakeChangedParagraph() override { return std::exchange(changedParagraph, {}); }

    bool IsWarningsWindowOpen() const override { return warningsOpen; }
    // An assignment, not a comparison: it opens the window and returns true.
    bool ShowFindingsBeforeSave() override { return warningsOpen = true; }
    void CloseWarningsWindow() override { warningsOpen = false; }

    void SetClientText(std::string_view name, std::string_view id) override {
        clientName = name;
        identifier = id;
    }
    void SetRhsModeText(std::string_view text) override { rhsModeText = text; }
    void MinimizeEditor() override { ++timesMinimised; }
    void RestartAutosaveTimer() override { ++timerRestarts; }
    void OnInterviewSetup() override { ++interviews; }

private:
    CCkwDoc& doc_;
};

}  // namespace korvan::test
