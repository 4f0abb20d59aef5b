/*
 * Works out how badly a value is needed at an address. A level fixed in the dictionary wins; a
 * zero there passes the question to RequiredLevel, which picks a table by return type and reads
 * other values of the return. An empty optional from a table means that no rule exists, while 0
 * means that a rule exists and asks for nothing now. GetKwRequiredLevel folds both into 0, and
 * MayBeRequired keeps them apart so that a keyword whose level varies by row is not passed over.
 */
#include "checks/required_level.h"

#include <optional>

#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"

namespace korvan {
namespace {

// An unmet rule gives 0 and not an empty optional, which keeps its keyword known to MayBeRequired.
constexpr int LevelIf(bool required, int level) {
    return required ? level : 0;
}

class RequiredLevel : ReturnQueries {
public:
    RequiredLevel(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) : ReturnQueries(taxReturn), at_(at) {}

    // Nothing for a keyword that no rule here speaks of.
    std::optional<int> Of(int keyword) const {
        return isT1()   ? GetT1RequiredLevel(keyword)
               : isT3() ? GetT3RequiredLevel(keyword)
                        : GetBusinessRequiredLevel(keyword);
    }

private:
    MemberRole role() const { return GetMemberRole(taxReturn()); }

    std::optional<int> GetT1RequiredLevel(int keyword) const {
        switch (keyword) {
        case kw::Sin: return LevelIf(IsOneOf(role(), MemberRole::Head, MemberRole::Spouse), 2);
        case kw::LastName:
        case kw::FirstName:
        case kw::BirthDate:
        case kw::MaritalStatus:
        case kw::Sex:
        case kw::Province:
        case kw::ClientLanguage:
        case kw::Role: return 2;
        case 1016:
        case 1017:
        case kw::PostalCode:
        case 7001: return LevelIf(role() == MemberRole::Head, 1);
        case 7008: return LevelIf(IsLoneQuebecHead(), 2);
        case 16820: return LevelIf(taxYear() <= 2022 && Needs16820(), 2);
        default: return std::nullopt;
        }
    }

    bool IsLoneQuebecHead() const {
        // All of these must hold at once: marital status 2 or 7, or anything in 12819 or 12174,
        // ends the requirement.
        return taxReturn().client.singleMember && values(kw::Province).code() == 1 &&
               GetMemberRoleCode(taxReturn()) == 1 && !IsOneOf(values(kw::MaritalStatus).code(), 2, 7) &&
               values(12819).isBlank() && values(12174).isBlank();
    }

    bool Needs16820() const {
        if (role() == MemberRole::None)
            return false;
        // Code 16 in 7001 settles the answer by province alone: 12 or 18 needs the value, 13 does
        // not, and the rule for members without an address is not reached.
        if (const int province = values(kw::Province).code(); values(7001).code() == 16)
            return (province >= 1 && province <= 12) || province == 18;
        // A member without an address lives at the head's.
        return role() != MemberRole::Head && !values(7001).hasValue() &&
               taxReturn().CheckRelatedClientRecord(taxReturn().client.clientId);
    }

    std::optional<int> GetT3RequiredLevel(int keyword) const {
        switch (keyword) {
        case 30217:
            // The link id of the address limits the search in 30139, so the level can differ
            // between linked rows of one return.
            return LevelIf(
                taxYear() >= 2023 && values(30139).under(at_.linkId) && values(31361).holds(1, 2, 4, 5), 2);
        case 30884: return LevelIf(values(30868).holds(6, 7, 8), 1);
        case 31361:
        case 31362:
        case 31363:
        case 31364:
        case 31380:
        case 31395:
        case 31401:
        case 31402:
            // Both halves cover 2023, when codes 1, 2 and 3 all ask for the value. In 2022 only
            // code 1 does, in 2024 only 2 and 3.
            return LevelIf((taxYear() <= 2023 && values(31365).holds(1)) ||
                               (taxYear() >= 2023 && values(31365).holds(2, 3)),
                           2);
        case 31365: return LevelIf(!IsExemptFrom31365(), taxYear() < 2023 ? 1 : 2);
        case 31443:
        case 31444:
        case 31445:
        case 31446:
        case 31447: return LevelIf(taxYear() >= 2023 && values(31365).holds(1, 3), 2);
        default: return std::nullopt;
        }
    }

    bool IsExemptFrom31365() const {
        const Values kind = values(30243);
        // Code 13 exempts by itself up to 2023 and needs code 2 in 30892 from 2024. Code 20
        // exempts only from 2023 and together with code 13 in 30629.
        return kind.holds(6, 7, 10, 11, 12, 21, 23, 24, 25, 26, 31, 35, 36, 37, 40) ||
               (kind.holds(13) && (taxYear() < 2024 || values(30892).holds(2))) ||
               (taxYear() > 2022 &&
                (values(30044).holds(39, 40) || (kind.holds(20) && values(30629).holds(13))));
    }

    std::optional<int> GetBusinessRequiredLevel(int keyword) const {
        switch (keyword) {
        case kw::LastName:
        case kw::ClientLanguage:
        case kw::YearEnd:
        case 20500:
        case 22050: return 2;
        case 20080:
        case 20290: return LevelIf(isT2(), 2);
        case 20170:
        // Only the first row is asked for; an address with occurrence 0, which stands for the
        // whole return, gets level 0.
        case 20530: return LevelIf(at_.occurrence == 1, 1);
        case 20676: return LevelIf(isT2() && values(21805).inOrAnywhere(at_.occurrence).holds(2), 1);
        // The one rule here that gives level 3. The exempting code of 20500 is 16 on a T2 and 7 on
        // the other business returns.
        case 26901: return LevelIf(!values(20500).holds(isT2() ? 16 : 7), 3);
        case 28396:
            return LevelIf(isT2() && (!values(20500).holds(16) || values(kw::Jurisdiction).holds(2)), 2);
        default: return std::nullopt;
        }
    }

    // Held by reference, so the address must outlive this object. Both functions below use the
    // object within a single expression, which keeps even a temporary address alive long enough.
    const tagKwDataIdx_s& at_;
};

}  // namespace

int GetKwRequiredLevel(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[at.kwIndex];
    return keyword.requiredLevel != 0 ? keyword.requiredLevel
                                      : RequiredLevel(taxReturn, at).Of(keyword.number).value_or(0);
}

bool MayBeRequired(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDefinition& keyword = taxReturn.dictionary()[kwIndex];
    // An address with occurrence 0 will do, because the keyword alone decides whether a table has
    // a rule; the address only changes the level. A new rule must keep to this and return 0, not
    // an empty optional, when it does not apply.
    return keyword.requiredLevel != 0 ||
           RequiredLevel(taxReturn, InitKwDataIdx(kwIndex, 0)).Of(keyword.number).has_value();
}

}  // namespace korvan
