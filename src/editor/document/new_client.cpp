// Starting a new client or family member: the dialogs, the plug-in's say, and opening the result.
#include "editor/document/ckw_doc.h"
#include "editor/document/document_dialogs.h"
#include "editor/document/vault_export.h"
#include "kernel/setup/client_visibility.h"
#include "platform/family_file.h"
#include "platform/flat.h"
#include "platform/online_services.h"
#include "platform/utility.h"
#include "records/client/family_queries.h"
#include "records/client/new_clients.h"

namespace korvan {
namespace {

// The edition in which a plug-in says who a new client is.
constexpr int kPluginIdentityEdition = 7;

constexpr Phrase kNumberIsAClients{
    "Number %1 belongs to %2. Open that client's return instead of a new one?\n\nNo gives back the question "
    "of the new client's number.",
    "Le numéro %1 appartient à %2. Ouvrir la déclaration de ce client plutôt qu'en créer une\u00A0?\n\nNon "
    "ramène à la question du numéro du nouveau client."};
constexpr Phrase kNumberIsTaken{
    "Number %1 is already taken. Choose another number for the new client.",
    "Le numéro %1 est déjà pris. Choisissez un autre numéro pour le nouveau client."};
constexpr Phrase kNumberIsAFamilys{
    "Number %1 is already taken by a family. Choose another number for the new client.",
    "Le numéro %1 est déjà pris par une famille. Choisissez un autre numéro pour le nouveau client."};

constexpr Phrase kNoFamily{
    "This family has no head any more, perhaps deleted on another workstation: nobody was added. Choose the "
    "family again in the client list.",
    "Cette famille n'a plus de chef, peut-être supprimée sur un autre poste : personne n'a été ajouté. "
    "Choisissez de nouveau la famille dans la liste des clients."};

// Puts `first` in place of %1 and `second` in place of %2 where the text has one. The text must
// hold %1: replace throws when find comes back with npos. With number 1042, kNumberIsTaken reads
// "Number 1042 is already taken."
std::string Fill(std::string text, std::string_view first, std::string_view second = {}) {
    text.replace(text.find("%1"), 2, first);
    if (const std::size_t at = text.find("%2"); at != std::string::npos)
        text.replace(at, 2, second);
    return text;
}

NewClientKind KindOf(NewFamilyMemberForm::Kind kind) {
    switch (kind) {
    case NewFamilyMemberForm::Kind::Spouse: return NewClientKind::Spouse;
    case NewFamilyMemberForm::Kind::CommonLawSpouse: return NewClientKind::CommonLawSpouse;
    case NewFamilyMemberForm::Kind::SpousesDependant: return NewClientKind::SpousesDependant;
    // HeadsDependant arrives here, along with a kind that has no case of its own.
    default: return NewClientKind::HeadsDependant;
    }
}

// Each question gives nothing when it is cancelled.
class NewClientInterview {
public:
    // `family` is the one that a new member would join; it may be null.
    NewClientInterview(ClientRecords& records, DocumentDialogs& dialogs, const CFamFile* family)
        : records_(records),
          kernel_(records.kernel()),
          dialogs_(dialogs),
          family_(family),
          type_(kernel_.globals().returnType),
          clientProfile_(kernel_.host(), type_),
          proposal_(GetNewClientNumberInRange(kernel_).value_or(0)) {}

    std::optional<NewClient> AskClient() const {
        return type_ == ReturnType::T1 ? AskIndividual() : AskOrganisation();
    }

