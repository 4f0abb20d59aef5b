// The control files that the host writes for its batch jobs, from the window's option dialogs or from the
// command line alike.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "editor/batch/anonymised_export.h"
#include "editor/batch/batch_control.h"

namespace korvan {

class CZqDb;
struct EditorSettings;

// In the order given. A number that the client database does not know is listed all the same, so that
// the job reports it.
std::vector<BatchClient> BatchClientsOf(const CZqDb& database, std::span<const int> clientIds);
// The members of a family together, the head first, so that the export masks them by their place in it.
std::vector<int> OrderByFamily(const CZqDb& database, std::vector<int> clientIds);
// Every client who has a return in the year and whom the user may see, as the client list shows them, in
// families. Nothing when the client database cannot be read.
std::optional<std::vector<int>> EveryClient(const CZqDb& database, int taxYear, const EditorSettings& user);

BatchRequest ExportRequest(const AnonExportOptions& options, std::vector<BatchClient> clients);
BatchRequest RenumberRequest(int low, int high, std::vector<BatchClient> clients);
BatchRequest ConvertRequest(std::vector<BatchClient> clients);
// `printKind` names the comparison column by the string of its mode; 0 for none.
BatchRequest PrintRequest(int printKind, std::vector<BatchClient> clients);

}  // namespace korvan
