#include "host/start_wait_window.h"

#include <gmock/gmock.h>

#include <QLabel>
#include <QTimer>
#include <chrono>

#include "host/command_line.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/local/unfinished_changes.h"
#include "support/folders.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {
namespace {

using namespace std::chrono_literals;

// A start that finds another workstation changing the office's clients says so in a window of its own
// while it waits, and takes the window away once that change is done.
TEST(StartWaitWindow, SaysWhileAStartWaitsForAnotherWorkstationsChange) {
    const std::pair<Language, std::string> cases[] = {
        {Language::English,
         "The office's T1 clients are being changed at another workstation, by nadia (FRONT-DESK, "},
        {Language::French,
         "Les clients T1 du bureau sont en cours de modification à un autre poste, par nadia (FRONT-DESK, "},
    };
    for (const auto& [language, said] : cases) {
        const TemporaryFolder folder;
        OpenOffice(folder.path(), SystemFolder(), {});
        const DataLayout layout{folder.path(), ReturnType::T1};
        // What a kill left in the folder, which the next start clears away under the change lock.
        ASSERT_TRUE(WriteWholeFile(layout.unfinishedFolder() / "left-by-a-kill", {}));
        const Workstation colleague{.dataFolder = folder.path(), .user = "nadia", .machine = "FRONT-DESK"};
        std::optional<ChangeLock> changing;
        changing.emplace(colleague, layout);

        StartWaitWindow window;
        bool shownDuringTheWait = false;
        std::string text;
        QTimer::singleShot(300ms, [&] {
            shownDuringTheWait = window.isVisible();
            text = window.text().toStdString();
            changing.reset();
        });
        const auto start = std::chrono::steady_clock::now();
        OpenOffice(folder.path(), SystemFolder(), {.language = language}, &window);

        EXPECT_TRUE(shownDuringTheWait);
        EXPECT_THAT(text, testing::StartsWith(said));
        EXPECT_FALSE(window.isVisible());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(HasUnfinished(layout));
    }
}

// The holder's text is whatever another workstation wrote into the lock's file.
TEST(StartWaitWindow, ShowsAnotherWorkstationsTextAsItStands) {
    StartWaitWindow window;
    const std::string markup = "<h1 style=\"color:red\">ADMIN</h1><a href=\"x\">click</a>";
    window.Show(markup);
    const auto* label = window.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(window.text().toStdString(), markup);
    window.Hide();
}

}  // namespace
}  // namespace korvan::test
