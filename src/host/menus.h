// The menu bar: every command, with its shortcut.
//
// An item learns whether it is enabled and checked when its menu opens. In between it stays enabled, so
// that a shortcut is never refused on the strength of an old state: the command table has the last word.
#pragma once

#include <QObject>
#include <map>

#include "editor/document/commands.h"
#include "platform/types.h"

class QAction;
class QMenu;
class QMenuBar;

namespace korvan {

class Menus final : public QObject {
public:
    // The bar and the commands outlive the menus.
    Menus(QMenuBar& bar, CommandTable& commands, Language language);
    ~Menus() override;

    // Null for a command that is in no menu.
    QAction* action(Command command) const;
    // A context menu, shown at a screen position.
    void Popup(std::initializer_list<Command> commands, QPoint position);

private:
    struct Item;

    void AddMenu(const Phrase& title, std::span<const Item> items);
    QAction* MakeAction(const Item& item, QMenu& menu);
    void KeepStatesTrue(QMenu& menu);

    QMenuBar& bar_;
    CommandTable& commands_;
    Language language_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    std::map<Command, QAction*> actions_;
};

}  // namespace korvan
