/*
 * Builds the list of people from whom the preparer picks for a CRA request, and looks up a
 * corporation's name and number. One of the two fill methods replaces the rows, Add formats each
 * and bars those with an unusable SIN, and SetChecked changes the choice. The remaining row
 * methods read the checked rows, in row order. LoadCorporation stands apart and uses no rows.
 */
#include "exchange/cra/cra_client_rows.h"

#include "kernel/text/identifiers.h"
#include "platform/flat.h"
#include "records/client/family_queries.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

constexpr int kBusinessNumber = 20030;
constexpr int kCorporationName = 102;
constexpr int kYearsBack = 4;

}  // namespace

void CraClientRows::FillFromFamily(const CFamFile& family, int clientId) {
    rows_.clear();
    const CFamMemAllData* client = family.GetMemberById(clientId);
    if (!client)
        return;
    const auto add = [&](const CFamMemAllData& member) {
        const MemberIdentity identity = member.identity();
        if (identity.sin > 0 && !identity.IsInactive(family.taxYear()))
            Add(identity.name, identity.sin, member.clientId());
    };
    // The client goes first, ahead of the limit on rows, so a large family cannot crowd the client
    // out. The client must still pass the same test of SIN and activity as the others.
    add(*client);
    for (const CFamMemAllData* member : family.members())
        if (member != client && rows_.size() < kMostRows)
            add(*member);
}

void CraClientRows::FillFromClientList(const CZqDb& database, std::span<const int> clientIds, int taxYear) {
    rows_.clear();
    for (const int clientId : clientIds) {
        if (rows_.size() >= kMostRows)
            return;
        const std::optional<CZqDbRec> client = database.GetZqDbRec(clientId);
        if (!client || client->sin == 0)
            continue;
        // Being inactive rules a client out only when the database also has a summary record for
        // that tax year.
        if (database.GetSumRec(clientId, taxYear) && client->IsInactive(taxYear))
            continue;
        Add(client->name, client->sin, clientId);
    }
}

void CraClientRows::Add(const std::string& nameRecord, int sin, int clientId) {
    CraClientRow row{FormatNameRecord(nameRecord, ReturnType::T1), FormatSinGroups(sin), std::to_string(sin),
                     clientId};
    // The digits come from a number and so have no leading zeros: anything below 100,000,000 gives
    // eight at most. Such a row stays in the list, marked, but SetChecked will not check it.
    if (needsNineDigits_ && row.sinDigits.size() != kSinLength) {
        row.checked = false;
        row.choosable = false;
        row.wrongSin = true;
    }
    rows_.push_back(std::move(row));
}

// A row number out of range, or a row that cannot be chosen, is ignored without a word.
void CraClientRows::SetChecked(std::size_t row, bool checked) {
    if (row < rows_.size() && rows_[row].choosable)
        rows_[row].checked = checked;
}

bool CraClientRows::canAccept() const {
    return std::ranges::any_of(rows_, &CraClientRow::checked);
}

std::string CraClientRows::IdentifierList() const {
    std::string list;
    for (const CraClientRow& row : rows_) {
        const std::string identifier = "<Sin>" + row.sinDigits + "</Sin>";
        // An identifier that would pass the limit is left out whole, so the list never ends in a
        // cut element. One with nine digits takes 20 characters. A later, shorter one may still
        // fit.
        if (row.checked && list.size() + identifier.size() <= kLongestIdentifierList)
            list += identifier;
    }
    return list;
}

std::vector<int> CraClientRows::CheckedClientIds() const {
    std::vector<int> ids;
    for (const CraClientRow& row : rows_)
        if (row.checked)
            ids.push_back(row.clientId);
    return ids;
}

// Goes through the rows in the same order as CheckedClientIds, so equal positions in the two lists
// mean the same row.
std::vector<std::string> CraClientRows::CheckedSins() const {
    std::vector<std::string> sins;
    for (const CraClientRow& row : rows_)
        if (row.checked)
            sins.push_back(row.sinDigits);
    return sins;
}

std::optional<CraCorporation> LoadCorporation(FlatLibrary& flat, int clientId, int taxYear) {
    const std::optional<int> familyId = flat.database().GetFileId(clientId);
    if (!familyId)
        return std::nullopt;
    // Goes back from the tax year to four years earlier, so 2023 tries 2023 down to 2019. Only a
    // year whose file does not open is passed over.
    for (int year = taxYear; year >= taxYear - kYearsBack; --year) {
        const std::unique_ptr<CFamFile> family = flat.OpenFamFile(*familyId, year);
        if (!family)
            continue;
        const RecordData stored = family->GetClientRec(clientId, rec::Permanent);
        const std::optional<PermRecord> permanent =
            stored.present() ? PermRecord::Decode(stored.bytes) : std::nullopt;
        // The newest file that opens decides: if its permanent record is absent or does not
        // decode, older years are not tried.
        if (!permanent)
            return std::nullopt;
        // The header holds the name when the stream does not.
        return CraCorporation{ReadStreamKeywordText(permanent->stream, kCorporationName)
                                  .value_or(FormatNameRecord(permanent->header.name, ReturnType::T2)),
                              ReadStreamKeywordText(permanent->stream, kBusinessNumber).value_or("")};
    }
    return std::nullopt;
}

}  // namespace korvan