    // Asks for a member of the family given to the constructor. The head is looked up before the
    // dialog opens, since its name decides which kinds can be chosen.
    std::optional<NewClient> AskMember() const {
        const std::optional<std::string> head = NameOf(family_ ? family_->GetFamilyHeadId() : 0);
        // The spouse is looked up only when a head was found. That keeps a null family_ from being
        // used, because without a family `head` is empty and NameOf gets 0.
        NewFamilyMemberForm form{clientProfile_, proposal_, head,
                                 NameOf(head ? family_->GetFamilySpouseId() : 0)};
        if (!dialogs_.AskNewFamilyMember(form))
            return std::nullopt;
        if (!head) {
            // The family that the list showed may have gone since, with its last member.
            kernel_.messenger().prompts().ShowMessage(kNoFamily.in(kernel_.globals().language));
            return std::nullopt;
        }
        // Reaching this line means a head was found, so family_ is not null when Identify reads
        // its id.
        return Identify(KindOf(form.kind), form.clientNumber);
    }

private:
    std::optional<NewClient> AskIndividual() const {
        NewFamilyHeadForm form{clientProfile_, proposal_};
        if (!dialogs_.AskNewFamilyHead(form))
            return std::nullopt;
        // A number typed in this dialog is dropped when the client joins the open family: the
        // member dialog starts again from the proposal and gives its own.
        return form.joinsOpenFamily ? AskMember() : Identify(NewClientKind::Head, form.clientNumber);
    }

    std::optional<NewClient> AskOrganisation() const {
        NewClientForm form{clientProfile_, type_, kernel_.globals().taxYear, proposal_};
        if (!dialogs_.AskNewClient(form))
            return std::nullopt;
        // The choice travels in the records rather than in NewClient, so it must be set before
        // EditNewClient adds the client. EditNewClient takes it back when nobody was added.
        records_.newClientShortForm = form.shortForm;
        return Identify(NewClientKind::Head, form.clientNumber);
    }

    // An id of 0 gives no name and leaves family_ alone; with another id, family_ must not be
    // null.
    std::optional<std::string> NameOf(int clientId) const {
        const CFamMemAllData* member = clientId != 0 ? family_->GetMemberById(clientId) : nullptr;
        return member ? std::optional(FormatNameRecord(member->identity().name, type_)) : std::nullopt;
    }

    // Turns a dialog's answer into the client to create. With a proposal of 1043, keeping 1043
    // gives number 0, for which EditNewClient draws a number later, while typing 2000 gives 2000.
    std::optional<NewClient> Identify(NewClientKind kind, int number) const {
        // The proposal is not reserved, so whoever keeps it gets the number that is free by then.
        NewClient client{.number = number == proposal_ ? 0 : number, .kind = kind};
        if (!kernel_.host().utility->IsCustomVersion(kPluginIdentityEdition))
            return client;

        // A member belongs to the family already open. A new head has no family yet, so the
        // plug-in is given the number the client is expected to get: the one typed, or else the
        // proposal.
        const int familyId = kind != NewClientKind::Head ? family_->familyId()
                             : number != 0               ? number
                                                         : proposal_;
        // The plug-in is told Spouse for a common-law spouse too; client.kind keeps the
        // difference.
        const NewClientKind role = kind == NewClientKind::CommonLawSpouse ? NewClientKind::Spouse : kind;
        const NewClientIdentity identity =
            kernel_.plugIn().SdkNewClientIdentity(familyId, static_cast<int>(role));
        // A failed or ambiguous answer counts as a cancelled question, and StartNewClient then
        // goes back to the previous client.
        if (identity.result != 0 || identity.severalMatches)
            return std::nullopt;
        // An id from the plug-in replaces even a typed number; 0 or less leaves the choice as it
        // was.
        if (identity.clientId > 0)
            client.number = identity.clientId;
        client.sin = identity.sin;
        client.code = identity.clientCode;
        return client;
    }

