/*
 * Takes the user from a name, typed or picked in the index, to a keyword's row, and words what is
 * shown about a keyword. The dialogs for names and the index and the search itself first go
 * through CommitRow, and stop when the row being entered cannot be saved. Names to add end up in
 * AddKeyword and names to find in FindKeyword. The two Show methods only read the active position
 * and commit nothing.
 */
#include "views/rows/keyword_lookup.h"

#include "editor/document/ckw_doc.h"
#include "kernel/store/tax_return.h"
#include "views/editors/field_entry.h"
#include "views/rows/view_dialogs.h"

namespace korvan {
namespace {

constexpr int kFoundString = 88;
constexpr int kNoRowString = 89;
constexpr int kUnknownNameString = 90;

}  // namespace

// A topic header has no dictionary lookup and yields its bare name.
std::string DescribeKeyword(const CCkwDoc& doc, const _KwRowData_t& row) {
    if (row.isTopicHeader())
        return row.name;
    const std::string description = doc.kernel().dictionary().ReadKeywordDescription(
        row.kwIndex, row.code, KeepQuebecIf(doc.taxReturn().IsQReturn()));
    return description.empty() ? row.name
                               : row.name + kColon.in(doc.kernel().globals().language) + description;
}

bool KeywordLookup::CommitRow() {
    return doc_.isLoaded() && doc_.SaveRowChanges(true);
}

// A cancelled dialog becomes an empty name, on which AddKeyword does nothing.
void KeywordLookup::OpenKeywordNameDialog(std::string_view initial) {
    if (CommitRow())
        AddKeyword(dialogs_.AskKeywordName(initial).value_or(""));
}

// Repeats while the document refuses the name, offering the refused name again for correction. An
// empty answer, a cancelled dialog or a row that cannot be committed ends the loop. The editor is
// opened only for the result Opened; other results short of Refused just return.
void KeywordLookup::AddKeyword(std::string name) {
    while (!name.empty() && CommitRow()) {
        const NewKeywordResult result = doc_.NewKwString(name);
        if (result == NewKeywordResult::Opened)
            entry_.OnEditField();
        if (result != NewKeywordResult::Refused)
            return;
        name = dialogs_.AskKeywordName(name).value_or("");
    }
}

void KeywordLookup::OpenKeywordIndex() {
    if (!CommitRow())
        return;
    const IndexChoice choice = dialogs_.ShowKeywordIndex();
    if (choice.name.empty())
        return;
    // A name to add passes through the name dialog, where it can still be changed, while a name to
    // find is searched at once.
    if (choice.result == IndexChoice::kAdd)
        OpenKeywordNameDialog(choice.name);
    else if (choice.result == IndexChoice::kFind)
        FindKeyword(choice.name);
}

void KeywordLookup::OpenFindDialog() {
    if (!CommitRow())
        return;
    if (const std::optional<std::string> name = dialogs_.AskKeywordToFind(); name && !name->empty())
        FindKeyword(*name);
}

// Commits again even after a dialog has done so, because it can also be called directly. An
// unknown name gets a message, a known one without a row a beep and a status text.
bool KeywordLookup::FindKeyword(std::string_view name) {
    if (!CommitRow())
        return false;
    const Messenger& messenger = doc_.kernel().messenger();
    HostApplication& host = *doc_.kernel().host().application;
    const FindResult result = doc_.FindKwInData(name);
    switch (result) {
    case FindResult::UnknownName: messenger.ShowMessageText(messenger.LoadString(kUnknownNameString)); break;
    case FindResult::NoRow:
        host.Beep();
        host.SetStatusText(messenger.LoadString(kNoRowString));
        break;
    case FindResult::Found: host.SetStatusText(messenger.LoadString(kFoundString)); break;
    }
    return result == FindResult::Found;
}

void KeywordLookup::ShowOtherLanguage() const {
    const EditorKernel& kernel = doc_.kernel();
    // The lookup may have no answer, and then a beep takes the place of the status text.
    if (const auto other = kernel.dictionary().GetKeywordInOtherLanguage(doc_.GetActiveKwDataIdx().kwIndex))
        kernel.host().application->SetStatusText(other->name + "  " + other->description);
    else
        kernel.host().application->Beep();
}

void KeywordLookup::ShowKeywordHelp() const {
    const tagKwDataIdx_s position = doc_.GetActiveKwDataIdx();
    // Only a linked keyword has its owner looked up by linkId. Without a link or an owner, the
    // help gets 0 as the second index.
    const bool linked = doc_.kernel().dictionary()[position.kwIndex].isLinked();
    const std::optional<tagKwDataIdx_s> owner =
        linked ? doc_.taxReturn().owner(position.linkId) : std::nullopt;
    dialogs_.ShowKeywordHelp(position.kwIndex, owner ? owner->kwIndex : 0);
}

}  // namespace korvan
