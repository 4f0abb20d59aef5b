/*
 * Walks a SOAP response from the envelope to the manifest and on to the part that belongs to the
 * requested service, and cuts out one item document for each chosen client or for the one
 * corporation. ReadCraResponse bounds the size and runs one ResponseWalk. Its Envelope step must
 * come first: it parses the text, checks the return code and starts gathering the namespace
 * attributes for the items' start tags. The steps share a single cursor in the XML document, so
 * each relies on where the one before left it. Prefixes are looked up in the raw text, not in the
 * parsed document.
 */
#include "exchange/cra/cra_response.h"

#include <fmt/format.h>

#include "kernel/text/strings.h"
#include "platform/xml.h"

namespace korvan {
namespace {

constexpr Phrase kEmptyXml{"Empty XML", "XML vide"};
constexpr Phrase kInvalidXml{"Invalid XML format", "Format XML invalide"};
constexpr Phrase kTooLarge{"The response is too large to be read.",
                           "La réponse est trop grande pour être lue."};
constexpr Phrase kFailed{"FAILED", "ÉCHEC"};
constexpr Phrase kSuccess{"SUCCESS", "SUCCÈS"};
constexpr Phrase kReturnCode{"The service answered with the return code {}.",
                             "Le service a répondu avec le code de retour {}."};
// The service gives a refusal as a number alone.
constexpr std::pair<std::string_view, Phrase> kRefusals[] = {
    {"58",
     {"The CRA does not let this representative see the data of a client of the request.",
      "L'ARC ne permet pas à ce représentant de voir les données d'un client de la demande."}},
};
constexpr Phrase kUnknownRefusal{
    "The CRA refused the whole request, for a reason that this program does not know.",
    "L'ARC a refusé toute la demande, pour une raison que ce programme ne connaît pas."};
constexpr Phrase kUnselected{"Unselected client ignored: {}", "Client non-sélectionné ignoré: {}"};
constexpr Phrase kWrongClient{"Wrong client data received: {}",
                              "L'information reçue est pour le mauvais client : {}"};

// The manifest's result for a client or corporation with nothing to download. It is not a failure:
// it still leads to an item, which holds little more than the identifier.
constexpr std::string_view kNoData = "NO_DATA";
constexpr std::size_t kFormattedLine = 63;  // a line formatted into 64 bytes

struct ServiceNames {
    std::string_view response;
    std::string_view wrapper;
};

// Envelope looks for the response element directly in the SOAP body, so an answer that belongs to
// another service fails there, before any of its content is read.
ServiceNames NamesOf(CraResponseKind kind) {
    switch (kind) {
    case CraResponseKind::Notices: return {"GetNOAResponse", "NoticeOfAssessmentItem"};
    case CraResponseKind::TaxData: return {"GetTDDEFileResponse", "IndividualIncomeTaxDataItem"};
    case CraResponseKind::Corporation: return {"GetCorporationDataResponse", "CorporationTaxDataItem"};
    }
    return {};
}

// One walk; a step that fails returns false, and the caller ends the log.
class ResponseWalk {
public:
    // The walk keeps a view of the text and references to the request and the response, so all
    // three must outlive it.
    ResponseWalk(std::string_view text, const CraResponseRequest& request, const XmlLibrary& xml,
                 CraResponse& response)
        : raw_(text), request_(request), document_(xml.NewDocument()), out_(response) {}

    bool Read() {
        if (!Envelope())
            return false;
        switch (request_.kind) {
        case CraResponseKind::Notices: return Notices();
        case CraResponseKind::TaxData: return TaxData();
        case CraResponseKind::Corporation: return Corporation();
        }
        return false;
    }

private:
    void Log(std::string line) { out_.log.push_back(std::move(line)); }
    void Log(const Phrase& phrase) { Log(phrase.in(request_.language)); }
    // The cut counts bytes after formatting: "Unselected client ignored: " takes 27 of the 63,
    // which leaves 36 for the key. Lines given straight to Log are not cut.
    template <typename... Args>
    void LogFormatted(const Phrase& phrase, Args&&... args) {
        std::string line =
            fmt::format(fmt::runtime(phrase.in(request_.language)), std::forward<Args>(args)...);
        Log(line.substr(0, kFormattedLine));
    }

    // Gives the prefix that the response itself uses for an element. Callers put the element's
    // name directly behind it, so it carries its own colon. An empty result means that none was
    // found, and the lookup has then written to the log.
    std::string Prefix(std::string_view name) {
        return FindNamespacePrefix(raw_, name, &out_.log, request_.language);
    }
    // When the child is missing, the cursor stays in the parent element. After a success, a
    // matching OutOfElem is needed before the element's siblings can be read.
    bool Into(std::string_view name) { return document_->FindChildElem(name) && document_->IntoElem(); }

