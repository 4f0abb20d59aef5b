/*
 * Builds the menu bar from constant tables and connects it to the editor's command table. AddMenu
 * walks a table and MakeAction turns each row into an action, which is kept by its command so that
 * Popup can reuse it in a context menu. A chosen action runs its command through commands_, which
 * must therefore outlive this object. Whether an action is enabled or checked is asked for when
 * its menu opens. The labels are fixed at construction, so another language takes a new object.
 */
#include "host/menus.h"

#include <QtWidgets>

#include "host/host_commands.h"
#include "views/qt_text.h"

namespace korvan {

// An aggregate, so a row may leave out its trailing members: `{}` has the command Command{} and
// becomes a separator, and a row of two values has no key and is plain.
struct Menus::Item {
    enum Trait {
        Plain = 0,
        Checkable = 1,
        ViewsKey = 2,  // the view takes the key itself, and the menu only shows it
    };

    Command command = {};  // none for a separator
    Phrase label = {};
    const char* keys = "";
    Trait trait = Plain;
};

Menus::Menus(QMenuBar& bar, CommandTable& commands, Language language)
    : bar_(bar), commands_(commands), language_(language) {
    using enum Command;
    using enum Item::Trait;
    namespace host = host_command;

    // clang-format off
    static constexpr Item kFile[] = {
        {NewClient,              {"&New client…", "&Nouveau client…"}, "Ctrl+N"},
        {host::ClientList,       {"&Open client…", "&Ouvrir un client…"}, "Ctrl+O"},
        {},
        {FileSave,               {"&Save", "&Enregistrer"}, "Ctrl+S"},
        {SaveAndNotify,          {"Save without &questions", "Enregistrer sans q&uestions"}, "Ctrl+Shift+S"},
        {FileSaveAndClose,       {"Save and &close", "Enregistrer et &fermer"}, "Ctrl+W"},
        {FileCloseWithoutSaving, {"Close &without saving", "Fermer &sans enregistrer"}},
        {},
        {PrintKeywords,          {"&Print keywords…", "&Imprimer les mots-clés…"}, "Ctrl+P"},
        {PrintKeywordListing,    {"Print keyword &listing…", "Imprimer la &liste des mots-clés…"}},
        {PrintPreview,           {"Print pr&eview…", "A&perçu avant impression…"}},
        {},
        {host::CompareWebData,   {"Compare with we&b data…", "Comparer avec les données &Web…"}},
        {host::CompareCraData,   {"Compare with C&RA data…", "Comparer avec les données de l'&ARC…"}},
        {host::CompareQuebecData, {"Compare with Re&venu Québec data…", "Comparer avec les données de &Revenu Québec…"}},
        {host::DeliverUpdates,   {"&Deliver keyword updates…", "Livrer des &mises à jour de mots-clés…"}},
        {},
        {host::Setup,            {"Set&up…", "&Configuration…"}, "Ctrl+,"},
        {host::Quit,             {"E&xit", "&Quitter"}, "Ctrl+Q"},
    };
    // The view handles these keys itself, plain characters such as =, ? and the quotation mark
    // among them. Registered as shortcuts they could be taken before the view saw them, so
    // ViewsKey rows only display them. Ctrl+T and F4 are real shortcuts.
    static constexpr Item kEdit[] = {
        {Cut,           {"Cu&t", "Co&uper"}, "Ctrl+X", ViewsKey},
        {Copy,          {"&Copy", "&Copier"}, "Ctrl+C", ViewsKey},
        {Paste,         {"&Paste", "C&oller"}, "Ctrl+V", ViewsKey},
        {},
        {Ditto,         {"&Ditto", "&Idem"}, "\"", ViewsKey},
        {LetterPresets, {"Insert preset te&xt", "Insérer un &texte prédéfini"}, "Ctrl+T"},
        {DeleteRow,     {"Delete &row", "&Supprimer la ligne"}, "Ctrl+Backspace", ViewsKey},
        {},
        {EditNote,      {"&Note…", "&Note…"}, "F4"},
        {RemoveNote,    {"Re&move note", "&Retirer la note"}},
        {EqualsMark,    {"Mark as &accepted", "Marquer comme &acceptée"}, "=", ViewsKey},
        {QuestionMark,  {"Mark as in &question", "Marquer comme à &vérifier"}, "?", ViewsKey},
    };
    // The label for the other language names the opposite one: the English menu offers the name in
    // French, and the French menu the name in English.
    static constexpr Item kKeywords[] = {
        {AddKeyword,             {"&Add by name…", "&Ajouter par nom…"}, "F11", ViewsKey},
        {KeywordIndex,           {"&Index by subject…", "&Index par sujet…"}, "F8"},
        {FindKeyword,            {"&Find in the return…", "&Rechercher dans la déclaration…"}, "Ctrl+F"},
        {},
        {KeywordDetails,         {"&Details…", "&Détails…"}, "Ctrl+D"},
        {KeywordInOtherLanguage, {"Name in F&rench", "Nom en a&nglais"}, "Ctrl+L"},
        {SubFields,              {"Split by &jurisdiction", "&Ventiler par administration"}, "Ctrl+J"},
        {},
        {ImportGifi,             {"Import &GIFI statements…", "Importer les états de l'I&GRF…"}},
        {GifiKeywords,           {"Recompute GIFI &totals", "Recalculer les &totaux de l'IGRF"}},
    };
    // F5 stands on two rows, since the view decides whether it starts or ends a range. As two
    // registered shortcuts the key would be ambiguous, and Qt would trigger neither action.
    static constexpr Item kMarks[] = {
        {ToggleMark,      {"&Mark or unmark the value", "&Marquer ou démarquer la valeur"}, "Ctrl+K"},
        {MarkRangeStart,  {"&Start a range", "&Commencer une plage"}, "F5", ViewsKey},
        {MarkRangeEnd,    {"&End the range", "&Terminer la plage"}, "F5", ViewsKey},
        {MarkCaretValues, {"Mark &values ending in ^", "Marquer les &valeurs finissant par ^"}},
        {ClearMarks,      {"&Clear all marks", "&Effacer toutes les marques"}, "Alt+F5"},
        {},
        {MergeComparison, {"Copy marked c&omparison values in", "&Reprendre les valeurs comparées marquées"}},
        {DeleteMarked,    {"&Delete marked values", "&Supprimer les valeurs marquées"}},
    };
    // On a checkable row without a key, the empty string only fills the place before the trait.
    static constexpr Item kReturn[] = {
        {Warnings,          {"&Warnings", "Aver&tissements"}, "F9", Checkable},
        {KeywordsVerified,  {"Keywords &verified", "Mots-clés &vérifiés"}, "", Checkable},
        {StatusReport,      {"&Status…", "État de la déc&laration…"}, "Ctrl+I"},
        {},
        {ViewSpouse,        {"Switch to the sp&ouse", "Passer au c&onjoint"}, "F7"},
        {OtherFamilyMember, {"Other family &member…", "Autre &membre de la famille…"}, "Ctrl+M"},
        {},
        {Production,        {"&Production", "&Production"}, "Alt+0"},
        {PlanA,             {"Plan &A", "Plan &A"}, "Alt+1"},
        {PlanB,             {"Plan &B", "Plan &B"}, "Alt+2"},
        {PlanC,             {"Plan &C", "Plan &C"}, "Alt+3"},
        {PlanD,             {"Plan &D", "Plan &D"}, "Alt+4"},
        {PlanE,             {"Plan &E", "Plan &E"}, "Alt+5"},
        {PlanF,             {"Plan &F", "Plan &F"}, "Alt+6"},
        {DeletePlans,       {"De&lete plans…", "&Supprimer des plans…"}},
    };
    // The client list's context menu takes its actions from the bar, so a command offered there
    // needs a row in one of these tables. Its delete and mark commands come from this one, and the
    // new-client command from the File menu.
    static constexpr Item kClients[] = {
        {host::OpenClient,       {"&Open", "&Ouvrir"}},
        {host::DeleteClient,     {"&Delete…", "&Supprimer…"}},
        {},
        {host::MarkClient,       {"&Mark or unmark", "&Marquer ou démarquer"}},
        {host::MarkAllClients,   {"Mark &all found", "Marquer &tous les clients trouvés"}},
        {host::ClearClientMarks, {"&Clear marks", "&Effacer les marques"}},
        {},
        {host::FetchMarkedNotices, {"Fetch CRA &notices for marked clients…", "Obtenir les &avis de l'ARC des clients marqués…"}},
        {host::FetchMarkedTaxData, {"Fetch CRA &tax data for marked clients…", "Obtenir les données &fiscales de l'ARC des clients marqués…"}},
        {},
        {host::ExportMarkedForSupport, {"&Export marked clients for support…", "E&xporter les clients marqués pour le soutien…"}},
        {host::RenumberMarked,         {"&Renumber marked clients…", "&Renuméroter les clients marqués…"}},
        {host::ConvertMarkedNotices,   {"Con&vert notice keywords of marked clients…", "Con&vertir les mots-clés d'avis des clients marqués…"}},
        {host::PrintMarkedListings,    {"&Print keyword listings of marked clients…", "&Imprimer la liste des mots-clés des clients marqués…"}},
    };
    // Zoom in has two sequences, separated by a semicolon, and either one triggers it. Ctrl+=
    // serves keyboards on which the plus sign needs Shift.
    static constexpr Item kView[] = {
        {BringEditorForward,   {"&Editor", "É&diteur"}, "Ctrl+E"},
        {host::ShowClientList, {"Client &list", "&Liste des clients"}, "", Checkable},
        {},
        {ToggleExpansion,      {"E&xpand or collapse", "Dé&velopper ou réduire"}, "F6", ViewsKey},
        {Collapse,             {"&Collapse", "&Réduire"}},
        {CollapseAllTopics,    {"Collapse &all topics", "Réduire &tous les sujets"}},
        {DarurOravuMode,       {"Interview &mode", "&Mode entrevue"}, "", Checkable},
        {InterviewSetup,       {"Interview &setup…", "&Configuration de l'entrevue…"}},
        {},
        {ZoomIn,               {"Zoom &in", "Zoom &avant"}, "Ctrl++; Ctrl+="},
        {ZoomOut,              {"Zoom &out", "Zoom arri&ère"}, "Ctrl+-"},
        {ZoomReset,            {"&Normal size", "Taille &normale"}, "Ctrl+0"},
    };
    static constexpr Item kHelp[] = {
        {Help,        {"&Using the editor", "&Utiliser l'éditeur"}, "F1"},
        {KeywordHelp, {"This &keyword", "Ce &mot-clé"}, "Shift+F1"},
        {},
        {host::About, {"&About Korvan", "À &propos de Korvan"}},
    };
    // clang-format on

    AddMenu({"&File", "&Fichier"}, kFile);
    // The letters after & are distinct within each menu and along the bar, in both languages. In
    // French, M belongs to "Mots-clés", so "Marques" uses q and "Déclaration" r. A new row or
    // title needs a letter still free in each language.
    AddMenu({"&Edit", "É&dition"}, kEdit);
    AddMenu({"&Keywords", "&Mots-clés"}, kKeywords);
    AddMenu({"&Marks", "Mar&ques"}, kMarks);
    AddMenu({"&Return", "Décla&ration"}, kReturn);
    AddMenu({"&Clients", "&Clients"}, kClients);
    AddMenu({"&View", "Afficha&ge"}, kView);
    AddMenu({"&Help", "&Aide"}, kHelp);
}

Menus::~Menus() = default;

// Null for a command without a row in the tables; separators are not recorded.
QAction* Menus::action(Command command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

// The popup borrows the bar's own actions, so choosing one runs the same connection as in the menu
// bar. A QMenu does not own actions added this way, and they survive when this local one is
// destroyed.
void Menus::Popup(std::initializer_list<Command> commands, QPoint position) {
    QMenu menu(&bar_);
    for (const Command command : commands)
        menu.addAction(action(command));
    // Connected before exec(), which shows the menu and returns only after it closes; the states
    // are thus read in time, and the reference to the local menu holds.
    KeepStatesTrue(menu);
    menu.exec(position);
}

void Menus::AddMenu(const Phrase& title, std::span<const Item> items) {
    // The reference is to the QMenu and not to its pointer, so it stays valid when menus_ grows.
    // Destroying the menu also takes it off the bar, which leaves the bar clear for the next Menus
    // object.
    QMenu& menu = *menus_.emplace_back(std::make_unique<QMenu>(ToQString(title, language_), &bar_));
    for (const Item& item : items) {
        if (item.command == Command{})
            menu.addSeparator();
        else
            actions_[item.command] = MakeAction(item, menu);
    }
    KeepStatesTrue(menu);
    bar_.addMenu(&menu);
}

QAction* Menus::MakeAction(const Item& item, QMenu& menu) {
    QAction* action = menu.addAction(ToQString(item.label, language_));
    // The command's number travels with the action, so KeepStatesTrue can find the command again
    // from any menu that holds it.
    action->setData(static_cast<int>(item.command));
    action->setCheckable(item.trait == Item::Checkable);
    // A checkable action goes without an icon, which could take the place of its check mark.
    if (!action->isCheckable())
        action->setIcon(CommandIcon(item.command));
    // Qt draws the text after a tab in the shortcut column without registering a key. Cut becomes
    // "Cu&t", a tab and the platform's way of writing Ctrl+X, and the key press still goes to the
    // view.
    if (item.trait == Item::ViewsKey)
        action->setText(action->text() + '\t' + QKeySequence(item.keys).toString(QKeySequence::NativeText));
    else if (*item.keys != '\0')
        action->setShortcuts(QKeySequence::listFromString(item.keys));
    // The command is copied into the lambda, so the connection does not depend on the item it was
    // made from.
    connect(action, &QAction::triggered, this, [this, command = item.command] { commands_.Run(command); });
    return action;
}

void Menus::KeepStatesTrue(QMenu& menu) {
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        for (QAction* action : menu.actions()) {
            // A separator carries no data, so toInt() gives 0, which is Command{}.
            const CommandState state = commands_.stateOf(Command{action->data().toInt()});
            action->setEnabled(state.enabled);
            action->setChecked(state.checked);
        }
    });
    // A disabled action also has a dead shortcut, and the states are not read again until a menu
    // opens. If Save stayed disabled after the File menu closed, Ctrl+S would still do nothing
    // once there was something to save. The popup shares its actions with the bar and needs the
    // same reset.
    connect(&menu, &QMenu::aboutToHide, this, [&menu] {
        for (QAction* action : menu.actions())
            action->setEnabled(true);
    });
}

}  // namespace korvan
