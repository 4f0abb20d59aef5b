#include "platform/local/local_setup.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace korvan {
namespace {

constexpr std::size_t kSize = LocalSetup::kSize;

constexpr std::size_t kReturnTypeItem = 776;
constexpr std::size_t kComparisonModeItem = 845;
constexpr std::size_t kLowestClientNumberItem = 902;
constexpr std::size_t kHighestClientNumberItem = 906;
constexpr std::size_t kOfficeCodeItem = 980;
constexpr std::size_t kProgramVersionItem = 984;
constexpr std::size_t kAccessWordItem = 986;
constexpr std::size_t kAutosaveItem = 996;
constexpr std::size_t kLastProgramYearItem = 1056;
constexpr std::size_t kLanguageItem = 1062;
constexpr std::size_t kTaxYearItem = 2130;
constexpr std::size_t kBlockedKeywordsItem = 16000;

constexpr std::size_t kBlockedKeywordsSize = UtilityLibrary::kMostBlockedKeywords * sizeof(std::int16_t);
constexpr std::uint16_t kEveryRight = 0xFF7F;

struct TextItem {
    std::size_t offset;
    std::string_view text;
};

constexpr TextItem kDefaultTexts[] = {
    {804, "01"},          {840, "01"}, {842, "01"},  // codes given to new clients
    {815, "3"},           {816, "4"},                // 1,234.56 in English and 1 234,56 in French
    {844, "1"},                                      // new clients correspond in English
    {846, "1"},                                      // repeated lines are sorted
    {854, "2"},                                      // entry mode
    {896, "1"},                                      // a SIN that another client has is pointed out
    {993, " "},                                      // no diagnostic reports
    {5042, "./"},                                    // the data folder is the data root
    {5940, "3"},                                     // how strictly filed returns are guarded
    {kLanguageItem, "E"},
};

Bytes DefaultSetup() {
    Bytes setup(kSize);
    for (const auto& [offset, text] : kDefaultTexts)
        StoreTextAt(setup, offset, text.size(), text, ' ');
    StoreAt<std::uint8_t>(setup, kReturnTypeItem, static_cast<std::uint8_t>(ReturnType::T1));
    StoreAt<std::uint8_t>(setup, kComparisonModeItem, 1);
    StoreAt<std::uint8_t>(setup, kAutosaveItem, 1);
    StoreAt<std::int32_t>(setup, kLowestClientNumberItem, 1);
    StoreAt<std::int32_t>(setup, kHighestClientNumberItem, 99'999'999);
    StoreAt<std::int16_t>(setup, kProgramVersionItem, LocalSetup::kProgramVersion);
    StoreAt<std::uint16_t>(setup, kAccessWordItem, kEveryRight);
    StoreAt<std::int16_t>(setup, kLastProgramYearItem, LocalSetup::kLastProgramYear);
    StoreAt<std::int16_t>(setup, kTaxYearItem, LocalSetup::kLastProgramYear - 1);
    return setup;
}

bool Fits(std::size_t offset, std::size_t length) {
    return offset <= kSize && length <= kSize - offset;
}

// A missing setup is made whole under a name of its own and only then put in place, and never over one
// that another workstation put there meanwhile. So a setup file that is there was never a half-made new
// one: when it is empty or short, a fault has cut it. One that could not be made, as on a full disk, stays
// missing, to be made at the next start.
const std::filesystem::path& MadeIfMissing(const std::filesystem::path& file) {
    if (FileExists(file))
        return file;
    std::filesystem::path draft = file;
    draft += fmt::format(".new-{}", ::getpid());
    if (WriteWholeFile(draft, DefaultSetup())) {
        // A file system without hard links can still rename.
        if (::link(draft.c_str(), file.c_str()) != 0 && errno != EEXIST && !FileExists(file))
            static_cast<void>(::rename(draft.c_str(), file.c_str()));
    }
    RemoveFile(draft);
    return file;
}

}  // namespace

LocalSetup::LocalSetup(const std::filesystem::path& file, const Faults& faults)
    : file_(MadeIfMissing(file), OpenFile::Create::No), faults_(faults) {
    if (!file_.Lock(OpenFile::Wait::Yes))
        return;
    if (const std::optional<Bytes> whole = file_.Read(0, kSize); whole && whole->size() < kSize)
        cutSize_ = whole->size();
    file_.Unlock();
}

std::optional<Bytes> LocalSetup::Read(std::size_t offset, std::size_t length) const {
    if (faults_.setupReads || faults_.setupReadAt == offset || !Fits(offset, length))
        return std::nullopt;
    std::optional<Bytes> bytes = file_.Read(offset, length);
    if (bytes && bytes->size() < length)
        return std::nullopt;
    return bytes;
}

bool LocalSetup::Write(std::size_t offset, ByteSpan bytes) {
    return !faults_.setupWrites && !cutSize_ && Fits(offset, bytes.size()) && file_.Write(offset, bytes);
}

ReturnType LocalSetup::returnType() const {
    const auto type = static_cast<ReturnType>(ReadNumber<std::uint8_t>(kReturnTypeItem).value_or(0));
    return type >= ReturnType::T1 && type <= ReturnType::T5013 ? type : ReturnType::T1;
}

int LocalSetup::taxYear() const {
    return ReadNumber<std::int16_t>(kTaxYearItem).value_or(0);
}

Language LocalSetup::language() const {
    return ReadChar(kLanguageItem) == static_cast<char>(Language::French) ? Language::French
                                                                          : Language::English;
}

int LocalSetup::programVersion() const {
    return ReadNumber<std::int16_t>(kProgramVersionItem).value_or(0);
}

int LocalSetup::lastProgramYear() const {
    return ReadNumber<std::int16_t>(kLastProgramYearItem).value_or(0);
}

unsigned LocalSetup::accessWord() const {
    return ReadNumber<std::uint16_t>(kAccessWordItem).value_or(0);
}

std::vector<int> LocalSetup::blockedKeywords() const {
    const Bytes list = Read(kBlockedKeywordsItem, kBlockedKeywordsSize).value_or(Bytes{});
    std::vector<int> keywords;
    for (ByteReader reader(list); !reader.atEnd();)
        if (const int keyword = reader.i16(); keyword > 0)
            keywords.push_back(keyword);
    return keywords;
}

bool LocalSetup::SetReturnType(ReturnType type) {
    return WriteNumber<std::uint8_t>(kReturnTypeItem, static_cast<std::uint8_t>(type));
}

bool LocalSetup::SetTaxYear(int year) {
    return WriteNumber<std::int16_t>(kTaxYearItem, static_cast<std::int16_t>(year));
}

bool LocalSetup::SetLanguage(Language language) {
    return WriteChar(kLanguageItem, static_cast<char>(language));
}

bool LocalSetup::SetProgramVersion(int version) {
    return WriteNumber<std::int16_t>(kProgramVersionItem, static_cast<std::int16_t>(version));
}

bool LocalSetup::SetAccessWord(unsigned word) {
    return WriteNumber<std::uint16_t>(kAccessWordItem, static_cast<std::uint16_t>(word));
}

bool LocalSetup::SetOfficeCode(std::string_view code) {
    return WriteText(kOfficeCodeItem, 4, code);
}

bool LocalSetup::SetBlockedKeywords(std::span<const int> keywords) {
    if (keywords.size() > UtilityLibrary::kMostBlockedKeywords)
        return false;
    ByteWriter list;
    for (const int keyword : keywords)
        list.i16(keyword);
    return Write(kBlockedKeywordsItem, list.zeros(kBlockedKeywordsSize - list.size()).data());
}

}  // namespace korvan
