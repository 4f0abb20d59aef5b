/*
 * Fills a what-if plan for a family from another plan or year, and deletes plans for one client or
 * the whole family. Both commands load the shared records.family(), ask through the dialog hook,
 * change the members' records there and store them with one Commit. CopyFamily reads its source
 * through a separate file object, so reading is not mixed up with pending changes. File errors go
 * through Succeeded, which reports them.
 */
#include "records/client/plans.h"

#include <algorithm>

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "records/client/client_messages.h"
#include "records/client/client_records.h"
#include "records/client/status_words.h"

namespace korvan {
namespace {

constexpr int kPlanRecordTypes[] = {rec::Year, rec::PlanNotes, 11, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

// One member with the record is enough for a plan to count. Slot 0, the base return, is not looked
// at and stays false.
PlanSet PlansWith(const CFamFile& family, int recordType) {
    PlanSet plans;
    for (const CFamMemAllData* member : family.members())
        for (int plan = 1; plan <= kLastPlan; ++plan)
            plans[plan] = plans[plan] || member->AccessRec(recordType, plan);
    return plans;
}

// False when the source cannot be read. A member without data in the source stays without.
bool CopyPlanRecords(const CFamMemAllData& source, int sourcePlan, CFamMemAllData& target, int targetPlan,
                     ReturnType type) {
    const RecordData stored = source.ReadRec(rec::Year, sourcePlan);
    if (stored.absent())
        return true;
    std::optional<YearRecord> year = YearRecord::Decode(stored.bytes);
    const std::optional<CMemRecParaMgr> notes = source.GetMemRecParaMgr(rec::PlanNotes, sourcePlan);
    // Both records are read before either is written, so a failure here cannot leave the member
    // with a year but no notes.
    if (!year || !notes)
        return false;

    // The copy starts with client number 0 and without the bits that ResetMemberStatusBits clears,
    // so an approval of the source does not pass to the plan.
    year->header.clientId = 0;
    year->header.statusWord = ResetMemberStatusBits(year->header.statusWord, type);
    target.WriteRec(rec::Year, targetPlan, year->Encode());
    target.WriteNotes(rec::PlanNotes, targetPlan, *notes);
    return true;
}

// A year whose family file cannot be read is offered, so that choosing it says why nothing was copied.
bool HoldsAReturnOfTheFamily(const EditorKernel& kernel, const CFamFile& family, int year) {
    const std::unique_ptr<CFamFile> other = kernel.host().flat->NewFamFile();
    if (const FlatError error = other->Load(family.familyId(), year); error != FlatError::None)
        return error != FlatError::NotFound;
    return std::ranges::any_of(family.members(), [&](const CFamMemAllData* member) {
        const CFamMemAllData* original = other->GetMemberById(member->clientId());
        return original && original->AccessRec(rec::Year);
    });
}

PlanSources SourcesOf(const EditorKernel& kernel, const CFamFile& family) {
    const int year = family.taxYear();
    return {.previousYear = HoldsAReturnOfTheFamily(kernel, family, year - 1),
            .thisYear = std::ranges::any_of(
                family.members(), [](const CFamMemAllData* member) { return member->AccessRec(rec::Year); }),
            .nextYear = HoldsAReturnOfTheFamily(kernel, family, year + 1),
            .plans = PlansWith(family, rec::Year)};
}

FlatError CopyFamily(const EditorKernel& kernel, const PlanSource& from, CFamFile& family, int plan) {
    using enum PlanSource::Kind;
    // The comparisons count as 0 or 1: for tax year 2010, NextYear gives 2011, PreviousYear 2009
    // and the other kinds 2010.
    const int year = family.taxYear() + (from.kind == NextYear) - (from.kind == PreviousYear);
    const std::unique_ptr<CFamFile> source = kernel.host().flat->NewFamFile();
    // A missing file means there is nothing to copy. That counts as success, and nothing is
    // committed.
    if (const FlatError error = source->Load(family.familyId(), year); error != FlatError::None)
        return error == FlatError::NotFound ? FlatError::None : error;

    for (CFamMemAllData* member : family.members()) {
        const CFamMemAllData* original = source->GetMemberById(member->clientId());
        // The source is plan 0 unless another plan was chosen. Members whom the source file lacks
        // are passed over.
        if (original && !CopyPlanRecords(*original, from.kind == Plan ? from.plan : 0, *member, plan,
                                         kernel.globals().returnType)) {
            // Members earlier in the loop may already hold copies. Dropping them keeps a
            // half-filled plan out of a later commit.
            family.DropLocalData();
            return FlatError::ReadFailed;
        }
    }
    return family.Commit();
}

bool Succeeded(const EditorKernel& kernel, FlatError error, RecordsFailure failure) {
    if (error != FlatError::None)
        ReportFailure(kernel, failure, kernel.taxReturn().client.clientId, error);
    return error == FlatError::None;
}

}  // namespace

bool CopyPlan(ClientRecords& records, int familyId, int plan) {
    const EditorKernel& kernel = records.kernel();
    CFamFile& family = records.family();
    if (!Succeeded(kernel, family.LoadWithCreate(familyId, kernel.globals().taxYear),
                   RecordsFailure::PlanNotCopied))
        return false;
    // The range test has to come before the index. Plan 0, or a plan that some member already has,
    // needs no filling and succeeds without a dialog.
    if (plan < 1 || plan > kLastPlan || PlansWith(family, rec::Year)[plan])
        return true;

    const auto source = records.hooks.dialogs
                            ? records.hooks.dialogs->ChoosePlanToCopy(SourcesOf(kernel, family))
                            : std::nullopt;
    if (!source)
        return false;
    return source->kind == PlanSource::Kind::Nothing ||
           Succeeded(kernel, CopyFamily(kernel, *source, family, plan), RecordsFailure::PlanNotCopied);
}

std::optional<PlanSet> DeletePlans(ClientRecords& records, int familyId, int clientId) {
    const EditorKernel& kernel = records.kernel();
    CFamFile& family = records.family();
    ClientDialogs* dialogs = records.hooks.dialogs;
    if (!dialogs || !Succeeded(kernel, family.LoadWithCreate(familyId, kernel.globals().taxYear),
                               RecordsFailure::PlansNotDeleted))
        return std::nullopt;

    // A plan that has calculation results but no year record can be deleted too.
    const PlanSet present = PlansWith(family, rec::Year) | PlansWith(family, rec::CalcResults);
    if (present.none()) {
        dialogs->ShowNoPlansToDelete();
        return std::nullopt;
    }
    const auto choice = dialogs->ChoosePlansToDelete(present, kernel.globals().returnType == ReturnType::T1);
    if (!choice)
        return std::nullopt;

    PlanSet deleted;
    // Collected now and recorded after the commit, so that a failed commit leaves no events for
    // deletions that did not happen.
    std::vector<AuditEntry> audit;
    for (int plan = 1; plan <= kLastPlan; ++plan) {
        for (CFamMemAllData* member : family.members()) {
            const bool isClient = member->clientId() == clientId;
            // present speaks for the whole family, not for this member. If plans 1 and 3 exist and
            // 3 is chosen without wholeFamily, just the client's plan 3 is marked.
            if (!present[plan] || !choice->plans[plan] || !(isClient || choice->wholeFamily))
                continue;
            for (const int type : kPlanRecordTypes)
                member->MarkForDeletion(type, plan);
            audit.push_back({AuditEvent::PlanDeleted, familyId, member->clientId(), plan});
            deleted[plan] = deleted[plan] || isClient;
        }
    }
    if (!Succeeded(kernel, family.Commit(), RecordsFailure::PlansNotDeleted))
        return std::nullopt;
    for (const AuditEntry& entry : audit)
        kernel.host().flat->RecordEvent(entry);
    return deleted;
}

}  // namespace korvan
