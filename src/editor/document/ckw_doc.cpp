// The document's life, its title, and what it does for the entry line and the client records.
#include "editor/document/ckw_doc.h"

#include <fmt/format.h>

#include "checks/make_checker.h"
#include "editor/document/document_dialogs.h"
#include "editor/navigation/field_navigation.h"
#include "editor/navigation/row_commands.h"
#include "editor/navigation/value_deletion.h"
#include "editor/navigation/value_marks.h"
#include "kernel/text/strings.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

constexpr int kCaptionString = 58165;
constexpr std::size_t kLongestClientText = 59;
constexpr std::size_t kLongestIdentifier = 63;
// UpdateTitle looks for this separator to split the name from the number that ClientIdForTitle
// puts before it, so both methods must use the same text.
constexpr std::string_view kBeforeName = " - ";
constexpr int kTrustAccountNumber = 30011;
constexpr int kKeepTotalsCurrent = 27128;

int NewClientString(ReturnType type) {
    switch (type) {
    case ReturnType::T2: return 86;
    case ReturnType::T3: return 543;
    case ReturnType::T5013: return 59;
    default: return 87;
    }
}

// Business returns are identified by business number, T3 returns by the trust account number, and
// the remaining types by SIN.
int IdentifierKeyword(ReturnType type) {
    if (IsBusiness(type))
        return kw::BusinessNumber;
    return type == ReturnType::T3 ? kTrustAccountNumber : kw::Sin;
}

}  // namespace

// Everything that needs a started kernel.
struct CCkwDoc::Workspace {
    // Members are initialised in the order of their declaration, not of this list. The last three
    // take a reference to navigation, and entryLine also takes records, so those two must stay
    // declared first.
    Workspace(EditorKernel& kernel, EntryDocument& document)
        : records(kernel),
          navigation(kernel.taxReturn()),
          rowCommands(kernel, navigation, document),
          marks(kernel.taxReturn(), navigation, document),
          entryLine(kernel, records, navigation, document) {}

    ClientRecords records;
    FieldNavigation navigation;
    RowCommands rowCommands;
    ValueMarks marks;
    EntryLine entryLine;
};

// When the kernel has not started, only the title is set. The workspace stays null, and the
// accessors that dereference it, such as records() and navigation(), must not be called. The hooks
// are set after the workspace is built because records() reaches into it.
CCkwDoc::CCkwDoc(EditorHostContext_t& host, Prompts& prompts, DocumentDialogs& dialogs)
    : kernel_(host, prompts), dialogs_(dialogs), title_(kernel_.messenger().LoadString(kCaptionString)) {
    if (!started())
        return;
    workspace_ = std::make_unique<Workspace>(kernel_, *this);
    records().hooks.dialogs = &dialogs_;
    records().hooks.rows = this;
    BindCommands();
}

CCkwDoc::~CCkwDoc() {
    // From here on, anything that closing the client calls back draws on the empty view instead of
    // the host's, and isLoaded() is false. The close has to run in the body, while the workspace
    // still exists.
    view_ = &noView_;
    status_ = KWED_STANDBY;
    if (started())
        records().CloseCurrentClient();
    if (backpointer_)
        *backpointer_ = nullptr;
}

void CCkwDoc::SetCCkwViewPtr(EditorView* view) {
    // Null is replaced by the empty view, so the code that calls through view_ needs no null test.
    view_ = view ? view : &noView_;
}

CurrentClient_t& CCkwDoc::client() const {
    return taxReturn().client;
}

ClientRecords& CCkwDoc::records() const {
    return workspace_->records;
}

FieldNavigation& CCkwDoc::navigation() const {
    return workspace_->navigation;
}

RowCommands& CCkwDoc::rowCommands() const {
    return workspace_->rowCommands;
}

ValueMarks& CCkwDoc::marks() const {
    return workspace_->marks;
}

EntryLine& CCkwDoc::entryLine() const {
    return workspace_->entryLine;
}

// Without `run`, a later call returns the checker with the findings of its last run, which may be
// older than the latest edits. The document keeps ownership of the checker.
Chk* CCkwDoc::GetDataChecker(bool run) {
    if (!started())
        return nullptr;
    if (!checker_) {
        checker_ = MakeChecker(taxReturn(), *kernel_.host().utility, records().doubleEntry());
        run = true;
    }
    if (run)
        checker_->Run();
    return checker_.get();
}

// With no client loaded, the title is the bare caption, and the empty name and identifier replace
// what the view showed for the previous client.
void CCkwDoc::UpdateTitle() {
    title_ = kernel_.messenger().LoadString(kCaptionString);
    std::string name;
    std::string identifier;
    if (isLoaded()) {
        view_->ShowPlanInStyleBar(kernel_.globals().currentPlan);
        const std::string clientText = ClientIdForTitle();
        title_ += ' ' + clientText;
        // The first separator is the one after the number, so a name that itself contains " - " is
        // kept whole. Client 12 in plan 2 gives " #12B - Smith, Ann", and the name becomes "Smith,
        // Ann".
        name = Substring(clientText, clientText.find(kBeforeName) + kBeforeName.size());
        identifier = Substring(taxReturn().values(IdentifierKeyword(taxReturn().returnType())).text(), 0,
                               kLongestIdentifier);
    }
    view_->SetTitle(title_);
    Post({WM_KWED_TITLECHANGED});
    view_->SetClientText(name, identifier);
}

