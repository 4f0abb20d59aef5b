// Whom a CRA request is for, as the service dialogs list it before the preparer signs in.
//
// The dialogs for individuals show up to ten people, each with a check box that starts checked; the
// identifier list of the ticket request names the checked ones. In the tax-data dialog a number that
// does not have nine digits (one with a leading zero) is shown as wrong and cannot be checked. The
// corporation dialog shows one corporation's name and business number.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvan {

class CFamFile;
class CZqDb;
class FlatLibrary;

struct CraClientRow {
    std::string name;       // "LAST, GIVEN"
    std::string sinText;    // "ddd-ddd-ddd"
    std::string sinDigits;  // the number as "%d"
    int clientId = 0;
    bool checked = true;
    bool choosable = true;
    bool wrongSin = false;  // shown white on red
};

class CraClientRows {
public:
    static constexpr std::size_t kMostRows = 10;
    static constexpr std::size_t kLongestIdentifierList = 255;
    static constexpr std::size_t kSinLength = 9;

    // Only the tax-data dialog refuses a number without nine digits.
    explicit CraClientRows(bool needsNineDigits) : needsNineDigits_(needsNineDigits) {}

    // The client first, then the other members in the family's order. Nobody without a number or set aside
    // for the tax year.
    void FillFromFamily(const CFamFile& family, int clientId);
    // In the list's order. What the database knows; someone set aside for the year is left out.
    void FillFromClientList(const CZqDb& database, std::span<const int> clientIds, int taxYear);

    const std::vector<CraClientRow>& rows() const { return rows_; }
    void SetChecked(std::size_t row, bool checked);
    bool canAccept() const;
    // OK looks at the first row only.
    bool firstSinIsShort() const { return rows_.empty() || rows_.front().sinText.size() < kSinLength; }

    // "<Sin>" digits "</Sin>" for each checked row, as long as the list stays within its length.
    std::string IdentifierList() const;
    std::vector<int> CheckedClientIds() const;
    std::vector<std::string> CheckedSins() const;

private:
    void Add(const std::string& nameRecord, int sin, int clientId);

    bool needsNineDigits_;
    std::vector<CraClientRow> rows_;
};

struct CraCorporation {
    std::string name;
    std::string businessNumber;
};

// From the corporation's permanent record in the latest of its family files from the tax year back four
// years. Nothing when none is found.
std::optional<CraCorporation> LoadCorporation(FlatLibrary& flat, int clientId, int taxYear);

}  // namespace korvan
