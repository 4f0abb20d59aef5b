/*
 * Opens a keyword editor inside a real MDI area and checks how its frame and its document follow
 * each other. A stored client is handed to the document, the frame is activated, and the tests
 * then minimise, close, retitle or deactivate the frame. They watch whether the document is active
 * and what the host is told. Queued events have to be processed before much of this can be seen.
 */
#include "views/child_frame.h"

#include <gmock/gmock.h>

#include <QTest>
#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "support/records/stored_client.h"
#include "views/library_entry.h"

namespace korvan::test {
namespace {

// The order of the members matters: the client is stored through the office, and the editor,
// declared last, is destroyed first, while the area and the office still exist.
class ChildFrame : public testing::Test {
protected:
    ChildFrame() {
        area.resize(1100, 700);
        area.show();
    }

    // The client is set before the frame is activated, so that the activation finds it. It can be
    // called again after the editor is reset, as the office and the area live on.
    void Open(Qt::WindowState state) {
        editor = InitEditorDLL(office.context).OpenDocument(area);
        editor->document().SetCurrentClient({client, client});
        editor->frame().ActivateFrame(state);
        QCoreApplication::processEvents();
    }

    TestOffice office;
    int client = StoreClient(office, "102=Roy 103=Anne");
    QMdiArea area;
    std::unique_ptr<KeywordEditor> editor;
};

TEST_F(ChildFrame, OpensTheClientAndOnlyMinimisesWhenClosed) {
    Open(Qt::WindowMaximized);
    EXPECT_TRUE(editor->document().isLoaded());
    // The last value tells the state: 1 for a maximised frame, 0 for one of normal size, as the
    // next test expects.
    EXPECT_THAT(office.host.posted, testing::Contains(HostMessage{WM_KWED_FRAMEACTIVATED, 2, 1}));

    // close() returns false because the frame refuses to close and puts itself away instead.
    EXPECT_FALSE(editor->frame().close());
    EXPECT_TRUE(editor->frame().isMinimized());
    EXPECT_FALSE(editor->document().isActive());

    // With no state given, the frame returns to the one it had before it was minimised.
    editor->frame().ActivateFrame();
    EXPECT_TRUE(editor->frame().isMaximized());
    EXPECT_TRUE(editor->document().isLoaded());
}

// The host hears of the activation, and of the state the frame would be restored to; the client stays put
// away until it is.
TEST_F(ChildFrame, AMinimisedFrameIsActivatedWithoutItsClient) {
    Open(Qt::WindowNoState);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    editor->frame().showMinimized();
    // The other window has to be the active one first, or the click below would activate nothing.
    area.setActiveSubWindow(other);
    // Open() has posted an activation of its own; without this the check below could match that
    // one.
    office.host.posted.clear();

    QTest::mouseClick(&editor->frame(), Qt::LeftButton, {}, QPoint(10, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->frame().isMinimized());
    EXPECT_THAT(office.host.posted, testing::Contains(HostMessage{WM_KWED_FRAMEACTIVATED, 2, 0}));
    EXPECT_FALSE(editor->document().isActive());
}

// A put-aside editor still says what it is, in either language.
TEST_F(ChildFrame, AMinimisedFrameShowsItsWholeTitle) {
    Open(Qt::WindowNoState);
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // The titles are in the ANSI code page. The literals are split after \xC9 because the "d" that
    // follows is a hexadecimal digit and would be read as part of the escape.
    for (const char* title : {"Keyword editor",
                              "\xC9"
                              "diteur de mots-cl\xE9s - Whitfield, Priya"}) {
        editor->frame().SetTitle(title);
        editor->frame().showMinimized();
        // The 60 pixels are room beside the text, so a title that just fits its own width is not
        // enough.
        EXPECT_GT(editor->frame().width(), metrics.horizontalAdvance(editor->frame().windowTitle()) + 60)
            << title;
        editor->frame().showNormal();
    }
    // Here the title changes while the frame is already minimised, so the width has to follow the
    // new text without a fresh minimise.
    editor->frame().showMinimized();
    editor->frame().SetTitle(
        "\xC9"
        "diteur de mots-cl\xE9s - Bouchard-Lavigne, Marie-\xC8ve");
    EXPECT_GT(editor->frame().width(), metrics.horizontalAdvance(editor->frame().windowTitle()) + 60);
}

TEST_F(ChildFrame, GivesWayToAnotherFrameButNotToAnotherProgram) {
    Open(Qt::WindowNoState);
    // This is the event Qt sends when the whole application loses the focus; the document has to
    // stay active through it.
    QEvent focusLost(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &focusLost);
    EXPECT_TRUE(editor->document().isActive());

    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    EXPECT_FALSE(editor->document().isActive());
}

TEST_F(ChildFrame, KeepsItsPlacementAndTheWarningsMode) {
    const QRect placement(30, 20, 760, 500);
    Open(Qt::WindowNoState);
    editor->frame().setGeometry(placement);
    QCoreApplication::processEvents();
    // Maximising after the placement checks that the normal geometry is kept apart from the
    // maximised one.
    editor->frame().showMaximized();
    editor->document().diagWarnMode = DiagWarnMode::ErrorsOnly;
    editor.reset();

    // A normal window is asked for, but the maximised state kept from the first editor wins.
    Open(Qt::WindowNoState);
    EXPECT_TRUE(editor->frame().isMaximized());
    editor->frame().showNormal();
    EXPECT_EQ(editor->frame().geometry(), placement);
    EXPECT_EQ(editor->document().diagWarnMode, DiagWarnMode::ErrorsOnly);
}

}  // namespace
}  // namespace korvan::test
