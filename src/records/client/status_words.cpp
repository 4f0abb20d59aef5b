/*
 * Works out the status bits kept with a member's year and in the permanent header.
 * ApplyEditStateToStatusWord reflects changes made by the user and the result of the check;
 * ComputeMemberStatusWord rebuilds the bits that keywords decide, with MemberStatus gathering set
 * and cleared bits apart. ComputeSummaryStatusWord updates the header's summary word and status
 * code in place. The rest translates codes and bits, resets relatives after a change, or marks a
 * stored year as verified.
 */
#include "records/client/status_words.h"

#include <algorithm>
#include <cstdlib>

#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/family_file.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

using namespace year_bit;

// Bits(1, 3) is 10. At least one number is needed, as an empty fold over | does not compile.
constexpr StatusWord Bits(auto... bits) {
    return ((StatusWord{1} << bits) | ...);
}

void PutStatusBit(StatusWord& word, int bit, bool on) {
    on ? SetStatusBit(word, bit) : ClearStatusBit(word, bit);
}

// What a progress code does to the member status word.
struct ProgressRule {
    int code;
    StatusWord sets = 0;
    StatusWord clears = 0;
    StatusWord clearsWhenEdited = 0;  // only for a value entered since the load, or accepted
};

// A loaded 7 just sets FederalRejected; a 7 entered since the load also clears FederalSent. A code
// without a row does nothing here, but ApplyProgress and HasProgressCode treat some codes on their
// own.
constexpr ProgressRule kProgressRules[] = {
    {.code = 1, .sets = Bits(Verified)},
    {.code = 2, .sets = Bits(Approved)},
    {.code = 3, .sets = Bits(14), .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 4, .sets = Bits(17), .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 5, .sets = Bits(18), .clearsWhenEdited = Bits(QuebecRejected)},
    {.code = 6, .sets = Bits(FederalSent)},
    {.code = 7, .sets = Bits(FederalRejected), .clearsWhenEdited = Bits(FederalSent)},
    {.code = 8,
     .sets = Bits(FederalAccepted),
     .clears = Bits(FederalSent),
     .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 9, .sets = Bits(19), .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 10, .sets = Bits(20), .clearsWhenEdited = Bits(QuebecRejected)},
    {.code = 11, .sets = Bits(21), .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 12, .sets = Bits(22), .clearsWhenEdited = Bits(QuebecRejected)},
    {.code = 13, .sets = Bits(23), .clearsWhenEdited = Bits(FederalRejected, QuebecRejected)},
    {.code = 18, .clearsWhenEdited = Bits(Edited)},
    {.code = 19, .sets = Bits(15), .clearsWhenEdited = Bits(QuebecRejected)},
    {.code = 20,
     .sets = Bits(QuebecAccepted),
     .clears = Bits(QuebecSent),
     .clearsWhenEdited = Bits(QuebecRejected)},
    {.code = 23, .sets = Bits(AlbertaAccepted)},
    {.code = 30, .sets = Bits(24)},
    {.code = 31, .sets = Bits(16)},
    {.code = 44,
     .sets = Bits(FederalAccepted),
     .clears = Bits(FederalSent),
     .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 45,
     .sets = Bits(FederalAccepted),
     .clears = Bits(FederalSent),
     .clearsWhenEdited = Bits(FederalRejected)},
    {.code = 51, .sets = Bits(24), .clearsWhenEdited = Bits(FederalRejected)},
};

// The bits that only keywords set, and that are therefore worked out from nothing.
constexpr StatusWord kKeywordBits = Bits(ProvinceFiling, FederalAccepted, 12, 14, 15, 16, 17, 18, 19, 20, 21,
                                         22, 23, 24, 27, AlbertaAccepted, QuebecAccepted);

bool HasProgressCode(const TaxReturn& taxReturn, int code) {
    return taxReturn.values(kw::Progress).any([&](const KwDataItem& item) {
        return ProgressCode(item) == code;
    });
}

