// Opens, places and closes the view's CWarnDlg, and reports what the preparer does in it once the dialog's
// own handler has ended.
#pragma once

#include <QPointer>
#include <functional>

#include "views/rows/return_review.h"

namespace korvan {

class CWarnDlg;

class WarningsWindow final : public WarningsDisplay {
public:
    struct Owner {
        QWidget& view;
        std::function<int()> dividerX;  // in the view; the window opens beside it
        std::function<void(const ChkDiagnostic&)> onFindingChosen;
        std::function<void(WarningsMode)> onAccepted;
        std::function<void()> onDismissed;
    };

    WarningsWindow(CCkwDoc& doc, Owner owner);
    ~WarningsWindow() override;

    bool isOpen() const override;
    void Show(std::vector<FindingLine> lines, WarningsMode mode) override;
    void Close() override;

private:
    void Create();
    QRect screenArea() const;
    void WidenForLines();
    void PlaceBesideDivider();
    void KeepOnScreen();
    void Later(std::function<void()> action) const;

    CCkwDoc& doc_;
    Owner owner_;
    QPointer<CWarnDlg> dialog_;
};

}  // namespace korvan
