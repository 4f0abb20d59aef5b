/*
 * Brings the rest of the return up to date once a keyword's value has been stored.
 * RunKeywordEntryTriggers walks kTriggers from top to bottom and runs every row that fits the
 * keyword, the kind of return and, where given, the stored code. The functions receive one
 * StoredEntry and write through it to the return's values and the client record. Later rows work
 * on what earlier ones have written, so the order of the table is part of the rules.
 */
#include "editor/rules/entry_triggers.h"

#include "editor/navigation/entry_document.h"
#include "editor/rules/stored_entry.h"
#include "kernel/applicability/derived_keywords.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/fiscal_period.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/dates.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/sha256.h"
#include "platform/family_file.h"
#include "records/client/client_records.h"

namespace korvan {
namespace {

using namespace entry_rules;
using E = const StoredEntry&;

void RebuildJurisdictions(E e) {
    BuildJurisdictionMask(e.changed);
}

void ApplyOfficeDefault(E e) {
    ApplySetupDefaultKw(e.changed, e.kernel.setup());
}

// Leaves an absent keyword alone, and one that has been filled in, so nothing the user entered is
// lost.
void DeleteIfBlank(E e, int keyword) {
    if (const Values values = e.values(keyword); values && values.isBlank())
        e.changed.store.DeleteKwDataItem(values.first()->address());
}

void AddForProvince(E e) {
    if (e.from(2003) && e.code == 13)
        e.Add(14519);
    if (e.from(2005) && e.code == 14)
        e.Add(12174, "1");
}

// The event that leads from one marital status to the other; 0 when none does.
int MaritalChange(int before, int now) {
    // Statuses 1, 3, 4 and 5 count as living alone. Going from 2 to 4 gives event 2, from 1 to 4
    // event 5, from 1 to 2 event 6 and from 7 to 2 event 7. Statuses 3 and 5 give their event even
    // when nothing changed, so the caller must rule that out.
    const bool wasAlone = IsOneOf(before, 1, 3, 4, 5);
    switch (now) {
    case 1: return IsOneOf(before, 2, 7) ? 3 : 0;
    case 2: return wasAlone ? 6 : before == 7 ? 7 : 0;
    case 3: return 3;
    case 4: return before == 2 ? 2 : 5;
    case 5: return 9;
    case 7: return wasAlone ? 8 : 0;
    default: return 0;
    }
}

void FollowMaritalStatus(E e) {
    CurrentClient_t& client = e.changed.client;
    // Read from the store rather than from the entry's code, since this also runs after a change
    // of province, when that code is not a marital status.
    const int status = e.values(kw::MaritalStatus).code();
    if (IsOneOf(status, 1, 3, 4, 5) && GetMemberRoleCode(e.changed) == 1 && e.changed.IsQReturn())
        e.Add(7008);
    else
        e.changed.store.RemoveEmptyKeywordValue(7008);

    // The comparison is with the status in kw701Code, which is not updated here. A new client has
    // no earlier status to change from, so no event is added.
    const int change = MaritalChange(client.kw701Code, status);
    if (change != 0 && status != client.kw701Code && !client.isNew)
        e.Add(kw::MaritalChange, std::to_string(change));
    client.entryTriggerFlag = true;
}

void FollowRole(E e) {
    const int role = GetMemberRoleCode(e.changed);
    // Roles in neither list, such as 1, 2 and 15, say nothing about the sex and leave it as it is.
    const bool male = IsOneOf(role, 3, 5, 8, 9, 12, 13, 17);
    if (male || IsOneOf(role, 4, 6, 7, 10, 11, 14, 16)) {
        DeleteIfBlank(e, kw::Sex);
        e.Add(kw::Sex, male ? "1" : "2");
    }
    e.changed.client.entryTriggerFlag = true;
}

void NoteQuebecAddressChange(E e) {
    if (!e.changed.IsQReturn())
        return;
    // An existing answer is overwritten in place, whatever it was, so that the question does not
    // appear twice.
    if (const KwDataItem* answer = e.values(14218).first())
        e.Set(14218, answer->address(), "1");
    else
        e.Add(14218, "1");
}

// A span of days that ends on a date: its start and its length follow from each other.
void CountDays(E e, int endKeyword, int startKeyword, int countKeyword) {
    const Values end = e.here(endKeyword);
    const Values start = e.here(startKeyword);
    const Values count = e.here(countKeyword);
    // A new end date empties the other two values instead of recomputing them, as either could be
    // the one to keep.
    if (e.is(endKeyword)) {
        for (const int keyword : {startKeyword, countKeyword})
            if (e.here(keyword).hasValue())
                e.Set(keyword, e.here(keyword).first()->address(), "");
    } else if (end.hasValue() && e.is(startKeyword) && start.hasValue()) {
        // Both the first and the last day count, hence the 1. From day 101 to day 110 is 110 - 101
        // + 1 = 10 days, and 10 days ending on day 110 start on 110 - 10 + 1 = 101.
        e.Set(countKeyword, start.first()->address(),
              std::to_string(end.dayNumber() - start.dayNumber() + 1));
    } else if (end.hasValue() && e.is(countKeyword) && count.integer() >= 0 && count.hasValue()) {
        e.Set(startKeyword, count.first()->address(),
              FormatDate(DayNumberToDate(end.dayNumber() - count.integer() + 1)));
    }
}

// Beside the comparison data's occurrence of that code, if it has one. Nothing when the code is there
// already.
std::optional<int> OpenOccurrenceWithCode(E e, int keyword, int code) {
    if (e.values(keyword).holds(code))
        return std::nullopt;
    const KwDataItem* compared = e.changed.comparisonValues(keyword).withCode(code).first();
    // If the comparison data has the code in occurrence 3, the new value goes there too, so that
    // the two columns line up; if the current data already uses occurrence 3, the next free one is
    // taken.
    const int occurrence = compared && !e.values(keyword).in(compared->occurrence)
                               ? compared->occurrence
                               : e.nextOccurrence(keyword);
    e.Set(keyword, occurrence, std::to_string(code));
    return occurrence;
}

void AskForRrspLimit(E e) {
    // The empty limit goes into the occurrence just opened. When code 5 was already there nothing
    // is opened, and an existing limit is not overwritten.
    if (const std::optional<int> occurrence = OpenOccurrenceWithCode(e, kw::Rrsp, 5))
        e.Set(kw::RrspLimit, *occurrence, "");
}

// From 2023 on, a code outside this list removes 14519, but only while it is blank. In earlier
// years 14519 is added whatever the code.
void FollowKw12174(E e) {
    if (e.from(2023) && !IsOneOf(e.code, 1, 4, 5, 6, 8, 10, 11))
        DeleteIfBlank(e, 14519);
    else
        e.Add(14519);
}

// Only fills a gap: an existing 15035 stays, and without a field in the print queue nothing is
// written. At most 128 characters are taken.
void FillFromComputedReturn(E e) {
    if (e.values(15035).hasValue())
        return;
    if (const auto field = e.records.family().GetPrintQueueField(e.changed.client.clientId, "L11", 92))
        e.Set(15035, e.at.occurrence, field->substr(0, 128));
}

// An identifier is given once and then kept, so later changes of the code do not replace it.
void AssignGuid(E e) {
    if (e.code != 3 && !e.values(15075).hasValue())
        e.Set(15075, e.at.occurrence, e.utility().NewGuid());
}

// The values keep their other column, their marks and their notes.
void Recode(E e, int keyword, int from, int to) {
    // Edits the items in place. The new code goes back into the column from which the old one was
    // read, the second text or the value.
    for (KwDataItem& item : e.changed.store.list(e.changed.address(keyword).kwIndex))
        if (item.code() == from)
            (item.codeColumn == KwDataItem::CodeColumn::Second ? item.secondText : item.value) =
                std::to_string(to);
}

void StoreAttachmentDigests(E e) {
    if (e.utility().GetZelkoInternalConfig("EfileTestMode") == 0)
        return;
    // Hashing reads each attached file, which can take a while; the wait cursor lasts until the
    // function returns.
    const WaitCursor wait(*e.kernel.host().application);
    // Each digest is stored at the address of its file, which keeps the two paired when several
    // files are attached.
    for (const KwDataItem& file : e.here(kw::AttachedFile))
        e.Set(kw::AttachmentDigest, file.address(),
              Sha256HexOfFile(MakeAttachmentPath(e.changed, file.value)));
}

// A new row starts out with the amounts of the row of 28301 that has the same number.
void CopyLinkedAmounts(E e) {
    static constexpr int kCopied[] = {22856, 22918, 22854, 28863, 27578, 22857, 22889, 22855, 27579,
                                      28304, 28305, 28306, 28307, 22915, 22941, 28298, 28308, 27814};
    // A single amount already present under this link stops the copy, so entered figures are never
    // mixed with copied ones.
    if (!e.hasOwner() || std::ranges::any_of(kCopied, [&](int keyword) { return !!e.inThisLink(keyword); }))
        return;
    // The source must be another link whose owner has the same occurrence as this row's owner,
    // with the same number in 28301 as the row has on this line.
    const KwDataItem* source = e.values(28301).find([&](const KwDataItem& item) {
        return item.linkId != e.at.linkId && e.ownerOccurrence(item) == e.owner(e.at.linkId)->occurrence &&
               item.integer() == e.onThisLine(e.keyword).integer();
    });
    if (!source)
        return;
    for (const int keyword : kCopied) {
        int line = 0;
        for (const KwDataItem& item : e.values(keyword).under(source->linkId))
            e.SetInLink(keyword, item.value, item.secondText, ++line);
    }
}

// One rule: what must have been entered, in which returns, and what then runs.
struct Trigger {
    Numbers keywords;
    When when;
    void (*run)(const StoredEntry&);
    Numbers codes = {};  // of the stored value; none for any
};

// Every row that matches runs, in this order: the jurisdictions come before what depends on them.
const Trigger kTriggers[] = {
    {{kw::TrustProvince, 12521}, {kT3}, ApplyOfficeDefault},
    {{kw::Province, kw::WorkProvince, 12765, 12835, 13361, 13641, 12521, 12489, 13613, 30015, 30062,
      kw::TrustProvince, kw::Jurisdiction, 20200, 26155},
     {},
     RebuildJurisdictions},

    // Individuals.
    {{kw::Sin}, {}, [](E e) { e.changed.client.sinNumber = SinTextToNumber(e.own().text()); }},
    {{kw::Sex}, {}, [](E e) { e.changed.client.kw702 = e.code == 2 ? '2' : '1'; }},
    {{kw::ClientLanguage},
     {},
     [](E e) { e.changed.client.language = e.code == 2 ? Language::French : Language::English; }},
    {{kw::BirthDate, kw::Province}, {}, [](E e) { UpdateKeyword13413(e.changed); }},
    {{kw::Province}, {}, AddForProvince},
    {{kw::MaritalStatus, kw::Province}, {}, FollowMaritalStatus},
    {{kw::Role}, {}, FollowRole},
    {{kw::Street, kw::City, kw::PostalCode, kw::MailingProvince, kw::Apartment, 14623, 14876},
     {kT1, 2016},
     NoteQuebecAddressChange},
    {{12690, 11022, 16047}, {kT1, 2016}, [](E e) { CountDays(e, 12690, 11022, 16047); }},
    {{14494, 16628, 16627}, {kT1, 2019}, [](E e) { CountDays(e, 14494, 16628, 16627); }},
    {{11034}, {}, AskForRrspLimit, {1, 2}},
    {{kw::RrspCarried, kw::RrspContribution}, {}, AskForRrspLimit},
    {{12174}, {.from = 2003}, FollowKw12174},
    {{kw::Progress, 15035}, {kT1}, FillFromComputedReturn, {17}},
    {{12503}, {.from = 2007, .edition = 2}, AssignGuid},
    {{15963}, {kT1, 2015, 2015}, [](E e) { OpenOccurrenceWithCode(e, kw::Slip, 38); }, {1}},
    {{16136}, {kT1, 2016}, [](E e) { Recode(e, kw::Progress, 8, 50); }, {1}},
    {{16419}, {kT1, 2018}, [](E e) { Recode(e, kw::Progress, 20, 52); }, {1}},
    {{16419}, {kT1, 2018}, [](E e) { Recode(e, kw::Progress, 53, 54); }, {1}},
    {{16440}, {kT1, 2018}, [](E e) { e.Add(16422, "1"); }, {1}},

    // Trusts.
    {{12521, 12489, kw::TrustProvince, 30305, 30382, 30226, 30263}, {kT3}, AssignRl16Numbers},
    {{30383}, {}, NumberRl16Row, {2}},
    {{kw::TrustYearEnd, kw::TrustCreationDate, 30512}, {}, [](E e) { ComputeT3PeriodDates(e.changed); }},

    // Corporations and partnerships.
    {{kw::YearEnd}, {kT5013}, [](E e) { ComputeT5013PeriodDates(e.changed); }},
    {{kw::YearEnd}, {kAnyType & ~kT5013}, [](E e) { ComputeT2PeriodDates(e.changed); }},
    {{20200, 26155, kw::ShortFormReturn, kw::Activity}, {}, [](E e) { UpdateT2DerivedKeywords(e.changed); }},
    {{kw::Incorporation}, {}, [](E e) { UpdateT2DerivedKeywords(e.changed); }, {17}},
    {{kw::Jurisdiction, kw::Activity, 22840, 29125, 29279},
     {},
     [](E e) { UpdateT5013DerivedKeywords(e.changed, e.utility()); }},
    {{kw::Jurisdiction, 241, 7004, 30375}, {}, ApplyOfficeDefault},
    {{27366}, {kT2}, [](E e) { Recode(e, 28801, 1, 2); }, {1}},
    {{27366}, {kT2}, [](E e) { Recode(e, 28155, 1, 4); }, {1}},
    {{27529}, {kT2}, [](E e) { Recode(e, 28800, 1, 2); }, {1}},
    {{27529}, {kT2}, [](E e) { Recode(e, 28163, 1, 4); }, {1}},
    {{28434},
     {.from = 2014},
     [](E e) {
         // Code 1 calls for a companion occurrence with code 2. The check keeps a repeated entry
         // of 1 from adding another.
         if (!e.own().holds(2))
             e.Set(28434, e.nextOccurrence(28434), "2");
     },
     {1}},
    {{20890}, {kT2, 2017}, [](E e) { NumberOccurrence(e, 28813); }, {11}},
    {{20890}, {kT5013, 2017}, [](E e) { NumberOccurrence(e, 28813); }, {12}},
    {{28155, 28163},
     {kT2, 2017},
     [](E e) {
         // 28155 is numbered in 28799 and 28163 in 28798. A number that is already there is kept.
         if (const int number = e.is(28155) ? 28799 : 28798; !e.ownsHere(e.values(number)))
             NumberInLink(e, number);
     }},
    {{29258},
     {kT5013, 2025},
     [](E e) {
         // Numbered only once, so storing code 3 again does not change the number.
         if (!e.inThisLink(29687))
             NumberInLink(e, 29687);
     },
     {3}},
    {{29600}, {kT5013, 2023}, [](E e) { NumberOccurrence(e, 29603); }, {2}},
    {{29601}, {kT5013, 2023}, [](E e) { NumberAtOwner(e, 29603); }},
    {{28522, 30710}, {kBusiness | kT3, 2021}, NumberByCode},
    {{26390, 28972, 28983, 29005, 29356, 29364, 29373, 29423, 30713, 30715, 31182, 31192, 31241},
     {kBusiness | kT3, 2021},
     NumberByName},
    {{kw::AttachedFile}, {kBusiness, 2022}, StoreAttachmentDigests},
    {{29548}, {}, CopyLinkedAmounts},
    {{kw::GifiSchedule, kw::GifiItem, 27128}, {kBusiness}, [](E e) { e.document.StatementChanged(); }},
};

}  // namespace

void RunKeywordEntryTriggers(const EntryContext& context, ClientRecords& records, EntryDocument& document) {
    if (!context.target.isKeyword())
        return;
    const StoredEntry entry(context, records, document);
    // The loop does not stop at the first match. A new province, for instance, rebuilds the
    // jurisdictions, updates 13413, adds what the province calls for and then goes through the
    // marital status, in that order.
    for (const Trigger& trigger : kTriggers)
        if (entry.matches(trigger) && (trigger.codes.size() == 0 || IsAmong(entry.code, trigger.codes)))
            trigger.run(entry);
}

}  // namespace korvan
