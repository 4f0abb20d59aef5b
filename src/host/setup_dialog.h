// The dialog in which the preparer changes the office's setup.
#pragma once

#include "host/office_setup.h"
#include "views/dialogs/dialog.h"

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace korvan {

class SetupDialog final : public Dialog {
public:
    // It speaks the language of the setup that it is given.
    SetupDialog(const OfficeSetup& setup, QWidget* parent);

    const OfficeSetup& setup() const { return setup_; }

    void accept() override;

private:
    QWidget* MakeReturnsGroup();
    QWidget* MakeEditorGroup();
    QWidget* MakeFirmGroup();
    void AddSwitch(QFormLayout& form, const Phrase& label, bool& value);
    QLineEdit* AddFirmText(QFormLayout& form, const Phrase& label, std::string& value);

    OfficeSetup setup_;
};

// The fields that the preparer changed while another workstation changed them too, each with the value
// stored now and the preparer's, and the question whether the preparer's take their place.
QString DescribeSetupConflicts(const std::vector<SetupField>& fields, const OfficeSetup& theirs,
                               const OfficeSetup& yours, Language language);

// Lists that the client list shows too. Their items' data is the return type or the year.
QComboBox* MakeReturnTypeList(ReturnType current, Language language);
QComboBox* MakeYearList(int current);

}  // namespace korvan
