// From the open return to the member's records. Both records are built in full before either is staged,
// and the client's state changes only once the commit has succeeded.
#include <fmt/format.h>

#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "records/client/client_messages.h"
#include "records/client/client_records.h"
#include "records/client/permanent_header.h"
#include "records/client/scoped_flag.h"
#include "records/client/status_words.h"
#include "records/stream/keyword_writer.h"

namespace korvan {
namespace {

// A note, a mark or an accepted value is the preparer's own and could not be worked out again, so
// LeavesOut keeps such an item even where it is a total.
bool IsAnnotated(const KwDataItem& item) {
    return item.noteNumber != 0 || item.exclamationMark || item.queryMark || item.origin == Origin::Accepted;
}

// Builds both records in memory, all of it in the constructor. The client is only read and nothing
// reaches the family file, so the caller can drop the result when a record turns out too large.
class RecordBuilder : ReturnQueries {
public:
    RecordBuilder(ClientRecords& records, const SaveOptions& options)
        : ReturnQueries(records.kernel().taxReturn()),
          kernel_(records.kernel()),
          return_(kernel_.taxReturn()),
          client_(return_.client),
          statements_(records.hooks.statements) {
        const LoadedHeaders& loaded = records.loaded();
        // The loaded header has to be in place before any keyword is written, because a bit
        // command met on the way changes its summaryStatus.
        permanent.header = loaded.permanent;
        // A count of 0 gives 2 and a count of 5 gives 6. The year header below takes the same
        // number, so the two records of one save agree.
        permanent.header.saveCount = std::max(client_.saveCount + 1, 2);  // the first save counts 2

        BuildYearStream(options);
        year.header = {
            .writerVersion = static_cast<std::uint16_t>(programVersion()),
            .memberStamp = client_.memberStamp,
            .saveCount = permanent.header.saveCount,
            .statusWord = ComputeMemberStatusWord(
                return_, ApplyEditStateToStatusWord(return_, loaded.statusWord), options.statusUpdate),
            .mergeState = loaded.mergeState};

        WriteKeywords(StoredIn::PermanentStream, permanent.stream);
        WriteTopics();
        // Last, so that it gets the permanent record with its stream written and its status bits
        // already changed by the commands.
        BuildPermanentHeader(kernel_, permanent);
    }

    PermRecord permanent;
    YearRecord year;

private:
    void BuildYearStream(const SaveOptions& options) {
        WriteKeywords(StoredIn::YearStream, year.stream);
        WriteDiagnostics(options);
        // Store takes an empty stream as the sign that the year record can go. A position added
        // here would keep a year alive that holds neither keywords nor diagnostics.
        if (year.stream.empty())
            return;

        // Six numbers, each followed by a blank: the rows (12, 0, 3) and (14, 1, 2) give "12 0 3
        // 14 1 2 ". They go in front of everything written so far.
        std::string position;
        for (const tagKwDataIdx_s& row : {client_.firstRowPos, client_.activeRowPos})
            position += fmt::format("{} {} {} ", row.kwIndex, row.occurrence, row.line);
        year.stream.Insert(0, {{kEditorPosition, position}});
    }

    void WriteKeywords(StoredIn place, KeywordStream& stream) {
        KeywordWriter writer(return_, stream, [this](const KwDataItem& item) { return LeavesOut(item); });
        const KeywordDictionary& dictionary = kernel_.dictionary();
        // Steps from group to group, not from keyword to keyword: after a group that ends at index
        // 43 comes index 44. The first keyword of a group decides in which record the whole group
        // is stored.
        for (int index = dictionary.firstOwnIndex(); index < dictionary.size();
             index = dictionary.GetKeywordGroupRange(index).last + 1)
            if (WhereStored(return_, index) == place)
                writer.WriteKeywordRecords(index);
    }

    // True keeps the item out of the record. The answer depends on what came before, since a
    // statement's schedule is remembered for the items that follow it, so the items must be asked
    // about in their stored order.
    bool LeavesOut(const KwDataItem& item) {
        const int keyword = kernel_.dictionary()[item.kwIndex].number;
        if (isBusiness() && keyword == kw::GifiSchedule)
            schedule_ = GifiScheduleOf(item.integer());
        // Without the statements hook no total can be recognised, and all the items are stored.
        if (isBusiness() && keyword == kw::GifiItem)  // totals are worked out again at the next load
            return statements_ && !IsAnnotated(item) &&
                   statements_->IsGifiTotalCode(TextToInt(item.secondText), schedule_);
        if (isT1() && keyword == kw::PlanDescription && client_.plan == 0)
            return CarriesOutBitCommand(item.value);
        return false;
    }

