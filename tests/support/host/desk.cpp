/*
 * Drives the real main window by a queue of steps: keys, menu commands and a test's own functions.
 * Type queues its keys and then has Play run an event loop, which takes a step from the queue
 * every few turns and ends once the queue is empty and no modal dialog is open. Before a key goes
 * out, the texts of the dialog in front are noted for TakeDialogTexts. The office folder and the
 * profile outlast a Restart, while the platform and the window are made anew.
 */
#include "support/host/desk.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "host/client_list.h"
#include "host/menus.h"
#include "host/office.h"
#include "host/office_setup.h"
#include "kernel/store/tax_return.h"
#include "support/folders.h"
#include "support/kernel/values_text.h"

namespace korvan::test {
namespace {

// Turns of the event loop between two keys, in which windows appear and posted messages arrive.
constexpr int kTurnsPerStep = 6;

// As the keyboard does, to the field that has the focus within a popup, such as a drop-down list.
QWidget& KeyTarget(QWidget& fallback) {
    // An open popup comes first: the widget with the focus inside it, or the popup itself. The
    // fallback serves when nothing has the focus, as keyClick needs a widget.
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* focus =
        popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : QApplication::focusWidget();
    return focus ? *focus : fallback;
}

}  // namespace

Desk::Desk(const CommandLine& line)
    : line_(line), profile_(QString::fromStdString(folder_.path() / "profile.ini"), QSettings::IniFormat) {
    // Settled once, so that Restart and Colleague open the same office as the first start.
    line_.dataFolder = line.dataFolder.value_or(folder_.path() / "office");
    // Written before Start, because the window is built on this profile.
    for (const ReturnType type : kReturnTypes)
        profile_.setValue(QString("Editor/T%1UseClientProfile").arg(static_cast<int>(type)), 0);
    Start();
}

void Desk::Start() {
    platform_ = OpenOffice(*line_.dataFolder, SystemFolder(), line_);
    platform_->station.durable = false;
    window_ = std::make_unique<MainWindow>(*platform_, profile_);
    window_->resize(1300, 800);
    window_->show();
    // No keys, but Play still runs: the window gets its turns to appear, and a dialog left open by
    // the start fails the test.
    Type("");
}

std::unique_ptr<LocalPlatform> Desk::Colleague() const {
    std::unique_ptr<LocalPlatform> colleague = OpenOffice(*line_.dataFolder, SystemFolder(), line_);
    colleague->station.durable = false;
    return colleague;
}

void Desk::Restart() {
    // The window goes first, since it was built on the platform that Start replaces.
    window_.reset();
    Start();
}

void Desk::Type(std::string_view keys) {
    Queue(keys);
    Play();
}

void Desk::Choose(Command command, std::string_view keys) {
    // The action is looked up when the step runs. If it opens a modal dialog, trigger returns when
    // that closes, and the keys queued behind it are played meanwhile.
    steps_.emplace_back([this, command] { window_->menus().action(command)->trigger(); });
    Type(keys);
}

void Desk::Open(int clientId, std::string_view keys) {
    Type("<Ctrl+O>" + std::to_string(clientId) + "<Return>" + std::string(keys));
}

void Desk::Queue(std::string_view keys) {
    while (!keys.empty()) {
        // A name in brackets is one step and so is a plain character: "<F11>12" becomes "<F11>",
        // "1" and "2".
        const std::size_t length = keys[0] == '<' ? keys.find('>') + 1 : 1;
        steps_.emplace_back([this, key = std::string(keys.substr(0, length))] {
            // Noted before the key is sent, since the key may close the dialog.
            NoteDialog();
            if (key.size() == 1)
                return QTest::keyClick(&KeyTarget(*window_), key[0]);
            // Without its brackets "<Ctrl+S>" is "Ctrl+S", which QKeySequence parses; its first
            // combination holds both key and modifiers.
            const QKeyCombination named = QKeySequence(key.substr(1, key.size() - 2).c_str())[0];
            QTest::keyClick(&KeyTarget(*window_), named.key(), named.keyboardModifiers());
        });
        keys.remove_prefix(length);
    }
}

// Each turn asks for the next before it acts, since a step that opens a dialog returns only when that closes.
void Desk::Play() {
    QEventLoop loop;
    int turns = 0;
    std::function<void()> turn = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool due = ++turns % kTurnsPerStep == 0;
        // Quitting waits for a due turn, so the last step also gets its full share of turns in
        // which a dialog can still appear.
        if (due && steps_.empty() && !dialog)
            return loop.quit();
        QTimer::singleShot(0, Qt::PreciseTimer, &loop, turn);
        // No window manager hands the keyboard back when a dialog closes.
        if (turns == 1 || !QApplication::activeWindow())
            (dialog ? static_cast<QWidget*>(dialog) : window_.get())->activateWindow();
        if (!due)
            return;
        // The queue is empty and the check above did not quit, so a dialog must be open. Rejecting
        // it lets the loop go on to the next dialog or to its end.
        if (steps_.empty()) {
            NoteDialog();
            ADD_FAILURE() << "A dialog was left open: " << TakeDialogTexts();
            return dialog->reject();
        }
        // Taken off the queue before it runs: a step that opens a dialog stays on the stack while
        // later turns take the steps behind it.
        const std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
    };
    QTimer::singleShot(0, &loop, turn);
    loop.exec();
}

void Desk::NoteDialog() {
    const QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog)
        return;
    dialogTexts_ << dialog->windowTitle();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        dialogTexts_ << label->text();
    // Several keys typed into one dialog would list its texts again for each key. The first
    // mention stays.
    dialogTexts_.removeDuplicates();
}

std::string Desk::TakeDialogTexts() {
    return std::exchange(dialogTexts_, {}).join('\n').toStdString();
}

std::string Desk::Values(std::initializer_list<int> keywords) const {
    return Describe(doc().taxReturn().store, keywords);
}

std::vector<std::string> Desk::ListedNames() const {
    const ClientListModel& model = window_->clientList()->model();
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.index(row, ClientListModel::NameColumn).data().toString().toStdString());
    return names;
}

}  // namespace korvan::test
