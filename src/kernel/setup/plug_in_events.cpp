#include "kernel/setup/plug_in_events.h"

#include <fmt/format.h>

#include <charconv>

#include "kernel/catalogue/prompts.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/host.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kTimeout = 300;
constexpr int kMostMatches = 10;

constexpr Phrase kSeveralMatches{
    "More than 1 existing Korvan client matches SIN %d and code %s.\n"
    " Please select the client in the Korvan client list\n",
    "Plus d'un client de Korvan correspond au NAS %d et au code %s.\n"
    " Veuillez choisir le client dans la liste des clients de Korvan\n"};

// 0 when the digits do not fit.
int NumberOfDigits(std::string_view text) {
    const std::string digits = DigitsOf(text);
    int number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

}  // namespace

std::string PlugInEvents::FamilyPath(int familyId) const {
    return PathText(host_.flat->FamilyFilePath(familyId, globals_.taxYear));
}

PIPEREPLY PlugInEvents::Send(const PIPEEVENT& event, std::optional<int> timeout) const {
    if (event.path.size() > PIPEEVENT::kLongestText)
        return {.error = kPathTooLong};
    return host_.utility->SendEventHelper(event, timeout);
}

int PlugInEvents::SdkSaveEvent(int familyId, int clientId) const {
    if (!host_.pluginConnected)
        return 0;
    return Send({.type = SDKEVT_SAVED, .path = FamilyPath(familyId), .value = clientId}, kTimeout).error;
}

OpenClientReply PlugInEvents::SdkOpenClientRequest(int familyId, int clientId, int firstValue,
                                                   int secondValue, std::string_view name, int sin) const {
    if (!host_.pluginConnected)
        return {};
    const PIPEEVENT event{.type = SDKEVT_OPENCLIENT,
                          .path = FamilyPath(familyId),
                          .value = clientId,
                          .secondValue = firstValue,
                          .thirdValue = secondValue,
                          .name = std::string(name.substr(0, PIPEEVENT::kLongestText)),
                          .sin = fmt::format("{:09}", sin)};
    const PIPEREPLY reply = Send(event, kTimeout);
    return {.result = reply.error, .verdict = reply.error == 0 ? reply.replyId : 0};
}

NewClientIdentity PlugInEvents::SdkNewClientIdentity(int familyId, int value) const {
    if (!host_.pluginConnected)
        return {};
    const PIPEEVENT event{
        .type = SDKEVT_NEWCLIENT, .path = familyId != 0 ? FamilyPath(familyId) : "", .value = value};
    const PIPEREPLY reply = Send(event, std::nullopt);
    if (reply.error != 0)
        return {.result = reply.error};

    NewClientIdentity identity{.clientCode = reply.clientCode,
                               .sin = SinTextToNumber(reply.sinText),
                               .clientId = NumberOfDigits(reply.clientIdText),
                               .severalMatches = reply.severalMatches != 0};
    if (identity.sin != 0)
        MatchExistingClients(identity);
    return identity;
}

void PlugInEvents::MatchExistingClients(NewClientIdentity& identity) const {
    const std::vector<int> matches = host_.flat->database().FindClientIDsMatchingSinAndClientcode(
        identity.sin, identity.clientCode, kMostMatches);
    if (matches.size() == 1)
        identity.clientId = matches.front();
    if (matches.size() <= 1)
        return;

    std::string text = FillText(kSeveralMatches.in(globals_.language), {identity.sin, identity.clientCode});
    for (const int clientId : matches)
        text += fmt::format("{}\n", clientId);
    messenger_.ShowMessageText(text);
    identity.severalMatches = true;
}

void PlugInEvents::SdkNoticeReceived(int familyId, int clientId) const {
    if (!host_.pluginConnected)
        return;
    // The plug-in reads this number as the kind of document received.
    constexpr int kNoticeDocument = 24;
    const LocalTime now = host_.utility->clock().localNow();
    std::ignore = Send({.type = SDKEVT_NOARECEIVED,
                        .path = FamilyPath(familyId),
                        .value = clientId,
                        .secondValue = kNoticeDocument,
                        .name = "Notice of Assessment",
                        .stamp = fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", now.year, now.day, now.month,
                                             now.hour, now.minute, now.second),
                        .result = " "},
                       kTimeout);
}

}  // namespace korvan
