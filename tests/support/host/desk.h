// The whole program off-screen, over a fresh sample office, with someone typing at it.
//
//     Desk desk;
//     desk.Open(2);
//     desk.Type("<F11>Apartment<Return>12<Return><Ctrl+S>");
//     EXPECT_EQ(desk.Values({14622}), "14622=12");
//
// Every key goes to whatever has the focus by then, so a script runs on through the dialogs that it opens.
#pragma once

#include <QSettings>
#include <QStringList>
#include <deque>

#include "editor/document/ckw_doc.h"
#include "host/command_line.h"
#include "host/main_window.h"
#include "platform/local/local_platform.h"
#include "support/platform/temporary_folder.h"

namespace korvan::test {

class Desk {
public:
    // `line.dataFolder` may name another desk's office. The client profile is not offered.
    explicit Desk(const CommandLine& line = {});

    // Keys with names stand between angle brackets. A dialog that is still open at the end fails the test.
    void Type(std::string_view keys);
    // From the menu. The keys are for the dialogs that the command opens.
    void Choose(Command command, std::string_view keys = {});
    // Done at this point of the keys that follow, as by another workstation while a dialog is open.
    void Meanwhile(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Typed before the steps that follow, by the next Type.
    void TypeFirst(std::string_view keys) { Queue(keys); }
    // Through the client list's search.
    void Open(int clientId, std::string_view keys = {});
    // Starts the program again over the same office and profile.
    void Restart();

    // Another workstation of the same office, with no window: what it changes, this desk sees as another's.
    std::unique_ptr<LocalPlatform> Colleague() const;

    MainWindow& window() const { return *window_; }
    CCkwDoc& doc() const { return window_->editor().document(); }
    LocalPlatform& platform() const { return *platform_; }
    // 0 when none is loaded.
    int openClient() const { return doc().isLoaded() ? doc().GetCurrentClient() : 0; }
    // In the notation of values_text.h.
    std::string Values(std::initializer_list<int> keywords) const;
    std::vector<std::string> ListedNames() const;
    // The titles and labels of the dialogs that took keys since this was last asked.
    std::string TakeDialogTexts();

private:
    void Start();
    void Queue(std::string_view keys);
    void Play();
    void NoteDialog();

    TemporaryFolder folder_;
    CommandLine line_;
    QSettings profile_;
    std::unique_ptr<LocalPlatform> platform_;
    std::unique_ptr<MainWindow> window_;
    std::deque<std::function<void()>> steps_;
    QStringList dialogTexts_;
};

}  // namespace korvan::test
