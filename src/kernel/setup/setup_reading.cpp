#include "kernel/setup/setup_reading.h"

#include <algorithm>

#include "kernel/setup/editor_settings.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/setup/preferences.h"
#include "kernel/text/masks.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/utility.h"

namespace korvan {
namespace {

struct TextItem {
    std::size_t offset;
    std::size_t width;
};

// The byte offsets of the setup's items.
namespace item {
constexpr TextItem kDate{758, 11};
constexpr std::size_t kReturnType = 776;
constexpr std::size_t kDigit803 = 803;
constexpr TextItem kCode804{804, 2};
constexpr std::size_t kEnglishNumberFormat = 815;
constexpr std::size_t kFrenchNumberFormat = 816;
constexpr TextItem kCode840{840, 2};
constexpr TextItem kProvince{842, 2};
constexpr std::size_t kCode844 = 844;
constexpr std::size_t kComparisonMode = 845;
constexpr std::size_t kSortOption = 846;
constexpr std::size_t kEntryMode = 854;
constexpr std::size_t kComparisonClient = 855;
constexpr std::size_t kDuplicateSinCheck = 896;
constexpr std::size_t kLowestClientNumber = 902;
constexpr std::size_t kHighestClientNumber = 906;
constexpr TextItem kOfficeCode{980, 4};
constexpr std::size_t kProgramVersion = 984;
constexpr std::size_t kAccessWord = 986;
constexpr std::size_t kReportFlag = 992;
constexpr std::size_t kReportMode = 993;
constexpr std::size_t kModeDigit = 1010;
constexpr std::size_t kOptionWord = 1012;
constexpr std::size_t kLastProgramYear = 1056;
constexpr std::size_t kLanguage = 1062;
constexpr std::size_t kTaxYear = 2130;
constexpr TextItem kPreparerData[] = {{2302, 10}, {2343, 10}, {2384, 10}, {2425, 1}, {2426, 8}};
constexpr TextItem kPhone{2434, 20};
constexpr TextItem kText1017{3534, 51};
constexpr TextItem kDataFolder{5042, 64};
constexpr std::size_t kByte5774 = 5774;
constexpr std::size_t kResidence = 5940;
constexpr TextItem kAccessCodes{8625, 52};
}  // namespace item

// The comparison client's item holds plan * kPlanFactor + client.
constexpr int kPlanFactor = 100000000;
constexpr int kFirstDarurOravuYear = 2003;

constexpr int kBlockedInEdition2[] = {13095, 15075, 12833, 14996, 15051, 15052, 15067, 15068, 15026,
                                      15027, 15028, 15029, 15030, 15031, 15039, 12705, 15040};

std::optional<Language> LanguageOf(char letter) {
    return IsOneOf(letter, "EF") ? std::optional(static_cast<Language>(letter)) : std::nullopt;
}

// The modes that show downloaded data, a transfer file or a template do not outlive a run.
RhsMode LastingMode(RhsMode mode) {
    using enum RhsMode;
    const bool passing =
        mode == QuebecTaxData || mode == CraTaxData || mode == TransferFile || mode == FirstTemplate;
    return passing ? None : mode;
}

class SetupReader {
public:
    SetupReader(const EditorHostContext_t& host, SetupReading reading, KernelGlobals& globals,
                EditorSettings& settings)
        : host_(host),
          setup_(*host.setup),
          first_(reading == SetupReading::First),
          globals_(globals),
          settings_(settings) {}

    bool Read() {
        const bool read = ReadItems();
        ReadProfile();
        return read;
    }

private:
    bool ReadItems() {
        if (!ReadReturnType())
            return false;
        ReadNewClientDefaults();
        ReadEntryOptions();
        ReadComparisonClient();
        if (!ReadResidence())
            return false;
        ReadUser();
        ReadFirm();
        ReadOptionWord();
        ReadBlockedKeywords();
        if (!first_)
            return true;
        ReadProgram();
        ReadTaxYear();
        ReadLanguage();
        ReadNumberFormat();
        return ReadDataFolder();
    }

    std::optional<std::string> Text(TextItem item) const { return setup_.ReadText(item.offset, item.width); }
    void Take(TextItem item, std::string& into) const { into = Text(item).value_or(into); }
    template <typename Stored, typename Field>
    void Take(std::size_t offset, Field& into) const {
        if (const std::optional<Stored> value = setup_.ReadNumber<Stored>(offset))
            into = *value;
    }

