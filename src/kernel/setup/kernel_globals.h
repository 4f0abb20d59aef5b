// What the host's setup says about the open set of returns, and the little editor-wide state beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"

namespace korvan {

// Which data is shown beside the open return. The numbers are stored in the setup.
enum class RhsMode : std::uint8_t {
    Unset = 0,
    None = 1,
    PreviousYear = 2,
    PreviousYearCarriedForward = 3,
    ThisYear = 4,
    CarriedForward = 5,
    NextYear = 6,
    Spouse = 7,
    OtherClient = 8,
    ThirdYearRecord = 9,
    FirstPlan = 10,
    LastPlan = 15,
    OtherClientPreviousYear = 16,
    OtherClientNextYear = 17,
    QuebecTaxData = 18,
    CraTaxData = 19,
    TransferFile = 40,
    FirstTemplate = 50,
};

constexpr bool NamesOtherClient(RhsMode mode) {
    return mode == RhsMode::OtherClient || mode == RhsMode::OtherClientPreviousYear ||
           mode == RhsMode::OtherClientNextYear;
}

// The modes whose source the preparer names in a dialog before anything is loaded.
constexpr bool AsksForItsSource(RhsMode mode) {
    return mode == RhsMode::OtherClient || mode == RhsMode::TransferFile || mode >= RhsMode::FirstTemplate;
}

struct KernelGlobals {
    ReturnType returnType = ReturnType::T1;
    int taxYear = 0;
    int programVersion = 0;
    int lastProgramYear = 0;
    Language language = Language::English;
    std::filesystem::path systemFolder;
    std::filesystem::path dataFolder;  // the setup's data folder, resolved under the host's data root
    // The custom editions that the editor treats differently.
    bool customEdition2 = false;
    bool customEdition6 = false;
    bool customEdition8 = false;

    int currentPlan = 0;  // 0 the return itself, 1 to 6 plans A to F
    RhsMode rhsMode = RhsMode::Unset;
    int rhsClientId = 0;
    // Who had that number when it was chosen: the member stamp, once loaded; 0 until then.
    int rhsClientStamp = 0;
    int rhsPlan = 0;
    int darurOravuMode = 0;  // positive when on; -1 once switched off
    bool darurOravuRead = false;

    // For new clients.
    int newClientNumberLow = 1;
    int newClientNumberHigh = 99999999;
    std::string defaultProvinceCode = "01";
    std::string defaultCode840 = "01";
    std::string defaultCode804 = "01";
    std::string defaultText1017;
    char defaultCode844 = '1';

    // Setup items that single rules consult.
    char residenceCode = '\0';  // '1' to '4'
    std::string setupDate;      // item 758
    int setupDigit803 = 0;
    int setupByte5774 = 0;           // T2 only
    bool sortAfterLoad = true;       // item 846
    bool checkDuplicateSin = false;  // item 896
    bool statusReport = false;       // item 1010
    bool setupItemsComplete = true;  // the firm's preparer data
    bool setupPhoneValid = true;
    bool setupOptionBit01 = false;
    bool setupOptionBit10 = false;
    // The keyword numbers that the setup and the edition block.
    std::vector<int> blockedKeywords;

    // From the profile.
    bool keywordsUpper = false;
    bool gifiTotals = false;
    int colourScheme = 0;
    bool familyColourT1 = false;

    int taxYearShort() const { return taxYear % 100; }
    bool isFrench() const { return language == Language::French; }
    // The prefix of the return type's file names.
    std::string productPrefix() const {
        return returnType == ReturnType::T1 ? "ZQ" : "ZQ" + std::to_string(FormNumber(returnType));
    }
};

}  // namespace korvan
