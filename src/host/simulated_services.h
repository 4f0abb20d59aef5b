// The government services as this build offers them: no request leaves the computer. The answers come
// from the office's folder "services", and the sign-in address names no real page, since the sign-in
// window that opens it is a simulation too: its token begins with the ticket of that page and a '.'.
// While it lives it is the editor's GovernmentServices.
//
// Keys, tickets and tokens are neither logged nor kept.
#pragma once

#include <map>
#include <optional>

#include "platform/host.h"

namespace korvan {

class LocalPlatform;

class SimulatedServices final : public GovernmentServices {
public:
    explicit SimulatedServices(LocalPlatform& platform);
    ~SimulatedServices() override;
    SimulatedServices(const SimulatedServices&) = delete;
    SimulatedServices& operator=(const SimulatedServices&) = delete;

    int SendCraRequest(GovernmentMessageId message, CraWebServiceRequest& request) override;
    int SendCraDownload(GovernmentMessageId message, CraDownloadRequest& request) override;
    int SendRqTaxData(std::string& buffer) override;

    // What the ticket named ("<Sin>...</Sin>" for each person, or a business number) whose sign-in gave
    // this token; nothing for a token that no ticket of this service led to.
    std::optional<std::string> SubjectOfToken(std::string_view token) const;

private:
    LocalPlatform& platform_;
    std::map<std::string, std::string, std::less<>> subjects_;  // by ticket
};

}  // namespace korvan
