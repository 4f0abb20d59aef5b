// The one place where the editor's optional parts meet the document and the view: financial statements,
// comparison data, imports, updates, the status dialog, printing.
//
// To add one, make it a member here, and in the constructor point its hook at it with Plug, or give its
// commands to Bind. Both are undone before any member goes. A command that nothing serves stays disabled.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "editor/document/commands.h"
#include "views/dialogs/dialog.h"
#include "views/exchange/exchange_features.h"
#include "views/exchange/government_features.h"
#include "views/gifi/statement_features.h"
#include "views/print/print_features.h"
#include "views/status/status_features.h"

namespace korvan {

class CCkwDoc;
class CCkwView;

class EditorFeatures {
public:
    // The document has started. All three outlive the features.
    EditorFeatures(CCkwDoc& doc, CCkwView& view, const DialogContext& dialogs);
    EditorFeatures(CCkwDoc& doc, CCkwView& view, const DialogContext&& dialogs) = delete;
    ~EditorFeatures();
    EditorFeatures(const EditorFeatures&) = delete;
    EditorFeatures& operator=(const EditorFeatures&) = delete;

    PrintFeatures& printing() { return print_; }

private:
    // The hooks are in DocumentFeatures, ViewFeatures and the records' ClientHooks.
    template <typename Hook>
    void Plug(Hook*& hook, std::type_identity_t<Hook>& feature) {
        hook = &feature;
        undo_.emplace_back([&hook] { hook = nullptr; });
    }
    void Bind(Command command, CommandTable::Handler handler);

    CCkwDoc& doc_;
    CCkwView& view_;
    const DialogContext& dialogs_;
    std::vector<std::function<void()>> undo_;

    StatementFeatures statements_{doc_, dialogs_};
    ExchangeFeatures exchange_{doc_, dialogs_};
    GovernmentFeatures government_{doc_, dialogs_, exchange_.loader()};
    StatusFeatures status_{doc_, dialogs_};
    PrintFeatures print_{doc_, view_, dialogs_};
};

}  // namespace korvan
