// The keyword editor's document: which client is open, the rows that show the return, the active field,
// and every way in which edits reach the file. The host selects clients through it; the view edits
// through it. Its lifetime is the kernel's.
//
// Two promises hold throughout. Every move first ends the field being edited, so a refused value keeps the
// selection where it is. And unsaved edits are dropped only on the user's word: whatever has to save first
// gives up when that save fails.
//
// When the kernel could not start, the document exists but opens nothing and all its commands are disabled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/batch/batch_jobs.h"
#include "editor/document/code_tree.h"
#include "editor/document/commands.h"
#include "editor/document/document_features.h"
#include "editor/document/editor_view.h"
#include "editor/document/row_data.h"
#include "editor/document/row_table.h"
#include "editor/entry/entry_line.h"
#include "editor/navigation/entry_document.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/kw_data_item.h"
#include "records/client/client_records.h"

namespace korvan {

class CBatchCtrlRdr;
class Chk;
class DocumentDialogs;
class FieldNavigation;
class RowCommands;
class StatusSheet;
class ValueMarks;
struct CurrentClient_t;
struct NewClient;

// Columns are counted on screen: 1 on the left, 2 on the right. This one picks the column with the text.
inline constexpr int kAutomaticColumn = 0;

enum class Step { Back, Forward };

struct SaveRequest {
    bool ask = false;    // the findings of the checks may stop the save
    bool force = false;  // even when nothing changed, or the active row is refused
    bool statusUpdate = false;
};

// When the warnings window stops a save or a leave. The numbers are kept in the profile.
enum class DiagWarnMode : int { NotChosen = -1, ErrorsOrUnlisted = 2, AnyFinding = 4, ErrorsOnly = 8 };

// Until the user has chosen, every condition counts.
constexpr bool Includes(DiagWarnMode mode, DiagWarnMode condition) {
    return (static_cast<int>(mode) & static_cast<int>(condition)) != 0;
}

struct RowSave {
    bool accepted = false;
    bool changed = false;
    std::optional<tagKwDataIdx_s> stored = {};  // where the changed value stands, unless it was emptied

    explicit operator bool() const { return accepted; }
};

// What Enter did.
struct Transition {
    bool fieldEnded = false;
    bool rowFinished = false;         // the view moves on: to `rowToGo`, or else to the next row
    std::optional<int> rowToGo = {};  // the empty keyword that the finished row depends on
};

struct DittoResult {
    bool done = false;
    std::optional<std::string> text = {};  // for the in-place editor; nothing when a new row was started
};

enum class NewKeywordResult {
    Opened,
    ShowsExisting,  // the keyword takes one value, and that one is selected
    Refused,
};

enum class FindResult { UnknownName = -1, NoRow = 0, Found = 1 };

enum class CodeChoiceAction { None = 0, TypeFreeText = 1, GifiImport = 2, LinkedImport = 3 };

struct FieldText {
    std::string text;
    bool isNow = false;  // today's date, proposed: it counts as typed
};

struct RawRowData {
    std::string value;
    std::string secondText;
};

class CCkwDoc final : public EntryDocument, private EditorRows {
public:
    // The arguments outlive the document.
    CCkwDoc(EditorHostContext_t& host, Prompts& prompts, DocumentDialogs& dialogs);
    // Closes the client without saving: see SaveModified.
    ~CCkwDoc() override;
    CCkwDoc(const CCkwDoc&) = delete;
    CCkwDoc& operator=(const CCkwDoc&) = delete;

    // Whoever destroys a feature, a hook of the records or the view before the document takes it out first.
    DocumentFeatures features;
    DiagWarnMode diagWarnMode = DiagWarnMode::NotChosen;
    bool noPromptOnClose = false;

    void SetCCkwViewPtr(EditorView* view);
    // The host's pointer to the document, which the destructor clears.
    void SetBackpointer(CCkwDoc** backpointer) { backpointer_ = backpointer; }
    void SetSetupHandle(int handle) { setupHandle_ = handle; }

