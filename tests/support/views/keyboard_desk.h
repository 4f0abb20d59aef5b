// A keyword view in a window of its own, over a document in an empty office, worked with real key and mouse
// events. Its dialogs have no windows and answer from a script. Texts go in and come out in UTF-8.
//
//     KeyboardDesk desk;
//     desk.Add(13150);
//     desk.Type("1200+300\n");
//     EXPECT_EQ(desk.pat.Values({13150}), "13150=1500.00");
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <deque>

#include "checks/individual/double_entry.h"
#include "support/editor/preparer.h"
#include "views/rows/ckw_view.h"
#include "views/rows/view_dialogs.h"

namespace korvan::test {

// A dialog without an answer is cancelled.
class ScriptedViewDialogs : public ViewDialogs {
public:
    std::deque<std::string> names;
    std::optional<std::string> toFind;
    IndexChoice index;
    IndexChoice drill;
    std::optional<EditorText> code;
    std::optional<std::string> paragraph;
    std::optional<std::string> file;
    std::function<bool(DoubleEntryList&)> onDoubleEntry;
    bool interview = false;

    std::vector<std::string> nameProposals;
    std::vector<ParagraphRequest> paragraphRequests;
    std::pair<int, int> help;

    std::optional<std::string> AskKeywordName(std::string_view initial) override;
    std::optional<std::string> AskKeywordToFind() override { return toFind; }
    IndexChoice ShowKeywordIndex() override { return index; }
    IndexChoice ShowDrillIndex(std::string_view) override { return drill; }
    void ShowKeywordDetails() override {}
    void ShowKeywordHelp(int kwIndex, int ownerIndex) override { help = {kwIndex, ownerIndex}; }
    std::optional<EditorText> ChooseCode(const CodeTree&) override { return code; }
    std::unique_ptr<ParagraphEditor> MakeParagraphEditor(const ParagraphRequest& request) override;
    std::optional<std::string> ChooseFile(std::string_view) override { return file; }
    bool AskDoubleEntry(std::string_view, DoubleEntryList& list, const DoubleEntryComparison&) override {
        return onDoubleEntry && onDoubleEntry(list);
    }
    bool AskInterviewSetup() override { return interview; }
};

class KeyboardDesk {
public:
    // A new client, Marie Tremblay, is open and not yet saved. Texts are stored as they are typed.
    explicit KeyboardDesk(const OfficeOptions& options = {},
                          const std::function<void(TestOffice&)>& configure = {});

    // To whatever has the focus. '\n' is Enter and '\t' is Tab.
    void Type(std::string_view text);
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // F11 and the keyword's name.
    void Add(int keyword);
    // The same, then the keys and Enter. It replaces Preparer::Put, which types into a view of its own.
    void Put(int keyword, std::string_view keys);
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = {});
    bool Run(Command command);
    // Delivers what the view and the editor have posted.
    void Settle();

    std::string NameOf(int keyword) const;
    int RowOf(int keyword, int occurrence = 1) const;
    // The middle of one of a row's cells, in the viewport.
    QPoint PointOn(int row, KwFieldCell RowCells::*cell) const;
    // Null unless such a control has the focus.
    QLineEdit* edit() const;
    QListWidget* list() const;
    std::string editText() const;
    // Empty while no tip is shown.
    std::string tipText() const;

    Preparer pat;
    CCkwDoc& doc = pat.doc;
    RecordingHost& host = pat.office.host;
    ScriptedViewDialogs dialogs;
    CCkwView view;
};

}  // namespace korvan::test
