/*
 * Lets the preparer key chosen values of a return a second time and keeps them in a
 * DoubleEntryList. The tables of fields drive the window: each entry gives a label and one edit
 * box for an identity value, or a column of ten boxes for a slip. Every box is recorded in edits_
 * under the name its value has in the list, and OK writes the boxes back through those names. The
 * comparison passed in was made earlier, so the marks do not change as the user types; Clear all
 * removes them.
 */
#include <QtWidgets>

#include "checks/individual/double_entry.h"
#include "editor/document/ckw_doc.h"
#include "editor/entry/field_validation.h"
#include "kernel/text/numbers.h"
#include "records/client/double_entry_list.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/view_windows.h"

namespace korvan {
namespace {

// A slip's name ends in one digit, 0 to 9, so ten is the most that the naming allows.
constexpr int kSlips = 10;

// For a slip, mismatch also tells amounts from text: a box whose number is 0 is neither formatted
// nor checked as an amount.
struct Field {
    std::string_view name;  // of the value; for a slip's, before the slip's digit
    Phrase label;
    int mismatch = 0;  // how the comparison names it; 0 for one that is not compared
};

// The order here is the order on screen and of Tab, and the first entry receives the focus after
// Clear all.
constexpr Field kIdentity[] = {
    {"SN", {"&SIN:", "N&AS :"}, 2628},
    {"YR", {"Tax &year:", "Année d'&imposition :"}, 2630},
    {"LN", {"&Last name:", "&Nom de famille :"}, 2634},
    {"PC", {"&Postal code:", "Code &postal :"}, 2638},
    {"BD", {"&Birth date (dd-mm-yyyy):", "&Date de naissance (jj-mm-aaaa) :"}, 2636},
};

constexpr Phrase kBox14{"Box 14", "Case 14"};
constexpr Phrase kBox22{"Box 22", "Case 22"};
constexpr Field kT4[] = {{"T4SRC_", {"Employer", "Employeur"}},
                         {"T414_", kBox14, 2640},
                         {"T422_", kBox22, 2642},
                         {"T444_", {"Box 44", "Case 44"}, 2644}};
constexpr Field kT4A[] = {
    {"TASRC_", {"Payer", "Payeur"}}, {"TA16_", {"Box 16", "Case 16"}, 2646}, {"TA22_", kBox22, 2648}};
constexpr Field kT4E[] = {{"TESRC_", {"Payer", "Payeur"}}, {"TE14_", kBox14, 2650}, {"TE22_", kBox22, 2652}};

// Whatever differs from the return is flagged beside its label.
class CDlgDoubleEntry final : public Dialog {
public:
    CDlgDoubleEntry(const DialogContext& context, std::string_view title, const EditorKernel& kernel,
                    DoubleEntryList& list, const DoubleEntryComparison& comparison)
        : Dialog(context, {"Double entry", "Double saisie"}),
          kernel_(kernel),
          list_(list),
          comparison_(comparison),
          format_(kernel.settings().numberFormat()) {
        if (!title.empty())
            setWindowTitle(ToQString(title));
        AddText(Text(
            {"Key these values again from the client's papers. Those that differ from the return are marked "
             "in red.",
             "Saisissez de nouveau ces valeurs à partir des documents du client. Celles qui diffèrent de la "
             "déclaration sont marquées en rouge."}));
        AddIdentity();
        auto* slips = new QHBoxLayout;
        body().addLayout(slips);
        AddSlips(*slips, "T4", kT4);
        AddSlips(*slips, "T4A", kT4A);
        AddSlips(*slips, "T4E", kT4E);
        connect(AddAction({"&Clear all", "Tout &effacer"}), &QPushButton::clicked, this,
                &CDlgDoubleEntry::Clear);
        AddOkCancel();
    }

    // An amount is checked as an amount field checks it, and kept in the stored form of numbers, whatever
    // the format it was typed in. One that is refused is told, and nothing is kept until it is mended.
    void accept() override {
        // Values are gathered here first and stored only after the loop, so an amount refused
        // halfway leaves the list as it was.
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& [name, edit] : edits_) {
            const std::string typed = ToEditorText(edit->text());
            // Identity values, payer names and empty boxes are kept as typed, without the amount
            // check.
            if (std::ranges::find(amounts_, edit) == amounts_.end() || typed.empty()) {
                values.emplace_back(name, typed);
            } else if (const KeyedAmountCheck amount = CheckKeyedAmount(kernel_, typed);
                       amount.refusal != 0) {
                // Returns without calling Dialog::accept(), so the window stays open for the
                // correction.
                return Refuse(*edit, amount);
            } else {
                // A box left as it was offered keeps its stored text.
                values.emplace_back(name,
                                    edit->isModified() ? amount.text : ReadKeyedNumber(typed, format_).text);
            }
        }
        for (auto& [name, value] : values)
            list_.GetValue(name) = std::move(value);
        // Closes the dialog, so it comes last, after everything has been stored.
        Dialog::accept();
    }

private:
    void AddIdentity() {
        auto* grid = new QGridLayout;
        body().addLayout(grid);
        int column = 0;
        for (const Field& field : kIdentity) {
            QLabel* label = MakeLabel(field);
            QLineEdit* edit = MakeEdit(std::string(field.name), AccessibleName(Text(field.label)));
            grid->addWidget(label, 0, column);
            grid->addWidget(edit, 1, column++);
            label->setBuddy(edit);
        }
    }

