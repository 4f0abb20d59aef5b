/*
 * One timer serves both as the save interval and as a two-second retry. OnTimeout either starts it
 * again with the short wait or calls Restart, which reads the setup afresh and sets waited_ to
 * zero, and then saves whatever is modified.
 */
#include "views/rows/autosave_timer.h"

#include <QApplication>

#include "editor/document/ckw_doc.h"
#include "platform/utility.h"
#include "views/editors/field_editors.h"

namespace korvan {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kAutosaveItem = 996;
constexpr std::chrono::milliseconds kInterval = 10min;
constexpr std::chrono::milliseconds kTestInterval = 30s;
constexpr std::chrono::milliseconds kRetry = 2s;

}  // namespace

AutosaveTimer::AutosaveTimer(CCkwDoc& doc, FieldEditors& editors, QObject& owner)
    : doc_(doc), editors_(editors), timer_(&owner) {
    timer_.setObjectName("autosave");
    timer_.callOnTimeout([this] { OnTimeout(); });
}

bool AutosaveTimer::isWanted() const {
    return doc_.started() && doc_.kernel().setup().ReadChar(kAutosaveItem) == 1;
}

void AutosaveTimer::FollowSetup() {
    if (timer_.isActive() != isWanted())
        Restart();
}

void AutosaveTimer::Restart() {
    timer_.stop();
    waited_ = {};
    if (!isWanted())
        return;
    const bool testing = doc_.kernel().host().utility->GetZelkoInternalConfig("TestAutosaveTimer") != 0;
    interval_ = testing ? kTestInterval : kInterval;
    timer_.start(interval_);
}

bool AutosaveTimer::isEntryUnderWay() const {
    const EntryLineState& entry = doc_.entryLine().state();
    return editors_.IsEditorModified() || entry.edited || entry.newRowPending;
}

void AutosaveTimer::OnTimeout() {
    const bool inDialog = QApplication::activeModalWidget() || QApplication::activePopupWidget();
    // With nothing modified, a timeout just begins a new interval. A dialog or popup holds the
    // save back however long it stands and clears the count. An entry adds 2 s a retry, so a 10
    // min interval allows it 300 retries.
    if (doc_.isModified() && (inDialog || (isEntryUnderWay() && waited_ < interval_))) {
        waited_ = inDialog ? 0ms : waited_ + kRetry;
        timer_.start(kRetry);
        return;
    }
    Restart();
    if (doc_.isModified()) {
        editors_.CloseCodeList();
        doc_.Autosave();
    }
}

}  // namespace korvan
