// The utility library's progress window: a log, a bar for the whole job and one for its current step, three
// status lines and a Cancel button. A job drives it between its steps; the host shows it, or prints what it
// says on a terminal. Texts are in the editor's encoding.
//
// A batch control file names the window by a number, which the registry turns back into the window; a
// number that it does not know stands for no window, so a stale or invented number is harmless.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

namespace korvan {

class CBatchProgressDlg {
public:
    virtual ~CBatchProgressDlg() = default;

    virtual void PostToLog(std::string_view line) = 0;
    // Lets the window handle what is waiting, a click on Cancel included.
    virtual void CheckForMessages() = 0;
    virtual bool IsCancelled() const = 0;
    virtual void SetCancelled(bool cancelled) = 0;

    // Empties the log, the bars and the status lines, and forgets a cancel.
    virtual void Reset(int mode) = 0;
    // The job's title, and the number of steps of the bar of the job as a whole.
    virtual void Init(std::string_view title, int count) = 0;
    // The bar of the job as a whole.
    virtual void NextBatchTransaction() = 0;
    // The bar of the current step.
    virtual void InitAtomicProgressBar(int steps) = 0;
    virtual void AdvanceAtomicProgressBar() = 0;
    virtual void FillAtomicProgressBar() = 0;

    virtual void ClearStatusLines() = 0;
    // Lines 1 to 3; any other number changes nothing.
    virtual void TransactionStatusMessage(std::string_view text, int line) = 0;
};

class BatchProgressRegistry {
public:
    // The window must outlive its number or be withdrawn first. Never 0.
    [[nodiscard]] std::uint32_t Register(CBatchProgressDlg& window) {
        const std::uint32_t number = ++last_;
        windows_[number] = &window;
        return number;
    }
    void Withdraw(std::uint32_t number) { windows_.erase(number); }
    // Null for 0 and for any number not registered now.
    CBatchProgressDlg* Find(std::uint32_t number) const {
        const auto found = windows_.find(number);
        return found == windows_.end() ? nullptr : found->second;
    }

private:
    std::uint32_t last_ = 0;
    std::map<std::uint32_t, CBatchProgressDlg*> windows_;
};

// A window's number for as long as this lives.
class RegisteredProgress {
public:
    RegisteredProgress(BatchProgressRegistry& registry, CBatchProgressDlg& window)
        : registry_(registry), number_(registry.Register(window)) {}
    ~RegisteredProgress() { registry_.Withdraw(number_); }
    RegisteredProgress(const RegisteredProgress&) = delete;
    RegisteredProgress& operator=(const RegisteredProgress&) = delete;

    std::uint32_t number() const { return number_; }

private:
    BatchProgressRegistry& registry_;
    std::uint32_t number_;
};

}  // namespace korvan
