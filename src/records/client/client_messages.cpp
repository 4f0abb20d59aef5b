#include "records/client/client_messages.h"

#include "kernel/setup/editor_kernel.h"
#include "platform/host.h"
#include "platform/utility.h"

namespace korvan {
namespace {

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
        return {
            "Client %d was NOT saved: the family file could not be written. Your changes are still "
            "in the editor; try to save again.",
            "Le client %d n'a PAS été enregistré : l'écriture du fichier de famille a échoué. Vos "
            "modifications sont toujours dans l'éditeur\u00A0; réessayez de les enregistrer."};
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

}  // namespace

void ReportFailure(const EditorKernel& kernel, RecordsFailure failure, int clientId, FlatError cause) {
    const Phrase text = TextOf(failure);
    std::string line = FillText(text.english, {clientId});
    if (cause != FlatError::None)
        line += FillText(" (error %d)", {static_cast<int>(cause)});
    kernel.host().utility->LogError(line, clientId);
    kernel.messenger().ShowMessageText(FillText(text.in(kernel.globals().language), {clientId}));
}

}  // namespace korvan