    // Tab goes through one slip, then the next.
    void AddSlips(QHBoxLayout& row, const QString& slip, std::span<const Field> fields) {
        auto* box = new QGroupBox(slip);
        // Spare width is shared by number of columns: 4 parts for T4 and 3 each for T4A and T4E.
        row.addWidget(box, static_cast<int>(fields.size()));
        auto* grid = new QGridLayout(box);
        grid->setSpacing(3);
        for (int n = 0; n < kSlips; ++n) {
            int column = 0;
            for (const Field& field : fields) {
                // The labels are made once, in row 0, so a mark stands for the whole column and
                // does not tell which slip differs.
                if (n == 0)
                    grid->addWidget(MakeLabel(field), 0, column);
                // The first T4 slip's Box 14 is stored as "T414_0" but announced as "T4 1, Box
                // 14": names count from 0, people from 1. The spoken name carries the slip because
                // the label stands only at the top of the column.
                QLineEdit* edit = MakeEdit(std::string(field.name) + std::to_string(n),
                                           QString("%1 %2, %3").arg(slip).arg(n + 1).arg(Text(field.label)));
                if (field.mismatch != 0)
                    ShowAsAmount(*edit);
                edit->setMinimumWidth(12 * fontMetrics().averageCharWidth());
                grid->addWidget(edit, n + 1, column++);
            }
        }
    }

    QLabel* MakeLabel(const Field& field) {
        auto* label = new QLabel(Text(field.label));
        // A field is flagged when its number is among the comparison's mismatches.
        if (std::ranges::count(comparison_.mismatches, field.mismatch) > 0) {
            label->setText("≠ " + label->text());
            label->setStyleSheet("color: #C01818; font-weight: bold");
            // The phrase is kept, not the text shown, so Clear can restore the label without its
            // sign.
            flagged_.emplace_back(label, field.label);
        }
        return label;
    }

    QLineEdit* MakeEdit(const std::string& name, const QString& accessibleName) {
        auto* edit = new QLineEdit(ToQString(list_.value(name)));
        edit->setCursorPosition(0);  // a long name shows its start
        edit->setAccessibleName(accessibleName);
        // Registering the box here is what makes accept() store it and Clear() empty it.
        edits_.emplace_back(name, edit);
        return edit;
    }

    // A box of a slip, written as the return's amounts are shown.
    void ShowAsAmount(QLineEdit& edit) {
        // accept() finds the boxes to check as amounts by looking for them in this list.
        amounts_.push_back(&edit);
        edit.setAlignment(Qt::AlignRight);
        // setText also resets the modified flag, so accept() can tell a box left as offered from
        // one the user has edited.
        edit.setText(ToQString(ShowDecimalPoint(ToEditorText(edit.text()), format_)));
    }

    // The message is closed before the focus is set, so the cursor ends up in the refused box, at
    // the position the check reported.
    void Refuse(QLineEdit& edit, const KeyedAmountCheck& amount) {
        ShowMessageBox(childContext(), ToQString(kernel_.messenger().GetMessageText(amount.refusal)),
                       Sign::Warning);
        edit.setFocus();
        edit.setCursorPosition(static_cast<int>(amount.position));
    }

    // Empties only the boxes. The list keeps its values until OK, so Clear all followed by Cancel
    // loses nothing.
    void Clear() {
        for (const auto& [name, edit] : edits_)
            edit->clear();
        for (const auto& [label, text] : flagged_) {
            label->setText(Text(text));
            label->setStyleSheet({});
        }
        // The identity boxes are made first, so the front one is the SIN, and edits_ is never
        // empty here.
        edits_.front().second->setFocus();
    }

    // The kernel, the list and the comparison belong to the caller and must outlive the dialog,
    // which holds as it runs modally within AskDoubleEntry.
    const EditorKernel& kernel_;
    DoubleEntryList& list_;
    const DoubleEntryComparison& comparison_;
    NumberFormat format_;
    // The boxes are children of the dialog, which deletes them; these pointers only refer to them.
    std::vector<std::pair<std::string, QLineEdit*>> edits_;
    std::vector<const QLineEdit*> amounts_;
    std::vector<std::pair<QLabel*, Phrase>> flagged_;
};

}  // namespace

// True when the values were accepted and stored in list; after Cancel or Esc the list is
// unchanged.
bool ViewWindows::AskDoubleEntry(std::string_view title, DoubleEntryList& list,
                                 const DoubleEntryComparison& comparison) {
    return CDlgDoubleEntry(context_, title, doc_.kernel(), list, comparison).Run() == QDialog::Accepted;
}

}  // namespace korvan
