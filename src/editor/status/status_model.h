// The processing status of one member's return, as the status dialog shows and edits it: the progress
// steps with their dates and notes, the e-file rows, the print destinations, the print-queue locks and
// the review tags. It reads the member's permanent record (status word A), year record (status word B and
// the progress keywords) and calculation record (e-file states and print destinations), and stages them
// again on OK; the caller commits the family file.
//
// What it promises:
// - A step that this return type's dialog cannot show, and every step but the last of one number, stays
//   in the year record as it was, and is left out of progress() for the open return.
// - The year record's keyword stream never grows past the stored limit; when it would, the write is refused
//   and nothing is staged or changed.
// - A read-only model writes nothing, and only an editable one deletes review tags.
// - Bytes that a record does not reach read as 0.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/document/status_sheet.h"
#include "editor/status/status_choices.h"
#include "platform/review.h"
#include "records/stream/keyword_stream.h"

namespace korvan {

class CFamFile;
class CFamMemAllData;
class EditorKernel;

// Which of the status bits a step mirrors.
enum class StatusWordOf : std::uint8_t { None, Summary, Year };

// One line of the dialog's list of steps.
struct ProgressItem {
    int number = 0;
    StatusWordOf word = StatusWordOf::None;
    int bit = 0;
    bool hasNote = false;
    bool shown = false;  // this return type's dialog has its check box

    bool ticked = false;
    bool isSet = false;  // given by a progress keyword
    bool changed = false;
    bool readOnly = false;  // its keywords hold more than the date and the note
    std::string date;       // "dd-mm-yyyy", at most 10 characters
    std::string note;       // at most 60 characters
    int occurrence = 0;     // of the open return's keywords that gave it; 0 for none
};

struct EfileRow {
    int item = 0;
    bool listed = false;  // this return type's dialog has its list
    int choice = 0;       // 0 until one is known
    bool isSet = false;
    std::string date;
    std::string note;
    int keywordCode = 0;  // of the return's e-file keyword, rows 0 and 1
    int occurrence = 0;
    bool readOnly = false;
};

// Whether the return is still to be printed, or was printed, for one of the office's print destinations.
struct DestinationStatus {
    int index = 0;
    bool listed = false;
    int choice = choice::None;
};

// What GetProgressInfoFirst and GetProgressInfoNext hand back, e-file rows first.
struct ProgressInfo {
    int item = 0;
    bool hasInfo = false;
    std::string date;
    std::string note;
    int occurrence = 0;
    bool readOnly = false;
};

// The dialog of one return type.
struct StatusLayout {
    int helpTopic = 0;
    std::array<bool, kEfileRows> efileLists{};
    std::vector<int> destinations;  // with a list, in the order shown
};
StatusLayout StatusLayoutFor(ReturnType type);

struct StatusResetChoice {
    enum Kind { NotStarted = 0, CarriedForward = 1, Inactive = 2, None = 3, Reopened = 4 };

    int kind = None;
    bool removePrintResults = false;
    bool removeEfileResults = false;
};

class StatusModel final : public StatusSheet {
public:
    static constexpr int kItems = 105;
    static constexpr int kDestinations = 16;
    static constexpr int kFirstLock = 100;  // items 100 and 101 are the print-queue locks
    static constexpr std::size_t kLongestStream = 32000;
    static constexpr std::size_t kLongestDate = 10;
    static constexpr std::size_t kLongestNote = 60;

    struct Context {
        EditorKernel& kernel;
        CFamFile& family;
        CFamMemAllData& member;
        bool editable;
        bool verificationApplies;  // e-filing waits for the approval step
    };
    // Shows the dialog; true for OK.
    using Presenter = std::function<bool(StatusModel&)>;

    StatusModel(const Context& context, Presenter present);
    // Tells the host when review tags were deleted in a dialog that was not cancelled.
    ~StatusModel() override;
    StatusModel(const StatusModel&) = delete;
    StatusModel& operator=(const StatusModel&) = delete;

    // --- StatusSheet, in the order the document calls it
    [[nodiscard]] bool ReadStatusFromDataBases(bool withYearRecord) override;
    void SetStatusInfoFromProgressKws() override;
    void SetStatusInfoFromOpenReturn(const OpenReturnStatus& status) override;
    void SetStatusInfoFromFixedFields() override;
    bool DoModal() override;
    [[nodiscard]] bool WriteStatusToDataBases(bool withYearRecord) override;
    StatusWord summaryStatus() const override { return summary_; }
    StatusWord yearStatus() const override { return year_; }
    std::vector<ProgressEntry> progress() const override;

