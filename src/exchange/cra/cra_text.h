// The small routines that the CRA exchanges share: namespace prefixes as the services write them, the
// character entities of notices, taxpayer keys, the item documents that one client's part of a response
// becomes, wrapped log lines, keyword streams applied through the updater, and the paths of a client's
// document files. None keeps state between calls.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace korvan {

class CBatchProgressDlg;
class CFamMemAllData;
class EditorKernel;
class KeywordDictionary;
class XmlDocument;
class kwUpdater;

// Lines for the progress log, in the editor's encoding.
using LogLines = std::vector<std::string>;

// Ordered by the bytes of the name, as the item documents list them.
using XmlAttributeMap = std::map<std::string, std::string>;

// "ns2:" when the element's start tag in the raw text reads "<ns2:name>" or "<ns2:name ...". Only
// prefixes of "ns" and at most two more characters are found. Empty otherwise; that is then logged as
// "Invalid XML format" when there is a log.
std::string FindNamespacePrefix(std::string_view text, std::string_view name, LogLines* log,
                                Language language);

// The 35 upper-case hexadecimal entities of accented letters (and "&#x92;") become Windows-1252 bytes;
// every other entity stays as it is.
std::string DecodeCharacterEntities(std::string_view text);

// 64 upper-case hexadecimal digits: the SHA-256 digest of the number's decimal digits, without leading zeros.
std::string MakeTaxpayerKey(int sin);

// Adds those of the document's current element; a name already there takes the new value.
void CollectElementAttributes(XmlAttributeMap& attributes, const XmlDocument& document);
// Every name="value" declaration of a prefix in the text, the later one winning; names include "xmlns:".
XmlAttributeMap CollectNamespaceDeclarations(std::string_view text);

// The parts of an item document, which parses on its own.
std::string ItemStartTag(std::string_view prefix, std::string_view wrapper,
                         const XmlAttributeMap& attributes);
std::string ItemEndTag(std::string_view prefix, std::string_view wrapper);
// "yyyy-mm-dd" of the day on which the response arrived.
std::string DownloadInfoElement(std::string_view prefix, std::string_view date);
std::string SimpleElement(std::string_view prefix, std::string_view name, std::string_view data);

// Pieces of at most `width` characters, broken after a blank where there is one.
LogLines WrapForLog(std::string_view text, std::size_t width);
inline constexpr std::size_t kLogWidth = 78;

// Applies the records of a transfer library's keyword stream to an update that the caller has started and
// commits afterwards. A group marker (9998) with a positive number makes the next keyword open an
// occurrence of its group.
void ApplyKeywordStream(kwUpdater& updater, ByteSpan stream, const KeywordDictionary& dictionary);

// The transfer library's progress events in the progress window. kStop once the preparer cancelled, or
// without a window.
int TransferProgressCallback(CBatchProgressDlg* progress, int event, std::string_view text);

// The file beside the client's family file, in `folder`: "<family file>-<last>_<given>_<sin % 1000>_<year>"
// and the extension. Separators and control characters in the names become '_'. Nothing when the member
// is not that client, or the path would be 260 characters or more.
std::optional<std::filesystem::path> BuildClientDocumentPath(const EditorKernel& kernel, int familyId,
                                                             const CFamMemAllData& member, int clientId,
                                                             std::string_view folder,
                                                             std::string_view extension);

// A name that is safe as one part of a path.
std::string SafeFileNamePart(std::string_view text);
inline constexpr std::size_t kLongestPath = 259;

// The member's last and given names, from the identity's name record: for an individual two halves,
// otherwise the whole record as the last name.
struct MemberNames {
    std::string last;
    std::string given;
};
MemberNames NamesOf(const CFamMemAllData& member, ReturnType type);

// "dd-mm-yyyy" and "yyyy-mm-dd" of the platform clock's today.
std::string TodayDayFirst(const EditorKernel& kernel);
std::string TodayYearFirst(const EditorKernel& kernel);

}  // namespace korvan
