/*
 * Decides by office code whether the user may see a client. The user's own office is tried first,
 * then the wider rights and access codes, which do not open a restricted client.
 */
#include "kernel/setup/client_visibility.h"

#include <algorithm>

#include "kernel/setup/editor_settings.h"
#include "kernel/text/folding.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/host.h"

namespace korvan {
namespace {

constexpr std::size_t kOfficeCodeLength = 4;

}  // namespace

bool MatchesSetupAccessCode(const EditorSettings& settings, std::string_view clientOffice) {
    // Several separators may follow each other, as in "AB, CD", so empty codes are skipped before
    // matching.
    const std::string codes = ReplaceChars(settings.accessCodes, ",.;/|", ' ');
    return std::ranges::any_of(Split(codes, ' '), [&](std::string_view code) {
        return !code.empty() && MatchOfficeCode(code, clientOffice, kOfficeCodeLength);
    });
}

bool IsClientVisibleToUser(const EditorSettings& settings, std::string_view clientOffice, bool restricted) {
    // A client without an office belongs to nobody in particular and is visible even when
    // restricted.
    if (clientOffice.empty() || clientOffice.starts_with(' '))
        return true;
    if (MatchOfficeCode(TrimTrailingBlanks(settings.officeCode), clientOffice, kOfficeCodeLength))
        return true;
    return !restricted &&
           (settings.grants(UserRight::SeeAllClients) || MatchesSetupAccessCode(settings, clientOffice));
}

bool IsClientIdVisibleToUser(const EditorHostContext_t& host, const EditorSettings& settings, int clientId) {
    // Without a client database the lookup gives no client, which counts as visible below.
    const std::optional<CZqDbRec> client =
        host.flat != nullptr ? host.flat->database().GetZqDbRec(clientId) : std::nullopt;
    return !client || IsClientVisibleToUser(settings, client->officeCode, client->restricted);
}

}  // namespace korvan