// Whatever is cleared stays cleared, even if a later keyword sets it.
class MemberStatus : ReturnQueries {
public:
    MemberStatus(const TaxReturn& taxReturn, StatusWord start) : ReturnQueries(taxReturn), word_(start) {}

    StatusWord Compute() {
        // Acknowledgements come first and change word_ alone, so a progress code can still set a
        // rejection that FED-OK took off.
        ApplyAcknowledgements();
        for (const KwDataItem& progress : values(kw::Progress))
            ApplyProgress(ProgressCode(progress), progress.origin != Origin::Loaded);
        WithdrawRejectionsWithoutKeyword();
        // YBIT 5 sets bit 5 and YBIT -5 puts it in cleared_. When both occur, the clearing wins in
        // either order.
        for (const KwDataItem& item : values(10026))
            if (const auto command = ParseBitCommand(item.value, "YBIT"))
                SetStatusBit(command->set ? word_ : cleared_, command->bit);
        ApplyKw28763();
        return word_ & ~cleared_;
    }

private:
    void ApplyAcknowledgements() {
        // Values are matched by how they begin. ONT-OK counts for a T2 before 2010 only; ALB-OK
        // counts for a T2 of any year and takes ProvinceFiling off after 2010.
        for (const KwDataItem& item : values(12704)) {
            const auto says = [&](std::string_view text) { return StartsWithIgnoringCase(item.value, text); };
            if (says("FED-OK"))
                word_ = (word_ | Bits(FederalAccepted)) & ~Bits(FederalRejected);
            else if (says("QUE-OK"))
                word_ = (word_ | Bits(QuebecAccepted)) & ~Bits(QuebecRejected);
            else if (says("ONT-OK") && isT2() && taxYear() < 2010)
                word_ |= Bits(ProvinceFiling);
            else if (says("ALB-OK") && isT2())
                word_ = (word_ | Bits(AlbertaAccepted)) & ~(taxYear() > 2010 ? Bits(ProvinceFiling) : 0);
        }
    }

    void ApplyProgress(int code, bool edited) {
        const auto* rule = std::ranges::find(kProgressRules, code, &ProgressRule::code);
        if (rule != std::end(kProgressRules)) {
            word_ |= rule->sets;
            cleared_ |= rule->clears | (edited ? rule->clearsWhenEdited : 0);
        }
        // With the table row for 18, an entered 18 trades Edited for bit 12.
        if (code == 18 && edited)
            word_ |= Bits(12);
        if (code == 22 && taxYear() < 2010)
            word_ |= Bits(ProvinceFiling);
        if (code == 23 && edited && taxYear() >= 2011)
            cleared_ |= Bits(ProvinceFiling);
    }

    // A rejection lasts only while its keyword has a value, so removing the keyword withdraws the
    // bit. For a T2, ProvinceFiling depends on 28394, and in 2011 on 12706 as well. Returns that
    // are neither T1 nor T2 are left alone.
    void WithdrawRejectionsWithoutKeyword() {
        const auto withdrawWithout = [&](int keyword, StatusWord bits) {
            if (!values(keyword).hasValue())
                cleared_ |= bits;
        };
        if (isT1()) {
            withdrawWithout(12706, Bits(FederalRejected, QuebecRejected));
        } else if (isT2()) {
            withdrawWithout(28476, Bits(FederalRejected));
            withdrawWithout(12706,
                            taxYear() == 2011 ? Bits(QuebecRejected, ProvinceFiling) : Bits(QuebecRejected));
            withdrawWithout(28394, Bits(ProvinceFiling));
        }
    }

    // Has to run last in Compute: a value in 28765 forces FederalRejected by taking it out of
    // cleared_, where a missing 28476, a progress code or a YBIT command may have put it.
    void ApplyKw28763() {
        if (!isT2() || taxYear() < 2016 || !values(28763).hasValue() || HasProgressCode(taxReturn(), 43))
            return;
        word_ |= Bits(27);
        if (values(28765).hasValue()) {
            word_ |= Bits(FederalRejected);
            cleared_ &= ~Bits(FederalRejected);
        }
    }

