/*
 * Builds the text of a download request and reads the service's answers by searching for fixed
 * pieces of text, without parsing any XML. The tax year selects the element names that mark a
 * document, and the table of refusals turns the service's codes into string resources. Nothing
 * here keeps state or talks to the host.
 */
#include "exchange/quebec/quebec_reply.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace korvan {
namespace {

struct DocumentNames {
    std::string_view start;
    std::string_view end;
};

// The element changes twice: after 2017 and again after 2018. From 2018 on the names come without
// "<", so that a caller can put "</" or the colon of a namespace prefix before them.
DocumentNames NamesOfYear(int taxYear) {
    if (taxYear <= 2017)
        return {"<DossierFiscal", "</DossierFiscal"};
    if (taxYear == 2018)
        return {"DonneesFiscalesCitoyen", "DonneesFiscalesCitoyen>"};
    return {"ObtenirDonneesFiscalesCitoyenPrepResult", "ObtenirDonneesFiscalesCitoyenPrepResult>"};
}

// Each text ends with its closing tag, so the same digits inside another element do not count as a
// refusal.
struct Refusal {
    std::string_view text;
    int warning;
};

// The first of these that a reply holds decides.
constexpr Refusal kRefusals[] = {
    {"DeclarationDejaTransmise</CodeRetour>", 910},
    {"CombinaisonNasCodeTelechargementInvalide</CodeRetour>", QuebecReplyVerdict::kUnknownCombination},
    {"60541</CodeMessage>", 59440},
    {"60542</CodeMessage>", 59441},
    {"60543</CodeMessage>", 59442},
    {"60544</CodeMessage>", 59443},
    {"60545</CodeMessage>", 59444},
    {"60546</CodeMessage>", 59445},
    {"60547</CodeMessage>", 59446},
    {"60174</CodeMessage>", 59447},
};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string BuildRqTaxDataRequest(int sin, std::string_view accessCode, std::string_view testCase) {
    return fmt::format("<Sin>{}</Sin><AccessCode>{}</AccessCode><NoCasDessai>{}</NoCasDessai>", sin,
                       accessCode, testCase);
}

bool IsSendableAccessCode(std::string_view accessCode) {
    return accessCode.find_first_of("<>&") == std::string_view::npos;
}

// The first test knows a drive path such as "C:\data\reply.xml" by its text; the second leaves
// other absolute forms to the platform's own rules.
bool IsLocalDocumentPath(std::string_view accessCode) {
    return Contains(accessCode, ":\\") || std::filesystem::path(accessCode).is_absolute();
}

bool IsCompleteQuebecDocument(std::string_view document, int taxYear) {
    const DocumentNames names = NamesOfYear(taxYear);
    if (Contains(document, fmt::format("</{}", names.end)))
        return true;
    // With a namespace prefix the closing tag reads "</n:Name>". The search for ":Name>" starts
    // four characters after the opening's colon, so that the opening tag cannot pass for its own
    // end.
    const std::size_t start = document.find(fmt::format(":{}", names.start));
    return start != std::string_view::npos && start + 4 <= document.size() &&
           Contains(document.substr(start + 4), fmt::format(":{}", names.end));
}

// Refusals are looked for before hostResult counts, so a refusal that arrives with a failed call
// still gets its own warning.
QuebecReplyVerdict JudgeQuebecReply(std::string_view request, std::string_view reply, int hostResult,
                                    int taxYear) {
    const bool answered = !reply.empty() && reply != request;
    if (answered) {
        for (const Refusal& refusal : kRefusals)
            if (Contains(reply, refusal.text))
                return {.warning = refusal.warning};
        if (hostResult == 0 && Contains(reply, NamesOfYear(taxYear).end))
            return {.accepted = true};
    }
    QuebecReplyVerdict verdict{.warning = QuebecReplyVerdict::kNotAccepted};
    if (answered)
        verdict.shownReply = reply.substr(0, QuebecReplyVerdict::kShownLength);
    return verdict;
}

}  // namespace korvan