    bool started() const { return kernel_.started(); }
    EditorKernel& kernel() { return kernel_; }
    const EditorKernel& kernel() const { return kernel_; }
    CommandTable& commands() { return commands_; }
    EditorView& view() const { return *view_; }

    // Only once started.
    TaxReturn& taxReturn() const { return kernel_.taxReturn(); }
    CurrentClient_t& client() const;
    ClientRecords& records() const;
    FieldNavigation& navigation() const;
    RowCommands& rowCommands() const;
    ValueMarks& marks() const;
    EntryLine& entryLine() const;
    CFamFile& GetFamGrp() const { return records().family(); }

    // Null only when not started. A checker is run when it is first asked for.
    Chk* GetDataChecker(bool run);
    // The checker if there is one yet.
    const Chk* existingChecker() const { return checker_.get(); }

    // --- The client (client_selection.cpp)

    KwEdStatus GetStatus() const { return status_; }
    bool isLoaded() const { return status_ == KWED_LOADED; }
    bool isActive() const { return isActive_; }
    bool isModified() const;
    int GetCurrentClient() const { return clientId_; }
    int GetCurrentFileId() const { return familyId_; }
    ClientFileID_t currentId() const;
    // The client that the host last selected, whether or not it could be opened.
    const ClientFileID_t& requestedId() const { return requestedId_; }
    // The id that last went to the host, or came with its leave request.
    ClientFileID_t& GetTransferFileId() { return transferFileId_; }

    // An inactive editor opens the client at its next activation. False when the previous client could not
    // be saved, and stays open.
    bool SetCurrentClient(ClientFileID_t id);
    void PreActivate(bool activate);
    // Closes the client without saving.
    void Standby(bool minimise);
    void OnUpdateFromYearDbRequest(int clientId);
    // Applies update packages, with the open client saved first and opened again afterwards.
    UpdateDelivery OnKeywordImportAndUpdate(ByteSpan buffer);
    // True when the client, or its family, is gone. Only modes 0 and 1 remove anything.
    bool RemoveClient(int clientId, int mode = 0);
    bool LhsSelect(int plan);

    const std::string& GetTitle() const { return title_; }
    void UpdateTitle();
    std::string ClientIdForTitle() const;

    // --- The rows (rows.cpp)

    const RowTable& rows() const { return rows_; }
    static constexpr int GetFirstKwNo() { return 0; }
    // 0 for an empty table too.
    int GetLastKwNo() const { return rows_.lastRow(); }
    int GetActiveKwNo() const { return activeRow_; }
    int GetActiveCol() const { return activeColumn_; }
    tagKwDataIdx_s GetActiveKwDataIdx() const override;

    // Rebuilds the rows. True on FAILURE: memory ran out, and the rows built so far stay.
    bool Update(bool updateViews = true, bool expandTopicsWithData = false);
    void RebuildRows() override { Update(); }
    // Runs an operation that may renumber occurrences where they stand (a sort, a comparison load, a
    // merge, a deletion), keeps the active value's group open and returns where that value went.
    // `kept` names the lists whose values the operation leaves in memory. The rows are not rebuilt.
    tagKwDataIdx_s KeepPlaceThrough(const std::function<void()>& operation, Sides kept = Sides::Both);
    std::optional<tagKwDataIdx_s> KwNoToKwDataIdx(int row) const { return rows_.at(row); }
    // The position's row, or the nearest in that direction.
    int KwDataIdxToKwNo(const tagKwDataIdx_s& position, RowSearch search) const;
    // The same after opening the position's topic and group, and giving an absent keyword an empty row.
    int RevealKwDataIdx(const tagKwDataIdx_s& position, RowSearch search);
    // On screen the active row shows what is being entered; in print, what is stored.
    std::optional<_KwRowData_t> GetKwRowData(int row, bool printing = false) const;
    std::optional<RawRowData> GetRawRowData(const tagKwDataIdx_s& position) const;

    // --- The selection and the active field (row_selection.cpp)

