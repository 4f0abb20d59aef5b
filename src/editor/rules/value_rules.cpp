// Picks the rule of a keyword and turns its ruling into a verdict.
#include "editor/rules/value_rules.h"

#include "editor/rules/ruling.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/masks.h"
#include "records/client/family_queries.h"

namespace korvan {
namespace {

using namespace entry_rules;

// Keywords whose kind in the catalogue serves another purpose.
struct KindOverride {
    Numbers keywords;
    When when;
    // Rows that name no kind send their keyword to JudgeKeywordFormat.
    KeywordKind kind = KeywordKind::FormatRule;
};

const KindOverride kKindOverrides[] = {
    {{kw::Telephone}, {kT1}, KeywordKind::Phone},
    {{15247}, {kT1}},
    {{28570, 28938}, {kT2, 2020}},
    {{26079, 29074, 29647, 29125, 28798, 28799}, {kT2}},
    {{21700, 21701, 23115, 27334}, {kT5013, 2016}},
    {{30931}, {kT3, 2016}},
    {{31099}, {kT3, 2019}},
    {{31551}, {kT3, 2025}},
    {{15192}, {kT1, 2015}, KeywordKind{31}},
    {{15192}, {kT3, 2017}, KeywordKind{31}},
    {{29500, 29508, 29509}, {}, KeywordKind::KeywordRule},
};

// Numbers that the tax authorities reject in any other form, so the preparer cannot insist.
struct StrictForm {
    Numbers keywords;
    When when;
    int refusal;
};

const StrictForm kStrictForms[] = {
    {{kw::TrustAccount, 30887, 31463, 31353, 31164}, {kT3, 2015}, 494},
    {{31497}, {kT3, 2024}, 494},
    {{30881}, {kT3, 2015}, 1170},
    {{30143}, {kT3, 2015}, 1108},
    {{29421, 29352}, {kT5013, 2021}, 494},
    {{29012, 29000}, {kT2, 2021}, 494},
    {{14908}, {kT1, 2016}, 1171},
    {{30800}, {kT3, 2017}, 1171},
    {{28562, 28558}, {kT2, 2016}, 1171},
    {{27671, 27339}, {kT2, 2016}, 1181},
    {{28562, 29290}, {kT5013, 2017}, 1171},
    {{27671, 27339}, {kT5013, 2017}, 1181},
};

// The message number is returned even when nothing may be shown, so a silent caller still learns
// of the refusal.
ValueVerdict Refused(const TypedEntry& entry, int message, std::string_view argument = {}) {
    if (entry.messages == Messages::Shown)
        entry.kernel.messenger().PostMessageText(entry.Sentence(message, argument));
    return {.refusal = message};
}

ValueVerdict MatchSample(const TypedEntry& entry, const Ruling& ruling) {
    // Only part 0 is matched against a sample; other parts pass as they are.
    if (entry.at.part != 0 || ruling.sample.empty())
        return {};
    // The rule's own text goes first, such as a number freed of its dash. On a match, the form
    // that the mask returns becomes the text of the field.
    const MaskMatch match = MatchMask(ruling.text.value_or(entry.text), ruling.sample);
    if (match)
        return {.text = match.text};
    if (ruling.kind == Ruling::Kind::Demand)
        return Refused(entry, ruling.message, ruling.sample);

    ValueVerdict verdict;
    // Strict forms come before the question: for these keywords a text that does not fit is
    // refused without asking. For the rest the preparer decides, and a text they keep leaves the
    // verdict empty, which means accepted.
    if (const StrictForm* strict = entry.rowOf(kStrictForms))
        verdict = Refused(entry, strict->refusal, ruling.sample);
    else if (!entry.Keeps(ruling.message, ruling.sample))
        verdict.refusal = ruling.message;
    // A kept text needs no correction, so the cursor is set only on a refusal. An error at
    // position 5 puts it at 4.
    if (verdict.refusal != 0)
        verdict.cursor = match.errorPosition - 1;
    return verdict;
}

// Withdrawn returns its number without posting, because the preparer has just answered the
// question. Expect and Demand both need the sample and go on to MatchSample.
ValueVerdict CarryOut(const TypedEntry& entry, const Ruling& ruling) {
    switch (ruling.kind) {
    case Ruling::Kind::Accept: return {.text = ruling.text};
    case Ruling::Kind::Refuse: return Refused(entry, ruling.message, ruling.sample);
    case Ruling::Kind::Withdrawn: return {.refusal = ruling.message};
    case Ruling::Kind::Expect:
    case Ruling::Kind::Demand: break;
    }
    return MatchSample(entry, ruling);
}

// Only a dependant names, in the second column, the member on whom they depend.
ValueVerdict JudgeFamilyRole(const TypedEntry& entry, ClientRecords& records) {
    const bool dependant = !IsHeadOrSpouseCode(entry.typedCode());
    if (entry.onThirdField()) {
        // The member's number is checked only for a dependant; 0 from the check means that it is
        // valid.
        const int refusal = dependant ? CheckHeadOrSpouseNumber(records, entry.text) : 0;
        return refusal == 0 ? ValueVerdict{} : Refused(entry, refusal);
    }
    // Judging the value also changes the return: a head or spouse loses the stored partner name at
    // once, before the caller sees the verdict.
    if (!dependant)
        entry.kernel.taxReturn().client.partnerName.clear();
    return {.thirdPartInUse = dependant};
}

}  // namespace

ValueVerdict ValidateKeywordValue(const EntryContext& context, ClientRecords& records,
                                  const TypedValue& typed, Messages messages) {
    const TypedEntry entry(context, typed, messages);
    // An override that fits the keyword and the return wins over the catalogue's kind. FamilyRole
    // is handled before the rulings, since it needs the client records and decides whether the row
    // has a third part, which a Ruling cannot express.
    const KindOverride* other = entry.rowOf(kKindOverrides);
    const KeywordKind kind = other ? other->kind : entry.definition.kind;
    if (kind == KeywordKind::FamilyRole)
        return JudgeFamilyRole(entry, records);
    return CarryOut(entry,
                    kind == KeywordKind::FormatRule ? JudgeKeywordFormat(entry) : JudgeByKind(entry, kind));
}

}  // namespace korvan
