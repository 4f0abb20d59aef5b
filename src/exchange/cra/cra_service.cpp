/*
 * Chooses the software identification, the service key and the three host messages for a CRA
 * service. The service's row in a table gives the messages and, for individuals, the
 * identification; a corporation's identification comes from the mapping file. The name of the key
 * is built from the identification, so that must be settled first, and the tax year then decides
 * whether the key is read from the host's settings or from the mapping file.
 */
#include "exchange/cra/cra_service.h"

#include <fmt/format.h>

#include "kernel/setup/editor_kernel.h"
#include "platform/update.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestSoftwareId = 19;
constexpr std::size_t kLongestKeyName = 19;
constexpr std::size_t kLongestKey = 39;

// The identifications are empty for corporations, whose row also shares the three messages of the
// tax data service.
struct ServiceRow {
    CraServiceKind kind;
    std::string_view standardId;
    std::string_view customId;  // in custom edition 8
    GovernmentMessageId ticket;
    GovernmentMessageId url;
    GovernmentMessageId download;
};

constexpr ServiceRow kServices[] = {
    {CraServiceKind::Notices, "015T", "017T", WM_KWED_CRANOATICKET, WM_KWED_CRANOAURL,
     WM_KWED_CRANOADOWNLOAD},
    {CraServiceKind::TaxData, "015J", "017J", WM_KWED_CRADATATICKET, WM_KWED_CRADATAURL,
     WM_KWED_CRADATADOWNLOAD},
    {CraServiceKind::Corporation, "", "", WM_KWED_CRADATATICKET, WM_KWED_CRADATAURL, WM_KWED_CRADATADOWNLOAD},
};

// The notice service has no key setting for 2015: that year reads the mapping file like the later ones.
bool KeyIsSetting(CraServiceKind kind, int taxYear) {
    if (kind == CraServiceKind::Notices)
        return taxYear == 2016;
    return kind == CraServiceKind::TaxData && (taxYear == 2015 || taxYear == 2016);
}

// A missing value becomes an empty string and a longer one is cut without notice.
std::string Bounded(std::optional<std::string> text, std::size_t longest) {
    return text ? text->substr(0, longest) : std::string();
}

}  // namespace

CraServiceIdentity IdentifyCraService(const EditorKernel& kernel, CraServiceKind kind) {
    const KernelGlobals& globals = kernel.globals();
    const EditorHostContext_t& host = kernel.host();
    // The result of the search is used without a test, so each CraServiceKind needs a row in
    // kServices.
    const ServiceRow& row = *std::ranges::find(kServices, kind, &ServiceRow::kind);
    CraServiceIdentity identity{
        .ticketMessage = row.ticket, .urlMessage = row.url, .downloadMessage = row.download};

    const bool corporation = kind == CraServiceKind::Corporation;
    const int programYear = host.utility->GetProgramYear(corporation ? host.programYearCode : globals.taxYear,
                                                         globals.returnType);
    // Only the last two digits of the program year count, padded with a zero: 2025 gives
    // "zq1wef25" for individuals and "zq2wef25" for corporations.
    const std::string mappingFile = fmt::format("{}wef{:02}", corporation ? "zq2" : "zq1", programYear % 100);
    if (corporation)
        identity.softwareId =
            Bounded(host.update->GetMappingVariable_FileLevel(mappingFile, "ProductID"), kLongestSoftwareId);
    else
        identity.softwareId = std::string(globals.customEdition8 ? row.customId : row.standardId);

    const bool testMode = host.utility->GetZelkoInternalConfig("EfileTestMode") != 0;
    // "015T" in test mode gives "015TTestKey", 11 characters. The suffix takes 7 of the 19, so it
    // stays whole for identifications of up to 12 characters.
    const std::string keyName =
        (identity.softwareId + (testMode ? "TestKey" : "ProdKey")).substr(0, kLongestKeyName);
    // In a year whose key is a setting, the mapping file is not a fallback: without a host
    // application the key stays empty.
    if (KeyIsSetting(kind, globals.taxYear) && host.application)
        identity.serviceKey =
            host.application
                ->GetProfileString(kCraKeySection, fmt::format("{} {}", globals.taxYear, keyName), "")
                .substr(0, kLongestKey);
    else if (!KeyIsSetting(kind, globals.taxYear))
        identity.serviceKey =
            Bounded(host.update->GetMappingVariable_FileLevel(mappingFile, keyName), kLongestKey);
    return identity;
}

}  // namespace korvan
