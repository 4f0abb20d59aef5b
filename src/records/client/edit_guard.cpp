/*
 * Decides whether a keyword may be changed once the return, or that of a relative, has gone out.
 * The conditions found are scored, and the weightiest one decides between a silent yes, a question
 * and a refusal. The change bits and the confirmation live in the client, so after the first
 * accepted change of data later edits pass without a new search. Edits that come from a package
 * are refused without a message.
 */
#include "records/client/edit_guard.h"

#include <fmt/format.h>

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/family_file.h"
#include "records/client/client_records.h"
#include "records/client/family_queries.h"
#include "records/client/status_words.h"

namespace korvan {
namespace {

constexpr Phrase kPackageQuestion{"A keyword update changes the return of {}.",
                                  "Une mise à jour des mots-clés modifie la déclaration de {}."};

constexpr int kNeedsOverrideMessage = 420;
constexpr int kProgressNeedsOverrideMessage = 432;

// From this score on only a user with the override right is asked; from the next one nobody is.
constexpr int kOverrideScore = 50;
constexpr int kForbiddenScore = 100;

struct Condition {
    int message = 0;
    int score = 0;
};

// The score sets the treatment: 100 is refused to everybody, 50 to 99 needs the override right,
// and anything lower is put to any user as a question.
constexpr Condition kLocked{431, 100};
constexpr Condition kCompleted{425, 90};
constexpr Condition kAccepted{422, 80};
constexpr Condition kSent{422, 70};
constexpr Condition kFiled{424, 70};
constexpr Condition kDelivered{423, 60};
constexpr Condition kVerified{421, 40};

// Each ranks just below the same state of the client's own return.
constexpr Condition kRelativeCompleted{430, 89};
constexpr Condition kRelativeSent{427, 79};
constexpr Condition kRelativeFiled{429, 69};
constexpr Condition kRelativeDelivered{428, 59};
constexpr Condition kRelativeApproved{426, 39};

// The weightiest reason against a change. The office's strictness, from 1 (strictest) to 4, says how
// early a return counts as gone out.
class WorstCondition {
public:
    // The strictness arrives as a digit character, so '3' becomes 3.
    explicit WorstCondition(char strictness) : strictness_(strictness - '0') {}

    const Condition& GetWorstCondition() const { return worst_; }

    void NoteOwnReturn(const TaxReturn& taxReturn, StatusWord loaded) {
        for (const KwDataItem& progress : taxReturn.values(kw::Progress)) {
            const int code = ProgressCode(progress);
            NoteWorstCondition(kLocked, code == 1);
            NoteWorstCondition(kCompleted, code == 13);
            NoteWorstCondition(kAccepted, IsOneOf(code, 8, 20, 22));
            // Each stricter level adds codes: level 3 counts 9 and 10, level 2 also 4 and 5, level
            // 1 also the last four. Code 4 thus scores 60 at level 2 and nothing at level 3.
            NoteWorstCondition(kFiled, IsOneOf(code, 9, 10) && strictness_ <= 3);
            NoteWorstCondition(kDelivered, IsOneOf(code, 4, 5) && strictness_ <= 2);
            NoteWorstCondition(kDelivered, IsOneOf(code, 3, 19, 30, 31) && strictness_ <= 1);
        }

        // Taken from the status word of the last load or save, so edits made since do not hide
        // that the return was sent.
        const ClientStates states = StatusFromBits(0, loaded);
        NoteWorstCondition(kVerified, StatusFlagsOf(loaded) != 0);
        NoteWorstCondition(
            kSent, states.first == ClientState::EfileSent || states.second == ClientState::QuebecEfileSent);

        for (const KwDataItem& acknowledgement : taxReturn.values(12704))
            for (const std::string_view accepted : {"FED-OK", "ONT-OK", "QUE-OK"})
                NoteWorstCondition(kAccepted, StartsWithIgnoringCase(acknowledgement.value, accepted));
    }

    void NoteFamilyFiledConditions(const CFamFile& family, int clientId) {
        // The client is skipped because its own state is judged from the open return; for the
        // relatives there is only the stored word.
        for (const CFamMemAllData* member : family.members())
            if (member->clientId() != clientId)
                NoteRelative(member->GetYearProcStat());
    }

private:
    void NoteRelative(StatusWord word) {
        using namespace year_bit;
        const auto has = [&](int bit) { return GetStatusBit(word, bit); };
        // A rejection cancels a sending but not an acceptance, and the two governments are judged
        // apart: a rejected federal return does not cancel one sent to Quebec.
        NoteWorstCondition(kRelativeSent,
                           (has(FederalSent) && !has(FederalRejected)) || has(FederalAccepted) ||
                               (has(QuebecSent) && !has(QuebecRejected)) || has(QuebecAccepted));
        NoteWorstCondition(kRelativeFiled, (has(19) || has(20)) && strictness_ <= 3);
        NoteWorstCondition(kRelativeDelivered, (has(17) || has(18)) && strictness_ <= 2);
        NoteWorstCondition(kRelativeDelivered, (has(14) || has(15)) && strictness_ <= 1);
        NoteWorstCondition(kRelativeCompleted, has(23));
        NoteWorstCondition(kRelativeApproved, has(Approved));
    }