    StatusWord word_;
    StatusWord cleared_ = 0;
};

}  // namespace

std::uint8_t StatusFlagsOf(std::uint32_t memberStatusWord) {
    return (GetStatusBit(memberStatusWord, Verified) ? kStatusFlagVerified : 0) |
           (GetStatusBit(memberStatusWord, Approved) ? kStatusFlagApproved : 0);
}

int ProgressCode(const KwDataItem& progress) {
    return TextToInt(progress.secondText);
}

std::optional<BitCommand> ParseBitCommand(std::string_view value, std::string_view prefix) {
    // The sign chooses between set and clear, so 0 is no command and bit 0 cannot be reached. The
    // limit keeps later shifts inside 32 bits. "YBIT -7" gives bit 7 with set false; "YBIT 40"
    // gives nothing.
    const int number = TextToInt(SkipFirstWord(value));
    if (!StartsWithIgnoringCase(value, prefix) || number == 0 || number < -31 || number > 31)
        return std::nullopt;
    return BitCommand{std::abs(number), number > 0};
}

// A business keeps bits 4 and 5, which hold the Alberta and Ontario jurisdictions of a T2. A word
// of 40, bits 3 and 5, becomes 0 for a T1 and 32 for a T2.
std::uint32_t ResetMemberStatusBits(std::uint32_t word, ReturnType type) {
    return word & ~(Bits(3, 6, Approved, 25) | (IsBusiness(type) ? 0 : Bits(4, 5)));
}

std::uint32_t ApplyEditStateToStatusWord(const TaxReturn& taxReturn, std::uint32_t loaded) {
    constexpr int kOntarioBit = 8;
    constexpr int kAlbertaBit = 11;
    const CurrentClient_t& client = taxReturn.client;
    const ChangeBits& changes = client.changeBits;

    StatusWord word = loaded;
    // HasErrors or CarriedForward in the loaded word counts as an edit even without a change: a
    // clean return drops both below, and Edited remains.
    if (changes.anyData() || changes.yearTracked || changes.permanentTracked ||
        (loaded & Bits(HasErrors, CarriedForward)) != 0)
        SetStatusBit(word, Edited);

    // Changed data voids earlier approval, verification and rejections, and the jurisdiction bits
    // are taken afresh from the selection.
    if (changes.anyData()) {
        word = ResetMemberStatusBits(word, taxReturn.returnType()) &
               ~Bits(FederalRejected, QuebecRejected, Verified);
        PutStatusBit(word, InQuebec, taxReturn.IsJurisdictionSelected(kQuebecBit));
        if (taxReturn.returnType() == ReturnType::T2) {
            if (taxReturn.taxYear() > 2010)
                ClearStatusBit(word, ProvinceFiling);
            PutStatusBit(word, 5, taxReturn.IsJurisdictionSelected(kOntarioBit));
            PutStatusBit(word, 4, taxReturn.IsJurisdictionSelected(kAlbertaBit));
        }
    }

    // Returns before the client's flags are applied, so a return with errors gets neither Verified
    // nor Approved from them.
    if (!client.checkClean)
        return word | Bits(HasErrors);
    if (client.statusFlags & kStatusFlagVerified)
        SetStatusBit(word, Verified);
    if (client.statusFlags & kStatusFlagApproved)
        SetStatusBit(word, Approved);
    return word & ~Bits(HasErrors, CarriedForward);
}

std::uint32_t ComputeMemberStatusWord(TaxReturn& taxReturn, std::uint32_t word, bool statusUpdate) {
    if (taxReturn.values(kw::Progress).any([](const KwDataItem& item) {
            return item.origin != Origin::Loaded;
        }))
        taxReturn.client.statusCodesEdited = true;
    // Starting these bits from zero means that a deleted keyword leaves nothing behind. The two
    // Sent bits survive a status update only. Bits outside the mask, such as FederalRejected,
    // carry over from the word passed in.
    word &= ~(kKeywordBits | (statusUpdate ? 0 : Bits(FederalSent, QuebecSent)));
    return MemberStatus(taxReturn, word).Compute();
}

