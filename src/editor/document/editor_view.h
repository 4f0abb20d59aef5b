// What the document asks of the window that shows it. The text being typed lives in the view's in-place
// editor until the document ends the field.
//
// The class is its own do-nothing form, which serves the document while it has no window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/entry/entry_layout.h"

namespace korvan {

// How the view brings a newly active row into sight.
enum class RowScroll {
    IfNeeded = 0,
    WithinGroup = 1,  // a new entry in a repeating group
    IntoPlace = 2,    // the result of a search, or another new entry
};

// One row changed, or became the active one.
struct CCkwHint {
    int row = 0;
    RowScroll scroll = RowScroll::IfNeeded;

    bool operator==(const CCkwHint&) const = default;
};

struct EditorText {
    std::string text;
    int chosenCode = 0;  // the entry picked from a large code list
};

class EditorView {
public:
    virtual ~EditorView() = default;

    // The rows.
    virtual void OnRowsChanged() {}
    virtual void OnUpdate(const CCkwHint& /*hint*/) {}
    virtual void Repaint() {}
    virtual void ScrollToRow(int /*row*/) {}

    // The in-place editor. Showing one loads it from CCkwDoc::GetCurrentFieldText.
    virtual void ShowFieldEditor(EntryControlKind /*kind*/) {}
    virtual EditorText GetEditorText() const { return {}; }
    virtual bool IsEditorModified() const { return false; }
    virtual void ClearEditorModified() {}
    // Runs CCkwDoc::NewKwString with the name, once the current operation has ended.
    virtual void PostNewKeyword(std::string_view /*name*/) {}

    // The note editor.
    virtual bool IsParagraphEditorOpen() const { return false; }
    // Its text when that was changed; it counts as unchanged from then on.
    virtual std::optional<std::string> TakeChangedParagraph() { return std::nullopt; }

    // The warnings window, filled by the data checks: before a save, and again while it stays open.
    virtual bool IsWarningsWindowOpen() const { return false; }
    // True when it shows the findings; its OK then saves.
    virtual bool ShowFindingsBeforeSave() { return false; }
    virtual void RefreshWarningsWindow() {}
    virtual void CloseWarningsWindow() {}

    // The frame and its style bar.
    virtual void SetTitle(std::string_view /*title*/) {}
    virtual void SetClientText(std::string_view /*name*/, std::string_view /*identifier*/) {}
    virtual void ShowPlanInStyleBar(int /*plan*/) {}
    virtual void SetRhsModeText(std::string_view /*text*/) {}
    // Only a frame that is shown at its normal size gives way.
    virtual void MinimizeEditor() {}

    virtual void RestartAutosaveTimer() {}
    virtual void OnInterviewSetup() {}
    // Returns the result of the index dialog.
    virtual int RunKeywordIndex(std::string_view /*parameters*/) { return 0; }
};

}  // namespace korvan
