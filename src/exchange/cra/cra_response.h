// Reads a CRA service's SOAP response: the envelope down to the manifest, then the service's own part,
// into one item document per client. A plain function of the text, so that nothing it meets can touch a
// family file, and so that a fuzzer can call it.
//
// The log holds what the progress window is to show, in order, in the editor's encoding. A response that
// cannot be read completely ends the log with "FAILED" and gives no items.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "exchange/cra/cra_dialogs.h"
#include "exchange/cra/cra_text.h"

namespace korvan {

class XmlLibrary;

enum class CraResponseKind { Notices, TaxData, Corporation };

struct CraResponseRequest {
    CraResponseKind kind = CraResponseKind::Notices;
    Language language = Language::English;
    // Individuals: the taxpayer keys of the clients that the preparer chose, with their SINs ("%d").
    std::map<std::string, std::string> sinsByKey = {};
    // The heading of the log's list of clients without data (notices).
    std::string noDataHeading = {};
    std::string downloadDate = {};  // "yyyy-mm-dd"
    // Corporations.
    CraCorporationKind corporationKind = CraCorporationKind::Data;
    std::string businessNumber = {};  // as the dialog showed it
};

struct CraResponse {
    bool complete = false;
    LogLines log;
    std::string refusal = {};  // the return code of a request that the service refused
    // By taxpayer key.
    std::map<std::string, std::string> manifest = {};
    std::map<std::string, std::string> items = {};
    std::map<std::string, std::string> summaries = {};  // notices, in the program's language
    // Corporations.
    std::string businessNumber = {};
    std::string resultCode = {};
    std::string corporationItem = {};
};

// An answer larger than this is refused unread: no stored item may be so large.
inline constexpr std::size_t kLongestResponse = 64 * 1024 * 1024;

CraResponse ReadCraResponse(std::string_view text, const CraResponseRequest& request, const XmlLibrary& xml);

// The nine digits with which a business number begins; empty when it has fewer.
std::string BusinessNumberDigits(std::string_view text);

}  // namespace korvan
