/*
 * Turns a failure with a client's records into a log line and a message window in the editor's
 * language. ReportFailure drives it: it logs the failure's English text, then asks CauseText why
 * the platform refused. CauseText first consults the settlement kept by the FlatLibrary, which can
 * name a damaged record or the workstation that holds a lock, and then falls back on fixed phrases
 * chosen by the FlatError. If either gives a cause, the window shows a short headline and that
 * cause; otherwise it shows the failure's full text.
 */
#include "records/client/client_messages.h"

#include <fmt/format.h>

#include "kernel/setup/editor_kernel.h"
#include "platform/host.h"
#include "platform/utility.h"

namespace korvan {
namespace {

// DamagedChangeClause fills this phrase and kRecordsUnreadable with one call, so both, in both
// languages, must take the same three arguments in the same order: the path, then the form number
// twice. The text is a clause without capital or full stop, which AsSentence can finish.
constexpr Phrase kRecordDamaged{
    "the record of an unfinished change {} is damaged, and it and the T{} clients it may have been changing "
    "have been left as they are: restore the office's T{} folder from its backup, or have the office's "
    "administrator check the families being changed and remove the record",
    "l'enregistrement d'une modification inachevée {} est endommagé\u00A0; il a été laissé tel quel, ainsi "
    "que "
    "les "
    "clients T{} qu'il modifiait peut-être : restaurez le dossier T{} du bureau à partir de sa sauvegarde, "
    "ou "
    "faites vérifier par l'administrateur du bureau les familles en cours de modification et supprimer "
    "l'enregistrement"};
constexpr Phrase kRecordsUnreadable{
    "the folder of unfinished changes {} cannot be read, and has been left as it is, with the T{} clients "
    "that its changes may name: have the office's administrator make it a readable folder again, or restore "
    "the office's T{} folder from its backup",
    "le dossier des modifications inachevées {} ne peut pas être lu\u00A0; il a été laissé tel quel, ainsi "
    "que "
    "les clients T{} que ses modifications nomment peut-être : faites-en de nouveau un dossier lisible par "
    "l'administrateur du bureau, ou restaurez le dossier T{} du bureau à partir de sa sauvegarde"};

// Gives the full message of a failure. The texts with %d take the client's number; NotLoaded,
// PlanNotCopied and PlansNotDeleted do not mention one. A value without a case ends in an empty
// phrase and so in a blank message, which is why a new RecordsFailure needs a case here.
Phrase TextOf(RecordsFailure failure) {
    switch (failure) {
    case RecordsFailure::Unreadable:
        return {"The data of client %d is damaged or cannot be read. Nothing has been changed.",
                "Les données du client %d sont endommagées ou illisibles. Rien n'a été modifié."};
    case RecordsFailure::TooManyLinks:
        return {"Client %d has more tables of details than the editor can hold. Nothing has been changed.",
                "Le client %d a plus de tableaux de détails que l'éditeur ne peut en contenir. "
                "Rien n'a été modifié."};
    case RecordsFailure::NotSaved:
        return {// Either file may have refused, and the storage does not tell which.
                "Client %d was NOT saved: the family file or the client database could not be written. Your "
                "changes are still in the editor; try to save again.",
                "Le client %d n'a PAS été enregistré : l'écriture du fichier de famille ou de la base de "
                "données des clients a échoué. Vos modifications sont toujours dans l'éditeur\u00A0; "
                "réessayez de les enregistrer."};
    // This text does not advise saving again, unlike NotSaved: another workstation may hold the
    // family by now. Opening the client again takes a new lock and reads the file afresh.
    case RecordsFailure::LockLost:
        return {
            "Client %d was NOT saved: the family's lock was lost (its lock file was removed or replaced), "
            "so another workstation may have the family open. Your changes are still in the editor: "
            "note them, close the client and open it again.",
            "Le client %d n'a PAS été enregistré : le verrou de la famille a été perdu (son fichier de "
            "verrou a été supprimé ou remplacé)\u00A0; un autre poste a peut-être la famille ouverte. Vos "
            "modifications sont toujours dans l'éditeur : notez-les, fermez le client et ouvrez-le de "
            "nouveau."};
    case RecordsFailure::FamilyFileMissing:
        return {
            "Client %d was NOT saved: its family file is missing from the data folder (it was deleted or "
            "moved). Your changes are still in the editor: have the file put back, from a backup if need "
            "be, and save again; or note your changes before you close the client.",
            "Le client %d n'a PAS été enregistré : son fichier de famille est absent du dossier de données "
            "(il a été supprimé ou déplacé). Vos modifications sont toujours dans l'éditeur : faites "
            "remettre le fichier en place, au besoin depuis une sauvegarde, et enregistrez de "
            "nouveau\u00A0; ou notez vos modifications avant de fermer le client."};
    case RecordsFailure::NotLoaded:
        return {"Nothing was saved, because no client is open.",
                "Rien n'a été enregistré, car aucun client n'est ouvert."};
    case RecordsFailure::NotAdded:
        return {"Client %d could not be added.", "Le client %d n'a pas pu être ajouté."};
    case RecordsFailure::PlanNotCopied:
        return {"The plan could not be copied. Nothing has been changed.",
                "Le plan n'a pas pu être copié. Rien n'a été modifié."};
    case RecordsFailure::PlansNotDeleted:
        return {"The plans could not be deleted. Nothing has been changed.",
                "Les plans n'ont pas pu être supprimés. Rien n'a été modifié."};
    }
    return {};
}

// The two %s take the holder and then its details, as in "DESK3 (10:15) is changing the office's
// clients". They are filled by FillText, unlike the {} places above, which go through fmt.
constexpr Phrase kBusyBy{
    "Another workstation keeps a file of this family, or the office's client list, busy: %s (%s) is changing "
    "the office's clients and has not finished. Try again in a moment; if this goes on, see that "
    "workstation.",
    "Un autre poste occupe un fichier de cette famille, ou la liste des clients du bureau\u00A0: %s (%s) "
    "modifie "
    "les clients du bureau et n'a pas terminé. Réessayez dans un moment\u00A0; si cela persiste, voyez ce "
    "poste."};
constexpr Phrase kBusy{
    "Another workstation keeps a file of this family, or the office's client list, busy. Try again in a "
    "moment; if this goes on, see who else has the office open.",
    "Un autre poste occupe un fichier de cette famille, ou la liste des clients du bureau. Réessayez dans "
    "un moment\u00A0; si cela persiste, voyez qui d'autre a ouvert le bureau."};

// What the settling that the operation took found of the lock that another workstation keeps, or of a
// damaged record, said in the editor's encoding.
std::optional<std::string> SettlementCause(const EditorKernel& kernel, FlatError cause) {
    FlatLibrary* flat = kernel.host().flat;
    if (!flat)
        return std::nullopt;
    const Language language = kernel.globals().language;
    // Settle runs again only if the settlement at hand lists no damage. If the second look finds
    // none either, nothing is returned here, CauseOf has no phrase for Damaged, and ReportFailure
    // shows the failure's full text.
    if (cause == FlatError::Damaged) {
        // Met by a refusal after its own settling, the damage is looked at once more to be named.
        const Settlement& settlement =
            flat->settlement().damaged.empty() ? flat->Settle() : flat->settlement();
        // The clause is in UTF-8, so it is converted last, once AsSentence has added the capital
        // and the full stop.
        if (const auto clause = DamagedChangeClause(settlement, kernel.globals().returnType, language))
            return Utf8ToAnsi(AsSentence(*clause));
    } else if (cause == FlatError::Busy) {
        // Reads the settlement as it stands, without settling again. The holder is named only if
        // that settlement stopped on ChangesHeld and gives a name; otherwise kBusy is used, so a
        // Busy cause gets a text whenever there is a FlatLibrary.
        const Settlement& settlement = flat->settlement();
        if (settlement.error != FlatError::ChangesHeld || settlement.holder.holder.empty())
            return kBusy.in(language);
        // The lock's file names its holder in the editor's own encoding.
        return FillText(kBusyBy.in(language), {settlement.holder.holder, settlement.holder.details});
    }
    return std::nullopt;
}

}  // namespace

// CauseOf comes here for the causes it has no case for. The phrases have no places to fill, so a
// caller can show them as they are.
std::optional<Phrase> DamagedFileOf(FlatError cause) {
    switch (cause) {
    case FlatError::ReviewTagsDamaged:
        return Phrase{
            "The office's file of review tags, review/tags.db in the data folder, is damaged or cannot be "
            "read, so it cannot be told which numbers its tags are kept under. Have the file restored from a "
            "backup; or, to go on without the tags it held, move it out of the data folder: an empty one is "
            "then made.",
            "Le fichier des rappels de révision du bureau, review/tags.db dans le dossier des données, est "
            "endommagé ou illisible\u00A0; on ne peut donc savoir sous quels numéros ses rappels sont "
            "gardés. "
            "Faites restaurer le fichier depuis une sauvegarde\u00A0; ou, pour continuer sans les rappels "
            "qu'il contenait, sortez-le du dossier des données : un fichier vide est alors créé."};
    case FlatError::VaultDamaged:
        return Phrase{
            "The document vault's list of clients, vault/vault.db in the data folder, is damaged or cannot "
            "be "
            "read, so it cannot be told which numbers the vault keeps documents under. Have the file "
            "restored "
            "from a backup; or, to go on without the vault's entries, move it out of the data folder: an "
            "empty one is then made.",
            "La liste des clients du coffre-fort de documents, vault/vault.db dans le dossier des données, "
            "est endommagée ou illisible\u00A0; on ne peut donc savoir sous quels numéros le coffre-fort "
            "garde des documents. Faites restaurer le fichier depuis une sauvegarde\u00A0; ou, pour "
            "continuer sans les entrées du coffre-fort, sortez-le du dossier des données : un fichier vide "
            "est alors créé."};
    default: return std::nullopt;
    }
}

namespace {

// Why the platform refused, where the failure's own text cannot tell: a change cut short that waits, or
// another workstation's change under way. The failure is then said in its first words alone.
std::optional<Phrase> CauseOf(FlatError cause) {
    // Busy has no case because SettlementCause answers it first. ChangesHeld as the cause itself
    // gets a text without a name, since SettlementCause names the holder only for Busy.
    switch (cause) {
    case FlatError::Waiting:
        return Phrase{
            "A change to this family or number that was cut short (a renumbering or a deletion) waits to be "
            "finished: it is finished as soon as nobody has the family open. Close it wherever it is open "
            "and try again; if this goes on, the office's administrator must see to the change.",
            "Une modification de cette famille ou de ce numéro qui a été interrompue (une renumérotation ou "
            "une suppression) attend d'être terminée : elle le sera dès que personne n'aura la famille "
            "ouverte. Fermez-la partout où elle est ouverte et réessayez\u00A0; si cela persiste, "
            "l'administrateur du bureau doit s'occuper de la modification."};
    case FlatError::NumberTaken:
        return Phrase{
            "Its number is taken: another client or family has it, a change that was cut short waits to give "
            "it or take it away, or a former client's files are still kept under it. Choose another number.",
            "Son numéro est pris : un autre client ou une autre famille l'a, une modification interrompue "
            "attend de le donner ou de le reprendre, ou des fichiers d'un ancien client sont encore gardés "
            "sous ce numéro. Choisissez un autre numéro."};
    case FlatError::ChangesHeld:
        return Phrase{
            "Another workstation is changing the office's clients and has not finished. Try again in a "
            "moment; if this goes on, see that workstation.",
            "Un autre poste modifie les clients du bureau et n'a pas terminé. Réessayez dans un "
            "moment\u00A0; "
            "si cela persiste, voyez ce poste."};
    default: return DamagedFileOf(cause);
    }
}

// Gives only the opening words, because ReportFailure puts the cause after them. The save failures
// share a headline that keeps the two facts the preparer must not miss: nothing was saved, and the
// changes are still in the editor. A new save failure belongs in that group, or the default would
// speak of opening instead.
Phrase HeadlineOf(RecordsFailure failure) {
    switch (failure) {
    case RecordsFailure::NotAdded: return TextOf(failure);
    case RecordsFailure::NotSaved:
    case RecordsFailure::LockLost:
    case RecordsFailure::FamilyFileMissing:
        return {"Client %d was NOT saved. Your changes are still in the editor.",
                "Le client %d n'a PAS été enregistré. Vos modifications sont toujours dans l'éditeur."};
    default: return {"Client %d cannot be opened now.", "Le client %d ne peut pas être ouvert maintenant."};
    }
}

}  // namespace

std::optional<std::string> DamagedChangeClause(const Settlement& settlement, ReturnType type,
                                               Language language) {
    if (settlement.damaged.empty())
        return std::nullopt;
    // Only the first path is named, even if settling found several. A path ending in 17.rec picks
    // kRecordDamaged and one ending in pending picks kRecordsUnreadable, so the choice holds only
    // while the folder's name has no dot in it.
    const std::filesystem::path& damaged = settlement.damaged.front();
    // A record's name ends in its extension; the folder's has none.
    const Phrase& phrase = damaged.has_extension() ? kRecordDamaged : kRecordsUnreadable;
    const int form = FormNumber(type);
    // The format string is picked at run time, so fmt cannot check it while compiling; a place
    // without an argument would throw here.
    return fmt::format(fmt::runtime(phrase.utf8(language)), damaged.string(), form, form);
}

std::string AsSentence(std::string clause) {
    // Only plain a to z is raised: l is 108, and 108 - 97 + 65 = 76 is L. An accented first letter
    // in UTF-8 starts with a byte outside that range and stays as it is. An empty clause must not
    // reach clause[0] and comes back as a lone full stop.
    if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z')
        clause[0] = static_cast<char>(clause[0] - 'a' + 'A');
    return clause + '.';
}

std::optional<std::string> CauseText(const EditorKernel& kernel, FlatError cause) {
    // The settlement goes first because it can name the record or the workstation, which the fixed
    // phrases cannot.
    if (std::optional<std::string> because = SettlementCause(kernel, cause))
        return because;
    if (const std::optional<Phrase> phrase = CauseOf(cause))
        return phrase->in(kernel.globals().language);
    return std::nullopt;
}

void ReportFailure(const EditorKernel& kernel, RecordsFailure failure, int clientId, FlatError cause) {
    const Phrase text = TextOf(failure);
    // The log is in English whatever the editor's language. For client 1042, NotAdded and a cause
    // whose value is 7, it reads "Client 1042 could not be added. (error 7)"; without a cause the
    // bracket is left out.
    std::string line = FillText(text.english, {clientId});
    if (cause != FlatError::None)
        line += FillText(" (error %d)", {static_cast<int>(cause)});
    // Logged before CauseText is called, since that may run Settle again: the entry is made
    // whatever comes of it.
    kernel.host().utility->LogError(line, clientId);
    const Language language = kernel.globals().language;
    // With FlatError::None no cause is found and the full text is shown. With a cause, the advice
    // in TextOf is left out, so that the window gives one set of instructions and not two.
    if (const std::optional<std::string> because = CauseText(kernel, cause))
        kernel.messenger().ShowMessageText(FillText(HeadlineOf(failure).in(language), {clientId}) + ' ' +
                                           *because);
    else
        kernel.messenger().ShowMessageText(FillText(text.in(language), {clientId}));
}

}  // namespace korvan