    // On success the cursor is inside the response element with ReturnCode as its current child,
    // and the service's own part is searched from there.
    bool Envelope() {
        XmlDocument& doc = *document_;
        if (raw_.empty()) {
            Log(kEmptyXml);
            return false;
        }
        // A SOAP message has no document type, and so no entity of its own.
        const std::string parsed =
            request_.kind == CraResponseKind::Notices ? DecodeCharacterEntities(raw_) : std::string(raw_);
        // The test reads the text that the parser is about to get. For notices that is the decoded
        // text, so a document type that only appears through the decoding is caught too.
        if (Contains(parsed, "<!DOCTYPE") || !doc.SetDoc(parsed)) {
            Log(kInvalidXml);
            return false;
        }
        const ServiceNames names = NamesOf(request_.kind);
        prefix_ = Prefix(names.response);
        if (prefix_.empty() || !Into("soapenv:Body") || !Into(prefix_ + std::string(names.response)))
            return false;
        // Items are cut out of the response and stored alone, so the namespaces declared on the
        // elements around them must travel along. For a corporation all declarations are taken
        // from the text at once; for individuals they are collected from the elements that the
        // walk enters.
        if (request_.kind == CraResponseKind::Corporation)
            attributes_ = CollectNamespaceDeclarations(raw_);
        else
            CollectElementAttributes(attributes_, doc);

        const std::string returnCode = Prefix("ReturnCode");
        if (returnCode.empty())
            return false;
        doc.ResetChildPos();
        if (!doc.FindChildElem(returnCode + "ReturnCode"))
            return false;
        // Any code but 20 ends the walk. With 58 the log gets the line with the number, then the
        // known reason, then the closing "FAILED"; the trimmed code stays in `refusal` for the
        // caller.
        if (const std::string code = doc.GetChildData(); code != "20") {
            out_.refusal = TrimBlanks(code);
            LogFormatted(kReturnCode, out_.refusal);
            const auto* known =
                std::ranges::find(kRefusals, out_.refusal, &std::pair<std::string_view, Phrase>::first);
            Log(known != std::end(kRefusals) ? known->second : kUnknownRefusal);
            return false;
        }
        // For tax data the attributes of the ReturnCode element count too. OutOfElem then restores
        // the cursor, so that the search for the delivery goes on from there.
        if (request_.kind == CraResponseKind::TaxData) {
            doc.IntoElem();
            CollectElementAttributes(attributes_, doc);
            doc.OutOfElem();
        }
        return true;
    }

    // The manifest comes before the items because the list of clients without data and the items
    // made for them are both built from its results.
    bool Notices() {
        const std::string notice = Prefix("NoticeOfAssessment");
        if (notice.empty() || !Into(notice + "NoticeOfAssessment"))
            return false;
        Log(std::string());
        // An empty prefix is logged but does not end the walk: the manifest may stand unprefixed.
        const std::string manifest = Prefix("Manifest");
        if (!Into(manifest + "Manifest"))
            return false;
        // The manifest's lines and the elements inside them share one prefix here, so none is
        // looked up per line. The call also leaves the Manifest element, which makes
        // NoticeOfAssessmentData reachable as its sibling.
        ManifestLines(manifest, manifest, false);
        LogNoDataClients();

        XmlDocument& doc = *document_;
        doc.ResetChildPos();
        const std::string data = Prefix("NoticeOfAssessmentData");
        if (data.empty() || !Into(data + "NoticeOfAssessmentData"))
            return false;
        const std::string item = Prefix("NoticeOfAssessmentItem");
        if (item.empty())
            return false;
        const std::string start = ItemStartTag(item, "NoticeOfAssessmentItem", attributes_);
        const std::string end = ItemEndTag(item, "NoticeOfAssessmentItem");
        const std::string_view wanted = request_.language == Language::French ? "fr" : "en";
        while (doc.FindChildElem(item + "NoticeOfAssessmentItem")) {
            doc.IntoElem();
            // The content comes without the item's own tags; `start` and `end` replace them with
            // tags that carry the collected namespaces.
            const std::string content = doc.GetElemContent();
            doc.FindChildElem(item + "IndividualTaxpayerIdentifier");
            const std::string key = doc.GetChildData();
            doc.ResetChildPos();
            // The first summary in the program's language is taken; without one, the key gets no
            // entry. Unlike the items, summaries are recorded for clients who were not chosen as
            // well.
            while (doc.FindChildElem(item + "AssessmentSummaryText")) {
                if (doc.GetChildAttrib("xml:lang") == wanted) {
                    out_.summaries[key] = doc.GetChildData();
                    break;
                }
            }
            doc.OutOfElem();
            Keep(key, start + content + end);
        }
        AddNoDataItems(start, end, item);
        Log(kSuccess);
        return true;
    }

