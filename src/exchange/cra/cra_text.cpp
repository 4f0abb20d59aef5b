#include "exchange/cra/cra_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/sha256.h"
#include "kernel/text/strings.h"
#include "platform/batch_progress.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/transfer.h"
#include "platform/update.h"
#include "platform/utility.h"
#include "platform/xml.h"
#include "records/stream/keyword_stream.h"

namespace korvan {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

constexpr Phrase kInvalidXml{"Invalid XML format", "Format XML invalide"};

// Each is six characters, and stands for the Windows-1252 byte of the same code, but for the apostrophe.
constexpr std::string_view kEntityCodes[] = {
    "C0", "C2", "C4", "C6", "C7", "C8", "C9", "CA", "CB", "CC", "CE", "CF", "D2", "D4", "D6", "D9", "DB",
    "DC", "E0", "E2", "E6", "E7", "E8", "E9", "EA", "EB", "EE", "EF", "F2", "F4", "F6", "F9", "FB", "FC"};

std::optional<char> EntityCharacter(std::string_view entity) {
    if (entity.size() != 6 || !entity.starts_with("&#x") || entity[5] != ';')
        return std::nullopt;
    const std::string_view code = entity.substr(3, 2);
    if (code == "92")
        return '\'';
    if (std::ranges::find(kEntityCodes, code) == std::end(kEntityCodes))
        return std::nullopt;
    return static_cast<char>(std::stoi(std::string(code), nullptr, 16));
}

std::string_view Half(std::string_view record, std::size_t from, std::size_t length) {
    return from < record.size() ? TrimBlanks(record.substr(from, length)) : std::string_view();
}

}  // namespace

std::string FindNamespacePrefix(std::string_view text, std::string_view name, LogLines* log,
                                Language language) {
    for (const std::string_view end : {">", " "}) {
        const std::string pattern = fmt::format(":{}{}", name, end);
        const std::size_t b = text.find(pattern);
        if (b == kNowhere || b == 0)
            continue;
        const std::size_t c = text.find("<ns", b > 5 ? b - 5 : 0);
        if (c != kNowhere && c > 0 && c < b)
            return std::string(text.substr(c + 1, b - c));
    }
    if (log)
        log->push_back(kInvalidXml.in(language));
    return {};
}

std::string DecodeCharacterEntities(std::string_view text) {
    std::string decoded(text);
    for (std::size_t at = 0; (at = decoded.find("&#x", at)) != kNowhere;) {
        if (const std::optional<char> character = EntityCharacter(std::string_view(decoded).substr(at, 6)))
            decoded.replace(at, 6, 1, *character);
        else
            ++at;
    }
    return decoded;
}

std::string MakeTaxpayerKey(int sin) {
    std::string key = Sha256HexOfString(std::to_string(sin));
    std::ranges::transform(key, key.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c; });
    return key;
}

void CollectElementAttributes(XmlAttributeMap& attributes, const XmlDocument& document) {
    for (const XmlAttribute& attribute : document.GetAttribs())
        attributes.insert_or_assign(attribute.name, attribute.value);
}

XmlAttributeMap CollectNamespaceDeclarations(std::string_view text) {
    XmlAttributeMap declarations;
    for (std::size_t at = 0; (at = text.find("xmlns:", at)) != kNowhere;) {
        const std::size_t equals = text.find('=', at);
        const std::size_t open = equals == kNowhere ? kNowhere : text.find('"', equals);
        const std::size_t close = open == kNowhere ? kNowhere : text.find('"', open + 1);
        if (close == kNowhere)
            break;
        declarations.insert_or_assign(std::string(text.substr(at, equals - at)),
                                      std::string(text.substr(open + 1, close - open - 1)));
        at = close;
    }
    return declarations;
}

std::string ItemStartTag(std::string_view prefix, std::string_view wrapper,
                         const XmlAttributeMap& attributes) {
    std::string tag = fmt::format("<{}{}", prefix, wrapper);
    for (const auto& [name, value] : attributes)
        tag += fmt::format(" {}=\"{}\"", name, value);
    return tag + ">";
}

std::string ItemEndTag(std::string_view prefix, std::string_view wrapper) {
    return fmt::format("</{}{}>", prefix, wrapper);
}

std::string SimpleElement(std::string_view prefix, std::string_view name, std::string_view data) {
    return fmt::format("<{0}{1}>{2}</{0}{1}>", prefix, name, data);
}

