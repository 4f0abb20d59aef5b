// The lines of a request to adjust a return: those on which it now differs from what was filed.
#pragma once

namespace korvan {

class EditorKernel;
class LinkedImportDialogs;

enum class Adjustment { Federal, Quebec };

// Replaces the lines of the adjustment in that occurrence. They stay as they are when the preparer cancels,
// or when either state of the adjusted year's return cannot be read.
void FillAdjustment(EditorKernel& kernel, LinkedImportDialogs& dialogs, Adjustment adjustment,
                    int occurrence);

}  // namespace korvan
