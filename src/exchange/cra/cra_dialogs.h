// What the CRA exchanges ask of the windows: whom a request is for, the token of the preparer's sign-in,
// and a window for the progress log. The windows implement it; the exchanges never see a widget.
//
// A choice is nothing when the preparer cancelled or the sign-in ended without a token. The token is a
// secret: it is passed on to the host and never logged or shown.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvan {

class CBatchProgressDlg;

enum class CraService { Notices, TaxData };

// What the corporation dialog asks for.
enum class CraCorporationKind { Data = 19, Notice = 21 };

// The rows that the preparer left checked, in the dialog's order.
struct CraIndividualsChoice {
    std::vector<int> clientIds;
    std::vector<std::string> sins;  // the digits of each, as "%d"
    std::string token;
};

struct CraCorporationChoice {
    std::string businessNumber;  // as the dialog showed it
    std::string token;
};

class CraServiceDialogs {
public:
    virtual ~CraServiceDialogs() = default;

    // The rows are the family of `clientId` when the list is empty, else the listed clients.
    virtual std::optional<CraIndividualsChoice> ChooseIndividuals(CraService service, int clientId,
                                                                  std::span<const int> clientIds) = 0;
    virtual std::optional<CraCorporationChoice> ChooseCorporation(CraCorporationKind kind, int clientId) = 0;
    // A new window, shown at once. The windows own it, and it outlives the exchange.
    virtual CBatchProgressDlg& OpenProgressWindow() = 0;
};

}  // namespace korvan
