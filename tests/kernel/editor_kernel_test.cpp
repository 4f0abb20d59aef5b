/*
 * Starts the editor kernel on the shipped catalogue and on a small one compiled from text, then
 * checks what it does with damaged files, other years' files and changes of setup. SmallCatalogue
 * holds the office, the prompts and the kernel. A test prepares the files or the office first and
 * then calls kernel(), because starting is when they are read; ShutDown must come before a second
 * start on altered files or settings.
 */
#include <gmock/gmock.h>

#include <random>

#include "kernel/catalogue/topic_table.h"
#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "support/kernel/small_catalogue.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A catalogue just large enough to have content in each section that the tests cut or overwrite:
// keywords, groups, a linked group, a list and a message.
const CatalogueSources kSources{.keywords = R"(
    topic 1 t1 t2 | Test | Essai
    group 1
      10 | code codes=1-3 owns=2 alias=A/A | Slip | Feuillet | Slip {YEAR} | d
      11 | code list=a for=1:A only=2 | Pay | Paie | Pay (box 14) | d
        when 2 | Other | Autre
    end
    group 2 linked
      12 | amount columns=1
    end
)",
                                .lists = "list a t1 t2\n 1 | One | Un | only=1 groups=A",
                                .messages = "5 | Five | Cinq"};

const std::string kKeywordFile = "ZQ1W1_26.ZQE";
const std::string kMessageFile = "ZQW2.ZQE";

// Checks the whole outcome of a failed start: the error code, exactly one prompt, which names the
// file, and a refusal to reread the setup. The assertion comes first because failure() is
// dereferenced next. It leaves just this helper, so the caller's loop goes on.
void ExpectFailure(SmallCatalogue& small, StartupError error, const std::string& fileName) {
    ASSERT_FALSE(small.kernel().started()) << fileName;
    EXPECT_EQ(small.kernel().failure()->error, error);
    EXPECT_THAT(small.prompts.shown, ElementsAre(HasSubstr(fileName)));
    EXPECT_FALSE(small.kernel().RereadSetup());
}

TEST(EditorKernel, StartsOnTheShippedFilesForEveryReturnTypeAndLanguage) {
    for (const ReturnType type : compiler::kReturnTypes) {
        for (const Language language : compiler::kLanguages) {
            TestOffice office({.type = type, .language = language});
            ScriptedPrompts prompts;
            const EditorKernel kernel(office.context, prompts);
            ASSERT_TRUE(kernel.started());
            EXPECT_THAT(prompts.shown, ElementsAre());
            const KeywordDictionary& dictionary = kernel.dictionary();
            ASSERT_GT(dictionary.size(), 100);
            // Starts at 1 because index 0 is no keyword. Name and number must each lead back to
            // the same index, so duplicates of either would be caught here.
            for (int index = 1; index < dictionary.size(); ++index) {
                ASSERT_EQ(dictionary.FindKeywordByName(dictionary.GetKeywordName(index)), index);
                ASSERT_EQ(dictionary.keywordList().IsForId(dictionary[index].number), index);
                // Topic 0 means none, so a shipped keyword that was left out of the topics fails
                // here.
                ASSERT_NE(kernel.topics().FindTopicOfKeyword(index), 0);
            }
        }
    }
}

// Three kinds of damage: the file is gone, is one byte short, or has one bit flipped in the
// middle.
TEST(EditorKernel, AMissingCutOrGarbledFileIsNamed) {
    const std::function<void(const std::filesystem::path&, Bytes)> damages[] = {
        [](const auto& file, const Bytes&) { RemoveFile(file); },
        [](const auto& file, const Bytes& bytes) {
            ASSERT_TRUE(WriteWholeFile(file, Slice(bytes, 0, bytes.size() - 1)));
        },
        [](const auto& file, Bytes bytes) {
            // The length stays right, so only a check of the content can notice this change.
            bytes[bytes.size() / 2] ^= 1;
            ASSERT_TRUE(WriteWholeFile(file, bytes));
        },
    };
    for (const auto& damage : damages) {
        for (const auto& [name, error] : {std::pair(kKeywordFile, StartupError::KeywordFile),
                                          {kMessageFile, StartupError::MessageFile}}) {
            // A new catalogue for each combination, so that the damaged file is the only thing
            // wrong and the prompt must name it.
            SmallCatalogue small(kSources);
            // The bytes are read before the damage is done, so the removal case can be called in
            // the same way as the others.
            damage(small.file(name), *ReadWholeFile(small.file(name)));
            ExpectFailure(small, error, name);
        }
    }
}

TEST(EditorKernel, ASectionThatIsCutShortGivesItsOwnCode) {
    // The three enumeration sections share one code, while the keyword and message sections have
    // their own. Each error here differs from the one for a file that is damaged as a whole.
    const std::tuple<std::string, SysSection, StartupError> cases[] = {
        {kKeywordFile, SysSection::Keywords, StartupError::Catalogue},
        {kKeywordFile, SysSection::EnumIndex, StartupError::Enumerations},
        {kKeywordFile, SysSection::EnumEntries, StartupError::Enumerations},
        {kKeywordFile, SysSection::EnumTexts, StartupError::Enumerations},
        {kMessageFile, SysSection::Messages, StartupError::MessageTexts},
    };
    for (const auto& [name, section, error] : cases) {
        SmallCatalogue small(kSources);
        // Drops the last byte of one section and leaves the others as they were, so the error must
        // come from that section.
        small.Alter([cut = section](SystemFileContent& file) { file.sections[cut].pop_back(); }, name);
        ExpectFailure(small, error, name);
    }
}