    // Only the chosen clients' items are kept; the manifest has already said which others came.
    void Keep(const std::string& key, std::string item) {
        // A second item with the same key replaces the first.
        if (request_.sinsByKey.contains(key))
            out_.items[key] = std::move(item);
    }

    // Namespaces are collected at each level on the way down (response, return code, delivery,
    // manifest), so the items' start tag can be built only after the manifest has been entered.
    bool TaxData() {
        XmlDocument& doc = *document_;
        Log(std::string());
        const std::string delivery = Prefix("EFileTaxDataDelivery");
        if (delivery.empty() || !Into(delivery + "EFileTaxDataDelivery"))
            return false;
        CollectElementAttributes(attributes_, doc);
        const std::string manifest = Prefix("Manifest");
        if (manifest.empty() || !Into(manifest + "Manifest"))
            return false;
        CollectElementAttributes(attributes_, doc);
        const std::string line = Prefix("ManifestLine");
        if (line.empty())
            return false;
        ManifestLines(line, {}, true);

        doc.ResetChildPos();
        const std::string data = Prefix("EFileTaxData");
        if (data.empty() || !Into(data + "EFileTaxData"))
            return false;
        const std::string item = Prefix("EFileIndividualIncomeTaxDataItem");
        if (item.empty())
            return false;
        // The download date is part of `start`, so the items made for clients without data carry
        // it too.
        const std::string start = ItemStartTag(item, "IndividualIncomeTaxDataItem", attributes_) +
                                  DownloadInfoElement(item, request_.downloadDate);
        const std::string end = ItemEndTag(item, "IndividualIncomeTaxDataItem");
        // The service's EFileIndividualIncomeTaxDataItem is stored under the shorter name
        // IndividualIncomeTaxDataItem. A missing identifier prefix ends this loop but not the
        // walk, which still adds the clients without data.
        while (doc.FindChildElem(item + "EFileIndividualIncomeTaxDataItem")) {
            const std::string identifier = Prefix("IndividualTaxpayerIdentifier");
            if (identifier.empty())
                break;
            doc.IntoElem();
            const std::string content = doc.GetElemContent();
            doc.FindChildElem(identifier + "IndividualTaxpayerIdentifier");
            const std::string key = doc.GetChildData();
            doc.OutOfElem();
            Keep(key, start + content + end);
        }
        AddNoDataItems(start, end, item);
        Log(kSuccess);
        return true;
    }

    bool Corporation() {
        XmlDocument& doc = *document_;
        Log(std::string());
        const std::string manifest = Prefix("Manifest");
        if (manifest.empty() || !Into(manifest + "Manifest"))
            return false;
        const std::string number = Prefix("ReferencedIdentificationNumber");
        if (number.empty() || !doc.FindChildElem(number + "ReferencedIdentificationNumber"))
            return false;
        out_.businessNumber = doc.GetChildData();
        // Starting again from the first child lets the number and the result code stand in either
        // order.
        doc.ResetChildPos();
        const std::string result = Prefix("ResultCode");
        if (result.empty() || !doc.FindChildElem(result + "ResultCode"))
            return false;
        out_.resultCode = doc.GetChildData();
        Log("ResultCode: " + out_.resultCode);
        // The data sections are siblings of the manifest, so it must be left before they are
        // searched.
        doc.OutOfElem();

        // Data for another corporation must never be stored as this one's.
        const std::string received = BusinessNumberDigits(out_.businessNumber);
        // Only the nine leading digits are compared, so "123456789RC0001" matches "123456789". The
        // test for an empty string keeps two unreadable numbers from passing as equal.
        if (received.empty() || received != BusinessNumberDigits(request_.businessNumber)) {
            LogFormatted(kWrongClient, out_.businessNumber);
            return false;
        }

        std::string content;
        if (out_.resultCode == kNoData) {
            content = SimpleElement(result, "ReferencedIdentificationNumber", out_.businessNumber);
        } else {
            static constexpr std::string_view kDataSections[] = {
                "T2ReturnData", "T2ReturnBalances", "CorporationAccountBalances", "CorporationBNData"};
            static constexpr std::string_view kNoticeSections[] = {"CorrespondenceData"};
            const std::span<const std::string_view> sections =
                request_.corporationKind == CraCorporationKind::Notice
                    ? std::span<const std::string_view>(kNoticeSections)
                    : std::span<const std::string_view>(kDataSections);
            // Each search starts from the first child, so the item holds the sections in the order
            // of the list, whatever order they came in. A section may be absent: the lookup gets
            // no log to write to, and the loop goes on.
            for (const std::string_view section : sections) {
                doc.ResetChildPos();
                const std::string prefix = FindNamespacePrefix(raw_, section, nullptr, request_.language);
                if (prefix.empty() || !Into(prefix + std::string(section)))
                    continue;
                content += doc.GetSubDoc();
                doc.OutOfElem();
            }
        }
        out_.corporationItem = ItemStartTag(result, "CorporationTaxDataItem", attributes_) +
                               DownloadInfoElement(result, request_.downloadDate) + content +
                               ItemEndTag(result, "CorporationTaxDataItem");
        Log(kSuccess);
        return true;
    }

