// Who the editor is to a CRA service: the software identification and the service key. The dialogs ask for
// tickets with them and the exchanges download with them, so both choose them here.
//
// The keys come from the mapping files of the system folder ("zq1wef25", "zq2wef25") or, for the early
// tax years that the mapping files do not cover, from the host's settings. A key is a secret: it is never
// logged or shown. A key that cannot be found is empty, and the service refuses it.
#pragma once

#include <string>

#include "exchange/cra/cra_dialogs.h"
#include "platform/host.h"

namespace korvan {

class EditorKernel;

enum class CraServiceKind { Notices, TaxData, Corporation };

// The host's key setting of an early tax year lies in this profile section, under a name such as
// "2016 015T TestKey".
inline constexpr std::string_view kCraKeySection = "CRA service keys";

struct CraServiceIdentity {
    std::string softwareId;
    std::string serviceKey;
    GovernmentMessageId ticketMessage;
    GovernmentMessageId urlMessage;
    GovernmentMessageId downloadMessage;
};

CraServiceIdentity IdentifyCraService(const EditorKernel& kernel, CraServiceKind kind);

// A key that is not yet certified for use.
inline constexpr std::string_view kUncertifiedKey = "NOT CERTIFIED";

}  // namespace korvan
