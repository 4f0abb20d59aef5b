// Saves the open client every ten minutes, counted from the last save, when the setup asks for it.
//
// A save commits the row being entered, and would take half an amount for the whole. So while an entry is
// under way it waits, unless that entry has then been left standing for another whole interval.
#pragma once

#include <QTimer>
#include <chrono>

namespace korvan {

class CCkwDoc;
class FieldEditors;

class AutosaveTimer {
public:
    // The timer is a child of `owner`.
    AutosaveTimer(CCkwDoc& doc, FieldEditors& editors, QObject& owner);

    void Restart();
    // Starts or stops when the setup has changed; a running interval goes on.
    void FollowSetup();

private:
    bool isWanted() const;
    void OnTimeout();
    bool isEntryUnderWay() const;

    CCkwDoc& doc_;
    FieldEditors& editors_;
    QTimer timer_;
    std::chrono::milliseconds interval_{0};
    std::chrono::milliseconds waited_{0};
};

}  // namespace korvan
