// The status dialog over its model: a line for each progress step, the e-file rows, the print destinations,
// the print-queue locks and the review tags of one member's return. Every change goes to the model first;
// a refused one beeps, and the dialog shows the model again.
#pragma once

#include <span>
#include <vector>

#include "editor/status/status_choices.h"
#include "views/dialogs/dialog.h"

class QComboBox;
class QLineEdit;

namespace korvan {

class StatusModel;

// The label of a progress step's check box in a return of that type; empty for a step without a line.
const Phrase& ProgressItemLabel(ReturnType type, int item);

class CStatusDlg final : public Dialog {
public:
    CStatusDlg(const DialogContext& context, StatusModel& model);

private:
    struct ItemControls {
        int number;
        QCheckBox* check;
        QLineEdit* date;
        QLineEdit* note;  // null for a step without a note
    };
    struct EfileControls {
        int row;
        QComboBox* list;
        QLineEdit* date;
        QLineEdit* note;
    };
    struct DestinationControls {
        int index;
        QComboBox* list;
    };

    QLayout* MakeTitle();
    QWidget* MakeProgress(std::span<const int> items, const Phrase& heading);
    QWidget* MakeEfileRows();
    QWidget* MakeDestinations();
    QWidget* MakeTags();
    void AddItem(QGridLayout& grid, int number);

    // Shows the model as it is now.
    void Refresh();
    void RefreshChoices(QComboBox& list, const OfferedChoices& offered) const;
    void RefreshTags();
    void Refused();
    QString ChoiceText(int choice) const;

    void OnStatusReset();
    void OnListTags();
    void OnDeleteTags();

    StatusModel& model_;
    QLabel* title_ = nullptr;
    std::vector<ItemControls> items_;
    std::vector<EfileControls> efileRows_;
    std::vector<DestinationControls> destinations_;
    std::vector<QLabel*> tagIcons_;
    std::vector<QLabel*> tagRows_;
    QLabel* tagsUnreadable_ = nullptr;
    QPushButton* listTags_ = nullptr;
    QPushButton* deleteTags_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace korvan