    void ChangeSelectionToKwNo(int row, int column = kAutomaticColumn,
                               RowScroll scroll = RowScroll::IfNeeded);
    void MoveToKwDataIdx(const tagKwDataIdx_s& position, RowSearch search) override;
    void ChangeSelectionNextKwNo(Step step);
    // Tab and Shift+Tab. False when the key should move to another row instead.
    bool ChangeColNext(Step step);
    bool MoveToFieldOnCurrentRow(int column);
    FindResult FindKwInData(std::string_view name);
    int DrilldownKeywordIndex(std::string_view parameters) { return view_->RunKeywordIndex(parameters); }

    FieldText GetCurrentFieldText() const;
    // DataType::Special for an open code list, DataType::TopicHeader on a header.
    DataType GetCurrentFieldType() const;
    bool IsCurrentFieldPara() const { return GetCurrentFieldType() == DataType::Note; }
    ChoiceList LoadEnumList();
    CodeTree LoadHugeEnumTree() const;
    // Starts a note when the active value has none.
    std::optional<EntryNoteParams> GetParaParams();

    // --- Editing (transitions.cpp). `interactive` lets a refusal explain itself.

    // True when the field was accepted, or was not being edited.
    bool FieldEnd(bool interactive);
    Transition FieldTransition();
    RowSave SaveRowChanges(bool interactive);
    void RowChangesCancel();
    void DeleteCurrentRow();
    DittoResult Ditto();
    NewKeywordResult NewKwString(std::string_view name);
    // What a choice in a code list sets off, if anything.
    CodeChoiceAction PostEnumUITransition();
    bool ParaSave(std::string_view text);
    bool ParaRemove();

    // --- Saving (saving.cpp)

    // False when edits remain that are not in the file.
    [[nodiscard]] bool FileSave(SaveRequest request = {});
    // Before something else takes the editor over. True also when no client is loaded.
    [[nodiscard]] bool SaveOpenClient();
    // Checks and writes the member that a job has loaded into the records while the editor shows none.
    [[nodiscard]] bool SaveLoadedMember(bool statusUpdate);
    // Asks about unsaved edits before the host quits. False when it must not.
    [[nodiscard]] bool SaveModified();
    void Autosave();
    void PreFileSaveForCalc() { saveForCalc_ = true; }
    // Does nothing while there are unsaved edits.
    void SdkSaveEventAndReload();

    // --- Commands (document_commands.cpp, new_client.cpp, status_report.cpp)

    void OnFileSave();
    void OnFileSaveAndClose();
    void OnFileCloseWithoutSaving();
    void OnNewClient();
    void OnOtherFamilyMember();
    void OnViewSpouse();
    void OnDeletePlans();
    void OnKeywordsVerified();
    void OnStatusReport();
    void OnSetupChange();

    // --- Batch jobs (editor/batch/batch_dispatch.cpp), named by the control file on a descriptor

    // Runs the job. Always false, as the suite's hosts expect; RunBatch also says how it went.
    bool BatchProc(int fd);
    BatchOutcome RunBatch(int fd);
    // Opens the client with the readers' conversions on and saves it. The document's status afterwards,
    // KWED_LOADED when converted and saved, or -1 when it failed after the open or the open client could
    // not be saved. Without a family id the client database gives it.
    int OpenAndDoConversionKwAndSave(int clientId, int familyId = 0);
    // Called while no client is open. True when every client was printed and the run was not cancelled;
    // each client that was not is in `outcome`.
    [[nodiscard]] bool BatchPrintKeywords(CBatchCtrlRdr& batch, BatchOutcome& outcome);

    // --- For the entry line (ckw_doc.cpp)

    std::optional<std::size_t> ChooseKeyword(const KeywordChoice& choice) override;
    void StatementChanged() override;
    void ResortStatements();
    bool IsGifiTotalCode(int code, int schedule) const override;

private:
    struct Workspace;
    enum class Creation { Added, Exists, Failed };

