// The changes that one update package makes to the values of the loaded member.
#pragma once

namespace korvan {

class TaxReturn;
struct UpdatePackage;

// Keywords that the catalogue lacks are passed over. A filed or locked return is changed only when the
// filed-return guard allows it, which may ask the preparer. False when the guard refused a change: the
// values are then not to be saved.
[[nodiscard]] bool ApplyPackageChanges(TaxReturn& taxReturn, const UpdatePackage& package);

}  // namespace korvan