    bool ReadReturnType() {
        const int type = setup_.ReadNumber<std::uint8_t>(item::kReturnType).value_or(0);
        if (type < static_cast<int>(ReturnType::T1) || type > static_cast<int>(ReturnType::T5013))
            return false;
        if (first_)
            globals_.returnType = static_cast<ReturnType>(type);
        return true;
    }

    void ReadNewClientDefaults() {
        Take(item::kCode804, globals_.defaultCode804);
        Take(item::kCode840, globals_.defaultCode840);
        Take(item::kText1017, globals_.defaultText1017);
        Take(item::kProvince, globals_.defaultProvinceCode);
        Take<char>(item::kCode844, globals_.defaultCode844);
        Take<std::int32_t>(item::kLowestClientNumber, globals_.newClientNumberLow);
        Take<std::int32_t>(item::kHighestClientNumber, globals_.newClientNumberHigh);
    }

    void ReadEntryOptions() {
        Take(item::kDate, globals_.setupDate);
        if (const std::optional<char> digit = setup_.ReadChar(item::kDigit803))
            globals_.setupDigit803 = *digit - '0';
        if (const std::optional<char> option = setup_.ReadChar(item::kSortOption))
            globals_.sortAfterLoad = *option != '2';
        if (const std::optional<char> mode = setup_.ReadChar(item::kEntryMode))
            settings_.entryMode =
                IsOneOf(*mode, "13") ? static_cast<EntryMode>(*mode - '0') : EntryMode::AsTyped;
        if (const std::optional<char> check = setup_.ReadChar(item::kDuplicateSinCheck))
            globals_.checkDuplicateSin = *check == '1';
        if (const std::optional<char> digit = setup_.ReadChar(item::kModeDigit))
            globals_.statusReport = IsOneOf(*digit, "3478");
        if (globals_.returnType == ReturnType::T2)
            Take<std::uint8_t>(item::kByte5774, globals_.setupByte5774);
    }

    // A comparison with another client that stands keeps its client: the shared setup may have been
    // written since by a workstation that compared someone else.
    void ReadComparisonClient() {
        if (!first_ && NamesOtherClient(globals_.rhsMode))
            return;
        if (const std::optional<std::int32_t> packed =
                setup_.ReadNumber<std::int32_t>(item::kComparisonClient)) {
            globals_.rhsClientId = *packed % kPlanFactor;
            globals_.rhsPlan = *packed / kPlanFactor;
        }
    }

    bool ReadResidence() {
        const std::optional<char> code = setup_.ReadChar(item::kResidence);
        if (code)
            globals_.residenceCode = IsOneOf(*code, "1234") ? *code : '3';
        return code.has_value();
    }

    void ReadUser() {
        Take(item::kAccessCodes, settings_.accessCodes);
        Take(item::kOfficeCode, settings_.officeCode);
        settings_.officeCode = PadWithBlanks(settings_.officeCode, item::kOfficeCode.width);
        Take<std::uint16_t>(item::kAccessWord, settings_.accessWord);
    }

    void ReadFirm() {
        globals_.setupItemsComplete = std::ranges::none_of(
            item::kPreparerData, [this](TextItem item) { return Text(item).value_or("").empty(); });
        const std::string phone = Text(item::kPhone).value_or("");
        globals_.setupPhoneValid = phone.empty() || FitsMask(phone, "(514) 555-5555");
    }

    void ReadOptionWord() {
        Take<std::uint16_t>(item::kOptionWord, settings_.optionWord);
        globals_.setupOptionBit01 |= settings_.has(SetupOption::Keyword25094);
        globals_.setupOptionBit10 |= settings_.has(SetupOption::Keyword27525);
    }

    void ReadBlockedKeywords() {
        const UtilityLibrary& utility = *host_.utility;
        globals_.customEdition2 = utility.IsCustomVersion(2);
        globals_.customEdition6 = utility.IsCustomVersion(6);
        globals_.customEdition8 = utility.IsCustomVersion(8);

        std::vector<int>& blocked = globals_.blockedKeywords;
        blocked = utility.ReadBlockedKeywords();
        std::erase_if(blocked, [](int number) { return number <= 0; });
        if (globals_.customEdition6)
            blocked.push_back(12833);
        if (globals_.customEdition2 && !first_ && globals_.taxYear <= 2006)
            blocked.push_back(12503);
        if (globals_.customEdition2)
            std::ranges::copy(kBlockedInEdition2, std::back_inserter(blocked));
    }

