// The changes that one update package makes to the values of the loaded member.
#pragma once

namespace korvan {

class TaxReturn;
struct UpdatePackage;

// Keywords that the catalogue lacks are passed over, and a filed return is changed without a question.
// False when the user lacks the right to change one of the keywords: the values are then not to be saved.
[[nodiscard]] bool ApplyPackageChanges(TaxReturn& taxReturn, const UpdatePackage& package);

}  // namespace korvan