    // `identifier` is the prefix of the line's elements; empty to look it up in each line.
    void ManifestLines(const std::string& line, std::string identifier, bool findIdentifierPrefix) {
        XmlDocument& doc = *document_;
        // The find moves on from the line that was just left, so the cursor must be back in the
        // Manifest element at the end of each round.
        while (doc.FindChildElem(line + "ManifestLine")) {
            if (findIdentifierPrefix) {
                identifier = Prefix("ReferencedIndividualTaxpayerIdentifier");
                if (identifier.empty())
                    break;
            }
            doc.IntoElem();
            doc.FindChildElem(identifier + "ReferencedIndividualTaxpayerIdentifier");
            const std::string key = doc.GetChildData();
            doc.ResetChildPos();
            doc.FindChildElem(identifier + "ResultCode");
            const std::string result = doc.GetChildData();
            doc.OutOfElem();
            // Only chosen keys enter the manifest; LogNoDataClients relies on this when it fetches
            // their SINs with at(). If a key comes twice, its last line counts.
            if (request_.sinsByKey.contains(key))
                out_.manifest[key] = result;
            else
                LogFormatted(kUnselected, key);
        }
        // Leaves the Manifest element, which the caller has entered.
        doc.OutOfElem();
    }

    // The list follows the order of the keys, not of the response. When no chosen client lacks
    // data, the heading is left out too.
    void LogNoDataClients() {
        std::vector<std::string> sins;
        for (const auto& [key, result] : out_.manifest)
            if (result == kNoData)
                sins.push_back(request_.sinsByKey.at(key));
        if (sins.empty())
            return;
        for (std::string& line : WrapForLog(request_.noDataHeading, kLogWidth))
            Log(std::move(line));
        for (const std::string& sin : sins)
            for (std::string& line : WrapForLog("- " + sin, kLogWidth))
                Log(std::move(line));
        Log(std::string());
    }

    // Must run after the real items are kept: a client with both a NO_DATA line and an item keeps
    // the item.
    void AddNoDataItems(const std::string& start, const std::string& end, const std::string& prefix) {
        for (const auto& [key, result] : out_.manifest)
            if (result == kNoData && !out_.items.contains(key))
                out_.items[key] = start + SimpleElement(prefix, "IndividualTaxpayerIdentifier", key) + end;
    }

    std::string_view raw_;
    const CraResponseRequest& request_;
    std::unique_ptr<XmlDocument> document_;
    CraResponse& out_;
    std::string prefix_;
    XmlAttributeMap attributes_;
};

}  // namespace

// " 123456789RC0001" gives "123456789": blanks at the ends are dropped and reading stops at the
// first other character. "12345 6789" stops after five digits and so gives an empty string.
std::string BusinessNumberDigits(std::string_view text) {
    std::string digits;
    for (const char c : TrimBlanks(text)) {
        if (c < '0' || c > '9')
            break;
        digits += c;
    }
    return digits.size() >= 9 ? digits.substr(0, 9) : std::string();
}

CraResponse ReadCraResponse(std::string_view text, const CraResponseRequest& request, const XmlLibrary& xml) {
    CraResponse response;
    // The size is tested before anything is copied or parsed. A text of exactly kLongestResponse
    // bytes is still read.
    if (text.size() > kLongestResponse) {
        response.log.push_back(kTooLarge.in(request.language));
    } else if (ResponseWalk(text, request, xml, response).Read()) {
        response.complete = true;
        return response;
    }
    response.log.push_back(kFailed.in(request.language));
    // The walk may have kept items before it failed; they are dropped so that a partial answer
    // cannot be stored. The manifest, the refusal and the log stay for the caller.
    response.items.clear();
    response.corporationItem.clear();
    return response;
}

}  // namespace korvan
