/*
 * Answers the editor's government requests from the office's own folders. A ticket request stores
 * its subject under a new GUID, and the token from the sign-in carries that ticket before its
 * first dot, so a later download finds the subject again in the shared map. The ticket therefore
 * has to come from the same object, before the download.
 */
#include "host/simulated_services.h"

#include "host/cra_service.h"
#include "host/quebec_service.h"
#include "platform/local/local_platform.h"

namespace korvan {
namespace {

constexpr std::string_view kSignInAddress = "https://sign-in.cra.simulated.invalid/represent?ticket=";

bool IsTicketMessage(GovernmentMessageId message) {
    return message == WM_KWED_CRADATATICKET || message == WM_KWED_CRANOATICKET;
}

bool IsAddressMessage(GovernmentMessageId message) {
    return message == WM_KWED_CRADATAURL || message == WM_KWED_CRANOAURL;
}

}  // namespace

SimulatedServices::SimulatedServices(LocalPlatform& platform) : platform_(platform) {
    // The context keeps a bare pointer that the destructor clears, so the platform has to outlive
    // this object.
    platform_.context.services = this;
}

SimulatedServices::~SimulatedServices() {
    platform_.context.services = nullptr;
}

// A ticket names the request; a service without a key refuses it, as the agency would.
int SimulatedServices::SendCraRequest(GovernmentMessageId message, CraWebServiceRequest& request) {
    std::string answer;
    if (IsTicketMessage(message) && !request.serviceKey.empty() && !request.subject.empty()) {
        answer = platform_.utility.NewGuid();
        subjects_[answer] = request.subject;
    } else if (IsAddressMessage(message) && !request.subject.empty())
        answer = std::string(kSignInAddress) + request.subject;
    // The answer must be shorter than outputSize: with a size of 40, 39 characters pass and 40
    // fail. A missing key or subject leaves the answer empty and fails here too, with
    // request.output untouched.
    if (answer.empty() || answer.size() >= request.outputSize)
        return kFailed;
    request.output = std::move(answer);
    return 0;
}

// The download is for the people of the ticket that led to its token.
int SimulatedServices::SendCraDownload(GovernmentMessageId message, CraDownloadRequest& request) {
    const std::optional<std::string> subject = SubjectOfToken(request.token);
    if (!subject)
        return kFailed;
    return AnswerCraDownload(CraAnswerFolder(platform_.context.dataRoot), message, *subject, request);
}

std::optional<std::string> SimulatedServices::SubjectOfToken(std::string_view token) const {
    // The token "ab12.9f" gives the ticket "ab12". A token without a dot counts as unknown.
    const std::size_t dot = token.find('.');
    const auto found = dot == std::string_view::npos ? subjects_.end() : subjects_.find(token.substr(0, dot));
    return found == subjects_.end() ? std::nullopt : std::optional(found->second);
}

int SimulatedServices::SendRqTaxData(std::string& buffer) {
    return AnswerQuebecTaxData(QuebecAnswerFolder(platform_.context.dataRoot), buffer);
}

}  // namespace korvan