    ClientRecords& records_;
    EditorKernel& kernel_;
    DocumentDialogs& dialogs_;
    const CFamFile* family_;
    ReturnType type_;
    ClientProfileSwitch clientProfile_;
    int proposal_;
};

}  // namespace

void CCkwDoc::OnNewClient() {
    StartNewClient(false);
}

// Puts the open return on standby, asks who is to be added, and repeats the question while the
// number given is taken and its owner is not opened. It ends with the new client, the owner's
// return, or the previous client.
void CCkwDoc::StartNewClient(bool joinsOpenFamily) {
    if (!started() || !CheckAccess() || !FileSave({.ask = true}))
        return;
    // Kept before Standby, so that a cancelled or failed creation can find its way back.
    const ClientFileID_t previous{familyId_, clientId_};
    SendPendingSaveEvent();
    Standby(false);
    Post({WM_KWED_STATUSCHANGED});

    // One interview serves all rounds of the loop, so the proposal stays the same and keeping it
    // still means "the next free number".
    const NewClientInterview interview(records(), dialogs_, LoadFamily());
    Creation creation = Creation::Failed;
    // The number typed may be a client's, perhaps since the dialog opened: the preparer is told whose, and
    // either opens that return knowingly or gives another number.
    for (bool asking = true; asking;) {
        const std::optional<NewClient> wanted =
            joinsOpenFamily ? interview.AskMember() : interview.AskClient();
        // A cancelled dialog gives Failed, which also ends the loop. Only Exists can repeat it,
        // and that comes only from EditNewClient, so `wanted` holds a client where its number is
        // read below.
        creation = wanted ? EditNewClient(*wanted) : Creation::Failed;
        asking = creation == Creation::Exists && !OpenOwnerOfNumber(wanted->number);
        if (asking)
            creation = Creation::Failed;
    }
    if (creation != Creation::Failed) {
        if (!isActive_)
            Send({WM_KWED_SHOWEDITOR});
    } else if (isActive_ && previous.clientId > 0) {
        // An active document loads its previous client again. Otherwise only the ids are put back
        // and the editor is sent to standby.
        SetCurrentClient(previous);
    } else {
        TakeIds(previous);
        Send({WM_KWED_EDITORSTANDBY});
    }
}

// Draws a number if none was chosen, adds the client and opens it. Exists tells StartNewClient
// that somebody holds the number; Failed covers the other outcomes.
CCkwDoc::Creation CCkwDoc::EditNewClient(NewClient newClient) {
    NewClientResult result;
    {
        const WaitCursor waitCursor(*kernel_.host().application);
        if (newClient.number <= 0)
            newClient.number = GetNewClientNumberInRange(kernel_).value_or(0);
        // When no number is free in the range, number is still 0 and nothing is added.
        if (newClient.number > 0)
            result = AddNewClient(records(), newClient);
    }
    const ClientFileID_t id{result.familyId, newClient.number};
    if (result.outcome == NewClientResult::Outcome::Added) {
        if (kernel_.host().utility->vault().IsDocVaultEnabled())
            VaultTags(kernel_.host(), kernel_.globals().returnType).InsertTagForDocVault(id.clientId);
        transferFileId_ = id;
        SetCurrentClient(id);
        return Creation::Added;
    }

    // The short form was chosen for a client that has not come into being.
    records().newClientShortForm = false;
    if (result.outcome != NewClientResult::Outcome::NumberTaken)
        return Creation::Failed;
    // OpenOwnerOfNumber sends these ids when the user agrees to open the owner's return.
    transferFileId_ = id;
    return Creation::Exists;
}

// Returns true once the owner's return has been selected; false makes StartNewClient ask for a
// number again.
bool CCkwDoc::OpenOwnerOfNumber(int number) {
    const Language language = kernel_.globals().language;
    Prompts& prompts = kernel_.messenger().prompts();
    const std::optional<CZqDbRec> owner = kernel_.host().flat->database().GetZqDbRec(number);
    // The number is taken but no client record has it, so it is reported as a family's.
    if (!owner) {
        prompts.ShowMessage(Fill(kNumberIsAFamilys.in(language), std::to_string(number)));
        return false;
    }
    // A client whom the user may not see is neither named nor opened.
    if (!IsClientVisibleToUser(kernel_.settings(), owner->officeCode, owner->restricted)) {
        prompts.ShowMessage(Fill(kNumberIsTaken.in(language), std::to_string(number)));
        return false;
    }
    const std::string name = ShownClientName(owner->name, kernel_.globals().returnType, language);
    if (!prompts.AskYesNo(Fill(kNumberIsAClients.in(language), std::to_string(number), name), Proposal::No))
        return false;
    // transferFileId_ still holds the ids that EditNewClient stored on finding the number taken,
    // so this must follow that call.
    Send(MessageAbout(WM_KWED_SELECTCLIENT, transferFileId_));
    return true;
}

}  // namespace korvan
