// The utility library's progress window: a log, a bar for the whole job and one for its current step, and a
// Cancel button. It is modeless and outlives the job that opened it; the windows own it. Texts are in the
// editor's encoding.
#pragma once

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

    // The bar of the job as a whole.
    virtual void NextBatchTransaction() = 0;
    // The bar of the current step.
    virtual void InitAtomicProgressBar(int steps) = 0;
    virtual void AdvanceAtomicProgressBar() = 0;
};

}  // namespace korvan