    void NoteWorstCondition(Condition condition, bool holds) {
        // On equal scores the first stays. Filed and sent both have 70, and as the progress codes
        // are noted first, message 424 is shown instead of 422.
        if (holds && condition.score > worst_.score)
            worst_ = condition;
    }

    int strictness_;
    Condition worst_;
};

}  // namespace

bool EditGuard::ConfirmFiledReturnChange(int kwIndex, bool force) {
    EditorKernel& kernel = records_.kernel();
    CurrentClient_t& client = kernel.taxReturn().client;
    const KeywordDefinition& keyword = kernel.dictionary()[kwIndex];
    if (keyword.number <= 0)
        return false;
    // Tested before anything else, so neither force nor an earlier confirmed change lets a user
    // without the right alter the progress.
    if (keyword.number == kw::Progress && !kernel.settings().grants(UserRight::Override)) {
        Refuse(kProgressNeedsOverrideMessage);
        return false;
    }

    ChangeBits& changes = client.changeBits;
    // The order saves questions: the search runs only for an untracked keyword, while no data has
    // changed and nothing is forced. A tracked change sets no data bit, so the first real change
    // after it is still asked about.
    const bool allowed = keyword.tracked || changes.anyData() || force || ConfirmFirstChange();
    if (keyword.tracked) {
        (keyword.isPermanent() ? changes.permanentTracked : changes.yearTracked) = true;
    } else if (allowed) {
        (keyword.isPermanent() ? changes.permanentData : changes.yearData) = true;
        // The flags described the return before the change. Without them, a year that is left
        // empty is deleted at the next save.
        client.statusFlags = 0;
    }
    NoteEdit();
    return allowed;
}

bool EditGuard::ConfirmFirstChange() {
    EditorKernel& kernel = records_.kernel();
    CurrentClient_t& client = kernel.taxReturn().client;

    WorstCondition conditions(kernel.globals().residenceCode);
    conditions.NoteOwnReturn(kernel.taxReturn(), records_.loaded().statusWord);
    conditions.NoteFamilyFiledConditions(records_.family(), client.clientId);
    const Condition worst = conditions.GetWorstCondition();
    // Nothing stands against the change. The confirmation is not set, so a reason that turns up
    // before the first change of data is still found.
    if (worst.score == 0)
        return true;

    // At score 90 a user without the right gets message 420, while one with it is asked. At 100
    // the right does not help, and its holder is shown the condition's own message.
    const bool lacksRight = worst.score >= kOverrideScore && !kernel.settings().grants(UserRight::Override);
    if (lacksRight || worst.score >= kForbiddenScore) {
        Refuse(lacksRight ? kNeedsOverrideMessage : worst.message);
        return false;
    }
    // A yes is kept and not asked for again; after a no the next attempt asks once more. The
    // package question names the client as well, and both propose No.
    if (!client.filedChangeConfirmed && fromPackage_) {
        const std::string about = fmt::format(fmt::runtime(kPackageQuestion.in(kernel.globals().language)),
                                              NamedInMessages(records_, client.clientId));
        client.filedChangeConfirmed = kernel.messenger().prompts().AskYesNo(
            fmt::format("{}\n\n{}", about, kernel.messenger().GetMessageText(worst.message)), Proposal::No);
    } else if (!client.filedChangeConfirmed) {
        client.filedChangeConfirmed = kernel.messenger().AskYesNoMessage(worst.message, {}, Proposal::No);
    }
    return client.filedChangeConfirmed;
}

void EditGuard::Refuse(int message) const {
    if (!fromPackage_)
        records_.kernel().messenger().ShowMessageById(message);
}

void EditGuard::NoteEdit() {
    CurrentClient_t& client = records_.kernel().taxReturn().client;
    // The data bit is tested first, so that a change of tracked keywords alone does not use up the
    // single notice to the application.
    if (client.changeBits.anyData() && !std::exchange(client.dataChangeNotified, true))
        records_.kernel().host().application->Send({WM_KWED_DATACHANGED});
    client.recheckNeeded = client.modified = client.pluginSavePending = true;
}

}  // namespace korvan
