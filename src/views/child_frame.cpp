#include "views/child_frame.h"

#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "platform/utility.h"
#include "views/bars/icons.h"
#include "views/bars/style_bar.h"
#include "views/qt_text.h"
#include "views/rows/ckw_view.h"

namespace korvan {
namespace {

constexpr std::string_view kWarningsKey = "DiagWarnConditions";
constexpr int kEditorFrame = 2;  // tells the host which of its frames was activated
constexpr int kIconSize = 32;
constexpr QSize kFirstSize{980, 600};

// A minimised frame is as wide as the style says, whatever its title; this one is wide enough for its
// title beside its icon and buttons, so that a put-aside editor still says what it is.
class WholeTitleStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int width = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric != PM_MdiSubWindowMinimizedWidth || !widget)
            return width;
        const int titleBar = QProxyStyle::pixelMetric(PM_TitleBarHeight, option, widget);
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        // The icon and the restore, maximise and close buttons are each about a title bar square.
        return std::max(width, metrics.horizontalAdvance(widget->windowTitle()) + 4 * titleBar +
                                   2 * metrics.averageCharWidth());
    }
};

}  // namespace

CMDI_FS_ChildWnd::CMDI_FS_ChildWnd(const EditorHostContext_t& host, CCkwDoc& doc, CCkwView& view)
    : host_(host), doc_(doc), view_(view) {
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    if (doc.started()) {
        styleBar_ = new CKwEdStyleBar(doc, view);
        layout->addWidget(styleBar_);
    }
    layout->addWidget(&view, 1);
    client->setFocusProxy(&view);
    setWidget(client);
    setWindowIcon(EditorIcon());
    // Ctrl+W is the host's to give: as the system menu's Close it would only minimise.
    for (QAction* action : systemMenu()->actions())
        action->setShortcuts(QList<QKeySequence>());
    auto* style = new WholeTitleStyle;
    style->setParent(this);
    setStyle(style);
    resize(kFirstSize);
    hide();

    connect(this, &QMdiSubWindow::windowStateChanged, this, &CMDI_FS_ChildWnd::OnStateChanged);
    view.SetFrame(this);
}

CMDI_FS_ChildWnd::~CMDI_FS_ChildWnd() {
    // A frame that was never shown has not read the profile, and must not overwrite it.
    if (restored_) {
        SaveEditOddsAndEnds();
        SaveWindowState();
    }
    disconnect(activation_);
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, &CMDI_FS_ChildWnd::OnStateChanged);
    view_.SetFrame(nullptr);
    delete widget();
}

void CMDI_FS_ChildWnd::ActivateFrame(Qt::WindowState state) {
    if (!std::exchange(restored_, true)) {
        RestoreEditOddsAndEnds();
        state = RestoreWindowState(state);
    } else {
        state = maximised_ ? Qt::WindowMaximized : Qt::WindowNoState;
    }

    if (state == Qt::WindowMinimized) {
        const bool maximised = maximised_;
        showMinimized();
        maximised_ = maximised;
        return;
    }
    // The document may have gone into standby in a frame that stayed in front.
    active_ = active_ && doc_.isActive();
    state == Qt::WindowMaximized ? showMaximized() : showNormal();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    SetActive(true);
    view_.setFocus();
}

// The area also reports "no active frame" whenever the program loses the focus. That must not put the client
// away, so only another frame, or being minimised, ends this one's turn.
void CMDI_FS_ChildWnd::showEvent(QShowEvent* event) {
    if (!activation_ && mdiArea())
        activation_ = connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
            if (!frame)
                return;
            // A minimised frame is told to the host, but keeps its client put away until it is restored.
            if (frame == this && isMinimized())
                PostActivated();
            SetActive(frame == this && !isMinimized());
        });
    QMdiSubWindow::showEvent(event);
}

void CMDI_FS_ChildWnd::OnStateChanged(Qt::WindowStates before, Qt::WindowStates now) {
    if (now.testFlag(Qt::WindowMinimized)) {
        SetActive(false);
        return;
    }
    maximised_ = now.testFlag(Qt::WindowMaximized);
    if (before.testFlag(Qt::WindowMinimized) && mdiArea() && mdiArea()->currentSubWindow() == this)
        SetActive(true);
}

void CMDI_FS_ChildWnd::SetActive(bool active) {
    if (std::exchange(active_, active) == active)
        return;
    if (active)
        PostActivated();
    view_.OnActivateView(active);
}

