// The user's rights and habits, from the host's setup. The language and the program version are among
// the KernelGlobals.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/text/numbers.h"

namespace korvan {

// The bits of the access word.
enum class UserRight : std::uint16_t {
    SeeAllClients = 0x0001,  // every client that is not restricted
    UseEditor = 0x0004,
    Override = 0x0010,
    Verify = 0x0400,
};

// The bits of the option word. Each spares the preparer a question before a keyword is entered.
enum class SetupOption : std::uint16_t { Keyword25094 = 0x0001, Keyword27525 = 0x0010, AskingKind = 0x0040 };

enum class EntryMode : std::uint8_t { Capitals = 1, AsTyped = 2, CapitalFirstLetter = 3 };

struct EditorSettings {
    int familyId = 0;  // of the open family
    EntryMode entryMode = EntryMode::Capitals;
    std::uint16_t accessWord = 0;  // no rights until the setup grants them
    std::uint16_t optionWord = 0;
    std::string officeCode;  // four characters, padded with blanks
    std::string accessCodes;
    char reportMode = ' ';
    bool reportTrace = false;
    bool secondReportFlag = false;
    std::string dataFolderPath;  // at most 63 characters
    char decimalSeparator = '.';
    char thousandsSeparator = ',';  // NUL for none

    NumberFormat numberFormat() const { return {decimalSeparator, thousandsSeparator}; }
    bool grants(UserRight right) const { return (accessWord & static_cast<std::uint16_t>(right)) != 0; }
    bool has(SetupOption option) const { return (optionWord & static_cast<std::uint16_t>(option)) != 0; }
    // Whether error reports are shown and diagnostic copies written.
    bool isDiagnostic() const { return reportMode == 'D' || reportTrace; }
};

}  // namespace korvan