void ComputeSummaryStatusWord(const TaxReturn& taxReturn, PermRecordHeader& header) {
    const auto values = [&](int keyword) { return taxReturn.values(keyword); };
    StatusWord& word = header.summaryStatus;

    bool inactive = false;
    // A value here replaces any status the header writer implied. Code 11, or 9 for a trust, is
    // stored as 0. Without a value the implied code stands, but does not turn Inactive on.
    if (values(14431).hasValue()) {
        const int code = values(14431).integer();
        const bool meansActive = code == 11 || (code == 9 && taxReturn.returnType() == ReturnType::T3);
        header.statusCode = meansActive ? 0 : code;
        inactive = header.statusCode != 0;
        if (inactive)
            header.statusYear = std::max(0, taxReturn.taxYear() - PermRecordHeader::kStatusYearBase);
    }
    PutStatusBit(word, summary_bit::Inactive, inactive || values(1002).hasValue());
    PutStatusBit(word, summary_bit::Closed, values(1002).hasValue());
    PutStatusBit(word, summary_bit::HasErrors, !taxReturn.client.checkClean);
    // The bits below are updated for the base return alone; saving a plan leaves them as the
    // header had them.
    if (taxReturn.client.plan != 0)
        return;

    PutStatusBit(word, 3, values(12503).hasValue() && !values(12503).holds(3));
    PutStatusBit(word, 4, HasProgressCode(taxReturn, 17));
    PutStatusBit(word, 5, values(15024).holds(2) || values(14986).holds(2));
    PutStatusBit(word, 8, HasProgressCode(taxReturn, 36));
    PutStatusBit(word, 9, HasProgressCode(taxReturn, 37) || values(14366).hasValue());
    PutStatusBit(word, summary_bit::DoubleEntryMismatch, taxReturn.client.doubleEntryMismatch);
    PutStatusBit(word, 11, IsBusiness(taxReturn.returnType()) && values(28518).hasValue());
}

void InvalidateFamilyCalcResults(CFamFile& family, int clientId, int plan, const ChangeBits& changes,
                                 ReturnType type) {
    if (!changes.anyData())
        return;
    for (CFamMemAllData* member : family.members()) {
        // Relatives lose their approval and the other bits that the reset covers. A word that
        // would not change is not written, and the client's own word is not touched here.
        if (member->clientId() != clientId) {
            const StatusWord word = member->GetYearProcStat();
            if (const StatusWord reset = ResetMemberStatusBits(word, type); reset != word)
                member->SetYearProcStat(reset);
        }
        // Results of this plan go for every member, the client included. The permanent record is
        // not kept per plan, so for a T1 a change in it drops the results of all plans.
        member->RemoveCalcResults(plan);
        if (type == ReturnType::T1 && changes.permanentData)
            member->RemoveCalcResultsAllPlans();
    }
}

bool MarkKeywordsVerified(CFamMemAllData& member, int plan) {
    const RecordData stored = member.ReadRec(rec::Year, plan);
    std::optional<YearRecord> year = YearRecord::Decode(stored.bytes);
    // A readable but empty record means there is no year yet, so one is started from the permanent
    // header. An unreadable record is not replaced, since that would overwrite what is stored; the
    // result is then false.
    if (!stored.unreadable() && stored.bytes.empty())
        if (const auto permanent = PermRecord::Decode(member.ReadRec(rec::Permanent).bytes))
            year = YearRecord{InitYearRecordHeader(permanent->header)};
    if (!year)
        return false;

    SetStatusBit(year->header.statusWord, Verified);
    member.WriteRec(rec::Year, plan, year->Encode());
    return true;
}

}  // namespace korvan
