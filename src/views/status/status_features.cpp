#include "views/status/status_features.h"

#include "editor/document/ckw_doc.h"
#include "editor/status/status_model.h"
#include "views/status/status_dialog.h"

namespace korvan {

std::unique_ptr<StatusSheet> StatusFeatures::OpenStatusSheet(CFamMemAllData& member, bool writable) {
    EditorKernel& kernel = doc_.kernel();
    // An office whose users may approve returns files them only once they are approved.
    const bool verificationApplies = kernel.settings().grants(UserRight::Verify);
    return std::make_unique<StatusModel>(
        StatusModel::Context{kernel, doc_.GetFamGrp(), member, writable, verificationApplies},
        [this](StatusModel& model) {
            CStatusDlg dialog(dialogs_, model);
            return dialog.Run() == QDialog::Accepted;
        });
}

}  // namespace korvan
