// Work that the keyword view starts but other parts of the editor do. The library's entry plugs them in.
#pragma once

#include "kernel/setup/kernel_globals.h"

namespace korvan {

class StatementDialog {
public:
    virtual ~StatementDialog() = default;

    // Edits the financial statement of the entry line's position in the GIFI items dialog, stores the
    // result and rebuilds the document's rows. The filed-return guard has been asked.
    virtual void EditStatementItems() = 0;
};

class ComparisonSources {
public:
    virtual ~ComparisonSources() = default;

    virtual bool hasTemplates() const = 0;
    // Stores the mode, asks whose data is meant where the mode needs that, and loads it. False, with
    // nothing loaded, when the preparer gives up.
    virtual bool SwitchComparison(RhsMode mode) = 0;
};

struct ViewFeatures {
    StatementDialog* statements = nullptr;    // without: a GIFI code is picked like any other
    ComparisonSources* comparison = nullptr;  // without: the comparison list offers no source
};

}  // namespace korvan
