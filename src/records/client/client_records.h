// The open client as it is stored: the family file, the lock on it, and the way of the member's
// keywords from its records into the kernel's value store and back.
//
// A save stores everything or nothing, and tells the user which. While this object lives it is the value
// store's filed-return guard and the return's source of family facts.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "kernel/store/chk_diagnostic.h"
#include "records/client/client_hooks.h"
#include "records/client/double_entry_list.h"
#include "records/stream/record_headers.h"

namespace korvan {

class CClientLockMgr;
class CFamFile;
class EditGuard;
class EditorKernel;
class StoredFamilyFacts;

enum KwEdStatus : std::int32_t {
    KWED_INITIALIZING = 0,
    KWED_STANDBY = 1,
    KWED_NOACCESS = 2,
    KWED_ERRORLOADING = 3,
    KWED_TOOBIG = 4,
    KWED_LOADINGCLIENT = 8,
    KWED_LOADED = 10,
};

struct LoadOptions {
    bool carryForwardNotice = false;
    bool reactivated = false;
    bool localDataDropped = false;
    bool conversionRun = false;  // a batch conversion of keywords
};

struct SaveOptions {
    std::span<const ChkDiagnostic> errors;    // the priority list
    std::span<const ChkDiagnostic> warnings;  // the main list
    bool statusUpdate = false;                // the status report's save
};

enum class SaveResult {
    Saved,
    Busy,      // another save is running; nothing was shown
    TooLarge,  // the user has been told, here and below
    Failed,
};

// What a load keeps of the member's records for the next save.
struct LoadedHeaders {
    PermRecordHeader permanent;
    std::uint32_t statusWord = 0;
    int mergeState = 0;
};

class ClientRecords {
public:
    // The kernel has started, and outlives this.
    explicit ClientRecords(EditorKernel& kernel);
    // Lets go of the lock; it neither saves nor calls a hook.
    ~ClientRecords();

    ClientHooks hooks;
    // Set by the new-client dialog of a corporation; cleared by loading a client that was saved before.
    bool newClientShortForm = false;
    // Set only while a batch conversion opens a client: the readers then convert what it asks for.
    bool conversionRun = false;

    EditorKernel& kernel() const { return kernel_; }
    CFamFile& family() const { return *family_; }
    // Null when the office's policy has double entry off.
    DoubleEntryList* doubleEntry() { return doubleEntry_.get(); }
    LoadedHeaders& loaded() { return loaded_; }
    EditGuard& guard() const { return *guard_; }
    // The family is locked, but its lock file has since been removed or replaced: nothing may be written.
    bool lockIsLost() const;

    // KWED_LOADED; KWED_STANDBY when refused or busy; KWED_NOACCESS; or KWED_ERRORLOADING. After a
    // failure the store is empty and the lock may be held: close the client.
    [[nodiscard]] KwEdStatus OpenClientForEditing(int familyId, int clientId, int plan);
    // Harmless when nothing is open.
    void CloseCurrentClient();
    void ResetCurrentClientState();

    // Empties the store, resets the client's state, binds the notes and loads the member. No lock is
    // taken. `family` stays alive while the client is loaded; only a member of family() can be saved.
    [[nodiscard]] bool LoadClientKeywordData(CFamFile& family, int clientId, int plan,
                                             const LoadOptions& options = {});
    [[nodiscard]] SaveResult SaveClientKeywordData(const SaveOptions& options = {});

    // Takes up a status that another window stored for the return meanwhile.
    bool RefreshYearRecordStatus();

private:
    KwEdStatus OpenMember(int familyId, int clientId, int plan);
    bool LoadLockedMember(int familyId, int clientId, int plan, bool reactivate);
    void ApplyPendingKeywordUpdates(int familyId);

    EditorKernel& kernel_;
    std::unique_ptr<CFamFile> family_;
    std::unique_ptr<DoubleEntryList> doubleEntry_;
    LoadedHeaders loaded_;
    std::unique_ptr<EditGuard> guard_;
    std::unique_ptr<StoredFamilyFacts> familyFacts_;
    std::unique_ptr<CClientLockMgr> lock_;
    bool storeHoldsClient_ = false;  // a member of family_, whole: only then may the store be saved
    bool opening_ = false;
    bool saving_ = false;
    bool closing_ = false;
};

}  // namespace korvan