std::string DownloadInfoElement(std::string_view prefix, std::string_view date) {
    return fmt::format("<{0}DownloadInfo>{1}</{0}DownloadInfo>", prefix,
                       SimpleElement(prefix, "DownloadDate", date));
}

LogLines WrapForLog(std::string_view text, std::size_t width) {
    LogLines lines;
    while (!text.empty() && width > 0) {
        std::string_view piece = text.substr(0, width);
        if (piece.size() == width) {
            const std::size_t blank = piece.rfind(' ');
            piece = blank == kNowhere ? piece : piece.substr(0, blank + 1);
        }
        lines.emplace_back(piece);
        text.remove_prefix(piece.size());
    }
    return lines;
}

void ApplyKeywordStream(kwUpdater& updater, ByteSpan bytes, const KeywordDictionary& dictionary) {
    int pendingGroup = 0;
    for (const KeywordStream::Entry record : KeywordStream(bytes)) {
        const int keyword = record.keyword;
        if (keyword <= 0)
            break;
        if (keyword == kGroupEnd)
            continue;
        if (keyword == kGroupStart) {
            pendingGroup = TextToInt(record.text);
            continue;
        }
        if (pendingGroup <= 0) {
            updater.SetKeywordData(keyword, record.text, 0);
            continue;
        }
        int code = 0;
        std::string_view text = record.text;
        if (const std::optional<int> index = dictionary.FindKeywordIndex(keyword)) {
            if (dictionary.GetKeywordSubType(*index) == DataType::Code) {
                const std::size_t blank = text.find(' ');
                code = blank == kNowhere ? 0 : TextToInt(text.substr(blank + 1));
            } else if (dictionary.GetKeywordDataType(*index) == DataType::Code) {
                const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
                code = TextToInt(text.substr(0, digits));
                text.remove_prefix(std::min(digits + 1, text.size()));
            }
        }
        updater.SetGroup(keyword, code, text, false, UpdateMode::ByCode);
        pendingGroup = 0;
    }
}

int TransferProgressCallback(CBatchProgressDlg* progress, int event, std::string_view text) {
    if (!progress)
        return TransferLibrary::kStop;
    if (event == TransferLibrary::kStepAdvanced)
        progress->AdvanceAtomicProgressBar();
    if (event == TransferLibrary::kNoticeStarted || event == TransferLibrary::kItemStarted) {
        if (event == TransferLibrary::kNoticeStarted)
            progress->PostToLog(text);
        progress->NextBatchTransaction();
        progress->InitAtomicProgressBar(40);
    }
    progress->CheckForMessages();
    return progress->IsCancelled() ? TransferLibrary::kStop : 1;
}

std::string SafeFileNamePart(std::string_view text) {
    std::string safe(text);
    std::ranges::replace_if(
        safe,
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':'; },
        '_');
    return safe;
}

MemberNames NamesOf(const CFamMemAllData& member, ReturnType type) {
    const std::string record = member.identity().name;
    if (type != ReturnType::T1)
        return {std::string(TrimBlanks(record)), {}};
    return {std::string(Half(record, 0, 30)), std::string(Half(record, 30, 30))};
}

std::optional<std::filesystem::path> BuildClientDocumentPath(const EditorKernel& kernel, int familyId,
                                                             const CFamMemAllData& member, int clientId,
                                                             std::string_view folder,
                                                             std::string_view extension) {
    const MemberIdentity identity = member.identity();
    if (identity.clientId != clientId)
        return std::nullopt;
    const KernelGlobals& globals = kernel.globals();
    const std::filesystem::path family = kernel.host().flat->FamilyFilePath(familyId, globals.taxYear);
    if (family.empty())
        return std::nullopt;
    const MemberNames names = NamesOf(member, globals.returnType);
    const std::string name = fmt::format("{}{}_{}_{:03}_{}{}", data_folders::PagePrefix(familyId),
                                         SafeFileNamePart(names.last), SafeFileNamePart(names.given),
                                         identity.sin % 1000, globals.taxYear, SafeFileNamePart(extension));
    std::filesystem::path path = family.parent_path() / ToPath(SafeFileNamePart(folder)) / ToPath(name);
    if (PathText(path).size() > kLongestPath)
        return std::nullopt;
    return path;
}

std::string TodayDayFirst(const EditorKernel& kernel) {
    return FormatDate(DateOf(kernel.host().utility->clock().localNow()));
}

std::string TodayYearFirst(const EditorKernel& kernel) {
    const LocalTime today = kernel.host().utility->clock().localNow();
    return fmt::format("{:04}-{:02}-{:02}", today.year, today.month, today.day);
}

}  // namespace korvan
