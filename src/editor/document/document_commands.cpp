// The document's entries in the command table, and the commands that have no file of their own.
#include "editor/document/ckw_doc.h"
#include "editor/document/document_dialogs.h"
#include "editor/navigation/row_commands.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/family_queries.h"
#include "records/client/plans.h"
#include "records/client/status_words.h"

namespace korvan {
namespace {

// Longer names are cut to this length for the list.
constexpr std::size_t kLongestMemberName = 50;

// Keeps the order of the family file and leaves out inactive members.
std::vector<FamilyMemberLine> ActiveMembers(const CFamFile& family, ReturnType type) {
    std::vector<FamilyMemberLine> lines;
    for (const CFamMemAllData* member : family.members())
        if (!member->IsInactive())
            lines.push_back({
                .clientId = member->clientId(),
                .name = FormatNameRecord(member->identity().name, type).substr(0, kLongestMemberName),
                .dependant =
                    IsOneOf(member->clientType(), ClientType::HeadDependant, ClientType::SpouseDependant),
            });
    return lines;
}

}  // namespace

// The handlers and conditions capture this document, so the table must not call them once it is
// gone. Conditions run at each query, not at binding, so a feature plugged in later enables its
// commands without a new binding.
void CCkwDoc::BindCommands() {
    const auto call = [this](void (CCkwDoc::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    const auto loaded = [this] { return isLoaded(); };
    const auto isT1 = [this] { return taxReturn().returnType() == ReturnType::T1; };
    // The other members of the open client's family.
    const auto hasFamily = [this, isT1] { return isT1() && isLoaded(); };
    // Counts text still in the editor or the entry line as well as changes already in the rows, so
    // that saving is available before a value has been entered.
    const auto hasEdits = [this] {
        return NeedsSave() || (isLoaded() && (view_->IsEditorModified() || entryLine().state().edited));
    };
    const auto hasStatements = [this] {
        return isLoaded() && features.statements && IsBusiness(taxReturn().returnType());
    };
    // Needs a selected client, not a loaded one, so the report stays available in standby.
    const auto hasStatus = [this] { return features.status && clientId_ > 0; };
    // Either right is enough.
    const auto mayVerify = [this] {
        return isLoaded() && (kernel_.settings().grants(UserRight::Verify) ||
                              kernel_.settings().grants(UserRight::Override));
    };
    const auto isVerified = [this] {
        return isLoaded() && (client().statusFlags & kStatusFlagVerified) != 0;
    };

    // Each entry gives the action, then the enabled test, then the checked test. Commands listed
    // without a test are always enabled, so their methods have to cope with no client being open.
    const std::pair<Command, CommandTable::Handler> handlers[] = {
        {Command::NewClient, {call(&CCkwDoc::OnNewClient)}},
        {Command::FileSave, {call(&CCkwDoc::OnFileSave), hasEdits}},
        {Command::FileSaveAndClose, {call(&CCkwDoc::OnFileSaveAndClose)}},
        {Command::FileCloseWithoutSaving, {call(&CCkwDoc::OnFileCloseWithoutSaving)}},
        {Command::OtherFamilyMember, {call(&CCkwDoc::OnOtherFamilyMember), hasFamily}},
        {Command::ViewSpouse, {call(&CCkwDoc::OnViewSpouse)}},
        {Command::StatusReport, {call(&CCkwDoc::OnStatusReport), hasStatus}},
        {Command::KeywordIndex, {call(&CCkwDoc::OnStatusReport), hasStatus}},
        {Command::KeywordsVerified, {call(&CCkwDoc::OnKeywordsVerified), mayVerify, isVerified}},
        {Command::DeletePlans, {call(&CCkwDoc::OnDeletePlans), loaded}},
        {Command::ImportGifi, {call(&CCkwDoc::OnImportGifi), hasStatements}},
        {Command::GifiKeywords, {call(&CCkwDoc::OnGifiKeywords), hasStatements}},
        {Command::Help, {call(&CCkwDoc::OnHelp)}},
    };
    for (const auto& [command, handler] : handlers)
        commands_.Bind(command, handler);
}

void CCkwDoc::OnHelp() {
    kernel_.host().utility->KorvanHelp(static_cast<int>(Command::Help));
}

// The statements pointer is not tested here or in OnGifiKeywords; both rely on hasStatements
// having disabled the command when it is null.
void CCkwDoc::OnImportGifi() {
    if (SaveRowChanges(true))
        features.statements->ImportGifiIntoKeywords();
}

void CCkwDoc::OnGifiKeywords() {
    // The row being edited is stored first, and a refusal to change a filed return stops the
    // command before any total is recomputed.
    if (!SaveRowChanges(true) ||
        !taxReturn().store.ConfirmFiledReturnChange(taxReturn().address(kw::NetIncome).kwIndex))
        return;
    // Taken after the row is saved and before the recalculation, which rebuilds the rows; the
    // position is then used to find the place again.
    const tagKwDataIdx_s position = GetActiveKwDataIdx();
    features.statements->RecomputeGifiTotals();
    rowCommands().RestoreRowPositions(position);
}

// The family of the selected client; null when there is none, or it cannot be read.
CFamFile* CCkwDoc::LoadFamily() {
    if (!started() || familyId_ <= 0 ||
        GetFamGrp().LoadWithCreate(familyId_, kernel_.globals().taxYear) != FlatError::None)
        return nullptr;
    return &GetFamGrp();
}

void CCkwDoc::OnOtherFamilyMember() {
    const CFamFile* family = LoadFamily();
    if (!family)
        return;
    const MemberChoice choice =
        dialogs_.ChooseFamilyMember(ActiveMembers(*family, taxReturn().returnType()), clientId_);
    // The message carries the current plan bit, so the other member is opened in the same plan.
    if (choice.action == MemberChoice::Action::Open)
        Post(MessageAbout(WM_KWED_SELECTCLIENT, {familyId_, choice.clientId, currentId().planBit}));
    else if (choice.action == MemberChoice::Action::NewMember)
        StartNewClient(true);
}

void CCkwDoc::OnViewSpouse() {
    const CFamFile* family = LoadFamily();
    // A family that could not be loaded gives 0 too, and so takes the same path as one without a
    // spouse.
    const int spouse = family ? family->GetFamilySpouseId() : 0;
    if (spouse == 0) {
        OnNewClient();
        return;
    }
    const int head = family->GetFamilyHeadId();
    // With head 10 and spouse 11, client 11 leads to 10, while 10 or a dependant 12 leads to 11.
    // Without a head, the spouse is chosen even when already open.
    const int target = clientId_ == spouse && head != 0 ? head : spouse;
    Post(MessageAbout(WM_KWED_SELECTCLIENT, {familyId_, target, currentId().planBit}));
}

void CCkwDoc::OnDeletePlans() {
    if (!isLoaded())
        return;
    const std::optional<PlanSet> deleted = DeletePlans(records(), familyId_, clientId_);
    // Deleting other plans leaves the open one alone. If plan 2 is open and only plan 3 was
    // deleted, the method ends here.
    if (!deleted || !deleted->test(static_cast<std::size_t>(kernel_.globals().currentPlan)))
        return;
    // The open plan no longer exists, so it is closed without a save. The client number survives
    // the close and can be used in the message below.
    CloseClient(KWED_STANDBY);
    Post(MessageAbout(WM_KWED_SELECTCLIENT, {familyId_, clientId_}));
}

void CCkwDoc::OnFileCloseWithoutSaving() {
    // Worked out before Standby, which closes the client and clears the number that DiscardClient
    // needs.
    const bool neverSaved = isLoaded() && client().isNew && !client().savedOnce;
    const bool discarded = neverSaved && kernel_.host().flat->DiscardClient(
                                             clientId_, kernel_.globals().taxYear) == FlatError::None;
    Standby(true);
    // An empty selection is sent only when the client was really discarded; otherwise it still
    // exists and the host is told nothing more than the standby.
    if (discarded)
        Send(MessageAbout(WM_KWED_SELECTCLIENT, {}));
}

void CCkwDoc::OnKeywordsVerified() {
    if (!isLoaded())
        return;
    CurrentClient_t& current = client();
    // Has to come before the next line, which makes statusFlags nonzero. The edited mark is set
    // only if there were no flags before, and is never cleared here.
    current.statusCodesEdited |= current.statusFlags == 0;
    current.statusFlags |= kStatusFlagVerified;
    current.changeBits.yearTracked = true;
    // Makes a save due, which also stores the mark if the commit below does not.
    current.modified = true;
    current.pluginSavePending = true;

    // Others see the mark at once. Should this fail, the save that is now due stores it.
    if (CFamMemAllData* member = GetFamGrp().GetMemberById(clientId_);
        member && MarkKeywordsVerified(*member))
        std::ignore = GetFamGrp().Commit();
}

void CCkwDoc::OnSetupChange() {
    if (!started())
        return;
    // A new client that was never saved is saved before the setup is read again. A failure does
    // not stop the rest.
    if (isLoaded() && client().isNew && !client().savedOnce)
        std::ignore = FileSave();

    // Read before RereadSetup, which may change the setting. If that call answers false, the
    // totals count as unchanged.
    const bool hadTotals = kernel_.globals().gifiTotals;
    const bool totalsChanged = kernel_.RereadSetup() && kernel_.globals().gifiTotals != hadTotals;
    // If the edited row cannot be saved, the statement rows stay as they are, although the new
    // setting is already in force.
    if (totalsChanged && isLoaded() && SaveRowChanges(false)) {
        const tagKwDataIdx_s position = GetActiveKwDataIdx();
        // The setting is known to have changed, so its old value is enough: off before means
        // totals are now stored, on before means their rows are removed.
        if (!hadTotals)
            StoreStatementTotals();
        else if (features.statements)
            features.statements->RemoveGifiTotalRows();
        ResortStatements();
        // Comes after the sort, since adding, removing and sorting rows can all move the active
        // one.
        rowCommands().RestoreRowPositions(position);
    }
    view_->Repaint();
}

}  // namespace korvan
