// The data checks of a partnership's return: for the most part reduced forms of the corporation's rules,
// each of which stands beside its counterpart in the files of this folder.
//
// Besides reporting, a run rebuilds the jurisdiction mask.
#pragma once

#include "checks/business/chk_business.h"

namespace korvan {

class ChkT5013 final : public ChkBusiness {
public:
    using ChkBusiness::ChkBusiness;

    void CheckIdentificationNumbers();
    void CheckRequiredProfileKeywords();
    void CheckRequiredEntries();
    void CheckDates();
    void CheckValueFormats();
    void CheckKw20120Rows();
    void CheckKw25100Codes();
    void CheckKw20530Code1();
    void CheckKw20340Codes();
    void CheckGifiStatements();
    void CheckNegativeAmounts();
    void CheckKw21050Rows();
    void CheckKw22780Rows();
    void CheckKw24150Code2();
    void CheckKw26370Rows();
    void CheckDuplicateNumbers();
    void CheckAttachments();
    void CheckKw29646Rows();

private:
    void RunRules() override;

    void CheckAccountNumbers();
    void CheckPatternedNumbers();
    void CheckAttachedFiles();
};

}  // namespace korvan
