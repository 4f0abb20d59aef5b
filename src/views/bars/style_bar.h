// The two rows above the keyword view: the command buttons, then the client's name and number, the plan
// list and the comparison list. The view fills the lists and acts on them.
#pragma once

#include <QWidget>
#include <string_view>

#include "platform/types.h"

class QLabel;

namespace korvan {

class CCkwDoc;
class CCkwView;
class CTaxToolBar;
class EditorKernel;
struct StyleBarList;

// The short name of the number that identifies a return of this type, such as "SIN".
Phrase IdentifierName(ReturnType type);

class CKwEdStyleBar final : public QWidget {
public:
    // The document has started.
    CKwEdStyleBar(CCkwDoc& doc, CCkwView& view, QWidget* parent = nullptr);

    CTaxToolBar& toolBar() const { return *toolBar_; }

    // The lists meet at `splitX`, unless one of them or the name would have no room.
    void LayoutControls(int splitX);
    void SetClientText(std::string_view name, std::string_view identifier);
    void SetPlanList(const StyleBarList& list);
    void SetComparisonList(const StyleBarList& list);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class DropList;

    void AddButtons();
    void PlaceSecondRow(int splitX);
    int FittingSplit() const;
    void ShowName();
    QString Text(const Phrase& phrase) const;

    const EditorKernel& kernel_;
    CTaxToolBar* toolBar_;
    QLabel* nameLine_;
    QLabel* identifierLine_;
    DropList* plans_;
    DropList* comparisons_;
    QString name_;
    int splitX_ = 0;
    int askedSplit_ = 0;  // by the view, at its divider
};

}  // namespace korvan
