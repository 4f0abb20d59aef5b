// What every dialog shares: the preparer's language, a body above a row of buttons, help on F1, and the
// focus going back to where it was.
//
//     Dialog dialog(context, {"Find", "Rechercher"});
//     auto* name = dialog.AddField({"&Name:", "&Nom :"}, new QLineEdit);
//     dialog.AddOkCancel();
//     dialog.AddHelp(1404);
//     if (dialog.Run() == QDialog::Accepted) ...
//
// Tab goes through the body in the order in which it was filled, then through the buttons.
#pragma once

#include <QDialog>
#include <QPointer>

#include "views/qt_text.h"

class QCheckBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace korvan {

class UtilityLibrary;

// Gives the keyboard back, when it goes, to the window and the field that had it when it was made, so
// that after one of Qt's own dialogs the menus' Alt keys and the shortcuts work again at once.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* owner);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> focused_;
    QPointer<QWidget> owner_;
};

// Runs any modal dialog, Qt's own ones too, and then gives the keyboard back.
int RunReturningFocus(QDialog& dialog);

struct DialogContext {
    QWidget* parent = nullptr;
    Language language = Language::English;
    UtilityLibrary* utility = nullptr;  // opens the help; without it there are no Help buttons
};

class Dialog : public QDialog {
public:
    enum class Sign { Information, Question, Warning };

    // An empty title is the application's name.
    Dialog(const DialogContext& context, const Phrase& title);
    ~Dialog() override;

    // Modal. The result is Accepted, Rejected or that of a button.
    int Run();

    Language language() const { return context_.language; }
    QString Text(const Phrase& phrase) const { return ToQString(phrase, language()); }
    // For a dialog that this one opens.
    DialogContext childContext() { return {this, context_.language, context_.utility}; }

    // --- The body. Each of these adds to its end.

    QVBoxLayout& body() const { return *body_; }
    // Plain text that wraps.
    QLabel* AddText(const QString& text);
    QLabel* AddMessage(Sign sign, const QString& text);
    QCheckBox* AddCheckBox(const Phrase& label, bool checked = false);
    // Those of one dialog exclude each other.
    QRadioButton* AddRadioButton(const Phrase& label, bool checked = false);
    // A label to the left of its field. Fields that follow each other line up.
    template <typename Field>
    Field* AddField(const Phrase& label, Field* field) {
        AddFormRow(label, field);
        return field;
    }
    // A label above a list or an editor that takes the spare room.
    template <typename Field>
    Field* AddPane(const Phrase& label, Field* field) {
        AddPaneTo(body(), label, field);
        return field;
    }
    void AddPaneTo(QVBoxLayout& column, const Phrase& label, QWidget* field);
    // Not placed, and never the default.
    QPushButton* MakeButton(const Phrase& label);

    // --- The buttons

    // Returns OK, which is the default and calls accept().
    QPushButton* AddOkCancel(const Phrase& ok = {"OK", "OK"});
    QPushButton* AddOk(const Phrase& label = {"OK", "OK"});
    QPushButton* AddCancel(const Phrase& label = {"Cancel", "Annuler"});
    // Ends the dialog with this result, which is neither Accepted nor Rejected.
    QPushButton* AddButton(const Phrase& label, int result);
    // Leaves the dialog open: connect to it.
    QPushButton* AddAction(const Phrase& label);
    void AddHelp(int topic);
    // A letter alone presses the button that it is underlined in, as in a message box: for a dialog that
    // only asks, and has no field to type into.
    void AnswerByLetter() { answersByLetter_ = true; }

protected:
    // Pressing on the body moves the window.
    void SetDraggable() { draggable_ = true; }
    // As wide as the title needs beside the frame's icon and buttons, so that the desktop shows it whole.
    void KeepTitleWhole();
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddFormRow(const Phrase& label, QWidget* field);

    DialogContext context_;
    QVBoxLayout* body_;
    QDialogButtonBox* buttons_;
    bool draggable_ = false;
    bool answersByLetter_ = false;
};

// Moves and shrinks a window that stands in part off the screen it is on, or is larger than that screen's
// room, until the whole of it, frame included, is on it. A window the desktop has not framed yet is given
// room for a usual frame. Maximised and full-screen windows are the desktop's to place.
void KeepWhollyOnScreen(QWidget& window);

// A label without its mnemonic and its colon, as a screen reader says it.
QString AccessibleName(QString label);

// A message with an OK button.
void ShowMessageBox(const DialogContext& context, const QString& text,
                    Dialog::Sign sign = Dialog::Sign::Information);

struct YesNoQuestion {
    QString text;
    QString caption = {};
    Dialog::Sign sign = Dialog::Sign::Question;
    bool defaultYes = true;
};
// True for Yes. Esc answers No, and Y and N (O and N in French) answer without Alt.
[[nodiscard]] bool AskYesNoBox(const DialogContext& context, const YesNoQuestion& question);

}  // namespace korvan
