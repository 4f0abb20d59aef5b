// The government services as this build offers them: no request leaves the computer. The answers come
// from the office's folder "services", and the sign-in address names no real page, since the sign-in
// window that opens it is a simulation too. While it lives it is the editor's GovernmentServices.
//
// Keys, tickets and tokens are neither logged nor kept.
#pragma once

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

private:
    LocalPlatform& platform_;
};

}  // namespace korvan
