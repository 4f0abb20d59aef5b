/*
 * Checks what a starting kernel makes of the office's setup, what it saves when it ends, and which
 * clients a user may see. The fixture's tests write raw items by offset and then call `Start()`,
 * which reads them into `globals()` and `settings()`. Office and prompts outlive the kernels, so
 * one kernel's saved choices reach the next.
 */
#include <gmock/gmock.h>

#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "support/kernel/scripted_prompts.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SetupTest : public testing::Test {
protected:
    // Emplacing destroys the previous kernel before it builds the new one, so the old one can save
    // its choices first. References taken from an earlier `Start()` are dangling afterwards.
    EditorKernel& Start() { return kernel.emplace(office.context, prompts); }

    TestOffice office;
    ScriptedPrompts prompts;
    std::optional<EditorKernel> kernel;
};

TEST_F(SetupTest, ItemsAreConverted) {
    office.setup.WriteChar(5940, '5');
    office.setup.WriteChar(846, '2');
    office.setup.WriteChar(1010, '7');
    office.setup.WriteChar(845, 40);
    // One number holds plan and client: 300000042 is 3 times 100000000 plus 42.
    office.setup.WriteNumber<std::int32_t>(855, 300000042);
    office.setup.WriteText(980, 4, "AB");
    office.setup.WriteText(2384, 10, "");
    office.setup.WriteText(2434, 20, "555-0100");
    // The name fills its 64 places, so 63 letters remain beside the terminator; being relative, it
    // is put under the office folder.
    office.setup.WriteText(5042, 64, std::string(64, 'd'));
    const KernelGlobals& globals = Start().globals();
    EXPECT_EQ(globals.residenceCode, '3');
    EXPECT_FALSE(globals.sortAfterLoad);
    EXPECT_TRUE(globals.statusReport);
    EXPECT_EQ(std::tuple(globals.rhsMode, globals.rhsPlan, globals.rhsClientId),
              std::tuple(RhsMode::None, 3, 42));
    EXPECT_FALSE(globals.setupItemsComplete);
    EXPECT_FALSE(globals.setupPhoneValid);
    EXPECT_EQ(kernel->settings().officeCode, "AB  ");
    EXPECT_EQ(globals.dataFolder, office.folder() / std::string(63, 'd'));

    // The century turns between 79 and 80; a four-digit year is taken as it is.
    for (const auto& [stored, year] : {std::pair(79, 2079), {80, 1980}, {2024, 2024}}) {
        office.setup.WriteNumber<std::uint16_t>(2130, static_cast<std::uint16_t>(stored));
        EXPECT_EQ(Start().globals().taxYear, year);
    }
}

TEST_F(SetupTest, TheLanguageHasASecondChoiceAndItsOwnNumberFormat) {
    office.setup.WriteChar(1062, 'X');
    office.setup.WriteChar(844, '1');
    EXPECT_EQ(Start().globals().language, Language::English);

    office.setup.WriteChar(844, 'F');
    office.setup.WriteChar(815, '3');
    for (const auto& [format, decimal, thousands] :
         {std::tuple('1', '.', '\0'), {'2', ',', '\0'}, {'3', '.', ','}, {'4', ',', ' '}, {'5', ' ', ' '}}) {
        office.setup.WriteChar(816, format);
        const EditorSettings& settings = Start().settings();
        EXPECT_EQ(std::pair(settings.decimalSeparator, settings.thousandsSeparator),
                  std::pair(decimal, thousands));
    }
}

TEST_F(SetupTest, AnAccessWordThatCannotBeReadGrantsNothing) {
    EXPECT_TRUE(Start().settings().grants(UserRight::UseEditor));
    office.faults.setupReadAt = 986;
    EXPECT_EQ(Start().settings().accessWord, 0);
}

TEST_F(SetupTest, AFailedReadingIsShownOnceAndWritesNothingBack) {
    office.setup.WriteChar(993, 'D');
    office.setup.WriteChar(845, 2);
    for (const std::size_t gap : {776, 5940, 5042}) {
        office.faults.setupReadAt = gap;
        EXPECT_FALSE(Start().started());
        // Ending the kernel is when choices are saved; after a failed start nothing may be
        // written, or good items would be replaced by values that were not read from them.
        kernel.reset();
        EXPECT_THAT(prompts.TakeShown(), ElementsAre(HasSubstr("(error -1)")));
        EXPECT_EQ(office.setup.ReadChar(993), 'D');
        EXPECT_EQ(office.setup.ReadChar(845), 2);
        EXPECT_FALSE(office.host.profile.contains("Editor/T1UseDarurOravu"));
    }
}

TEST_F(SetupTest, TheUsersChoicesOutliveTheKernelExceptAnotherClientsComparison) {
    KernelGlobals& first = Start().globals();
    first.rhsMode = RhsMode::Spouse;
    first.darurOravuMode = -1;
    KernelGlobals& second = Start().globals();
    EXPECT_EQ(second.darurOravuMode, -1);
    second.rhsMode = RhsMode::OtherClient;
    second.rhsPlan = 2;
    second.rhsClientId = 17;

    office.policy.ReplacePreferenceBits(0, cKorvanPolicy::kPreferenceAllOn);
    const KernelGlobals& third = Start().globals();
    // The mode falls back to the first kernel's Spouse, while the plan and client entered for the
    // other client stay. The policy bits set just before turn the saved -1 into 1.
    EXPECT_EQ(std::tuple(third.rhsMode, third.rhsPlan, third.rhsClientId),
              std::tuple(RhsMode::Spouse, 2, 17));
    EXPECT_EQ(third.darurOravuMode, 1);
}

TEST(ClientVisibility, FollowsOfficeAndAccessCodes) {
    const struct {
        std::string accessCodes;
        bool seesAll;
        std::string client;
        bool restricted, visible;
    } cases[] = {
        {"", false, "", true, true},
        {"", false, "XY0?", true, true},
        {"CD34", true, "CD34", true, false},
        {"", true, "CD34", false, true},
        {"AB12;CD34", false, "CD*", false, true},
        {"CD??", false, "CD34", false, false},
        {",, ", false, "CD", false, false},
    };
    for (const auto& [accessCodes, seesAll, client, restricted, visible] : cases) {
        const EditorSettings settings{
            .accessWord = seesAll, .officeCode = "XY00", .accessCodes = accessCodes};
        EXPECT_EQ(IsClientVisibleToUser(settings, client, restricted), visible)
            << accessCodes << " " << client;
    }
}

}  // namespace
}  // namespace korvan::test
