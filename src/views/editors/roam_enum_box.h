// The list that drops down from a coded field. It lies inside the view and grabs nothing, so that menus,
// shortcuts and message boxes work while it is open.
//
// The line that the list opens on is only a proposal: a line counts once the preparer chooses it with Enter,
// Space, a click, the arrow keys or the letters it begins with. Until then a save, a switch or any other way
// out of the list takes nothing, and the field stays as it was.
#pragma once

#include <QElapsedTimer>
#include <QListWidget>
#include <cstddef>
#include <optional>
#include <string>

namespace korvan {

class EditorListener;
struct ChoiceList;

class CRoamEnumBox final : public QListWidget {
public:
    CRoamEnumBox(EditorListener& listener, QWidget* parent);

    void Load(const ChoiceList& choices);
    // Below the field's cell, or above it where there is more room; as wide as the longest line and five
    // characters more, and never narrower than 15 characters.
    void PlaceAt(const QRect& cell, int charWidth);
    // Nothing until the preparer has chosen a line, nor once the highlight has left it, nor for a disabled
    // line.
    std::optional<std::string> choice() const;

private:
    bool isAvailable(int row) const;
    // The first available line that begins with what was typed in quick succession; a letter alone, or the
    // same letter again, steps on to the next line that it begins. False, and nothing moves, when no line
    // does.
    bool ChooseTyped(const QString& text);
    // Enter, Space and a click; a disabled line is not taken.
    void ChooseCurrentLine();

    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    EditorListener& listener_;
    QPoint mouseAtLoad_;
    std::optional<int> chosenRow_;
    QString typed_;
    QElapsedTimer typing_;
    std::size_t widest_ = 0;  // characters of the longest line
};

}  // namespace korvan
