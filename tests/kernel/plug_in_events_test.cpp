/*
 * Drives the plug-in calls of a kernel in a test office whose callback records each event and
 * hands back a prepared reply. A test sets `reply`, calls a method of `plugIn()`, then checks what
 * was sent and how the reply was read. An existing client with the same SIN and code outranks the
 * number in the reply.
 */
#include <gmock/gmock.h>

#include "kernel/setup/editor_kernel.h"
#include "platform/files.h"
#include "support/kernel/scripted_prompts.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

struct PlugInOffice {
    explicit PlugInOffice(const OfficeOptions& options = {}) : office(options) {
        // The kernel is already built when this body runs, so the flag has to be read at the time
        // of a call, as the first test needs when it disconnects midway. The callback captures
        // `this`: the struct must not be copied or moved.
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
    // The 128 letters make the family file's path too long for the event, and the call has to fail
    // before the callback sees a shortened path.
    PlugInOffice desk({.sharedFolder = root.path() / std::string(128, 'x')});
    EXPECT_NE(desk.kernel.plugIn().SdkSaveEvent(17, 18), 0);
    EXPECT_TRUE(desk.events.empty());
}

TEST(PlugInEvents, ANewClientsIdIsTheDigitsOfTheReplyWhenTheyFit) {
    PlugInOffice desk;
    desk.reply = {.clientCode = "ROY", .sinText = "046-454-286", .clientIdText = "#12-3"};
    const NewClientIdentity identity = desk.kernel.plugIn().SdkNewClientIdentity(0, 1);
    EXPECT_EQ(std::tuple(identity.clientCode, identity.sin, identity.clientId),
              std::tuple("ROY", 46454286, 123));
    EXPECT_EQ(desk.events.at(0).path, "");

    // One more than the largest 32-bit signed number gives 0, not a wrapped id.
    desk.reply.clientIdText = "2147483648";
    EXPECT_EQ(desk.kernel.plugIn().SdkNewClientIdentity(0, 1).clientId, 0);
}

// Only the SIN and the client code of the permanent record are filled.
void AddClient(TestOffice& office, int clientId, std::string_view sin, std::string_view code) {
    const std::unique_ptr<CFamFile> family = office.flat.NewFamFile();
    ASSERT_EQ(family->LoadWithCreate(clientId, 2025), FlatError::None);
    ByteWriter record;
    // Four bytes of id and 78 zeros put the SIN at offset 82.
    record.i32(clientId).zeros(78).text(sin, 68).i16(12833).terminatedText(code);
    family->AddMember(clientId, ClientType::Head).WriteRec(rec::Permanent, 0, record.data());
    ASSERT_EQ(family->Commit(), FlatError::None);
}

TEST(PlugInEvents, AKnownSinAndCodeNameTheExistingClientUnlessThereAreSeveral) {
    PlugInOffice desk;
    // Client 17 must win over the reply's 900, and 18, which shares just the SIN, must not count
    // as a match.
    desk.reply = {.clientCode = "ROY", .sinText = "046-454-286", .clientIdText = "900"};
    AddClient(desk.office, 17, "046-454-286", "ROY");
    AddClient(desk.office, 18, "046-454-286", "OTHER");
    EXPECT_EQ(desk.kernel.plugIn().SdkNewClientIdentity(0, 1).clientId, 17);

    AddClient(desk.office, 19, "046-454-286", "ROY");
    EXPECT_TRUE(desk.kernel.plugIn().SdkNewClientIdentity(0, 1).severalMatches);
    EXPECT_THAT(desk.prompts.shown, testing::ElementsAre(testing::EndsWith("client list\n17\n19\n")));
}

}  // namespace
}  // namespace korvan::test
