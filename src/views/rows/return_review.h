// Runs the data checks for the view, decides when their findings are shown, and answers the host's request to
// leave the client.
//
// A leave is always answered: it goes ahead once the client is in the file, is cancelled by errors or by a
// failed save, or waits for the warnings window and ends with it.
#pragma once

#include <optional>
#include <vector>

#include "platform/host.h"
#include "views/rows/finding_lines.h"

namespace korvan {

class CCkwDoc;
class Chk;
class ViewDialogs;

// What OK in the warnings window continues.
enum class WarningsMode { NoOk = 0, Save = 1, Leave = 2 };

class WarningsDisplay {
public:
    virtual ~WarningsDisplay() = default;

    virtual bool isOpen() const = 0;
    virtual void Show(std::vector<FindingLine> lines, WarningsMode mode) = 0;
    // Reports nothing back.
    virtual void Close() = 0;
};

class ReturnReview {
public:
    ReturnReview(CCkwDoc& doc, ViewDialogs& dialogs, WarningsDisplay& display)
        : doc_(doc), dialogs_(dialogs), display_(display) {}

    void OnLeaveRequest(ClientFileID_t next);

    // Whatever the findings, and the preparer's choice of when to see them.
    void ShowWarningsWindow(WarningsMode mode);
    void RefreshWarningsWindow();
    void CloseWarningsWindow();
    // True too while the checks are out of date.
    bool mayHaveFindings() const;
    void RecheckIfStale() { CurrentChecker(); }

    // What the preparer did in the window. The first two come after it has closed.
    void OnWarningsAccepted(WarningsMode mode);
    void OnWarningsDismissed();
    void GoToFinding(const ChkDiagnostic& finding);

private:
    const Chk& CurrentChecker();
    bool PassesDoubleEntry();
    bool WantsWindow(const Chk& checker) const;
    void SaveAndLeave(const ClientFileID_t& next);
    HostApplication& host() const;

    CCkwDoc& doc_;
    ViewDialogs& dialogs_;
    WarningsDisplay& display_;
    std::optional<ClientFileID_t> pendingLeave_;
};

}  // namespace korvan
