// The dialogs that the keyword view opens. Each is modal, and answers nothing, or false, when cancelled.
// Texts are in the editor's encoding. The view takes the focus back afterwards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/code_tree.h"
#include "editor/document/editor_view.h"

namespace korvan {

class DoubleEntryList;
struct DoubleEntryComparison;

// How an index dialog ended. The host is given the number.
struct IndexChoice {
    static constexpr int kAdd = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kFind = 3;
    static constexpr int kFullIndex = 2442;
    static constexpr int kNoMatch = 9999;

    int result = kCancelled;
    std::string name = {};  // of the selected keyword
};

struct ParagraphRequest {
    std::string title;
    std::string text;
    int width = 0;  // of a line, in characters
    int mostLines = 0;
    bool wide = false;  // the larger of the two layouts
};

class ParagraphEditor {
public:
    virtual ~ParagraphEditor() = default;

    // True for OK.
    virtual bool Run() = 0;
    // While it runs, or afterwards: the text when it was changed. It counts as unchanged from then on.
    virtual std::optional<std::string> TakeChangedText() = 0;
};

class ViewDialogs {
public:
    virtual ~ViewDialogs() = default;

    // CNewKwDialog and CFindKwDialog.
    virtual std::optional<std::string> AskKeywordName(std::string_view initial) = 0;
    virtual std::optional<std::string> AskKeywordToFind() = 0;
    // CKwIndexDlg and CKwIndexDlg_Drill. They and the name dialog remember the kind of index last used.
    virtual IndexChoice ShowKeywordIndex() = 0;
    virtual IndexChoice ShowDrillIndex(std::string_view parameters) = 0;
    // CKwDetailsDlg, for the document's active row.
    virtual void ShowKeywordDetails() = 0;
    // The help page of a keyword; that of a linked keyword is its owner's. `ownerIndex` is 0 for any other.
    virtual void ShowKeywordHelp(int kwIndex, int ownerIndex) = 0;

    // CDlgHugeEnum.
    virtual std::optional<EditorText> ChooseCode(const CodeTree& tree) = 0;
    // CDlgParaEdit.
    virtual std::unique_ptr<ParagraphEditor> MakeParagraphEditor(const ParagraphRequest& request) = 0;
    // A file that exists.
    virtual std::optional<std::string> ChooseFile(std::string_view initial) = 0;

    // CDlgDoubleEntry: OK writes the fields into the list.
    virtual bool AskDoubleEntry(std::string_view title, DoubleEntryList& list,
                                const DoubleEntryComparison& comparison) = 0;
    // CInterviewSetupDlg: OK rewrites the selection of topics.
    virtual bool AskInterviewSetup() = 0;
};

}  // namespace korvan