// Whether the frame is, or is restored to, maximised.
void CMDI_FS_ChildWnd::PostActivated() {
    host_.application->Post({.id = WM_KWED_FRAMEACTIVATED, .code = kEditorFrame, .value = maximised_});
}

void CMDI_FS_ChildWnd::closeEvent(QCloseEvent* event) {
    event->ignore();
    showMinimized();
}

void CMDI_FS_ChildWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1)
        host_.utility->KorvanHelp(static_cast<int>(Command::Help));
    else
        QMdiSubWindow::keyPressEvent(event);
}

void CMDI_FS_ChildWnd::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    RememberNormalRect();
}

void CMDI_FS_ChildWnd::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    RememberNormalRect();
}

// The geometry changes before the state says why, so the state is looked at afterwards.
void CMDI_FS_ChildWnd::RememberNormalRect() {
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized() && !isMaximized())
            normalRect_ = geometry();
    });
}

Qt::WindowState CMDI_FS_ChildWnd::RestoreWindowState(Qt::WindowState state) {
    const auto read = [this](std::string_view key, int fallback) {
        return host_.application->GetProfileInt(kEditorSection, key, fallback);
    };
    normalRect_ = geometry();
    const int minimised = read("Wind_Min", 0);
    const int left = read("Wind_x1", -1);
    const int top = read("Wind_y1", -1);
    const int width = read("Wind_x2", -1) - left;
    const int height = read("Wind_y2", -1) - top;
    if (minimised < 0 || left < 0 || top < 0 || width <= 0 || height <= 0)
        return state;

    const QSize room = screen()->size();
    normalRect_ = {std::min(left, room.width() - kIconSize), std::min(top, room.height() - kIconSize), width,
                   height};
    setGeometry(normalRect_);
    maximised_ = read("Wind_Max", 0) != 0;
    if (minimised)
        return Qt::WindowMinimized;
    return maximised_ ? Qt::WindowMaximized : Qt::WindowNoState;
}

void CMDI_FS_ChildWnd::SaveWindowState() const {
    const auto write = [this](std::string_view key, int value) {
        host_.application->WriteProfileInt(kEditorSection, key, value);
    };
    const QRect rect = isMinimized() || isMaximized() ? normalRect_ : geometry();
    write("Wind_Max", maximised_);
    write("Wind_Min", isMinimized());
    write("Wind_x1", std::max(rect.x(), 0));
    write("Wind_y1", std::max(rect.y(), 0));
    write("Wind_x2", rect.x() + rect.width());
    write("Wind_y2", rect.y() + rect.height());
}

void CMDI_FS_ChildWnd::RestoreEditOddsAndEnds() {
    const int stored = host_.application->GetProfileInt(kEditorSection, kWarningsKey,
                                                        static_cast<int>(DiagWarnMode::NotChosen));
    doc_.diagWarnMode =
        doc_.kernel().globals().customEdition8 ? DiagWarnMode::AnyFinding : DiagWarnMode{stored};
}

void CMDI_FS_ChildWnd::SaveEditOddsAndEnds() const {
    host_.application->WriteProfileInt(kEditorSection, kWarningsKey, static_cast<int>(doc_.diagWarnMode));
}

void CMDI_FS_ChildWnd::SetTitle(std::string_view title) {
    setWindowTitle(ToQString(title));
    if (isMinimized())
        resize(style()->pixelMetric(QStyle::PM_MdiSubWindowMinimizedWidth, nullptr, this), height());
}

void CMDI_FS_ChildWnd::MinimizeEditor() {
    if (!isHidden() && !isMaximized() && !isMinimized())
        showMinimized();
}

void CMDI_FS_ChildWnd::BringEditorForward() {
    ActivateFrame();
    if (isMinimized())
        ActivateFrame();  // the profile had it so
}

void CMDI_FS_ChildWnd::SetClientText(std::string_view name, std::string_view identifier) {
    if (styleBar_)
        styleBar_->SetClientText(name, identifier);
}

void CMDI_FS_ChildWnd::LayoutControls(int splitX) {
    if (styleBar_)
        styleBar_->LayoutControls(splitX);
}

void CMDI_FS_ChildWnd::SetPlanList(const StyleBarList& list) {
    if (styleBar_)
        styleBar_->SetPlanList(list);
}

void CMDI_FS_ChildWnd::SetComparisonList(const StyleBarList& list) {
    if (styleBar_)
        styleBar_->SetComparisonList(list);
}

}  // namespace korvan
