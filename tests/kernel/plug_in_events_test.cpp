#include <gmock/gmock.h>

#include "kernel/setup/editor_kernel.h"
#include "platform/files.h"
#include "support/kernel/scripted_prompts.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

struct PlugInOffice {
    explicit PlugInOffice(const OfficeOptions& options = {}) : office(options) {
        office.context.pluginConnected = true;
        office.utility.pluginEvent = [this](const PIPEEVENT& event, std::optional<int>) {
            events.push_back(event);
            return reply;
        };
    }

    TestOffice office;
    ScriptedPrompts prompts;
    EditorKernel kernel{office.context, prompts};
    std::vector<PIPEEVENT> events;
    PIPEREPLY reply;
};

TEST(PlugInEvents, AreSentOnlyToAConnectedPlugIn) {
    PlugInOffice desk;
    desk.reply = {.replyId = 7};
    EXPECT_EQ(desk.kernel.plugIn().SdkOpenClientRequest(17, 18, 1, 2, "Roy", 46454286).verdict, 7);
    ASSERT_EQ(desk.events.size(), 1U);
    EXPECT_EQ(desk.events[0].path, PathText(desk.office.flat.FamilyFilePath(17, 2025)));
    EXPECT_EQ(desk.events[0].sin, "046454286");

    desk.reply.error = 3;
    EXPECT_EQ(desk.kernel.plugIn().SdkSaveEvent(17, 18), 3);
    desk.office.context.pluginConnected = false;
    EXPECT_EQ(desk.kernel.plugIn().SdkSaveEvent(17, 18), 0);
    EXPECT_EQ(desk.events.size(), 2U);
}

TEST(PlugInEvents, APathThatDoesNotFitFailsUnsent) {
    const TemporaryFolder root;
    PlugInOffice desk({.sharedFolder = root.path() / std::string(128, 'x')});
    EXPECT_NE(desk.kernel.plugIn().SdkSaveEvent(17, 18), 0);
    EXPECT_TRUE(desk.events.empty());
}

TEST(PlugInEvents, ANewClientsIdIsTheDigitsOfTheReplyWhenTheyFit) {
    PlugInOffice desk;
    desk.reply = {.clientCode = "ROY", .sinText = "046-454-286", .clientIdText = "#12-3"};
    const NewClientIdentity identity = desk.kernel.plugIn().SdkNewClientIdentity(0, 1);
    EXPECT_EQ(std::tuple(identity.clientCode, identity.sin, identity.clientId), std::tuple("ROY", 46454286, 123));
    EXPECT_EQ(desk.events.at(0).path, "");

    desk.reply.clientIdText = "2147483648";
    EXPECT_EQ(desk.kernel.plugIn().SdkNewClientIdentity(0, 1).clientId, 0);
}

}  // namespace
}  // namespace korvan::test
