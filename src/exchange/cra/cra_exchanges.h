// The three exchanges with the CRA: notices of assessment of individuals, the tax data of individuals
// ("auto-fill"), and a corporation's data or notice. Each asks the preparer whom it is for, sends one
// request through the host, reads the response and stores each client's part of it in the client's family
// file: the item in a member record, a notice's page in the client's "noa-adc" folder, the keywords that a
// notice implies as an update package.
//
// A response that is empty, malformed, refused, or for another business number is logged with "FAILED"
// and stores nothing. An exchange is true when the response was read completely, whatever became of the
// single clients; a cancelled dialog or a failed request is false and logs nothing.
#pragma once

#include <span>

#include "exchange/cra/cra_dialogs.h"
#include "platform/types.h"

namespace korvan {

class EditorKernel;

class CraExchanges {
public:
    // Both outlive this. The kernel has started.
    CraExchanges(EditorKernel& kernel, CraServiceDialogs& dialogs) : kernel_(kernel), dialogs_(dialogs) {}

    // Individuals of a T1 family: `clientId` and its family when the list is empty, else the listed ones.
    bool ProcessNoaResponse(int clientId, std::span<const int> clientIds);
    bool ProcessAutoFillResponse(int clientId, std::span<const int> clientIds);
    bool ProcessCorporationDataResponse(int clientId, CraCorporationKind kind);

    // The host's commands over the clients marked in its list: individuals as a group, a corporation alone
    // (the first marked one). Trusts and partnerships have no such service. A marked client whom the user
    // may not see is left out; with none left, nothing is asked.
    static constexpr bool ServesMarkedClients(ReturnType type) {
        return type == ReturnType::T1 || type == ReturnType::T2;
    }
    bool GetMarkedNOA(std::span<const int> clientIds);
    bool GetMarkedTDDData(std::span<const int> clientIds);

private:
    EditorKernel& kernel_;
    CraServiceDialogs& dialogs_;
};

}  // namespace korvan
