// The windows behind the keyword view's dialogs.
#pragma once

#include "views/dialogs/kw_index_reader.h"
#include "views/rows/view_dialogs.h"

namespace korvan {

class CCkwDoc;
struct DialogContext;

class ViewWindows final : public ViewDialogs {
public:
    // Both outlive it. The context is read at each use.
    ViewWindows(const DialogContext& context, CCkwDoc& doc) : context_(context), doc_(doc) {}

    // view_windows.cpp
    std::optional<std::string> AskKeywordName(std::string_view initial) override;
    std::optional<std::string> AskKeywordToFind() override;
    IndexChoice ShowKeywordIndex() override;
    IndexChoice ShowDrillIndex(std::string_view parameters) override;
    void ShowKeywordHelp(int kwIndex, int ownerIndex) override;
    std::optional<std::string> ChooseFile(std::string_view initial) override;
    bool AskInterviewSetup() override;

    // Each in a file of its own.
    void ShowKeywordDetails() override;
    std::optional<EditorText> ChooseCode(const CodeTree& tree) override;
    std::unique_ptr<ParagraphEditor> MakeParagraphEditor(const ParagraphRequest& request) override;
    bool AskDoubleEntry(std::string_view title, DoubleEntryList& list,
                        const DoubleEntryComparison& comparison) override;

private:
    const DialogContext& context_;
    CCkwDoc& doc_;
    IndexKind lastIndexKind_ = IndexKind::Subject;
};

}  // namespace korvan
