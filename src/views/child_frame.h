// The MDI frame around the keyword view. It carries the style bar, keeps its placement and the warnings
// mode in the profile, and tells the view and the host when it becomes the active frame. It never really
// closes: Close only minimises it.
#pragma once

#include <QMdiSubWindow>

#include "views/rows/view_frame.h"

namespace korvan {

class CCkwDoc;
class CCkwView;
class CKwEdStyleBar;
struct EditorHostContext_t;

class CMDI_FS_ChildWnd final : public QMdiSubWindow, public ViewFrame {
public:
    // The frame takes the view over. The host record and the document outlive it.
    CMDI_FS_ChildWnd(const EditorHostContext_t& host, CCkwDoc& doc, CCkwView& view);
    ~CMDI_FS_ChildWnd() override;

    // Shows the frame and makes it the active one. The first time, a placement in the profile takes the
    // place of `state`; later, a minimised frame comes back as it was.
    void ActivateFrame(Qt::WindowState state = Qt::WindowMaximized);
    // Null when the kernel did not start.
    CKwEdStyleBar* styleBar() const { return styleBar_; }

    void SetTitle(std::string_view title) override;
    void MinimizeEditor() override;
    void BringEditorForward() override;
    void SetClientText(std::string_view name, std::string_view identifier) override;
    void LayoutControls(int splitX) override;
    void SetPlanList(const StyleBarList& list) override;
    void SetComparisonList(const StyleBarList& list) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Qt::WindowState RestoreWindowState(Qt::WindowState state);
    void SaveWindowState() const;
    void RestoreEditOddsAndEnds();
    void SaveEditOddsAndEnds() const;
    void RememberNormalRect();
    void OnStateChanged(Qt::WindowStates before, Qt::WindowStates now);
    void SetActive(bool active);
    void PostActivated();

    const EditorHostContext_t& host_;
    CCkwDoc& doc_;
    CCkwView& view_;
    CKwEdStyleBar* styleBar_ = nullptr;
    QRect normalRect_;
    QMetaObject::Connection activation_;
    bool restored_ = false;
    bool maximised_ = false;  // or will be, when it stops being minimised
    bool active_ = false;
};

}  // namespace korvan
