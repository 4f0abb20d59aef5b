// Raises a flag for the length of a scope. Dialogs run the event loop, so an operation that shows one
// can be entered again before it ends.
#pragma once

#include <utility>

namespace korvan {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
    ~ScopedFlag() { flag_ = before_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace korvan
