#include "exchange/cra/cra_exchanges.h"

namespace korvan {

// The exchanges are being built: until then each one refuses, and sends nothing.
bool CraExchanges::ProcessNoaResponse(int, std::span<const int>) {
    return false;
}

bool CraExchanges::ProcessAutoFillResponse(int, std::span<const int>) {
    return false;
}

bool CraExchanges::ProcessCorporationDataResponse(int, CraCorporationKind) {
    return false;
}

bool CraExchanges::GetMarkedNOA(std::span<const int>) {
    return false;
}

bool CraExchanges::GetMarkedTDDData(std::span<const int>) {
    return false;
}

}  // namespace korvan