std::string CCkwDoc::ClientIdForTitle() const {
    if (!started())
        return {};
    const int plan = kernel_.globals().currentPlan;
    // Plan 0 shows as a space, plan 1 as A, plan 2 as B.
    const char planLetter = plan == 0 ? ' ' : static_cast<char>('A' + plan - 1);
    std::string text = clientId_ > 0 ? fmt::format(" #{}{}{}", clientId_, planLetter, kBeforeName) : "";

    const ReturnType type = taxReturn().returnType();
    if (const Values name = taxReturn().values(kw::LastName); name.hasValue()) {
        text += name.text();
        // A T3 return shows its last name field alone, even when a first name is stored.
        if (const Values firstName = taxReturn().values(kw::FirstName);
            type != ReturnType::T3 && firstName.hasValue())
            text.append(", ").append(firstName.text());
    } else {
        // Without a last name, the text is the kernel's string for the return type, or "New" if
        // that string is not found.
        text += kernel_.messenger().FindString(NewClientString(type)).value_or("New");
    }
    // The limit covers the number as well as the name: " #12B - " uses 8 of the 59 characters and
    // leaves 51 for the name.
    return text.substr(0, kLongestClientText);
}

void CCkwDoc::Send(const HostMessage& message) const {
    kernel_.host().application->Send(message);
}

void CCkwDoc::Post(const HostMessage& message) const {
    kernel_.host().application->Post(message);
}

HostMessage CCkwDoc::MessageAbout(HostMessageId message, ClientFileID_t id) {
    // Building the message already changes transferFileId_, so call this only for a message that
    // is about to go out.
    transferFileId_ = id;
    return {.id = message, .client = id};
}

std::optional<std::size_t> CCkwDoc::ChooseKeyword(const KeywordChoice& choice) {
    return dialogs_.ChooseKeyword(choice);
}

// The two settings are independent, and both may apply to one change. Totals are stored before the
// sort, so that the sort works on the values they leave behind.
void CCkwDoc::StatementChanged() {
    if (kernel_.globals().gifiTotals) {
        StoreStatementTotals();
        ResortStatements();
    }
    if (features.statements && taxReturn().values(kKeepTotalsCurrent).integer() == 1)
        features.statements->RecomputeGifiTotals();
}

void CCkwDoc::StoreStatementTotals() {
    if (StatementTotals* statements = records().hooks.statements;
        statements && IsBusiness(taxReturn().returnType()))
        statements->StoreTotals();
}

void CCkwDoc::ResortStatements() {
    // If the dictionary does not know the schedule keyword, nothing is sorted.
    if (const std::optional<int> schedule = kernel_.dictionary().FindKeywordIndex(kw::GifiSchedule))
        ResortKeywordGroup(taxReturn(), this, *schedule);
}

bool CCkwDoc::IsGifiTotalCode(int code, int schedule) const {
    const StatementTotals* statements = records().hooks.statements;
    return statements && statements->IsGifiTotalCode(code, schedule);
}

void CCkwDoc::CloseOpenGroup() {
    navigation().CloseOpenGroup();
}

// Both numbers must match. If occurrence 2 of a group is open, a call for occurrence 3 of the same
// group leaves it open.
void CCkwDoc::CloseOpenGroupAt(int groupId, int occurrence) {
    const OpenGroupInstance& open = navigation().openGroup();
    if (open.groupId == groupId && open.occurrence == occurrence)
        CloseOpenGroup();
}

void CCkwDoc::ResetSubFieldCursor() {
    navigation().ResetSubFieldCursor();
}

void CCkwDoc::StartAt(const tagKwDataIdx_s& position) {
    // The rows must be rebuilt first, because the move looks the position up in the row table.
    Update();
    MoveToKwDataIdx(position, RowSearch::Forward);
}

void CCkwDoc::RememberRowPositions() {
    // A member that a job saves has no rows, and keeps the place where it was left.
    if (!isLoaded())
        return;
    // An empty table has no first row, and a default position is stored instead.
    client().firstRowPos = rows_.at(GetFirstKwNo()).value_or(tagKwDataIdx_s{});
    client().activeRowPos = GetActiveKwDataIdx();
}

bool CCkwDoc::CanDeleteKeywordValue(const tagKwDataIdx_s& at) {
    // The namespace qualifier is needed: without it the name would find this method, not the free
    // function.
    return korvan::CanDeleteKeywordValue(kernel_, at);
}

void CCkwDoc::ClearMarks() {
    marks().RunMarkCommand(MarkCommand::ClearAll);
}

void CCkwDoc::ShowWithoutComparison() {
    // The position is read before the rebuild, since row numbers may mean something else
    // afterwards. If its row is gone, the nearest earlier one becomes active. activeRow_ is set
    // directly here, not through MoveToKwDataIdx.
    const tagKwDataIdx_s active = GetActiveKwDataIdx();
    Update();
    activeRow_ = KwDataIdxToKwNo(active, RowSearch::Backward);
    UpdateAllViewsKw();
}

}  // namespace korvan
