// What rules may know of other people's saved returns. The records layer reads it for them.
#pragma once

#include <string>

#include "kernel/store/current_client.h"

namespace korvan {

// The saved return of the open member's spouse or head. Everything is empty without a partner.
struct PartnerFacts {
    int partnerId = 0;
    MemberRole ownRole = MemberRole::None;
    int age = 0;
    int roleCode = 0;
    int sexCode = 0;
    int maritalCode = 0;
    std::string sin;
    std::string postalCode;
    bool inactive = false;
    bool deceasedOrInactive = false;

    bool has13990Or14056 = false;
    bool has13413 = false;
    bool has13990Codes14To16 = false;
    bool has14038 = false;
    bool has12508Code1Or2 = false;
    bool has15043 = false;
    bool has15085 = false;
};

class FamilyFacts {
public:
    virtual ~FamilyFacts() = default;

    virtual const PartnerFacts& LoadPartnerFacts() = 0;
    // False also when that client's record cannot be read.
    virtual bool CheckRelatedClientRecord(int clientId) = 0;
};

}  // namespace korvan
