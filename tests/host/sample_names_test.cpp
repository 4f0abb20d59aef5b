// What a new user sees in the sample office: every keyword and code on the rows of a sample return has a
// name of its own, in both languages. A name made of the keyword's number, or a code shown as "Code 3",
// means that the sample holds a value whose meaning the catalogue does not know, or a value in one of the
// topics of further keywords, which then opens with all its numbered rows.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "exchange/cra/cra_client_rows.h"
#include "host/command_line.h"
#include "host/office.h"
#include "host/office_setup.h"
#include "host/sample_office.h"
#include "host/unattended_editor.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/identifiers.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "support/folders.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

bool IsNeutral(const std::string& text) {
    static const std::regex neutral("K[0-9]+|Code [0-9]+");
    return std::regex_match(text, neutral);
}

// Each neutral name or code text on the rows of the sample returns, in the platform's language.
std::vector<std::string> NeutralTexts(LocalPlatform& platform) {
    std::vector<std::string> found;
    for (const ReturnType type : kReturnTypes) {
        for (const int year : kSampleYears) {
            EXPECT_TRUE(platform.SetReturnType(type) && platform.SetTaxYear(year));
            UnattendedEditor editor(platform);
            CCkwDoc& doc = editor.document();
            const auto clients = platform.flat.database().ListClients({.taxYear = year}).value();
            EXPECT_FALSE(clients.empty());
            for (const ClientListRow& row : clients) {
                const std::string who =
                    fmt::format("T{} {} #{}", FormNumber(type), year, row.client.clientId);
                EXPECT_TRUE(doc.SetCurrentClient({row.client.familyId, row.client.clientId}) &&
                            doc.isLoaded())
                    << who;
                const auto note = [&](const std::string& text, const std::string& name) {
                    if (IsNeutral(AnsiToUtf8(text)))
                        found.push_back(
                            fmt::format("{}: '{}' for {}", who, AnsiToUtf8(text), AnsiToUtf8(name)));
                };
                for (int line = 0; line < doc.rows().size(); ++line) {
                    const std::optional<_KwRowData_t> data = doc.GetKwRowData(line);
                    for (const std::string& text : {data->name, data->column1, data->column2})
                        note(text, data->name);
                }
                // Values in a closed topic or group occurrence are not on the rows.
                const TaxReturn& taxReturn = doc.taxReturn();
                for (int kwIndex = 1; kwIndex <= taxReturn.store.keywordCount(); ++kwIndex) {
                    const KeywordDefinition& definition = taxReturn.dictionary()[kwIndex];
                    const std::string name = taxReturn.dictionary().GetKeywordName(kwIndex);
                    for (const KwDataItem& item : taxReturn.store.list(kwIndex)) {
                        if (item.value.empty() && item.secondText.empty())
                            continue;
                        note(name, name);
                        for (const auto& [type, text] : {std::pair(definition.dataType, &item.value),
                                                         {definition.secondType, &item.secondText}})
                            if (type == DataType::Code && !text->empty())
                                note(taxReturn.enumerations().GetCodedValueText(*text, kwIndex).text, name);
                    }
                }
            }
        }
    }
    return found;
}

TEST(SampleOffice, ShowsNoNeutralNamesOrCodes) {
    const TemporaryFolder folder;
    const auto platform = OpenOffice(folder.path(), SystemFolder(), {});
    for (const Language language : {Language::English, Language::French}) {
        ASSERT_TRUE(platform->SetLanguage(language));
        EXPECT_THAT(NeutralTexts(*platform), testing::IsEmpty());
    }
}

// Each sample individual can be asked about, and each answer that the sample services hold belongs to one
// of them: a number that the service dialog refuses would leave that answer out of reach.
TEST(SampleOffice, EveryAnswerOfTheServicesBelongsToAnIndividualWhoCanAskForIt) {
    const TemporaryFolder folder;
    const auto platform = OpenOffice(folder.path(), SystemFolder(), {});
    ASSERT_TRUE(platform->SetReturnType(ReturnType::T1) && platform->SetTaxYear(2025));
    std::set<std::string> numbers;
    const auto clients = platform->flat.database().ListClients({.taxYear = 2025}).value();
    for (const ClientListRow& row : clients) {
        CraClientRows rows(true);
        rows.FillFromFamily(*platform->flat.OpenFamFile(row.client.familyId, 2025), row.client.clientId);
        ASSERT_FALSE(rows.rows().empty()) << row.client.clientId;
        const CraClientRow& own = rows.rows().front();
        EXPECT_TRUE(own.choosable) << own.sinText;
        EXPECT_TRUE(CheckSin(own.sinText)) << own.sinText;
        EXPECT_TRUE(numbers.insert(own.sinDigits).second) << own.sinText;
    }
    int answers = 0;
    for (const char* service : {"cra/tax-data", "cra/notices", "revenu-quebec"})
        for (const auto& file : std::filesystem::directory_iterator(folder.path() / "services" / service)) {
            EXPECT_TRUE(numbers.contains(PathText(file.path().stem()))) << PathText(file.path());
            ++answers;
        }
    EXPECT_GT(answers, 5);
}

}  // namespace
}  // namespace korvan::test
