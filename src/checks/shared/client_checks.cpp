// Checks of what surrounds a return: the client's standing, its attached files and the firm's setup.
#include "checks/chk.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kAttachmentMissing = 48;
constexpr int kBadSetupIdentifier = 129;
constexpr int kInactiveClient = 982;

// Counts over all the attachment keywords together, not for each.
constexpr std::size_t kMostMissingAttachments = 10;

std::vector<tagKwDataIdx_s> MissingAttachmentList(const TaxReturn& taxReturn) {
    std::vector<tagKwDataIdx_s> missing;
    for (const int keyword : {15048, 12340, 15151})
        for (const KwDataItem& item : taxReturn.values(keyword))
            if (missing.size() < kMostMissingAttachments &&
                !FileExists(MakeAttachmentPath(taxReturn, item.value)))
                missing.push_back(item.address());
    return missing;
}

bool IsIdentificationNumber(std::string_view text) {
    return text.size() == 10 && TenDigitCheckDigitOk(text);
}

bool IsPreparerNumber(std::string_view text) {
    // A letter and six digits of which the last two are not both zero: A123401 has the right form,
    // A123400 does not. The length test comes first and protects the reading of text[0].
    return text.size() == 7 && IsLetter(text[0]) && IsAllDigits(text.substr(1)) && !text.ends_with("00");
}

bool IsEnterpriseNumber(std::string_view text) {
    // The first two digits must be the same and one of 1, 2, 3 or 8, so 11 and 88 can start a
    // number and 12 cannot. The check digit covers the last eight digits only.
    return text.size() == 10 && IsAllDigits(text) && text[0] == text[1] && IsOneOf(text[0], "1238") &&
           CheckLuhnDigits(text.substr(2));
}

struct SetupIdentifier {
    std::size_t item;
    // In each entry below this is one more than the length its test accepts.
    std::size_t width;
    bool (*isValid)(std::string_view);
};

constexpr SetupIdentifier kSetupIdentifiers[] = {
    {921, 11, IsIdentificationNumber},
    {10934, 8, IsPreparerNumber},  // no keywords
    {910, 11, IsEnterpriseNumber},
};

}  // namespace

std::optional<int> Chk::inactiveKeyword() const {
    const int activeCode = isT3() ? 9 : 11;
    const Values reason = values(14431);
    // Either keyword can make the client inactive: a reason other than the active code, or any
    // value in 1002. A blank reason counts as active.
    if ((!reason.hasValue() || reason.holds(activeCode)) && !values(1002).hasValue())
        return std::nullopt;
    // When both are filled, 14431 is the one named.
    return reason.hasValue() ? 14431 : 1002;
}

void Chk::CheckInactiveClient() {
    if (const std::optional<int> keyword = inactiveKeyword())
        AddMessageKw(Report::Error, *keyword, kInactiveClient);
}

void Chk::CheckMissingAttachments() {
    if (isT1())
        for (const tagKwDataIdx_s& at : MissingAttachmentList(taxReturn()))
            AddMessage(Report::Warning, at, kAttachmentMissing);
}

void Chk::CheckSetupIdentifiers() {
    const auto isBad = [&](const SetupIdentifier& identifier) {
        // A setup item that is absent reads as empty, and an empty one is not held against the
        // firm.
        const std::string text = utility().setup().ReadText(identifier.item, identifier.width).value_or("");
        return !text.empty() && !identifier.isValid(text);
    };
    // One warning is given however many identifiers are bad, since the search stops at the first.
    if (taxYear() >= 2019 && std::ranges::any_of(kSetupIdentifiers, isBad))
        AddMessageAt(Report::Warning, kw::LastName, 0, 0, kBadSetupIdentifier);
}

}  // namespace korvan
