/*
 * Drives an editor document as keystrokes and clicks would, with scripted prompts and dialogs and
 * a view without a window. Typing changes just the view; Enter has the document take the text in
 * and then moves the selection. The calls that fill a keyword chain adding its row, typing and
 * entering. Running a command or opening a client finishes by carrying out whatever was posted
 * meanwhile, so the next step starts from a settled editor.
 */
#include "support/editor/preparer.h"

#include <stdexcept>

#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/positions.h"
#include "support/kernel/values_text.h"

namespace korvan::test {
namespace {

// Lets configure run inside the constructor's initializer list, after office exists and before doc
// is built from its context. This relies on office being declared ahead of doc in the class. An
// empty function is skipped, since calling it would throw.
EditorHostContext_t& Configured(TestOffice& office, const std::function<void(TestOffice&)>& configure) {
    if (configure)
        configure(office);
    return office.context;
}

}  // namespace

Preparer::Preparer(const OfficeOptions& options, const std::function<void(TestOffice&)>& configure)
    : office(options), doc(Configured(office, configure), prompts, dialogs), view(doc) {
    // Installed before the activation below, so that requests made during it are answered. The
    // handler captures this, which ties it to the address of this object.
    office.host.onMessage = [this](const HostMessage& message) {
        if (message.id == WM_KWED_SELECTCLIENT)
            doc.SetCurrentClient(message.client);
        else if (message.id == WM_KWED_SHOWEDITOR)
            doc.PreActivate(true);
    };
    doc.diagWarnMode = DiagWarnMode::ErrorsOnly;
    doc.PreActivate(true);
    doc.Standby(false);
    office.host.ClearMessages();
}

void Preparer::Settle() {
    // The pending name is cleared before the document acts on it, so a name posted during that
    // call stays for the next round instead of being lost.
    if (const std::optional<std::string> name = std::exchange(view.pendingKeyword, {}))
        doc.NewKwString(*name);
    office.host.DeliverPosted();
}

int Preparer::NewClient(std::string_view name, std::string_view firstName) {
    // Marks where this command's prompts begin: with two shown earlier, shown[2] is the first new
    // one and becomes the exception's text.
    const std::size_t shownBefore = prompts.shown.size();
    Run(Command::NewClient);
    // What the preparer was told of the refusal, where something was.
    if (!doc.isLoaded())
        throw std::runtime_error(prompts.shown.size() > shownBefore ? prompts.shown[shownBefore]
                                                                    : "The new client did not open");
    Put(kw::LastName, name);
    // For other return types firstName is ignored.
    if (doc.taxReturn().returnType() == ReturnType::T1)
        Put(kw::FirstName, firstName);
    return doc.GetCurrentClient();
}

int Preparer::NewMember(NewFamilyMemberForm::Kind kind, std::string_view firstName) {
    // The answers must be in place before Run, because the dialogs ask for them while the command
    // is running.
    dialogs.memberChoice = {MemberChoice::Action::NewMember};
    dialogs.onFamilyMember = [kind](NewFamilyMemberForm& form) {
        form.kind = kind;
        return form.isEnabled(kind);
    };
    Run(Command::OtherFamilyMember);
    Put(kw::FirstName, firstName);
    return doc.GetCurrentClient();
}

bool Preparer::Open(int clientId, int plan) {
    // A client for whom the database gives no family number stands as its own family: 12 becomes
    // family 12, client 12.
    const int familyId = office.flat.database().GetFileId(clientId).value_or(clientId);
    const bool selected = doc.SetCurrentClient({familyId, clientId, ClientFileID_t::PlanBit(plan)});
    if (selected && !doc.isLoaded())
        doc.PreActivate(true);
    Settle();
    return selected && doc.isLoaded();
}

bool Preparer::Reopen() {
    // Taken while the client is still open, as Open needs the number and plan after the client has
    // been closed.
    const ClientFileID_t id = doc.currentId();
    if (!doc.SaveOpenClient())
        return false;
    doc.Standby(false);
    return Open(id.clientId, id.plan());
}

bool Preparer::Run(Command command) {
    const bool ran = doc.commands().Run(command);
    Settle();
    return ran;
}

NewKeywordResult Preparer::AddByName(std::string_view name) {
    return doc.NewKwString(Utf8ToAnsi(name));
}

NewKeywordResult Preparer::Add(int keyword) {
    // Goes through the catalogue name, the same way in as a typed name. An unknown number throws
    // in PositionOf, so Refused always concerns a keyword the catalogue has.
    return doc.NewKwString(doc.kernel().dictionary().GetKeywordName(PositionOf(keyword, 1, 1).kwIndex));
}

void Preparer::Type(std::string_view text) {
    // Typing opens a closed code list. From then on the view reports it as modified while it holds
    // text, and Enter treats the text as a choice.
    if (view.kind == EntryControlKind::CodeList)
        view.kind = EntryControlKind::CodeCombo;
    view.editor = {Utf8ToAnsi(text)};
    view.modified = true;
}

void Preparer::Choose(int code) {
    const EditorKernel& kernel = doc.kernel();
    const int keyword = kernel.dictionary()[doc.GetActiveKwDataIdx().kwIndex].number;
    Type(AnsiToUtf8(kernel.enumerations().EnumCodeToText(keyword, code).text));
    if (view.kind == EntryControlKind::OpenList) {
        // Must follow Type, which replaces the whole editor content and with it any code chosen
        // before.
        view.editor.chosenCode = code;
        doc.entryLine().SetActiveFieldEnumEntry(code);
    }
}

// An open code list is settled first. Any action but None ends the call there with true, and
// TypeFreeText leaves a text editor open for the next Type. Otherwise the field itself is ended,
// and the result tells whether that succeeded.
bool Preparer::Enter() {
    if (view.kind == EntryControlKind::CodeCombo) {
        const CodeChoiceAction action = doc.PostEnumUITransition();
        if (action == CodeChoiceAction::TypeFreeText)
            view.ShowFieldEditor(EntryControlKind::Text);
        if (action != CodeChoiceAction::None)
            return true;
    }
    const Transition transition = doc.FieldTransition();
    if (transition.fieldEnded && view.kind == EntryControlKind::CodeCombo)
        view.ShowFieldEditor(EntryControlKind::CodeList);

    // An explicit target row takes precedence over moving on to the next one.
    if (transition.rowToGo)
        doc.ChangeSelectionToKwNo(*transition.rowToGo, 1);
    else if (transition.rowFinished)
        doc.ChangeSelectionNextKwNo(Step::Forward);
    Settle();
    return transition.fieldEnded;
}

void Preparer::Tab(Step step) {
    // Tries the next column first and leaves the row when there is none to go to.
    if (!doc.ChangeColNext(step))
        doc.ChangeSelectionNextKwNo(step);
}

bool Preparer::Ditto() {
    const DittoResult result = doc.Ditto();
    // The repeated text counts as typed, so it still needs Enter to be taken in.
    if (result.text && !result.text->empty())
        Type(AnsiToUtf8(*result.text));
    return result.done;
}

bool Preparer::Select(int keyword, int occurrence, int line, int column) {
    // Edits in the current row are saved first; if that fails, the selection stays where it is.
    if (!doc.SaveRowChanges(true))
        return false;
    const tagKwDataIdx_s position = PositionOf(keyword, occurrence, line);
    doc.ChangeSelectionToKwNo(doc.RevealKwDataIdx(position, RowSearch::Forward), column);
    // The forward search can end on another row when the wanted one does not exist, so the
    // position reached is compared with the one asked for.
    return CompareKwDataIdx(doc.taxReturn().store, doc.GetActiveKwDataIdx(), position) == 0;
}

bool Preparer::Put(int keyword, std::string_view first, std::string_view second) {
    if (Add(keyword) == NewKeywordResult::Refused)
        return false;
    const int row = doc.GetActiveKwNo();
    Type(first);
    if (!Enter())
        return false;
    // Still being on the same row, in column 2 and with edits open means a second text is due. In
    // any other case the entry is complete and second is not used. Where column 2 is due and
    // second was left out, an empty text is entered there.
    if (doc.GetActiveKwNo() != row || doc.GetActiveCol() != 2 || !doc.entryLine().state().edited)
        return true;
    Type(second);
    return Enter() && doc.SaveRowChanges(true);
}

bool Preparer::PutCode(int keyword, int code) {
    if (Add(keyword) == NewKeywordResult::Refused)
        return false;
    Choose(code);
    return Enter() && doc.SaveRowChanges(true);
}

void Preparer::Fill(std::string_view values, Side side) {
    // Remembered as a position rather than a row number, because filling the store can shift the
    // rows.
    const tagKwDataIdx_s active = doc.GetActiveKwDataIdx();
    FillStore(doc.taxReturn().store, values, side);
    BuildJurisdictionMask(doc.taxReturn());
    doc.Update(true, true);
    doc.MoveToKwDataIdx(active, RowSearch::Forward);
}

std::string Preparer::Values(std::initializer_list<int> keywords) const {
    return Describe(doc.taxReturn().store, keywords);
}

std::string Preparer::ActiveRow() const {
    const tagKwDataIdx_s position = doc.GetActiveKwDataIdx();
    return position.isKeyword() ? Describe(doc.kernel().dictionary(), position) : "";
}

std::vector<std::string> Preparer::Rows() const {
    std::vector<std::string> lines;
    // Stops at the first row number without data. A row with an empty second column gets no
    // separator, as in "Name: 5".
    for (int row = 0; const std::optional<_KwRowData_t> data = doc.GetKwRowData(row, true); ++row) {
        const std::string second = data->column2.empty() ? "" : " | " + data->column2;
        lines.push_back(AnsiToUtf8(data->isTopicHeader() ? '[' + data->name + ']'
                                                         : data->name + ": " + data->column1 + second));
    }
    return lines;
}

_KwRowData_t Preparer::Row(int keyword, int occurrence, int line) const {
    const tagKwDataIdx_s position = PositionOf(keyword, occurrence, line);
    const int row = doc.KwDataIdxToKwNo(position, RowSearch::Forward);
    // Guards against the search answering with a neighbouring row, whose data would otherwise be
    // returned as the keyword's own.
    if (CompareKwDataIdx(doc.taxReturn().store, doc.KwNoToKwDataIdx(row).value(), position) != 0)
        throw std::invalid_argument("No row for keyword " + std::to_string(keyword));
    return doc.GetKwRowData(row, true).value();
}

tagKwDataIdx_s Preparer::PositionOf(int keyword, int occurrence, int line) const {
    const tagKwDataIdx_s position = doc.taxReturn().address(keyword, occurrence, line);
    // Checked before the link is loaded, so an unknown number fails by name here and does not look
    // like a refused entry or a missing row to the callers.
    if (!position.isKeyword())
        throw std::invalid_argument("The catalogue lacks keyword " + std::to_string(keyword));
    return LoadKwDataIdxLink(doc.taxReturn().store, position);
}

}  // namespace korvan::test
