/*
 * Answers a download request from files on disk and builds the SOAP text of the response.
 * AnswerCraDownload drives it: the subject is parsed into nine-digit identifiers, Collect looks
 * for three files for each of them, and the result is a response taken whole, a refusal, or an
 * envelope built from the data. The nine-digit form ties the steps together, since it names the
 * files and keys the collected data. The request's response is written only after every file has
 * been read, so a failure leaves it as it was.
 */
#include "host/cra_service.h"

#include <fmt/format.h>

#include "exchange/cra/cra_text.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"
#include "platform/batch_progress.h"
#include "platform/files.h"

namespace korvan {
namespace {

// {0} names the response element and is needed for both the opening and the closing tag, so the
// arguments go by position: {1} is the return code and {2} the ready-made markup inside, which may
// be empty.
constexpr std::string_view kEnvelope =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
    "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns2:{0} "
    "xmlns:ns2=\"urn:korvan:simulated:cra\"><ns2:ReturnCode>{1}</ns2:ReturnCode>{2}</ns2:{0}></soapenv:Body>"
    "</soapenv:Envelope>";

// In both languages, since the office's files answer whoever asks.
constexpr std::string_view kSimulated =
    "Simulated CRA service: this answer comes from the office's folder services/cra, and nothing was sent to "
    "the CRA. / Service de l'ARC simulé : cette réponse vient du dossier services/cra du bureau, et rien n'a "
    "été envoyé à l'ARC.";

// Callers pass exactly nine digits, so the largest value, 999999999, fits a 32-bit int. Leading
// zeros vanish in the conversion: "012345678" goes on as 12345678.
std::string Key(std::string_view digits) {
    return MakeTaxpayerKey(std::stoi(std::string(digits)));
}

// The nine digits of each identifier, as the service reads them; nothing when one is not a number.
std::optional<std::vector<std::string>> Identifiers(std::string_view subject, bool individuals) {
    std::vector<std::string> identifiers;
    if (!individuals) {
        // Only the first nine characters after the blanks count, so more may follow them:
        // "123456789RC0001" gives "123456789".
        const std::string digits(TrimBlanks(subject).substr(0, 9));
        if (digits.size() != 9 || !IsAllDigits(digits))
            return std::nullopt;
        return std::vector{digits};
    }
    for (std::size_t at = 0; (at = subject.find("<Sin>", at)) != std::string_view::npos;) {
        // Steps over the five characters of the opening tag, so that the next search starts beyond
        // it and the loop moves forward.
        at += 5;
        const std::size_t end = subject.find("</Sin>", at);
        // Without a closing tag, end is npos and the slice runs to the end of the text; the test
        // that follows then gives up the whole list.
        const std::string_view digits = subject.substr(at, end - at);
        if (end == std::string_view::npos || digits.empty() || digits.size() > 9 || !IsAllDigits(digits))
            return std::nullopt;
        // Puts back zeros missing from the front, because the files are named by nine digits:
        // "12345678" becomes "012345678".
        identifiers.push_back(fmt::format("{:0>9}", digits));
    }
    // A notice request whose subject has no tag at all ends here.
    if (identifiers.empty())
        return std::nullopt;
    return identifiers;
}

// Absent is fine; unreadable is not.
std::optional<std::optional<std::string>> Read(const std::filesystem::path& path) {
    // The outer optional tells whether reading worked, the inner one whether there was a file. An
    // empty file counts as present, so it still yields DATA in a manifest.
    if (!FileExists(path))
        return std::optional<std::string>();
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return std::optional<std::string>(Utf8ToAnsi(std::string(bytes->begin(), bytes->end())));
}

// What the files say about all the identifiers of one request together. When readable is false,
// the other fields may be only partly filled and must not be used.
struct Answer {
    bool readable = true;
    std::optional<std::string> whole;         // a response given as it stands
    std::optional<std::string> refusal;       // the return code of a refused request
    std::string refusedBy;                    // the identifier whose file refuses it
    std::map<std::string, std::string> data;  // by identifier
};

Answer Collect(const std::filesystem::path& folder, const std::vector<std::string>& identifiers) {
    Answer answer;
    for (const std::string& digits : identifiers) {
        const auto whole = Read(folder / (digits + ".soap"));
        const auto refusal = Read(folder / (digits + ".error"));
        const auto data = Read(folder / (digits + ".xml"));
        if (!whole || !refusal || !data) {
            answer.readable = false;
            return answer;
        }
        // The first identifier in the order of the request wins, here and for the refusal, so a
        // later one cannot replace what an earlier one set.
        if (*whole && !answer.whole)
            answer.whole = **whole;
        if (*refusal && !answer.refusal) {
            // At most eight characters of the code are kept. Even an empty result counts as a
            // refusal, because the optional is then set.
            answer.refusal = DigitsOf(**refusal).substr(0, 8);
            answer.refusedBy = digits;
        }
        if (*data)
            answer.data[digits] = **data;
    }
    return answer;
}

std::string ManifestLine(const std::string& key, bool hasData) {
    return fmt::format(
        "<ns2:ManifestLine><ns2:ReferencedIndividualTaxpayerIdentifier>{}</"
        "ns2:ReferencedIndividualTaxpayerIdentifier><ns2:ResultCode>{}</ns2:ResultCode></"
        "ns2:ManifestLine>",
        key, hasData ? "DATA" : "NO_DATA");
}

std::string Identifier(const std::string& key) {
    return fmt::format("<ns2:IndividualTaxpayerIdentifier>{}</ns2:IndividualTaxpayerIdentifier>", key);
}

// The answer of the notice and tax-data services: a manifest line for every identifier asked about, and an
// item for each that the office has data for.
struct IndividualAnswerNames {
    std::string_view answer;
    std::string_view data;
    std::string_view item;
};

constexpr IndividualAnswerNames kNoticeNames = {"NoticeOfAssessment", "NoticeOfAssessmentData",
                                                "NoticeOfAssessmentItem"};
constexpr IndividualAnswerNames kTaxDataNames = {"EFileTaxDataDelivery", "EFileTaxData",
                                                 "EFileIndividualIncomeTaxDataItem"};

// With two people asked about and a data file for the first alone, the manifest reads DATA, then
// NO_DATA, and there is one item. The file's text goes in unescaped, since it is markup itself.
std::string IndividualAnswer(const IndividualAnswerNames& names, const std::vector<std::string>& identifiers,
                             const Answer& answer) {
    std::string manifest;
    std::string items;
    for (const std::string& digits : identifiers) {
        const auto found = answer.data.find(digits);
        manifest += ManifestLine(Key(digits), found != answer.data.end());
        if (found != answer.data.end())
            items +=
                fmt::format("<ns2:{0}>{1}{2}</ns2:{0}>", names.item, Identifier(Key(digits)), found->second);
    }
    return fmt::format("<ns2:{0}><ns2:Manifest>{2}</ns2:Manifest><ns2:{1}>{3}</ns2:{1}></ns2:{0}>",
                       names.answer, names.data, manifest, items);
}

// There is a single identifier here, so one manifest entry is enough, and the file's text follows
// it without an item element around it.
std::string Corporation(const std::string& digits, const Answer& answer) {
    const auto found = answer.data.find(digits);
    return fmt::format(
        "<ns2:Manifest><ns2:ReferencedIdentificationNumber>{}</ns2:ReferencedIdentificationNumber>"
        "<ns2:ResultCode>{}</ns2:ResultCode></ns2:Manifest>{}",
        digits, found != answer.data.end() ? "DATA" : "NO_DATA",
        found != answer.data.end() ? found->second : "");
}

}  // namespace

std::filesystem::path CraAnswerFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "services" / "cra";
}