    // For the client records.
    void CloseOpenGroup() override;
    void CloseOpenGroupAt(int groupId, int occurrence) override;
    void ResetSubFieldCursor() override;
    void StartAt(const tagKwDataIdx_s& position) override;
    void RememberRowPositions() override;
    bool CanDeleteKeywordValue(const tagKwDataIdx_s& at) override;
    void ClearMarks() override;
    void ShowWithoutComparison() override;

    void Send(const HostMessage& message) const;
    void Post(const HostMessage& message) const;
    HostMessage MessageAbout(HostMessageId message, ClientFileID_t id);

    void StoreStatementTotals();

    bool CheckAccess();
    void SwitchTo(const ClientFileID_t& id);
    void TakeIds(ClientFileID_t id);
    bool OpenClient();
    void CloseClient(KwEdStatus status);
    void ClearRows();
    void OfferClientProfile();
    void AnnounceClient();
    void Activate(bool nested);
    void Deactivate(bool nested);

    bool OpenGroupOf(const tagKwDataIdx_s& position);
    bool IsRowAt(int row, const tagKwDataIdx_s& position) const;
    void UpdateAllViewsKw(RowScroll scroll = RowScroll::IfNeeded);
    void OpenActiveRow(int column, RowScroll scroll = RowScroll::IfNeeded);
    void ActivateColumn(int column, RowScroll scroll = RowScroll::IfNeeded);
    EntryControlKind activeControlKind() const;

    void ShowEditorAfterRefusal();
    void DropTypedText();
    std::optional<int> RowOfMissingSelector(const tagKwDataIdx_s& position);
    void FollowCommit(const tagKwDataIdx_s& stored);
    bool FollowNoteChange(bool stored);
    void ShowNewEntry(const tagKwDataIdx_s& position, RowScroll scroll);

    bool NeedsSave() const;
    bool FindingsStopSave(const Chk& checker);
    bool Write(const Chk& checker, bool statusUpdate);
    void WriteAndResort(const std::function<void()>& write);
    void FinishSave(bool written);
    void AnnounceSave();
    void SendPendingSaveEvent();

    void BindCommands();
    void OnHelp();
    void OnImportGifi();
    void OnGifiKeywords();
    CFamFile* LoadFamily();
    void StartNewClient(bool joinsOpenFamily);
    // Exists leaves the client who has the number in transferFileId_.
    Creation EditNewClient(NewClient newClient);
    // Asks whether to open the client who has the number typed for a new one; true when it was selected.
    bool OpenOwnerOfNumber(int number);
    bool StoreStatus(StatusSheet& sheet, bool inFile);

    void Renumber(CBatchCtrlRdr& batch, BatchOutcome& outcome);
    void FixNOAKeywords(CBatchCtrlRdr& batch, BatchOutcome& outcome);
    void ExportAnonymised(CBatchCtrlRdr& batch, BatchOutcome& outcome);
    // Saves and puts away the open client around a job, and opens it again afterwards.
    template <typename Job>
    void WithClientAside(BatchOutcome& outcome, Job job);

    EditorKernel kernel_;
    DocumentDialogs& dialogs_;
    EditorView noView_;
    EditorView* view_ = &noView_;
    CommandTable commands_;
    RowTable rows_;
    std::unique_ptr<Workspace> workspace_;  // null when the kernel did not start
    std::unique_ptr<Chk> checker_;

    KwEdStatus status_ = KWED_INITIALIZING;
    int familyId_ = 0;
    int clientId_ = 0;
    ClientFileID_t requestedId_;
    ClientFileID_t transferFileId_;
    std::string title_;
    int activeRow_ = 0;
    int activeColumn_ = 1;

    bool isActive_ = false;
    bool reloadRequested_ = false;
    bool saveForCalc_ = false;
    bool statusWordCurrent_ = true;  // the host has not calculated since it was read
    // A modal dialog lets events through, so these operations can be entered again.
    bool activating_ = false;
    bool endingField_ = false;
    bool committing_ = false;

    CCkwDoc** backpointer_ = nullptr;
    int setupHandle_ = 0;
};

}  // namespace korvan
