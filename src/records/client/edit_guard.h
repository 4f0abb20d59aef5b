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

    // While it lives, the changes come from an update package, not from the window: a question names
    // the client whose return it is, and a refusal is not shown, since the update tells of it.
    class PackageChanges {
    public:
        explicit PackageChanges(EditGuard& guard) : guard_(guard) { guard_.fromPackage_ = true; }
        ~PackageChanges() { guard_.fromPackage_ = false; }
        PackageChanges(const PackageChanges&) = delete;
        PackageChanges& operator=(const PackageChanges&) = delete;

    private:
        EditGuard& guard_;
    };

private:
    bool ConfirmFirstChange();
    void NoteEdit();
    void Refuse(int message) const;

    ClientRecords& records_;
    bool fromPackage_ = false;
};

}  // namespace korvan
