// What opening, loading and saving a client asks of the layers above. Each may be absent, as in a batch
// job or a test; the comment on ClientHooks says what happens then.
#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "kernel/store/kw_data_idx.h"
#include "platform/host.h"

namespace korvan {

// Bit p stands for plan p; bit 0, the return itself, is never set.
using PlanSet = std::bitset<kLastPlan + 1>;

struct PlanSource {
    enum class Kind { Nothing, PreviousYear, Return, NextYear, Plan };

    Kind kind = Kind::Nothing;
    int plan = 0;  // for Kind::Plan
};

// What an empty plan may start from: the return of the year before, of this year or of the year after, or
// another plan. Only a source that holds the return of a member of the family is offered.
struct PlanSources {
    bool previousYear = false;
    bool thisYear = false;
    bool nextYear = false;
    PlanSet plans;

    bool operator==(const PlanSources&) const = default;
};

struct PlanDeletion {
    PlanSet plans;
    bool wholeFamily = false;
};

enum class InactiveChoice { Cancel, Edit, Reactivate };

class ClientDialogs {
public:
    virtual ~ClientDialogs() = default;

    virtual InactiveChoice AskEditInactiveClient() = 0;
    // Last year's return has been recalculated since: true to show its carry-forwards beside this one.
    virtual bool AskCompareNewCarryForwards() = 0;
    // Nothing when cancelled.
    virtual std::optional<PlanSource> ChoosePlanToCopy(const PlanSources& offered) = 0;
    virtual std::optional<PlanDeletion> ChoosePlansToDelete(PlanSet present, bool offerWholeFamily) = 0;
    virtual void ShowNoPlansToDelete() = 0;
};

// The rows that the editor shows of the return.
class EditorRows {
public:
    virtual ~EditorRows() = default;

    virtual void CloseOpenGroup() = 0;
    // Closes it only when it is this occurrence of this group.
    virtual void CloseOpenGroupAt(int groupId, int occurrence) = 0;
    virtual void ResetSubFieldCursor() = 0;
    // Rebuilds the rows of a client just opened, and makes this one active.
    virtual void StartAt(const tagKwDataIdx_s& position) = 0;
    // Puts the first visible row and the active row into the current-client record.
    virtual void RememberRowPositions() = 0;
    // May ask the user, or explain a refusal.
    virtual bool CanDeleteKeywordValue(const tagKwDataIdx_s& at) = 0;
    // Unmarks every value and forgets the anchor of a range.
    virtual void ClearMarks() = 0;
    // The comparison lists have been emptied while new comparison data is asked for or awaited: the rows
    // show the return alone meanwhile.
    virtual void ShowWithoutComparison() = 0;
};

// The schedule that a code of the schedule keyword stands for; 0 for none.
constexpr int GifiScheduleOf(int code) {
    constexpr int kSchedules[] = {100, 101, 125, 126, 140};
    return code >= 1 && code <= std::ssize(kSchedules) ? kSchedules[code - 1] : 0;
}

// The financial statements (GIFI) of a corporation or partnership.
class StatementTotals {
public:
    virtual ~StatementTotals() = default;

    virtual bool IsGifiTotalCode(int code, int schedule) const = 0;
    // Computes the totals of the statement keywords and stores them among those keywords.
    virtual void StoreTotals() = 0;
};

// The data shown beside the open return.
class ComparisonData {
public:
    virtual ~ComparisonData() = default;

    // Loads what the comparison mode names, asking nothing.
    virtual void LoadRhsData() = 0;
    // Whose data it is, for the style bar.
    virtual std::string description() const { return {}; }
    // The client whose data is loaded.
    virtual int sourceClientId() const = 0;
    virtual std::string GetTransferMemberNote() = 0;
};

// Keyword updates that arrived while the family was locked.
class PendingUpdates {
public:
    virtual ~PendingUpdates() = default;

    // Applies what is parked in the family's file of the year, and may load and save other members. Each
    // package leaves the file in the commit that stores its values; those not applied stay parked.
    virtual void ApplyParked(int familyId) = 0;
};

struct ClientHooks {
    ClientDialogs* dialogs = nullptr;       // without: every question counts as cancelled
    EditorRows* rows = nullptr;             // without: the saved position is kept, any value may be deleted
    StatementTotals* statements = nullptr;  // without: no line counts as a total
    ComparisonData* comparison = nullptr;   // without: the comparison lists stay empty
    PendingUpdates* updates = nullptr;      // without: they stay parked in the family file
};

}  // namespace korvan
