// What the CRA exchanges store per client: the item document in a member record, and for a notice its
// page, its form data and the keywords that it implies. Every write goes through a family file object of
// the exchange's own, which it commits, so nothing waits for the editor's next save. A notice is staged
// whole and committed once, page and all, so that a client has all of it or none.
#pragma once

#include <map>
#include <string>

#include "exchange/cra/cra_text.h"

namespace korvan {

class CBatchProgressDlg;
class CFamFile;
class EditorKernel;

// Member records of the exchanges.
namespace cra_rec {
inline constexpr int QuebecTaxData = 18;
inline constexpr int TaxData = 19;  // a corporation's data too
inline constexpr int Notice = 21;
inline constexpr int NoticeForm = 26;
}  // namespace cra_rec

// The largest item that a member record takes, with its NUL.
inline constexpr std::size_t kLongestStoredItem = 393210;

// Stages the item of the member's taxpayer key, reducing an individual's too large tax data first. True
// when an item was staged; a missing item or a refused one (which the preparer is told about) is false.
bool StageTaxDataItem(EditorKernel& kernel, const CFamFile& family, CFamMemAllData& member,
                      const std::map<std::string, std::string>& items, int record);
// The same, committed: a failed commit is false too.
bool StoreTaxDataItem(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member,
                      const std::map<std::string, std::string>& items, int record);

// Stages an item document (and its NUL) in the member's record.
void StageItemDocument(CFamMemAllData& member, int record, std::string_view document);
// Commits what was staged for the member. A failed commit is told to the preparer and is false.
bool CommitStaged(EditorKernel& kernel, CFamFile& family, const CFamMemAllData& member);
// Drops what was staged for the member, since a part of it could not be staged, and tells the preparer
// that the data received could not be saved.
void DropStaged(EditorKernel& kernel, CFamFile& family, const CFamMemAllData& member);
// "The data received for the client with SIN … could not be saved.", or for the corporation.
std::string NotStoredText(const EditorKernel& kernel, const CFamMemAllData& member);

// What staging the rest of a notice came to. Without a page (no notice for the member, nothing to show, or
// no place for the page) a notice gives no form and no keywords, and its item stands alone, as the service
// gave it. Unstaged: the page could not be staged or written, so no part of the notice may be stored.
enum class NoticeRest { Staged, WithoutPage, Unstaged };

// Stage the rest of a notice for the family file's next commit.
// An individual's: the page in "noa-adc", the form data (record 26, from 2017) and the keywords as an
// update package.
NoticeRest GenerateClientNoaT1(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member, int clientId,
                               const std::map<std::string, std::string>& items);
// A corporation's: its page in "noa-adc" and its keywords.
NoticeRest GenerateClientNoaT2(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member, int clientId,
                               std::string_view item);

// "AddressLine3" and the others of the account document.
std::string ProvinceAbbreviation(int provinceCode);
std::string MaskedSin(int sin, int taxYear);
std::string BuildNoticeAccount(const EditorKernel& kernel, const CFamMemAllData& member);

// After a notice: a blank line, "Client: ddd-ddd-ddd" and the summary in the program's language. False,
// writing nothing, without a summary for the member.
bool LogClientAssessmentSummary(CBatchProgressDlg& progress, const CFamMemAllData& member, int clientId,
                                const std::map<std::string, std::string>& summaries);

}  // namespace korvan