    // A value that parses as a command is carried out on the permanent header and not stored as
    // text. An ordinary description gives false and is stored like any other value.
    bool CarriesOutBitCommand(std::string_view value) {
        const std::optional<BitCommand> command = ParseBitCommand(value, "MBIT");
        if (command)
            (command->set ? SetStatusBit : ClearStatusBit)(permanent.header.summaryStatus, command->bit);
        return command.has_value();
    }

    // The errors come first, then the warnings, then one summary of both. A named problem together
    // with a named alert gives 1 | 2 = 3; before version 1826 the alert counts as a problem and
    // the summary is 1. When nothing weighs, no summary is written.
    void WriteDiagnostics(const SaveOptions& options) {
        constexpr int kHasProblems = 1;
        constexpr int kHasAlerts = 2;
        constexpr int kFirstVersionWithAlerts = 1826;
        const auto weigh = [&](const ChkDiagnostic& diagnostic) {
            if (diagnostic.kind < DiagnosticKind::NamedProblem)
                return 0;
            const bool alert = diagnostic.kind >= DiagnosticKind::NamedAlert;
            return alert && programVersion() >= kFirstVersionWithAlerts ? kHasAlerts : kHasProblems;
        };

        int summary = 0;
        for (const ChkDiagnostic& error : options.errors) {
            year.stream.Append(kDiagnostic, std::to_string(error.message));
            summary |= weigh(error);
        }
        for (const ChkDiagnostic& warning : options.warnings) {
            std::string text = fmt::format("{} {}", warning.message,
                                           kernel_.dictionary().GetKeywordName(warning.location.kwIndex));
            // Only a warning carries this suffix; an alert among the errors shows in the summary
            // alone.
            if (weigh(warning) == kHasAlerts)
                text += {kFreeTextMarker, ' ', '2'};
            year.stream.Append(kDiagnostic, text);
            summary |= weigh(warning);
        }
        if (summary != 0)
            year.stream.Append(kDiagnosticSummary, std::to_string(summary));
    }

    // Writes the selected topics first and then the marked ones, so a topic that is both appears
    // once under each control. Positions start at 1, but it is the topic's id that is stored.
    void WriteTopics() {
        const TopicTable& topics = kernel_.topics();
        for (const auto& [control, flag] :
             {std::pair{kTopicSelected, &Topic::selected}, {kTopicMarked, &Topic::marked}})
            for (int position = 1; position < topics.size(); ++position)
                if (const Topic* topic = topics.GetItem(position); topic->*flag)
                    permanent.stream.Append(control, std::to_string(topic->id));
    }

