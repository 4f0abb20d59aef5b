// The texts of a Revenu Québec tax-data download: the request, how a complete document is recognised, and
// what the service's reply says.
//
// A reply is judged by the first of the service's refusals that it holds; without one it is accepted when
// the host succeeded and the document is complete. A refused reply is shown cut, and a host that gave no
// reply at all shows none, so that the request with its access code never appears as an answer.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

// The request: "<Sin>...</Sin><AccessCode>...</AccessCode><NoCasDessai>...</NoCasDessai>".
std::string BuildRqTaxDataRequest(int sin, std::string_view accessCode, std::string_view testCase);
// An access code with markup in it would change the request: it is never sent.
bool IsSendableAccessCode(std::string_view accessCode);
inline constexpr Phrase kAccessCodeHasMarkup{"An access code has no <, > or & in it.",
                                             "Un code d'accès ne contient ni <, ni >, ni &."};
// A code that names a document on this computer, read in place of a download in the debugging mode only.
bool IsLocalDocumentPath(std::string_view accessCode);

bool IsCompleteQuebecDocument(std::string_view document, int taxYear);

struct QuebecReplyVerdict {
    static constexpr int kNotAccepted = 907;
    static constexpr int kUnknownCombination = 911;  // this number and this code do not go together
    static constexpr std::size_t kShownLength = 1024;

    bool accepted = false;
    int warning = 0;         // a string resource; 0 when accepted
    std::string shownReply;  // after kNotAccepted; empty when there is nothing to show
};
// `reply` is what the host left in the buffer that held `request`.
QuebecReplyVerdict JudgeQuebecReply(std::string_view request, std::string_view reply, int hostResult,
                                    int taxYear);

}  // namespace korvan
