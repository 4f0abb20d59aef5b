/*
 * Answers a request for a taxpayer's data from two files named after the social insurance number:
 * the document, and the access code that releases it. Request and answer share one buffer, and the
 * number and the code are views into it, so it is overwritten only when neither is needed any
 * more. A refusal returns 0 just as a delivered document does, so the text alone tells them apart.
 */
#include "host/quebec_service.h"

#include <fmt/format.h>

#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/host.h"

namespace korvan {
namespace {

constexpr std::string_view kRefusal =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
    "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<s:Body><ObtenirDonneesFiscalesCitoyenPrepResponse><Retour>"
    "<CodeRetour>CombinaisonNasCodeTelechargementInvalide</CodeRetour></Retour>"
    "</ObtenirDonneesFiscalesCitoyenPrepResponse></s:Body></s:Envelope>";

// Empty both when a mark is missing and when nothing stands between the marks; the caller refuses
// either.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos)
        return {};
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    return end == std::string_view::npos ? std::string_view() : text.substr(from, end - from);
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    return bytes ? std::optional<std::string>(std::in_place, bytes->begin(), bytes->end()) : std::nullopt;
}

}  // namespace

std::filesystem::path QuebecAnswerFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "services" / "revenu-quebec";
}

int AnswerQuebecTaxData(const std::filesystem::path& folder, std::string& buffer) {
    const std::string_view sin = Between(buffer, "<Sin>", "</Sin>");
    const std::string_view code = Between(buffer, "<AccessCode>", "</AccessCode>");
    // Only digits reach the file name.
    if (sin.empty() || sin.size() > 9 || !IsAllDigits(sin)) {
        buffer = kRefusal;
        return 0;
    }
    // Zeros fill the number to nine digits: "1234567" looks for "001234567.xml".
    const std::string name = fmt::format("{:0>9}", sin);
    if (!FileExists(folder / (name + ".xml"))) {
        buffer = kRefusal;
        return 0;
    }
    // The number is known from here on, so an unreadable file is a failure and not a refusal.
    const std::optional<std::string> expected = ReadText(folder / (name + ".code"));
    const std::optional<std::string> document = ReadText(folder / (name + ".xml"));
    if (!expected || !document)
        return GovernmentServices::kFailed;
    // A code file may end in line breaks, which are no part of the code.
    std::string_view wanted = *expected;
    while (wanted.ends_with('\n') || wanted.ends_with('\r'))
        wanted.remove_suffix(1);
    buffer = TrimBlanks(wanted) == code && !code.empty() ? *document : std::string(kRefusal);
    return 0;
}

}  // namespace korvan