    // False when the step was not taken: no such item, or one of its number was taken already.
    bool Set1Progress(int item, std::string_view date, std::string_view note, int occurrence, bool readOnly);
    std::vector<ProgressInfo> GetProgressInfo() const;

    // --- What the dialog shows
    ReturnType returnType() const { return type_; }
    int taxYear() const { return taxYear_; }
    Language language() const;
    const StatusLayout& layout() const { return layout_; }
    const std::string& clientName() const { return name_; }
    bool editable() const { return editable_; }
    bool destinationsPresent() const { return destinationsPresent_; }
    bool efileStatesPresent() const { return efileStatesPresent_; }
    // The shown steps, in the order of their numbers.
    std::vector<const ProgressItem*> shownItems() const;
    const ProgressItem& item(int number) const { return items_.at(static_cast<std::size_t>(number)); }
    const EfileRow& efileRow(int row) const { return efile_.at(static_cast<std::size_t>(row)); }
    const DestinationStatus& destination(int index) const {
        return destinations_.at(static_cast<std::size_t>(index));
    }
    bool IsCheckEnabled(int number) const;
    bool IsDateEnabled(int number) const;
    bool IsNoteEnabled(int number) const;
    OfferedChoices EfileChoices(int row) const;
    OfferedChoices DestinationChoices(int index) const;
    std::string TodayText() const;
    // A string resource in the preparer's language; nothing when there is none.
    std::optional<std::string> FindString(int id) const;
    void Beep() const;

    // --- What the preparer does. False when it is refused: the dialog beeps and shows the model again.
    bool Tick(int number, bool ticked);
    bool SetDate(int number, std::string_view date);
    bool SetNote(int number, std::string_view note);
    bool SelectEfile(int row, int choice);
    bool SetEfileDate(int row, std::string_view date);
    bool SetEfileNote(int row, std::string_view note);
    bool SelectPrtDest(int index, int choice);

    bool MayReset() const { return editable_; }
    bool MayRemovePrintResults() const { return destinationsPresent_; }
    bool MayRemoveEfileResults() const;
    // The dialog closes with OK afterwards.
    void ApplyReset(const StatusResetChoice& reset);

    // --- Review tags
    bool tagsSupported() const;
    const ReviewTagCounts& tagCounts() const { return tagCounts_; }
    bool MayListTags() const { return tagsSupported() && tagCounts_.all() > 0; }
    bool MayDeleteTags() const;
    std::vector<ReviewTag> ListTags() const;
    bool DeleteTags();

private:
    ProgressItem* FindItem(int number);
    void TakeProgressGroups(KeywordStream& stream);
    void CountTags();
    ReviewTagInfo tagInfo() const;
    std::string FormatDateForLock(std::string_view value) const;

    // The two halves of the write. Nothing is staged until both have succeeded.
    struct PendingWrite {
        StatusWord summary = 0;
        StatusWord year = 0;
        unsigned destinationWord = 0;
        std::array<std::uint8_t, kEfileRows> nibbles{};
        bool writeCalcRecord = false;
        std::vector<std::pair<int, bool>> locks;  // jurisdiction, locked
        std::optional<KeywordStream> stream;
    };
    PendingWrite GetStatusInfoForFixedFields() const;
    [[nodiscard]] bool GetStatusInfoToProgressKws(KeywordStream& stream) const;
    [[nodiscard]] bool Stage(const PendingWrite& pending);

    EditorKernel& kernel_;
    CFamFile& family_;
    CFamMemAllData& member_;
    Presenter present_;
    ReturnType type_;
    int taxYear_;
    int clientId_;
    int familyId_;
    StatusLayout layout_;
    bool editable_;
    bool verificationApplies_;

    StatusWord summary_ = 0;
    StatusWord year_ = 0;
    std::string name_;
    bool destinationsPresent_ = false;
    bool efileStatesPresent_ = false;
    bool efileResultsRemoved_ = false;
    unsigned destinationWord_ = 0;
    std::array<std::uint8_t, kEfileRows> nibbles_{};  // E0 to E3

    bool yearRecordRead_ = false;
    std::optional<Bytes> yearHeader_;  // the stored 20 bytes, kept as they are
    KeywordStream stream_;             // without the groups that the dialog shows

    std::array<ProgressItem, kItems> items_;
    std::array<EfileRow, kEfileRows> efile_;
    std::array<DestinationStatus, kDestinations> destinations_;

    ReviewTagCounts tagCounts_;
    bool tagsDeleted_ = false;
};

}  // namespace korvan
