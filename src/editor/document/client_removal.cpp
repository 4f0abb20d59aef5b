/*
 * Removes a client, or the whole family when the others cannot remain without that client. Prepare
 * looks the client up, refuses with a message where removal is not allowed, and settles the scope
 * in wholeFamily_ and members_, which the later steps share. Confirm then puts the questions to
 * the user and finally asks the plugin for permission. Delete changes the files and, once that has
 * succeeded or been written down for completion, has Forget clear up after each member in the
 * host, the vault tags, the portal and the audit record. Delete asks nothing itself, so the caller
 * must have had a yes from Confirm first.
 */
#include "editor/document/client_removal.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "editor/document/document_dialogs.h"
#include "editor/document/vault_export.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/online_services.h"
#include "platform/utility.h"
#include "records/client/client_messages.h"
#include "records/client/family_queries.h"

namespace korvan {
namespace {

constexpr int kNotVisibleMessage = 156;
constexpr int kDeleteClientString = 58167;
constexpr int kDeleteFamilyString = 58168;
constexpr int kDeletePortalClientString = 1039;
constexpr int kDeletePortalFamilyString = 1046;

constexpr Phrase kClientCaption{"Delete client", "Supprimer le client"};
constexpr Phrase kFamilyCaption{"Delete family", "Supprimer la famille"};
// Used when the kernel has no string for the chosen question.
constexpr Phrase kFallbackQuestion{"Delete?", "Supprimer?"};
constexpr Phrase kSigningOfficerQuestion{
    "Deleting the client will remove both the client and signing officer from the Ulvex client list (i.e., "
    "they will both be unlinked from Ulvex). Also, all Ulvex tax return folders belonging to the client will "
    "no longer be shared with the signing officer.\n\nDo you wish to continue?",
    "La suppression du client retirera le client et le signataire autorisé de la liste des clients Ulvex "
    "(les "
    "deux seront dissociés d'Ulvex). De plus, les dossiers de déclaration Ulvex du client ne seront plus "
    "partagés avec le signataire autorisé.\n\nVoulez-vous continuer\u00A0?"};
constexpr Phrase kSignaturesCaption{"Outstanding e-signature requests",
                                    "Demandes de signature électronique en attente"};
constexpr Phrase kClientSignaturesQuestion{
    "The client has outstanding e-signature requests. These will be revoked for all tax years.\n\nDo you "
    "wish "
    "to continue?",
    "Le client a des demandes de signature électronique en attente. Elles seront révoquées pour toutes les "
    "années d'imposition.\n\nVoulez-vous continuer\u00A0?"};
constexpr Phrase kFamilySignaturesQuestion{
    "One or more family members have outstanding e-signature requests. These will be revoked for all tax "
    "years.\n\nDo you wish to continue?",
    "Au moins un membre de la famille a des demandes de signature électronique en attente. Elles seront "
    "révoquées pour toutes les années d'imposition.\n\nVoulez-vous continuer\u00A0?"};
// Shown when the plugin refuses without giving a reason. The placeholder takes the number of the
// operation.
constexpr Phrase kPluginRefusal{"SDK plugin denied permission to remove client (operation %d)",
                                "Le module SDK a refusé la suppression du client (opération %d)"};
constexpr Phrase kFamilyInUse{"Nothing was deleted: someone else has this family open.",
                              "Rien n'a été supprimé : quelqu'un d'autre a ouvert cette famille."};
constexpr Phrase kNothingDeleted{"Nothing was deleted.", "Rien n'a été supprimé."};
constexpr Phrase kChangeWaiting{
    "Nothing was deleted: a change to this family that was cut short (a renumbering or a deletion) waits to "
    "be finished. It is finished as soon as nobody has the family open; if this goes on, the office's "
    "administrator must see to it.",
    "Rien n'a été supprimé : une modification de cette famille qui a été interrompue (une renumérotation "
    "ou une suppression) attend d'être terminée. Elle le sera dès que personne n'aura la famille "
    "ouverte\u00A0; si cela persiste, l'administrateur du bureau doit s'en occuper."};
constexpr Phrase kChangesHeld{
    "Nothing was deleted: another workstation is changing the office's clients and has not finished. Try "
    "again in a moment.",
    "Rien n'a été supprimé : un autre poste modifie les clients du bureau et n'a pas terminé. Réessayez "
    "dans un moment."};
// The one message here that goes with a true result from Delete.
constexpr Phrase kDeletionUnfinished{
    "The deletion is NOT finished: part of it was done, but a file of another tax year could not be "
    "changed. It has been written down, and it will be finished when the files can be changed; until then "
    "the family cannot be opened or saved.",
    "La suppression n'est PAS terminée : une partie a été faite, mais un fichier d'une autre année "
    "d'imposition n'a pas pu être modifié. Elle a été notée et sera terminée quand les fichiers pourront "
    "être modifiés\u00A0; d'ici là, la famille ne peut être ni ouverte ni enregistrée."};
constexpr Phrase kDeletionFailed{
    "Nothing was deleted: the files could not be changed (error %d).",
    "Rien n'a été supprimé : les fichiers n'ont pas pu être modifiés (erreur %d)."};

// The others cannot stay without a head, nor a spouse's dependants without the spouse. A removal reaches
// every year, so the members of every year count.
bool TakesFamilyAlong(const CZqDbRec& client, const std::vector<CZqDbRec>& family) {
    // With a head, a spouse and one spouse's dependant, removing the spouse takes the whole
    // family, the head included. Without that dependant, only the spouse goes.
    if (client.relation == ClientType::Spouse)
        return std::ranges::count(family, ClientType::SpouseDependant, &CZqDbRec::relation) > 0;
    // A head who is alone in the family is removed as a single client.
    return client.relation == ClientType::Head && family.size() > 1;
}

}  // namespace

// The body reads client_, because the parameter has been moved from by then. The family comes from
// the client database rather than from one year's file, which would list only that year's members.
ClientRemoval::ClientRemoval(EditorKernel& kernel, CZqDbRec client)
    : kernel_(&kernel), client_(std::move(client)) {
    const std::vector<CZqDbRec> family = kernel.host().flat->database().GetFamily(client_.familyId);
    wholeFamily_ = TakesFamilyAlong(client_, family);
    members_ = wholeFamily_ ? family : std::vector{client_};
}

// Returns nothing when the removal must not go on. An unknown client is turned away silently; a
// flagged family and a client hidden from this user each get a message.
std::optional<ClientRemoval> ClientRemoval::Prepare(EditorKernel& kernel, int clientId) {
    FlatLibrary& flat = *kernel.host().flat;
    const std::optional<CZqDbRec> client = flat.database().GetZqDbRec(clientId);
    if (!client)
        return std::nullopt;

    // There may be no file for the current tax year. That does not prevent the removal: the flag
    // test is skipped, and the missing file counts below as one that lacks the client.
    const std::unique_ptr<CFamFile> file = flat.OpenFamFile(client->familyId, kernel.globals().taxYear);
    if (file && file->isFlagged()) {
        kernel.messenger().ShowMessageById(kFamilyFlaggedMessage);
        return std::nullopt;
    }
    if (!IsClientIdVisibleToUser(kernel.host(), kernel.settings(), clientId)) {
        kernel.messenger().ShowMessageById(kNotVisibleMessage);
        return std::nullopt;
    }

    ClientRemoval removal(kernel, *client);
    // True for a T1 head whom the database knows but the current year's file does not contain, or
    // when that year has no file. The family is then removed as a whole, even if the head is its
    // only member.
    const bool headOfAnotherYear = kernel.globals().returnType == ReturnType::T1 &&
                                   client->relation == ClientType::Head &&
                                   !(file && file->GetMemberById(clientId));
    // This can only widen the scope, never narrow it. members_ needs no change: a head with others
    // in the family already has the flag from the constructor, so it is newly set here only when
    // the database lists no one else.
    removal.wholeFamily_ |= headOfAnotherYear;
    return removal;
}

// For a whole family this holds for each member the database lists, not just for the client who
// was chosen.
bool ClientRemoval::removes(int clientId) const {
    return std::ranges::count(members_, clientId, &CZqDbRec::clientId) > 0;
}

bool ClientRemoval::Confirm(DocumentDialogs& dialogs) const {
    // The order matters: a no to the first question skips the second, and the plugin is asked only
    // once the user has agreed. Suppressing the confirmation skips both questions but not the
    // plugin, which can still refuse.
    const bool agreed =
        IsConfirmationSuppressed() || (ConfirmDeletion(dialogs) && ConfirmRevokingSignatures(dialogs));
    return agreed && HasPluginPermission();
}

bool ClientRemoval::IsConfirmationSuppressed() const {
    // The edition decides which profile entry counts. Only the value 1 suppresses the questions;
    // the default of 0 keeps them.
    const std::string_view key =
        kernel_->globals().customEdition6 ? "SuppressConfirm_QX" : "SuppressConfirmDelete";
    return kernel_->host().application->GetProfileInt("Client list", key, 0) == 1;
}

bool ClientRemoval::ConfirmDeletion(DocumentDialogs& dialogs) const {
    const KernelGlobals& globals = kernel_->globals();
    const ClientPortal& portal = kernel_->host().utility->portal();
    const std::string caption = (wholeFamily_ ? kFamilyCaption : kClientCaption).in(globals.language);

    const std::optional<UlvexClientInfo> info = portal.GetUlvexClientInfo(client_.clientId);
    // A T2 client with a signing officer gets this question in place of the general one, since the
    // officer loses access too. It does not show the client's name.
    if (globals.returnType == ReturnType::T2 && info && !info->signingOfficer.empty())
        return dialogs.Confirm(caption, kSigningOfficerQuestion.in(globals.language));

    // The wording depends on two things: whether the portal is the default, and whether the whole
    // family goes. A single client with the portal as default gets kDeletePortalClientString.
    const int prompt = portal.IsUlvexDefault()
                           ? (wholeFamily_ ? kDeletePortalFamilyString : kDeletePortalClientString)
                           : (wholeFamily_ ? kDeleteFamilyString : kDeleteClientString);
    const std::string question =
        kernel_->messenger().FindString(prompt).value_or(kFallbackQuestion.in(globals.language));
    // The name is that of the chosen client, even when the question is about the family.
    return dialogs.Confirm(
        caption, question + '\r' + ShownClientName(client_.name, globals.returnType, globals.language));
}

bool ClientRemoval::ConfirmRevokingSignatures(DocumentDialogs& dialogs) const {
    const ClientPortal& portal = kernel_->host().utility->portal();
    const auto awaitsSignature = [&](const CZqDbRec& member) {
        return portal.HasUlvexEsignaturePendingRequests(member.clientId);
    };
    // Only T1 returns have requests to revoke here, which matches what Forget does. If no member
    // to be removed has one pending, the answer is yes without a dialog.
    if (kernel_->globals().returnType != ReturnType::T1 || std::ranges::none_of(members_, awaitsSignature))
        return true;

    // This counts the members the portal knows, not those with pending requests. With three
    // members, two of them known and one with a request pending, the count is 2 and the family
    // wording is used.
    const auto known = std::ranges::count_if(members_, [&](const CZqDbRec& member) {
        return portal.GetUlvexClientInfo(member.clientId).has_value();
    });
    const Language language = kernel_->globals().language;
    return dialogs.Confirm(kSignaturesCaption.in(language),
                           (known > 1 ? kFamilySignaturesQuestion : kClientSignaturesQuestion).in(language));
}

// The plugin is told about the chosen client even when the family goes; only the operation shows
// the wider scope.
bool ClientRemoval::HasPluginPermission() const {
    const PluginOperation operation =
        wholeFamily_ ? PluginOperation::RemoveFamily : PluginOperation::RemoveClient;
    const PermissionAnswer answer = kernel_->host().utility->EventHandlerRequestPermission({
        .operation = operation,
        .familyId = client_.familyId,
        .clientId = client_.clientId,
        .role = static_cast<int>(client_.relation),
        .name = client_.name,
        .account = client_.account,
    });
    if (!answer.granted) {
        const std::string standard =
            FillText(kPluginRefusal.in(kernel_->globals().language), {static_cast<int>(operation)});
        // The plugin's own reason takes precedence over the standard text.
        kernel_->messenger().ShowMessageText(answer.reason.empty() ? standard : answer.reason);
    }
    return answer.granted;
}

// True means the caller must treat the members as gone, which includes a deletion that is still to
// be finished. After false, Forget has not run, so the host, the portal and the audit record have
// heard nothing from here.
bool ClientRemoval::Delete() const {
    FlatLibrary& flat = *kernel_->host().flat;
    // The family is addressed by its own number and a single client by the client number, so the
    // two calls are not interchangeable.
    const FlatError error =
        wholeFamily_ ? flat.DeleteFamily(client_.familyId) : flat.DeleteClient(client_.clientId);
    const Language language = kernel_->globals().language;
    // Written down, it is as good as done: nothing keyed now would outlive it.
    if (error == FlatError::Unfinished)
        kernel_->messenger().ShowMessageText(kDeletionUnfinished.in(language));
    else if (error == FlatError::Damaged) {
        // Damage is explained by its cause, without the error number that kDeletionFailed carries.
        const std::string because = CauseText(*kernel_, error).value_or(std::string());
        kernel_->messenger().ShowMessageText(kNothingDeleted.in(language) + ' ' + because);
        return false;
    } else if (error != FlatError::None) {
        // An error without a text of its own falls through to kDeletionFailed, the only one of
        // these phrases with a place for the number.
        const Phrase& reason = error == FlatError::Locked        ? kFamilyInUse
                               : error == FlatError::Waiting     ? kChangeWaiting
                               : error == FlatError::ChangesHeld ? kChangesHeld
                                                                 : kDeletionFailed;
        // When the error points to a damaged file, that explanation replaces the reason chosen
        // above.
        if (const std::optional<Phrase> damage = DamagedFileOf(error))
            kernel_->messenger().ShowMessageText(
                fmt::format("{} {}", kNothingDeleted.in(language), damage->in(language)));
        else
            kernel_->messenger().ShowMessageText(FillText(reason.in(language), {static_cast<int>(error)}));
        return false;
    }
    // members_ was filled before the deletion, so the list is still at hand now that the records
    // may be gone.
    for (const CZqDbRec& member : members_)
        Forget(member);
    return true;
}

// Runs once for each removed member, so a family of four gives four host messages and four audit
// events. No result is checked here: the deletion is already decided, and nothing in this method
// can undo it.
void ClientRemoval::Forget(const CZqDbRec& member) const {
    const EditorHostContext_t& host = kernel_->host();
    const ReturnType type = kernel_->globals().returnType;
    host.application->Post(
        {.id = WM_KWED_CLIENTOPENED, .code = -1, .client = {member.familyId, member.clientId}});
    VaultTags(host, type).RemoveTagForDocVault(member.clientId);

    ClientPortal& portal = host.utility->portal();
    // Requests are revoked and the signing officer's link is dropped before the client entry they
    // belong to is deleted from the portal. Revoking is not limited to members with a pending
    // request.
    if (type == ReturnType::T1)
        portal.RevokeAllUlvexEsignatureRequests(member.clientId);
    if (type == ReturnType::T2)
        portal.DeleteUlvexSigningOfficerClient(member.clientId);
    portal.DeleteUlvexClient(member.clientId);
    host.flat->RecordEvent({.event = AuditEvent::SystemClientRemoved, .clientId = member.clientId});
}

}  // namespace korvan
