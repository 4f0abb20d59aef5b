// The sample clients, saved by this version, open and save again to the same bytes: an upgrade rule that
// took current data for old would convert a value a second time, or rename or drop a live keyword.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "host/command_line.h"
#include "host/office.h"
#include "host/office_setup.h"
#include "host/sample_office.h"
#include "host/unattended_editor.h"
#include "kernel/store/tax_return.h"
#include "platform/local/local_platform.h"
#include "records/stream/record_headers.h"
#include "support/folders.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

// The values that a member's stored records hold, without the editor's state (topics, position, findings).
std::string StoredStreams(LocalPlatform& platform, const ClientListRow& row) {
    const auto family = platform.flat.OpenFamFile(row.client.familyId, platform.setup.taxYear());
    // Writes one "keyword=text" line per record in stream order, so a reordered stream compares as
    // different too. Control numbers are left out unless they are sub-values or mark the start or
    // end of a group or of linked rows.
    const auto text = [](const KeywordStream& stream) {
        std::string all;
        for (const KeywordStream::Entry record : stream)
            if (!IsControlNumber(record.keyword) || IsSubValueNumber(record.keyword) ||
                IsOneOf(record.keyword, kGroupStart, kGroupEnd, kLinkedRowsStart, kLinkedRowsEnd))
                all += fmt::format("{}={}\n", record.keyword, record.text);
        return all;
    };
    const auto permanent =
        PermRecord::Decode(family->GetClientRec(row.client.clientId, rec::Permanent).bytes);
    const auto year = YearRecord::Decode(family->GetClientRec(row.client.clientId, rec::Year).bytes);
    // The "--" line keeps the two records apart, so a value that moves from one to the other shows
    // as a change. A record that does not decode gives a fixed line instead of stopping the
    // comparison.
    return (permanent ? text(permanent->stream) : "no permanent record\n") + "--\n" +
           (year ? text(year->stream) : "no year record\n");
}

TEST(SampleClients, ComeBackUnchangedFromTwoRoundsOfOpenAndSave) {
    const TemporaryFolder folder;
    const auto platform = OpenOffice(folder.path(), SystemFolder(), {});
    int clients = 0;
    for (const ReturnType type : kReturnTypes) {
        for (const int year : kSampleYears) {
            // StoredStreams opens the family file for the platform's current tax year, so the year
            // must be set before it is called.
            ASSERT_TRUE(platform->SetReturnType(type) && platform->SetTaxYear(year));
            UnattendedEditor editor(*platform);
            CCkwDoc& doc = editor.document();
            const auto rows = platform->flat.database().ListClients({.taxYear = year}).value();
            for (const ClientListRow& row : rows) {
                SCOPED_TRACE(fmt::format("T{} {} #{}", FormNumber(type), year, row.client.clientId));
                // Read before the first open and kept for both rounds: a change made in round 1
                // fails there and cannot become the baseline for round 2.
                const std::string saved = StoredStreams(*platform, row);
                for (int round = 1; round <= 2; ++round) {
                    ASSERT_TRUE(doc.SetCurrentClient({row.client.familyId, row.client.clientId}) &&
                                doc.isLoaded());
                    // Nothing is edited here, so the document and both its records are marked as
                    // changed by hand to give the save something to write.
                    doc.client().modified = true;
                    doc.client().changeBits.yearData = doc.client().changeBits.permanentData = true;
                    ASSERT_TRUE(doc.FileSave({.force = true}));
                    EXPECT_EQ(StoredStreams(*platform, row), saved) << "round " << round;
                }
                ++clients;
            }
        }
    }
    // Empty client lists would pass the loops without comparing anything; 10 clients in all still
    // fail, 11 pass.
    EXPECT_GT(clients, 10);
}

}  // namespace
}  // namespace korvan::test
