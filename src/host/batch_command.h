// The batch jobs of `korvan batch`, run by an editor with no window. Progress goes to the terminal; a
// client that did not succeed gets a line of its own on the error output.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "editor/batch/batch_control.h"
#include "editor/batch/batch_jobs.h"
#include "platform/batch_progress.h"

namespace korvan {

class LocalPlatform;
class UnattendedEditor;
struct BatchLine;

// Prints what a job reports, a line at a time, in UTF-8. Ctrl+C cancels between two clients.
class TerminalProgress final : public CBatchProgressDlg {
public:
    explicit TerminalProgress(std::FILE* out);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void Reset(int mode) override;
    void Init(std::string_view title, int count) override;
    void InitAtomicProgressBar(int) override {}
    void AdvanceAtomicProgressBar() override {}
    void FillAtomicProgressBar() override {}
    void NextBatchTransaction() override {}
    void CheckForMessages() override;
    bool IsCancelled() const override { return cancelled_; }
    void SetCancelled(bool cancelled) override { cancelled_ = cancelled; }
    void PostToLog(std::string_view line) override;
    void ClearStatusLines() override;
    void TransactionStatusMessage(std::string_view text, int line) override;

    // The status lines that the log did not already show.
    void Flush();

private:
    void Print(std::string_view text);

    std::FILE* out_;
    bool cancelled_ = false;
    std::vector<std::string> printed_;
    std::vector<std::string> status_ = std::vector<std::string>(3);
    void (*previousHandler_)(int) = nullptr;
};

// Writes the text and a line break as far as the stream takes them. An output that takes no more, such as
// a full disk, must neither end the program nor change the job's exit status.
void PrintLine(std::FILE* out, std::string_view text);

// The exit status: 0 only when every client succeeded. What went wrong goes to `errors`, in the language of
// the office.
int RunBatchLine(LocalPlatform& platform, const BatchLine& line, std::FILE* out = stdout,
                 std::FILE* errors = stderr);

// Writes the request, with the window's number, and runs it in the editor.
BatchOutcome RunBatchRequest(UnattendedEditor& editor, BatchProgressRegistry& registry,
                             CBatchProgressDlg& progress, BatchRequest request);

}  // namespace korvan
