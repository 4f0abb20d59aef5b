// The dialogs that find a keyword by subject, form line or form.
#pragma once

#include "views/dialogs/dialog.h"
#include "views/dialogs/keyword_index.h"
#include "views/rows/view_dialogs.h"

namespace korvan {

class CKwIndexListBox;
class CSubjectListBox;

// A list of keywords, and the buttons that add the selected one, find it or explain it.
class KeywordPicker : public Dialog {
public:
    IndexChoice Ask();
    // Without a selection this goes to the list's first line instead.
    void accept() override;

protected:
    KeywordPicker(const DialogContext& context, const Phrase& title, const KeywordIndex& index);

    // The subclass places the list, which is then the dialog's.
    CKwIndexListBox* MakeKeywordList();
    void AddKeywordButtons();

    KeywordIndex index_;
    CKwIndexListBox* keywords_ = nullptr;
};

class CKwIndexDlg final : public KeywordPicker {
public:
    // `kind` follows the preparer's choice, whatever ends the dialog.
    CKwIndexDlg(const DialogContext& context, const EditorKernel& kernel, IndexKind& kind);

private:
    void AddKindButtons();
    void FitEntries();
    void ShowEntries();
    void ShowKeywords();
    void FollowEntry();

    IndexKind& kind_;
    CSubjectListBox* entries_ = nullptr;
    QLabel* description_ = nullptr;
};

// Opens on the keywords of the first entry that matches the host's request.
class CKwIndexDlg_Drill final : public KeywordPicker {
public:
    // The result is 0 when there is no such keyword, and minus their number for an invisible request.
    static IndexChoice Open(const DialogContext& context, const EditorKernel& kernel,
                            const DrillRequest& request);

private:
    CKwIndexDlg_Drill(const DialogContext& context, const EditorKernel& kernel, const KeywordIndex& index,
                      const KwIndexRecord& record);
};

}  // namespace korvan
