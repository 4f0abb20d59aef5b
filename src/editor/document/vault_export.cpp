/*
 * Queues clients for the document vault and files them there when a save allows it. The queue is
 * one comma-separated string of client numbers per return type, and adding or removing a client
 * rewrites that whole string. An export goes ahead for a tagged client while the vault is enabled:
 * it builds a name from the return, asks the user if the setting calls for it, then adds the
 * client and sends its details. The tag is removed last, so a missing name or a failed add leaves
 * the client queued.
 */
#include "editor/document/vault_export.h"

#include <algorithm>

#include "editor/document/document_dialogs.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/online_services.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr std::string_view kVaultSection = "DocVault";
constexpr int kAskCreateString = 1084;
constexpr int kAlreadyKnownString = 1085;
constexpr int kIndividualEmail = 13270;

// The test for an empty entry keeps the blank piece that can follow the last comma, as in
// "12,15,", from being read as a number.
bool NamesClient(std::string_view entry, int clientId) {
    return !entry.empty() && TextToInt(entry) == clientId;
}

// An empty result means that the client cannot be filed yet. A T1 needs both names and gives
// "Last, First"; other returns use the LastName value alone.
std::string VaultName(const TaxReturn& taxReturn) {
    std::string name(taxReturn.values(kw::LastName).text());
    if (taxReturn.returnType() == ReturnType::T1) {
        const std::string_view firstName = taxReturn.values(kw::FirstName).text();
        if (name.empty() || firstName.empty())
            return {};
        name.append(", ").append(firstName);
    }
    return std::string(TrimBlanks(name));
}

void SendDetails(DocVault& vault, const TaxReturn& taxReturn, int clientId) {
    const bool individual = taxReturn.returnType() == ReturnType::T1;
    const std::string_view sin = TrimBlanks(taxReturn.values(kw::Sin).text());
    // Eleven characters are nine digits with two separators, so a partly typed number is not sent.
    if (individual && vault.IsDvltExportSINEnabled() && sin.size() == 11 && sin != "000-000-000")
        vault.SetDocVaultClientSIN(clientId, sin);

    const std::string_view email =
        TrimBlanks(taxReturn.values(individual ? kIndividualEmail : kw::Email).text());
    if (vault.IsDvltExportEmailEnabled() && Contains(email, "@"))
        vault.SetDocVaultClientEmail(clientId, email);
}

// False when the vault could not take the client, so that the next save tries again.
bool Export(const EditorKernel& kernel, int clientId, std::string_view name) {
    DocVault& vault = kernel.host().utility->vault();
    // A client the vault already knows counts as done: its number is shown, no details are sent,
    // and the caller may drop the tag.
    if (vault.IsDvltClientExist(clientId)) {
        const Messenger& messenger = kernel.messenger();
        messenger.ShowMessageText(
            messenger.LoadString(kAlreadyKnownString, {vault.GetDocVaultClientID(clientId)}));
        return true;
    }
    if (!vault.AddClientToDocVault(clientId, name, vault.GetDocVaultDataDirectory()))
        return false;
    SendDetails(vault, kernel.taxReturn(), clientId);
    return true;
}

}  // namespace

VaultTags::VaultTags(const EditorHostContext_t& host, ReturnType type)
    : host_(host), key_("Export ID T" + std::to_string(FormNumber(type))) {}

void VaultTags::InsertTagForDocVault(int clientId) const {
    const bool wanted = host_.utility->vault().IsDvltCreateClientEnabled() != eCreateClientChoice::Never;
    // Each number is written with its own comma, so 15 added to "12," gives "12,15,". The check
    // before it keeps a client from being listed twice.
    if (wanted && !IsTaggedForDocVault(clientId))
        Write(Read() + std::to_string(clientId) + ',');
}

bool VaultTags::IsTaggedForDocVault(int clientId) const {
    const std::string list = Read();
    return std::ranges::any_of(Split(list, ','),
                               [&](std::string_view entry) { return NamesClient(entry, clientId); });
}

void VaultTags::RemoveTagForDocVault(int clientId) const {
    if (!IsTaggedForDocVault(clientId))
        return;
    const std::string list = Read();
    std::string others;
    // Rebuilds the list without the client: removing 12 from "12,15,12," leaves "15,", as every
    // copy goes.
    for (const std::string_view entry : Split(list, ','))
        if (!entry.empty() && !NamesClient(entry, clientId))
            others.append(entry).push_back(',');
    Write(others);
}

std::string VaultTags::Read() const {
    return host_.application->GetProfileString(kVaultSection, key_, "");
}

void VaultTags::Write(std::string_view list) const {
    host_.application->WriteProfileString(kVaultSection, key_, list);
}

void ExportClientToDocVault(const EditorKernel& kernel, DocumentDialogs& dialogs, int clientId) {
    const VaultTags tags(kernel.host(), kernel.globals().returnType);
    const DocVault& vault = kernel.host().utility->vault();
    if (!tags.IsTaggedForDocVault(clientId) || !vault.IsDocVaultEnabled())
        return;

    const eCreateClientChoice choice = vault.IsDvltCreateClientEnabled();
    // With Never this block is skipped and the tag is simply dropped, which clears clients tagged
    // under another setting.
    if (choice != eCreateClientChoice::Never) {
        const std::string name = VaultName(kernel.taxReturn());
        if (name.empty())
            return;
        // Always skips the question. A user who declines still loses the tag below, so later saves
        // do not ask again for it.
        const bool wanted = choice == eCreateClientChoice::Always ||
                            dialogs.Confirm({}, kernel.messenger().LoadString(
                                                    kAskCreateString, {vault.GetDocVaultDataDirectory()}));
        if (wanted && !Export(kernel, clientId, name))
            return;
    }
    tags.RemoveTagForDocVault(clientId);
}

}  // namespace korvan
