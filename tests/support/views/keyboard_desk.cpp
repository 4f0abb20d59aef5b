/*
 * Drives a real view through Qt's test events. Keys go to whichever widget has the focus, clicks
 * go to the viewport, and each action ends in Settle, so a test can look at the result at once.
 * Dialogs are answered from fields that the test fills beforehand, and they record what they were
 * asked. The look-up methods turn keywords into rows and points, and read the control that has the
 * focus.
 */
#include "support/views/keyboard_desk.h"

#include <QApplication>
#include <QTest>
#include <stdexcept>

#include "views/qt_text.h"

namespace korvan::test {
namespace {

// Plays a paragraph editor that has already been used: with a text it was accepted, without one it
// was cancelled.
class ScriptedParagraph : public ParagraphEditor {
public:
    explicit ScriptedParagraph(std::optional<std::string> text) : text_(std::move(text)) {}

    bool Run() override { return text_.has_value(); }
    // The exchange leaves `text_` empty, so the text is handed out once and a later Run returns
    // false.
    std::optional<std::string> TakeChangedText() override { return std::exchange(text_, {}); }

private:
    std::optional<std::string> text_;
};

// Called while `view` is being initialised, so that the view finds a client already open. The
// entry mode is set first, to hold for the new client's texts too.
CCkwDoc& WithNewClient(Preparer& pat) {
    pat.doc.kernel().settings().entryMode = EntryMode::AsTyped;
    pat.NewClient();
    return pat.doc;
}

QWidget* Focus() {
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    throw std::logic_error("Nothing has the focus");
}

}  // namespace

std::optional<std::string> ScriptedViewDialogs::AskKeywordName(std::string_view initial) {
    // Recorded before the answer is looked up, so a cancelled dialog leaves its proposal as well.
    nameProposals.emplace_back(initial);
    if (names.empty())
        return std::nullopt;
    std::string name = Utf8ToAnsi(names.front());
    names.pop_front();
    return name;
}

std::unique_ptr<ParagraphEditor> ScriptedViewDialogs::MakeParagraphEditor(const ParagraphRequest& request) {
    paragraphRequests.push_back(request);
    // The editor gets a copy, so `paragraph` answers every request until the test changes it,
    // whereas `names` is used up one by one.
    return std::make_unique<ScriptedParagraph>(paragraph);
}

KeyboardDesk::KeyboardDesk(const OfficeOptions& options, const std::function<void(TestOffice&)>& configure)
    : pat(options, configure), view(WithNewClient(pat), dialogs) {
    view.resize(900, 480);
    view.show();
    view.activateWindow();
    // Focus() relies on an active window: without one Qt has no focus widget to send keys to.
    if (!QTest::qWaitForWindowActive(&view))
        throw std::runtime_error("The view's window did not become active");
    view.OnActivateView(true);
    // Settling comes before the clearing, so that messages still waiting from the opening are
    // delivered and then forgotten. The test starts with empty records.
    Settle();
    host.ClearMessages();
    pat.prompts.TakeShown();
}

void KeyboardDesk::Type(std::string_view text) {
    // Focus() is asked again for each character, because a key may open an editor or move the
    // focus, and the next key must follow it. An 'a' is sent as Key_A with the text "a", so
    // capitals and accents arrive through the text.
    for (const QChar character : QString::fromUtf8(text.data(), std::ssize(text))) {
        if (character == '\n' || character == '\t')
            QTest::keyClick(Focus(), character == '\n' ? Qt::Key_Return : Qt::Key_Tab);
        else
            QTest::sendKeyEvent(QTest::Press, Focus(), Qt::Key(character.toUpper().unicode()), character, {});
    }
    Settle();
}

void KeyboardDesk::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(Focus(), key, modifiers);
    Settle();
}

void KeyboardDesk::Add(int keyword) {
    // Assigned, not appended: names left from an earlier script would otherwise answer first.
    dialogs.names = {NameOf(keyword)};
    Press(Qt::Key_F11);
}

void KeyboardDesk::Put(int keyword, std::string_view keys) {
    Add(keyword);
    Type(std::string(keys) + '\n');
    // Put is a preparation, so its own proposals and prompts are dropped and later expectations
    // see only what the test causes.
    dialogs.nameProposals.clear();
    pat.prompts.TakeShown();
}

void KeyboardDesk::Click(QPoint point, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, point);
    Settle();
}

bool KeyboardDesk::Run(Command command) {
    const bool ran = doc.commands().Run(command);
    Settle();
    return ran;
}

void KeyboardDesk::Settle() {
    // Delivered messages can post new events or delete widgets later, which the second round
    // handles. Deferred deletions are sent by hand, since processEvents alone may leave them
    // waiting for an event loop.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.DeliverPosted();
    }
}

std::string KeyboardDesk::NameOf(int keyword) const {
    return AnsiToUtf8(doc.kernel().dictionary().GetKeywordName(doc.taxReturn().address(keyword).kwIndex));
}

int KeyboardDesk::RowOf(int keyword, int occurrence) const {
    return doc.KwDataIdxToKwNo(doc.taxReturn().address(keyword, occurrence), RowSearch::Forward);
}

QPoint KeyboardDesk::PointOn(int row, KwFieldCell RowCells::*cell) const {
    // The row must exist, or value() throws. The layout is in the coordinates of the whole
    // content; less the scroll position, a centre at y 500 scrolled by 300 is clicked at 200.
    const RowCells cells = LayoutRow(view.metrics(), doc.GetKwRowData(row).value(), view.RowToY(row));
    return (cells.*cell).frame().center() - view.scrollPosition();
}

QLineEdit* KeyboardDesk::edit() const {
    // The cast gives null both for another kind of widget and for no focus at all.
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

QListWidget* KeyboardDesk::list() const {
    return qobject_cast<QListWidget*>(QApplication::focusWidget());
}

std::string KeyboardDesk::editText() const {
    return edit() ? edit()->text().toStdString() : "(no editor)";
}

std::string KeyboardDesk::tipText() const {
    const auto* tip = view.viewport()->findChild<QLabel*>({}, Qt::FindDirectChildrenOnly);
    return tip->isVisible() ? tip->text().toStdString() : "";
}

}  // namespace korvan::test
