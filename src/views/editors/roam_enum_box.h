// The list that drops down from a coded field. It lies inside the view and grabs nothing, so that menus,
// shortcuts and message boxes work while it is open.
#pragma once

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
    // Nothing while no line, or a disabled one, is selected.
    std::optional<std::string> choice() const;

private:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    EditorListener& listener_;
    QPoint mouseAtLoad_;
    std::size_t widest_ = 0;  // characters of the longest line
};

}  // namespace korvan