int AnswerCraDownload(const std::filesystem::path& folder, GovernmentMessageId message,
                      std::string_view subject, CraDownloadRequest& request) {
    if (request.serviceKey.empty() || request.token.empty())
        return GovernmentServices::kFailed;
    const bool notices = message == WM_KWED_CRANOADOWNLOAD;
    // The tax-data message serves people and corporations alike; a tag in the subject tells them
    // apart. Notices are looked up by person whatever the subject holds.
    const bool individuals = notices || subject.find("<Sin>") != std::string_view::npos;
    const std::optional<std::vector<std::string>> identifiers = Identifiers(subject, individuals);
    if (!identifiers || (message != WM_KWED_CRANOADOWNLOAD && message != WM_KWED_CRADATADOWNLOAD))
        return GovernmentServices::kFailed;
    const std::filesystem::path place = folder / (notices       ? "notices"
                                                  : individuals ? "tax-data"
                                                                : "corporations");
    const Answer answer = Collect(place, *identifiers);
    if (!answer.readable)
        return GovernmentServices::kFailed;
    if (request.progress)
        request.progress->PostToLog(Utf8ToAnsi(kSimulated));

    const std::string_view response = notices       ? "GetNOAResponse"
                                      : individuals ? "GetTDDEFileResponse"
                                                    : "GetCorporationDataResponse";
    // A whole response outranks a refusal, and a refusal outranks data, even when they come from
    // different identifiers. One refused person thus refuses the request for everyone in it.
    if (answer.whole)
        request.response = *answer.whole;
    else if (answer.refusal) {
        request.response = fmt::format(fmt::runtime(kEnvelope), response, *answer.refusal, "");
        if (request.progress) {
            // refusedBy is set together with refusal, so it holds nine digits here and the
            // conversion to a number cannot fail.
            const std::string number =
                individuals ? FormatSinGroups(std::stoi(answer.refusedBy)) : answer.refusedBy;
            request.progress->PostToLog(Utf8ToAnsi(fmt::format(
                "This refusal comes from the file of {0}. / Ce refus vient du fichier de {0}.", number)));
        }
    } else
        request.response = fmt::format(fmt::runtime(kEnvelope), response, "20",
                                       notices       ? IndividualAnswer(kNoticeNames, *identifiers, answer)
                                       : individuals ? IndividualAnswer(kTaxDataNames, *identifiers, answer)
                                                     : Corporation(identifiers->front(), answer));
    // Zero covers a refusal too: the caller learns of it from the return code inside the response.
    return 0;
}

}  // namespace korvan
