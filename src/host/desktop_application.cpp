/*
 * Connects the editor to Qt. Messages leave through the Received signal, at once from Send or by
 * way of a queue from Post, which DeliverPosted empties when no modal dialog is open. If one is,
 * the event filter on that dialog starts delivery again once it hides. Settings go through
 * QSettings as text.
 */
#include "host/desktop_application.h"

#include <QtWidgets>

#include "platform/local/local_platform.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

// QSettings reads the slash as a group separator, so "Window" and "Left" give "Window/Left".
QString ProfileKey(std::string_view section, std::string_view key) {
    return ToQString(section) + '/' + ToQString(key);
}

}  // namespace

DesktopApplication::DesktopApplication(LocalPlatform& platform, QSettings& profile)
    : platform_(platform), profile_(profile) {
    platform_.context.application = this;
}

DesktopApplication::~DesktopApplication() {
    platform_.context.application = nullptr;
}

// Every post queues a call, but the first to run may empty the queue; the later ones then find
// nothing to do.
void DesktopApplication::Post(const HostMessage& message) {
    posted_.push_back(message);
    QMetaObject::invokeMethod(this, &DesktopApplication::DeliverPosted, Qt::QueuedConnection);
}

// A modal dialog runs the event loop in the middle of the operation that opened it, and the client must not
// change under that operation.
void DesktopApplication::DeliverPosted() {
    while (!posted_.empty()) {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->installEventFilter(this);
            return;
        }
        // Copied and removed before sending, because a receiver may post, drop messages or run an
        // event loop that comes back here.
        const HostMessage message = posted_.front();
        posted_.pop_front();
        Send(message);
    }
}

bool DesktopApplication::eventFilter(QObject*, QEvent* event) {
    // Queued, so that delivery waits until the dialog has finished handling the event.
    if (event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &DesktopApplication::DeliverPosted, Qt::QueuedConnection);
    return false;
}

int DesktopApplication::GetProfileInt(std::string_view section, std::string_view key, int fallback) const {
    bool isNumber = false;
    const int value = profile_.value(ProfileKey(section, key)).toInt(&isNumber);
    // Both a missing key and text such as "abc" give the fallback.
    return isNumber ? value : fallback;
}

std::string DesktopApplication::GetProfileString(std::string_view section, std::string_view key,
                                                 std::string_view fallback) const {
    return ToEditorText(profile_.value(ProfileKey(section, key), ToQString(fallback)).toString());
}

bool DesktopApplication::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteProfileString(section, key, std::to_string(value));
}

bool DesktopApplication::WriteProfileString(std::string_view section, std::string_view key,
                                            std::string_view value) {
    profile_.setValue(ProfileKey(section, key), ToQString(value));
    return profile_.isWritable();
}

std::optional<std::string> DesktopApplication::LoadString(int id) const {
    return platform_.LoadString(id);
}

void DesktopApplication::SetStatusText(std::string_view text) {
    emit StatusTextChanged(ToQString(text));
}

void DesktopApplication::Beep() {
    QApplication::beep();
}

// Qt stacks override cursors, so each call needs its own EndWaitCursor.
void DesktopApplication::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void DesktopApplication::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace korvan
