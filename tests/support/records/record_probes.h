// For looking at stored records, and for tampering with them.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

#include "kernel/store/para_access.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "records/client/keyword_loader.h"
#include "support/kernel/small_catalogue.h"
#include "support/kernel/test_return.h"
#include "support/kernel/values_text.h"
#include "support/records/stored_client.h"

namespace korvan::test {

// One keyword of every shape, in a catalogue whose order and indexes the tests can rely on.
inline const CatalogueSources kShapes{.keywords = R"(
topic 1 t1 t2 | Test | Essai
102 | text header
103 | text header
107 | sin header
108 | date header
701 | code codes=1-7
702 | code codes=1-2 header
704 | code codes=1-2 header
705 | code+integer codes=1-15 header
10 | amount split=1,3 count=many
11 | amount+code codes=1-5 count=many
12 | text permanent count=many
13 | text+amount count=many
12502 | date+code codes=1-20 count=many tracked
group 5
  20 | code list=backwards
  21 | text
  22 | amount split=1,3 count=many
  23 | text owns=7 count=many
  24 | amount+code codes=1-5 count=many keyed
end
group 7 linked
  30 | amount count=many
  31 | text
end
)",
                                      .lists = "list backwards t1 t2\n3\n2\n1\n"};

// Goes by way of the database to find the client's family, then opens that family's file for the
// tax year in the setup. A client without a family there ends in an exception from value().
inline RecordData ReadStored(TestOffice& office, int clientId, int type, int plan = 0) {
    const int familyId = office.flat.database().GetFileId(clientId).value();
    return office.flat.OpenFamFile(familyId, office.setup.taxYear())->GetClientRec(clientId, type, plan);
}

// Writes bytes as they are, past the kernel, always into plan 0. With a setup year of 2025 a
// `yearOffset` of -1 writes to the 2024 family file. The ASSERT macros return from this function
// only, so after a failure the calling test runs on unless it checks for one.
inline void WriteStored(TestOffice& office, int clientId, int type, ByteSpan bytes, int yearOffset = 0) {
    const CZqDbRec row = office.flat.database().GetZqDbRec(clientId).value();
    const auto family = office.flat.NewFamFile();
    ASSERT_EQ(family->LoadWithCreate(row.familyId, office.setup.taxYear() + yearOffset), FlatError::None);
    CFamMemAllData* member = family->GetMemberById(clientId);
    // The family file of another year may not hold this client yet. It is then added with the
    // relation from the database, and given a copy of the permanent record from the setup's tax
    // year, not from the offset one.
    if (!member) {
        member = &family->AddMember(clientId, row.relation);
        member->WriteRec(rec::Permanent, 0, ReadStored(office, clientId, rec::Permanent).bytes);
    }
    // Comes after the permanent record has been copied, so that a caller who writes rec::Permanent
    // has the last word.
    member->WriteRec(type, 0, bytes);
    ASSERT_EQ(family->Commit(), FlatError::None);
}

// The kernel's texts are ANSI; converted, they compare with the UTF-8 literals of a test.
inline std::string Message(RecordsDesk& desk, int number) {
    return AnsiToUtf8(desk.kernel.messenger().GetMessageText(number));
}

// The answers are set before the step under test, and what was offered is read after it. Left
// alone, the inactive client question is cancelled and both plan choices return nothing.
struct ScriptedDialogs : ClientDialogs {
    InactiveChoice inactive = InactiveChoice::Cancel;
    std::optional<PlanSource> source;
    std::optional<PlanDeletion> deletion;
    PlanSet offered;
    PlanSources sources;
    int notices = 0;

    InactiveChoice AskEditInactiveClient() override { return inactive; }
    // Counts the question and answers yes in one expression: the first call makes `notices` 1, and
    // 1 > 0 is true. ShowNoPlansToDelete adds to the same counter, so a test that meets both sees
    // their sum.
    bool AskCompareNewCarryForwards() override { return ++notices > 0; }
    std::optional<PlanSource> ChoosePlanToCopy(const PlanSources& offer) override {
        sources = offer;
        return source;
    }
    std::optional<PlanDeletion> ChoosePlansToDelete(PlanSet plans, bool) override {
        offered = plans;
        return deletion;
    }
    void ShowNoPlansToDelete() override { ++notices; }
};

// "10=5 9953=7": a stream as text.
inline std::string Records(const KeywordStream& stream) {
    std::string text;
    // The blank goes before each record but the first, so nothing trails and an empty stream gives
    // an empty text. Records keep the order of the stream.
    for (const KeywordStream::Entry record : stream)
        text += (text.empty() ? "" : " ") + std::to_string(record.keyword) + "=" + std::string(record.text);
    return text;
}

// "10=5|9953=7 1": the other way, with texts that may hold blanks.
inline KeywordStream Stream(std::string_view text) {
    KeywordStream stream;
    // "10=5|9953=7 1" gives keyword 10 with "5" and keyword 9953 with "7 1". The text begins after
    // the first '=', so it may hold further ones, but never a '|'. Empty pieces, as from a
    // trailing '|', are skipped.
    for (const std::string_view record : Split(text, '|'))
        if (!record.empty())
            stream.Append(TextToInt(record), record.substr(record.find('=') + 1));
    return stream;
}

// What the loader leaves out of what a reader made of stored records: a keyword that the catalogue
// lacks, or a linked one without an owner. "nothing" when the loading fails.
inline std::string UnplacedKeywords(const ReturnOptions& options, const KeywordStream& stored,
                                    const KeywordStream& read) {
    // The records go into a fresh return, so any value found there afterwards came from `read`. An
    // empty `read` skips the loader and gives an empty result, which is not the "nothing" of a
    // failed load.
    TestReturn loaded(options);
    if (!read.empty() &&
        !LoadKeywordRecords(loaded.kernel, read,
                            {.dataVersion = loaded->programVersion(), .taxYear = options.year}))
        return "nothing";
    std::string unplaced;
    // Reports only what the reader brought in: control numbers and keywords that `stored` already
    // had are passed over. If `stored` has 10, and `read` has 10 and an ownerless 30 that the
    // loader drops, the result is " 30", with its leading blank. A keyword read twice is listed
    // twice.
    for (const KeywordStream::Entry record : read)
        if (!IsControlNumber(record.keyword) && !stored.has(record.keyword) &&
            loaded->values(record.keyword).count() == 0)
            unplaced += " " + std::to_string(record.keyword);
    return unplaced;
}

}  // namespace korvan::test
