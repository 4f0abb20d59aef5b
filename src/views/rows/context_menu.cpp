/*
 * Builds the context menu from a fixed table, in which the order of the entries is the order on
 * screen. Labels are chosen by language, and the command table supplies the enabled state once,
 * while the menu is being built. A chosen action goes back to that table through the event loop,
 * with the parent widget as receiver, so it outlasts the menu.
 */
#include "views/rows/context_menu.h"

#include <QMenu>

#include "editor/document/commands.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

struct Item {
    Command command;
    // Qt shows the text after the tab in the shortcut column; it binds no key by itself.
    Phrase label;  // with the view's own key after a tab
    bool startsSection = false;
};

// The letters after & are unique within each language, so one key press picks an entry at once. A
// new entry needs a letter still free in both.
constexpr Item kItems[] = {
    {Command::AddKeyword, {"&Add a keyword...\tF11", "&Ajouter un mot-clé...\tF11"}},
    {Command::Ditto, {"&Repeat\t\"", "&Répéter\t\""}},
    {Command::DeleteRow, {"&Delete the row\tCtrl+Backspace", "&Supprimer la ligne\tCtrl+Retour arrière"}},
    {Command::ToggleExpansion, {"&Open or close the group\tF6", "&Ouvrir ou fermer le groupe\tF6"}},
    {Command::SubFields, {"Amounts by &jurisdiction", "Montants par adm&inistration"}},
    {Command::Cut, {"Cu&t", "Cou&per"}, true},
    {Command::Copy, {"&Copy", "&Copier"}},
    {Command::Paste, {"&Paste", "Co&ller"}},
    {Command::EditNote, {"&Note...", "&Note..."}, true},
    {Command::RemoveNote, {"Remo&ve the note", "Re&tirer la note"}},
    {Command::EqualsMark, {"Acc&ept the value\t=", "Accepter la &valeur\t="}},
    {Command::QuestionMark, {"&Question the value\t?", "Mettre la valeur en &question\t?"}},
    {Command::ToggleMark, {"&Mark or unmark", "&Marquer ou démarquer"}, true},
    {Command::ClearMarks, {"C&lear all marks\tAlt+F5", "&Effacer toutes les marques\tAlt+F5"}},
    {Command::KeywordDetails, {"Keyword deta&ils...", "&Détails du mot-clé..."}, true},
    {Command::KeywordHelp, {"Keyword &help", "Aide s&ur le mot-clé"}},
};

}  // namespace

QMenu* MakeContextMenu(CommandTable& commands, Language language, QWidget& parent) {
    auto* menu = new QMenu(&parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Item& item : kItems) {
        if (item.startsSection)
            menu->addSeparator();
        // The receiver is the parent, not the menu: Qt drops queued calls to a deleted receiver,
        // and the menu deletes itself on closing.
        QAction* action = menu->addAction(ToQString(item.label, language));
        action->setEnabled(commands.stateOf(item.command).enabled);
        // Queued, so that a command's dialog does not run inside the menu that is being deleted.
        QObject::connect(
            action, &QAction::triggered, &parent,
            [&commands, command = item.command] { commands.Run(command); }, Qt::QueuedConnection);
    }
    return menu;
}

}  // namespace korvan