// Under the sanitizers this also shows that no stored offset is trusted.
TEST(EditorKernel, NonsenseUnderASoundChecksumIsRefusedOrHarmless) {
    SmallCatalogue small(kSources);
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(1);
    int starts = 0;
    for (int round = 0; round < 300; ++round) {
        small.ShutDown();
        small.Alter([&](SystemFileContent& file) {
            // Overwrites one byte at a random place in each section. A section must not be empty,
            // or the remainder would divide by zero.
            for (auto& [section, bytes] : file.sections)
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        });
        // Refusing to start is a good answer too; the reads below are for the rounds in which the
        // kernel accepted the file.
        if (!small.kernel().started())
            continue;
        ++starts;
        // Runs from 0 to size() inclusive, so both the empty index and the one past the end are
        // asked for. Apart from the length of the description the results are not checked; the
        // calls merely have to return.
        for (int index = 0; index <= small.dictionary().size(); ++index) {
            EXPECT_LE(small.dictionary().ReadKeywordDescription(index, 2).size(), 127U);
            small.dictionary().GetKeywordBoxReference(index, 2, BoxChoice::First);
            small.enumerations().IsEnumValueEverAllowed(1, index);
            small.kernel().topics().FindTopicOfKeyword(index);
            for (const EnumEntry& entry : small.enumerations().KeywordEntries(index))
                small.enumerations().GetEnumEntryText(entry);
        }
    }
    // If nearly every round were refused, the loop above would have read almost nothing and the
    // test would prove little.
    EXPECT_GT(starts, 100);
}

TEST(EditorKernel, FallsBackToAnotherYearsFile) {
    SmallCatalogue individual(kSources, {.year = 2023});
    // Copies for other years, so that the kernel has a choice. For 2023 it must take _24, neither
    // the first file nor the newest.
    for (const char* name : {"ZQ1W1_22.ZQE", "ZQ1W1_25.ZQE"})
        std::filesystem::copy(individual.file(kKeywordFile), individual.file(name));
    std::filesystem::rename(individual.file(kKeywordFile), individual.file("ZQ1W1_24.ZQE"));
    ASSERT_TRUE(individual.kernel().started());
    EXPECT_EQ(individual.kernel().systemFile().fileName(), "ZQ1W1_24.ZQE");

    SmallCatalogue corporation(kSources, {.type = ReturnType::T2});
    // Leaves the T2 return with a keyword file that has no year in its name, and the kernel must
    // accept that as well.
    std::filesystem::rename(corporation.file("ZQ2W1_26.ZQE"), corporation.file("ZQ2W1.ZQE"));
    EXPECT_TRUE(corporation.kernel().started());
}

TEST(EditorKernel, LendsItsTablesOnlyToAHostThatAsks) {
    SmallCatalogue small(kSources);
    EditorHostContext_t& host = small.office.context;
    host.publish = 0;
    // Called just to start the kernel; what matters is what this does to the host.
    small.kernel();
    EXPECT_EQ(host.sysFileReader, nullptr);
    // The kernel must be started anew for the changed publish to count.
    small.ShutDown();

    host.publish = 1;
    const EditorKernel& kernel = small.kernel();
    EXPECT_EQ(host.sysFileReader, &kernel.systemFile());
    EXPECT_EQ(host.keywordList, &kernel.dictionary().keywordList());
    small.ShutDown();
    // The tables belong to the kernel, so pointers left in the host after the shutdown would
    // dangle.
    EXPECT_TRUE(host.sysFileReader == nullptr && host.keywordList == nullptr);
}

// The setup is the office's: another workstation may have written its own comparison client there since.
TEST(EditorKernel, ASetupChangeLeavesAComparisonWithAnotherClientAlone) {
    constexpr std::size_t kComparisonClient = 855;
    SmallCatalogue small(kSources);
    KernelGlobals& globals = small.kernel().globals();
    // The setup says 77 in both rounds. Comparing with another client keeps the 300 chosen here,
    // while comparing with the previous year takes over the 77.
    for (const auto& [mode, kept] :
         {std::pair(RhsMode::OtherClient, 300), std::pair(RhsMode::PreviousYear, 77)}) {
        globals.rhsMode = mode;
        // Set again in each round, since rereading the setup may have replaced it.
        globals.rhsClientId = 300;
        ASSERT_TRUE(small.office.setup.WriteNumber<std::int32_t>(kComparisonClient, 77));
        ASSERT_TRUE(small.kernel().RereadSetup());
        EXPECT_EQ(globals.rhsClientId, kept);
    }
}

TEST(EditorKernel, ASetupChangeRenewsTheBlockedKeywordsButNotTheReturnType) {
    SmallCatalogue small(kSources, {.year = 2006});
    // Edition and blocked keywords are set before the first call of kernel(), so they are in force
    // from the start.
    small.office.utility.edition = 2;
    small.office.setup.SetBlockedKeywords(std::array{10});
    // A reference, so the checks after RereadSetup see the renewed content of the same set.
    const BlockedKwSet& blocked = small.kernel().taxReturn().blocked;
    EXPECT_TRUE(blocked.Contains(10) && blocked.Contains(15028) && !blocked.Contains(12503));

    small.office.setup.SetBlockedKeywords(std::array{11});
    small.office.setup.SetReturnType(ReturnType::T2);
    ASSERT_TRUE(small.kernel().RereadSetup());
    // Renewing replaces the set instead of adding to it: 10 is free again, 11 is blocked, and so
    // is 12503, which was free before.
    EXPECT_TRUE(!blocked.Contains(10) && blocked.Contains(11) && blocked.Contains(12503));
    // The setup now says T2, but a running kernel stays with the type it was started for.
    EXPECT_EQ(small.kernel().globals().returnType, ReturnType::T1);
}

}  // namespace
}  // namespace korvan::test
