// Stands before every change of a value. The first change of the data weighs how far this return and
// the rest of the family's have gone towards filing, and refuses, asks or lets it through. Every change
// is recorded in the current-client record for the next save.
#pragma once

#include "kernel/store/kwt.h"

namespace korvan {

class ClientRecords;

class EditGuard final : public FiledReturnGuard {
public:
    explicit EditGuard(ClientRecords& records) : records_(records) {}

    [[nodiscard]] bool ConfirmFiledReturnChange(int kwIndex, bool force) override;

private:
    bool ConfirmFirstChange();
    void NoteEdit();

    ClientRecords& records_;
};

}  // namespace korvan
