// What the batch jobs share: the outcome of a run, and the progress window that the control file names.
//
// A job reports each client that it could not handle, and goes on with the next: one damaged, locked or
// missing client harms no other. A run succeeds only when it reached its end and every client succeeded.
#pragma once

#include <string>
#include <vector>

#include "platform/batch_progress.h"
#include "platform/bytes.h"

namespace korvan {

class CBatchCtrlRdr;
class EditorKernel;
struct _tag_BatchCtrl_t;

struct BatchClientFailure {
    int clientId = 0;
    std::string reason;  // in the editor's encoding

    bool operator==(const BatchClientFailure&) const = default;
};

struct BatchOutcome {
    bool ran = false;          // the control file was read and names a job that exists here
    bool completed = false;    // the job reached its end: it was neither cancelled nor failed as a whole
    std::string refusal = {};  // why it did not run, or ended early
    std::vector<BatchClientFailure> failures = {};
    int handled = 0;  // clients that succeeded

    bool succeeded() const { return ran && completed && failures.empty(); }
    void Fail(int clientId, std::string reason) { failures.push_back({clientId, std::move(reason)}); }
    void Refuse(std::string reason) {
        completed = false;
        refusal = std::move(reason);
    }
};

// The window of the control file, or null; every call is safe on null, so a job runs the same with no
// window at all.
class BatchProgress {
public:
    BatchProgress(const EditorKernel& kernel, const _tag_BatchCtrl_t& header);

    explicit operator bool() const { return window_ != nullptr; }
    CBatchProgressDlg* window() const { return window_; }

    void Start(int titleString, int count) const;
    void Start(std::string_view title, int count) const;
    // Lets the user answer; true when the run is to stop.
    [[nodiscard]] bool Cancelled() const;
    void Next() const;
    void Log(std::string_view line) const;
    // "300 (Whitfield, Maya)": a log line names its client as well as its number, which another
    // workstation may have given to someone else. The number alone for a client the database does not know,
    // and for one whom the user may not see.
    std::string NamedClient(int clientId) const;
    // " (Whitfield, Maya)", or nothing.
    std::string NameAfterNumber(int clientId) const;
    void Status(std::string_view text, int line) const;
    void ClearStatus() const;
    void InitAtomic(int count) const;
    void FillAtomic() const;

private:
    const EditorKernel& kernel_;
    CBatchProgressDlg* window_;
};

// The option record of renumbering: the range of the new numbers.
Bytes RenumberOption(int low, int high);

}  // namespace korvan
