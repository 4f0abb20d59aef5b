// The messages and questions of the lower layers, as boxes and as the keyword view's tip.
#pragma once

#include "kernel/catalogue/prompts.h"

namespace korvan {

class CCkwView;
struct DialogContext;

class WindowPrompts final : public Prompts {
public:
    // The context is read at each use.
    explicit WindowPrompts(const DialogContext& context) : context_(context) {}

    // Null while there is no view.
    void SetMessageWindow(CCkwView* view) { view_ = view; }

    void ShowMessage(std::string_view text) override;
    bool AskYesNo(std::string_view question, Proposal proposal) override;
    bool AskOkCancel(std::string_view question) override;
    void ShowTip(std::string_view text) override;
    bool AcceptWarning(std::string_view warning) override;

private:
    const DialogContext& context_;
    CCkwView* view_ = nullptr;
};

}  // namespace korvan
