// Someone at the keyboard of an editor in an empty office. Texts go in and come out in UTF-8.
//
//     Preparer pat;
//     pat.NewClient();
//     pat.Put(13150, "1200+300");
//     EXPECT_EQ(pat.Values({13150}), "13150=1500.00");
//
// The host selects whatever client the editor asks for, and posted messages are delivered after each step.
#pragma once

#include <functional>

#include "editor/document/ckw_doc.h"
#include "kernel/store/tax_return.h"
#include "support/editor/fake_view.h"
#include "support/editor/scripted_dialogs.h"
#include "support/kernel/scripted_prompts.h"
#include "support/platform/test_office.h"

namespace korvan::test {

class Preparer {
public:
    // `configure` runs before the editor starts. The editor is then active, with no client.
    explicit Preparer(const OfficeOptions& options = {},
                      const std::function<void(TestOffice&)>& configure = {});

    // Clients. The two that make one type its name and return its number; nothing is saved yet.
    int NewClient(std::string_view name = "Tremblay", std::string_view firstName = "Marie");
    int NewMember(NewFamilyMemberForm::Kind kind, std::string_view firstName);
    // True when that client is then loaded.
    bool Open(int clientId, int plan = 0);
    // Saves, closes and opens the same client and plan.
    bool Reopen();
    bool Run(Command command);
    bool Save() { return doc.FileSave({.force = true}); }

    // Keys. Those that can be refused are true when they were not.
    NewKeywordResult AddByName(std::string_view name);
    NewKeywordResult Add(int keyword);
    // Replaces the text of the active field; in a code list, selects that line.
    void Type(std::string_view text);
    // Selects a code of the active field's list, large or small.
    void Choose(int code);
    bool Enter();
    void Tab(Step step = Step::Forward);
    void Escape() { doc.RowChangesCancel(); }
    bool Ditto();
    void DeleteRow() { doc.DeleteCurrentRow(); }
    // Clicks the keyword's row, opening its topic and group when they are closed.
    bool Select(int keyword, int occurrence = 1, int line = 1, int column = 1);

    // Adds the keyword, or goes to its only value, and enters a text in each column from the left.
    bool Put(int keyword, std::string_view first, std::string_view second = {});
    bool PutCode(int keyword, int code);
    // Straight into the store, as a load would (see values_text.h).
    void Fill(std::string_view values, Side side = Side::Current);

    // What there is to see. The notation is that of values_text.h.
    std::string Values(std::initializer_list<int> keywords = {}) const;
    std::string ActiveRow() const;
    // A line a row: "[Topic]", or "Name: column 1 | column 2".
    std::vector<std::string> Rows() const;
    // Throws when the keyword has no such row.
    _KwRowData_t Row(int keyword, int occurrence = 1, int line = 1) const;

    TestOffice office;
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    CCkwDoc doc;
    FakeView view;

private:
    void Settle();
    tagKwDataIdx_s PositionOf(int keyword, int occurrence, int line) const;
};

}  // namespace korvan::test