    EditorKernel& kernel_;
    TaxReturn& return_;
    const CurrentClient_t& client_;
    const StatementTotals* statements_;
    int schedule_ = 0;  // of the statement being written
};

void WarnOfMissingName(const EditorKernel& kernel, const PermRecordHeader& header) {
    constexpr int kMessages[] = {165, 166, 167, 190};
    if (!IsBlankText(Substring(header.name, 0, PermRecordHeader::kNamePartSize)))
        return;
    // The return types count from 1, so the third takes message 167. A further type needs a
    // further entry here.
    const int message = kMessages[static_cast<int>(kernel.globals().returnType) - 1];
    kernel.messenger().ShowMessageText(
        fmt::format("{} ({})", kernel.messenger().GetMessageText(message), header.clientNumber));
}

// Stages every change on the member and the family and commits once at the end. The client is left
// as it was, because only the result of the commit tells whether the changes hold.
FlatError Store(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member, const RecordBuilder& built) {
    const TaxReturn& taxReturn = kernel.taxReturn();
    const CurrentClient_t& client = taxReturn.client;

    // A year without keywords still gets a record, with little more than its header, while status
    // flags are set; otherwise they would be lost with it.
    if (built.year.stream.empty() && client.statusFlags == 0)
        member.MarkForDeletion(rec::Year, client.plan);
    else
        member.WriteRec(rec::Year, client.plan, built.year.Encode());
    member.WriteRec(rec::Permanent, 0, built.permanent.Encode());
    // Compares the ids as they were before the exchange. NoteSaved swaps them, and so may run only
    // after this.
    if (TradesPlacesWithPartner(taxReturn))
        member.ChangeMemberType(client.clientId == client.headId ? ClientType::Spouse : ClientType::Head);
    kernel.notes().FlushManagers(member);
    InvalidateFamilyCalcResults(family, client.clientId, client.plan, client.changeBits,
                                taxReturn.returnType());
    return family.Commit();
}

// Brings the client into line with what was committed. As saveCount moves only here, a failed save
// and its retry build the same number: from 5, both make 6.
void NoteSaved(TaxReturn& taxReturn, const PermRecordHeader& header) {
    CurrentClient_t& client = taxReturn.client;
    if (TradesPlacesWithPartner(taxReturn))
        std::swap(client.headId, client.spouseId);
    if (taxReturn.returnType() == ReturnType::T1)
        client.role = static_cast<MemberRole>(header.relationClass);
    client.saveCount = header.saveCount;
    client.savedOnce = true;
    client.modified = false;
    ++client.saveCounter;
}

}  // namespace

SaveResult ClientRecords::SaveClientKeywordData(const SaveOptions& options) {
    if (saving_)
        return SaveResult::Busy;
    // Held until the function returns, by whichever way, so a call that arrives while a hook or a
    // message is running gets Busy.
    const ScopedFlag saving(saving_);
    CurrentClient_t& client = kernel_.taxReturn().client;

    // Without this, a save after a failed load or a close would store an empty return over a full one.
    CFamMemAllData* member = family_->GetMemberById(client.clientId);
    if (!storeHoldsClient_ || !member || family_->familyId() != client.familyId) {
        // A store that holds a client whose member is gone counts as not saved; a store without a
        // whole client counts as not loaded.
        ReportFailure(kernel_, storeHoldsClient_ ? RecordsFailure::NotSaved : RecordsFailure::NotLoaded,
                      client.clientId, FlatError::NotFound);
        return SaveResult::Failed;
    }
    // Someone else may have opened the family since, and would undo this save with theirs.
    if (lock_->lockedFamily() == client.familyId && lock_->isLost()) {
        client.modified = true;
        ReportFailure(kernel_, RecordsFailure::LockLost, client.clientId, FlatError::Locked);
        return SaveResult::Failed;
    }

    // The builder reads firstRowPos and activeRowPos into the year stream, so the hook must have
    // its turn first.
    if (hooks.rows)
        hooks.rows->RememberRowPositions();
    const RecordBuilder built(*this, options);
    // Checked before Store, while the member still has its earlier records. One record that does
    // not fit stops both.
    if (!built.year.fits() || !built.permanent.fits()) {
        client.checkClean = false;
        client.modified = true;
        kernel_.messenger().ShowMessageById(kReturnTooLargeMessage);
        return SaveResult::TooLarge;
    }

    const FlatError error = Store(kernel_, *family_, *member, built);
    // Failures are recorded as well as successes, which is why this stands before the error is
    // handled. Plan 0 is recorded as 0, plan 1 as 'A' and plan 3 as 'C'.
    kernel_.host().flat->RecordEvent(
        {AuditEvent::ClientSaved, client.familyId, client.clientId,
         client.plan == 0 ? 0 : 'A' + client.plan - 1, built.year.header.statusWord,
         error == FlatError::None ? "OK" : fmt::format("err={:X}d", static_cast<int>(error))});
    if (error != FlatError::None) {
        client.modified = true;
        ReportFailure(
            kernel_,
            error == FlatError::NotFound ? RecordsFailure::FamilyFileMissing : RecordsFailure::NotSaved,
            client.clientId, error);
        return SaveResult::Failed;
    }

    // The next save starts from these, not from what the load found, so status changes made by
    // this save carry on into it.
    loaded_.permanent = built.permanent.header;
    loaded_.statusWord = built.year.header.statusWord;
    NoteSaved(kernel_.taxReturn(), built.permanent.header);
    // The records are already stored at this point; a missing name is reported but does not change
    // the result.
    WarnOfMissingName(kernel_, built.permanent.header);
    return SaveResult::Saved;
}

}  // namespace korvan