    void ReadProgram() {
        if (const std::optional<std::uint8_t> mode = setup_.ReadNumber<std::uint8_t>(item::kComparisonMode))
            globals_.rhsMode = LastingMode(RhsMode{*mode});
        Take<std::int16_t>(item::kProgramVersion, globals_.programVersion);
        Take<std::int16_t>(item::kLastProgramYear, globals_.lastProgramYear);
        const std::optional<char> flag = setup_.ReadChar(item::kReportFlag);
        settings_.reportTrace = flag == 'T';
        settings_.secondReportFlag = flag == 'B';
        Take<char>(item::kReportMode, settings_.reportMode);
    }

    void ReadTaxYear() {
        if (const std::optional<std::uint16_t> year = setup_.ReadNumber<std::uint16_t>(item::kTaxYear))
            globals_.taxYear = *year % 100 + (*year % 100 < 80 ? 2000 : 1900);
        if ((globals_.returnType == ReturnType::T3 && globals_.taxYear < 2015) ||
            (globals_.returnType == ReturnType::T5013 && globals_.taxYear < 2014))
            globals_.setupOptionBit01 = globals_.setupOptionBit10 = false;
    }

    void ReadLanguage() {
        const Language secondChoice = LanguageOf(globals_.defaultCode844).value_or(Language::English);
        globals_.language = LanguageOf(setup_.ReadChar(item::kLanguage).value_or('E')).value_or(secondChoice);
    }

    void ReadNumberFormat() {
        const std::optional<char> format =
            setup_.ReadChar(globals_.isFrench() ? item::kFrenchNumberFormat : item::kEnglishNumberFormat);
        if (!format)
            return;
        settings_.decimalSeparator = IsOneOf(*format, "24") ? ',' : *format == '5' ? ' ' : '.';
        settings_.thousandsSeparator = IsOneOf(*format, "45") ? ' ' : *format == '3' ? ',' : '\0';
    }

    bool ReadDataFolder() {
        const std::optional<std::string> folder = Text(item::kDataFolder);
        if (!folder)
            return false;
        settings_.dataFolderPath = CopyBounded(*folder, item::kDataFolder.width);
        globals_.dataFolder = ResolvePath(host_.dataRoot, settings_.dataFolderPath);
        return true;
    }

    void ReadProfile() {
        const auto value = [this](std::string_view key) {
            return host_.application->GetProfileInt(kEditorSection, key, 0);
        };
        globals_.keywordsUpper = value("KeywordsUpper") == 1;
        globals_.gifiTotals = value("gifi_totals") != 0;
        globals_.colourScheme = value("ColourScheme");
        if (globals_.returnType == ReturnType::T1)
            globals_.familyColourT1 = value("FamilyColourT1") != 0;
        if (!first_)
            return;
        globals_.darurOravuRead = globals_.taxYear >= kFirstDarurOravuYear;
        const int preference = globals_.darurOravuRead
                                   ? GetUserPreference(host_, globals_.returnType, kDarurOravuPreference)
                                   : 0;
        globals_.darurOravuMode = preference != 0 ? preference : -1;
    }

    const EditorHostContext_t& host_;
    const SetupRecord& setup_;
    bool first_;
    KernelGlobals& globals_;
    EditorSettings& settings_;
};

}  // namespace

bool ReadSetup(const EditorHostContext_t& host, SetupReading reading, KernelGlobals& globals,
               EditorSettings& settings) {
    return host.setup != nullptr && SetupReader(host, reading, globals, settings).Read();
}

void WriteSetupOnClose(const EditorHostContext_t& host, const KernelGlobals& globals,
                       const EditorSettings& settings) {
    SetupRecord& setup = *host.setup;
    setup.WriteChar(item::kReportMode, settings.reportMode);
    if (!NamesOtherClient(globals.rhsMode))
        setup.WriteNumber<std::uint8_t>(item::kComparisonMode, static_cast<std::uint8_t>(globals.rhsMode));
    setup.WriteNumber<std::int32_t>(item::kComparisonClient,
                                    globals.rhsPlan * kPlanFactor + globals.rhsClientId);
    if (globals.taxYear >= kFirstDarurOravuYear)
        SetUserPreference(host, globals.returnType, kDarurOravuPreference, globals.darurOravuMode);
}

}  // namespace korvan
