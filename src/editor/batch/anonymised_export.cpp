/*
 * Exports the clients listed in a batch to one text file, masking chosen keywords on the way. Run
 * reads the options, opens a draft, writes the head, the client blocks and the setup files, and
 * commits the draft only when all of it was written. Each client is loaded into the kernel's
 * shared tax return, walked field by field through the navigation, and cleared before the next. A
 * write error stops the run, whereas a hidden or unreadable client is noted in the outcome and
 * passed over. Mail is offered last, and only after a run without failures.
 */
#include "editor/batch/anonymised_export.h"

#include <fmt/format.h>
#include <fmt/printf.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "editor/batch/anonymised_masks.h"
#include "editor/batch/batch_control.h"
#include "editor/document/row_texts.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/applicability/applicability.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/client_records.h"

namespace korvan {
namespace {

constexpr int kTitleString = 58791;
constexpr int kClientString = 58636;
constexpr int kDoneString = 58746;
constexpr int kFailedString = 58747;
constexpr int kMailQuestionString = 58789;
constexpr int kMailSubjectString = 58790;
constexpr int kMailBodyString = 137;

// The place of a fixed-width text in the setup data, as ReadText takes it; SetupTextOf removes the
// padding.
struct SetupText {
    std::size_t offset;
    std::size_t width;
};
constexpr SetupText kInstallationItem{8293, 50};
constexpr SetupText kSupportAddressItem{6166, 40};
// What the mail's body says of the office, in the order of its placeholders.
constexpr SetupText kMailBodyItems[] = {{8400, 31}, {859, 31}, {980, 4}, {8293, 50}, {789, 6}};

constexpr std::size_t kOfficeCodeWidth = 4;
// Lines copied from setup files are broken into pieces of this length; see AppendTextFile.
constexpr std::size_t kLongestCopiedLine = 199;
constexpr std::size_t kMostNoteLines = 51;
constexpr std::string_view kNoteIndent = "              ";
// Added to the part number of an item that is not the main one, so part 2 is written as 09952
// instead of under its keyword's number.
constexpr int kPartNumberBase = 9950;
constexpr int kFreeTextLocation = 3000;
constexpr std::size_t kLongestComment = 999;
// It holds what the family files hold, masked or not, and is for the user alone until it is sent.
constexpr std::filesystem::perms kExportPermissions{0600};

constexpr Phrase kNoOptions{"The batch gives no file for the anonymised export.",
                            "Le traitement par lots ne donne aucun fichier pour l'exportation anonyme."};
constexpr Phrase kUnreadableClient{"Client {} could not be read, and is left out of the export.",
                                   "Le client {} n'a pu être lu : il est exclu de l'exportation."};
constexpr Phrase kNotVisible{"{} is outside your access codes; nothing was exported for this client.",
                             "{} est hors de vos codes d'accès : rien n'a été exporté pour ce client."};
constexpr Phrase kCancelled{"The anonymised export was cancelled.", "L'exportation anonyme a été annulée."};
constexpr Phrase kNotCompleted{"The anonymised export could not be completed.",
                               "L'exportation anonyme n'a pu être terminée."};
constexpr Phrase kMailed{"The export was handed over for mailing.",
                         "L'exportation a été remise pour l'envoi."};
constexpr Phrase kMailFailed{"The export could not be handed over for mailing.",
                             "L'exportation n'a pu être remise pour l'envoi."};
constexpr Phrase kListCut{"The batch lists {} clients, but only {} could be read from it.",
                          "Le traitement par lots compte {} clients, mais seuls {} ont pu être lus."};

// A failure must never come back as 0, which the callers read as success, so an unset errno
// becomes EIO.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// Names the file, so that a failure of the export is not taken for one of the office's own files.
std::string WriteError(int error, const std::filesystem::path& file) {
    return fmt::format("{}: {}",
                       error == ENOSPC ? "Disk full" : fmt::format("Error {} writing to disk", error),
                       PathText(file));
}

// A text that cannot be read gives an empty string, so the head and the mail are still produced
// with that item blank.
std::string SetupTextOf(const EditorKernel& kernel, SetupText item) {
    return std::string(TrimTrailingBlanks(kernel.setup().ReadText(item.offset, item.width).value_or("")));
}

// The office code names a file; one that could lead out of the data folder names none.
bool IsPlainFileNamePart(std::string_view text) {
    // A NUL is refused too, because the system calls would end the path there and open another
    // file.
    return !text.empty() && text != "." && text != ".." && !HasFolder(text) &&
           text.find('\0') == std::string_view::npos;
}

// The kernel state that the export changes for its run, and puts back.
class ExportDisplayState {
public:
    // The old values are saved by the initialisers before the body overwrites them. During the run
    // decimals take a point and thousands no separator, whatever the user has set.
    explicit ExportDisplayState(EditorKernel& kernel)
        : kernel_(kernel),
          mode_(kernel.globals().rhsMode),
          plan_(kernel.globals().rhsPlan),
          decimal_(kernel.settings().decimalSeparator),
          thousands_(kernel.settings().thousandsSeparator) {
        kernel.globals().rhsMode = RhsMode::None;
        kernel.globals().rhsPlan = 0;
        kernel.settings().decimalSeparator = '.';
        kernel.settings().thousandsSeparator = '\0';
    }
    // Being a destructor, this also covers the early returns of Run, so no exit leaves the user's
    // settings changed.
    ~ExportDisplayState() {
        kernel_.globals().rhsMode = mode_;
        kernel_.globals().rhsPlan = plan_;
        kernel_.settings().decimalSeparator = decimal_;
        kernel_.settings().thousandsSeparator = thousands_;
    }
    // A copy would put the old values back a second time, possibly over later changes.
    ExportDisplayState(const ExportDisplayState&) = delete;
    ExportDisplayState& operator=(const ExportDisplayState&) = delete;

private:
    EditorKernel& kernel_;
    RhsMode mode_;
    int plan_;
    char decimal_;
    char thousands_;
};

// Hidden and Unreadable are returned before anything of the client is written, so the export stays
// well formed and the next client can follow. WriteFailed may leave half a block and ends the run.
enum class BlockResult { Written, Hidden, Unreadable, WriteFailed };

class AnonymisedExport {
public:
    // The batch must already have its control record, which is dereferenced here for the progress
    // display. All arguments are held by reference and must outlive the object.
    AnonymisedExport(ClientRecords& records, FieldNavigation& navigation, CBatchCtrlRdr& batch,
                     BatchOutcome& outcome)
        : records_(records),
          kernel_(records.kernel()),
          taxReturn_(kernel_.taxReturn()),
          navigation_(navigation),
          batch_(batch),
          outcome_(outcome),
          progress_(kernel_, *batch.GetBatchCtrl()),
          language_(kernel_.globals().language) {}

    void Run();

private:
    bool WriteHead();
    bool WriteClients();
    BlockResult WriteAnonymisedClientBlock(const BatchClient& client);
    bool WriteValues();
    bool WriteValue(const KwDataItem& item);
    bool WriteNote(const KeywordDefinition& keyword, const KwDataItem& item);
    bool WriteSetupFiles();
    bool CopySection(const std::filesystem::path& file, std::string_view start, std::string_view end);
    void Finish(bool succeeded);
    void OfferMail();

    // Returns true when the line was written, so calls can be chained with && and stop at the
    // first failure, with error_ still holding its cause. A later successful call sets error_ back
    // to 0.
    bool Line(std::string_view text) {
        error_ = out_.WriteLine(text);
        return error_ == 0;
    }
    // The stored values, the bound notes and the current client state are dropped together; a part
    // left behind would mix one client's data into the next one's block.
    void ForgetClient() {
        taxReturn_.store.FreeKwData(Sides::Both);
        kernel_.notes().Unbind();
        records_.ResetCurrentClientState();
    }

    // The order of declaration matters: kernel_ is taken from records_, and taxReturn_, progress_
    // and language_ are then initialised from kernel_.
    ClientRecords& records_;
    EditorKernel& kernel_;
    TaxReturn& taxReturn_;
    FieldNavigation& navigation_;
    CBatchCtrlRdr& batch_;
    BatchOutcome& outcome_;
    const BatchProgress progress_;
    const Language language_;

    AnonExportOptions options_;
    std::filesystem::path path_;
    AnonExportWriter out_;
    // The errno value of the latest write, open or commit, or 0; Finish turns it into the message
    // for the user.
    int error_ = 0;
    // The client's place in its family as a digit, handed to the masks; see
    // WriteAnonymisedClientBlock.
    char ordinal_ = '1';
    bool cancelled_ = false;
};

void AnonymisedExport::Run() {
    // Must live until Run returns, as the old settings come back when it is destroyed.
    const ExportDisplayState display(kernel_);
    progress_.Start(kTitleString, batch_.GetBatchCtrl()->clientCount);

    Bytes record(AnonExportOptions::kSize);
    // The options are unpacked only if the record could be read. An empty output path is treated
    // like missing options, since there would be no file to write.
    if (!batch_.ReadOption(record, 1) || (options_ = AnonExportOptions::Unpack(record)).outputPath.empty()) {
        outcome_.Refuse(kNoOptions.in(language_));
        Finish(false);
        return;
    }
    path_ = options_.file();
    if (const int error = out_.Open(path_); error != 0) {
        error_ = error;
        Finish(false);
        return;
    }
    // What a failed write left is no export, and must not pass for one: the file stays as it was.
    bool written = WriteHead() && WriteClients() && Line("#END_ANONEXT") && WriteSetupFiles();
    // Commit can itself fail, and the run then counts as not written even though every line went
    // out.
    if (written && (error_ = out_.Commit()) != 0)
        written = false;
    out_.Close();
    // Clients left out do not undo the file: it has been committed, but the run is reported as not
    // completed and no mail is offered.
    Finish(written && outcome_.failures.empty());
    if (written && outcome_.failures.empty() && !cancelled_)
        OfferMail();
}

bool AnonymisedExport::WriteHead() {
    const std::string date = FormatDate(DateOf(kernel_.host().utility->clock().localNow()));
    std::string office = kernel_.settings().officeCode.substr(0, kOfficeCodeWidth);
    // The code is cut or padded to exactly four characters, so AB becomes AB and two blanks and
    // the fields behind it keep their columns.
    office.resize(kOfficeCodeWidth, ' ');
    const KernelGlobals& globals = kernel_.globals();
    return Line(fmt::sprintf("#START_ANONEXT T%d %d %s %s Ver: W%d %s", FormNumber(globals.returnType),
                             globals.taxYear, date, office, globals.programVersion,
                             SetupTextOf(kernel_, kInstallationItem)));
}

// Returns false only when writing failed. Clients left out, a cancelled run and a short list go
// into the outcome instead, and the file is still completed.
bool AnonymisedExport::WriteClients() {
    int read = 0;
    for (std::optional<BatchClient> client = batch_.GetFirstClient(); client;
         client = batch_.GetNextClient()) {
        ++read;
        // Cancelling is noticed between clients, so no block is cut in half. Returning true lets
        // the closing lines be written, while cancelled_ makes Finish report the run as not done
        // and keeps the mail from being offered.
        if (progress_.Cancelled()) {
            cancelled_ = true;
            outcome_.Refuse(kCancelled.in(language_));
            return true;
        }
        progress_.Next();
        progress_.Log(fmt::format("{} {}", kernel_.messenger().LoadString(kClientString),
                                  progress_.NamedClient(client->clientId)));
        switch (const BlockResult block = WriteAnonymisedClientBlock(*client)) {
        case BlockResult::WriteFailed:
            progress_.Log(WriteError(error_, path_));
            outcome_.Fail(client->clientId, WriteError(error_, path_));
            // The remaining clients would go to the same file, so there is no point in trying
            // them.
            return false;
        case BlockResult::Hidden:
        case BlockResult::Unreadable: {
            const Phrase& reason = block == BlockResult::Hidden ? kNotVisible : kUnreadableClient;
            // The phrase is picked by language at run time, which rules out a compile-time check
            // of the format; both languages must keep the same placeholders.
            const std::string line = fmt::format(fmt::runtime(reason.in(language_)), client->clientId);
            progress_.Log(line);
            outcome_.Fail(client->clientId, line);
            break;
        }
        case BlockResult::Written: {
            ++outcome_.handled;
            FlatLibrary& flat = *kernel_.host().flat;
            flat.RecordEvent({.event = AuditEvent::AnonymisedExport,
                              .familyId = client->familyId,
                              .clientId = client->clientId,
                              .text = options_.description});
            // The second event carries no family number, and both bear the description from the
            // options.
            flat.RecordEvent({.event = AuditEvent::SystemAnonymisedExport,
                              .clientId = client->clientId,
                              .text = options_.description});
        }
        }
    }
    // The list was cut short, or is damaged after its last good record.
    if (const int listed = batch_.GetBatchCtrl()->clientCount; read < listed) {
        const std::string line = fmt::format(fmt::runtime(kListCut.in(language_)), listed, read);
        progress_.Log(line);
        outcome_.Refuse(line);
        outcome_.Fail(0, line);
    }
    return true;
}

// Checks access, loads the client, finds its place in the family and writes its block. The shared
// tax return is cleared on entry and again after a failed load or a finished block, so nothing of
// one client reaches the next.
BlockResult AnonymisedExport::WriteAnonymisedClientBlock(const BatchClient& client) {
    ForgetClient();
    navigation_.CloseOpenGroup();
    navigation_.ResetSubFieldCursor();

    // A client whom the user may not see, by the client list or by the client's own record, is not read.
    if (!IsClientIdVisibleToUser(kernel_.host(), kernel_.settings(), client.clientId))
        return BlockResult::Hidden;
    // A spouse or a dependant is filed under the head's number, which the client database knows best.
    FlatLibrary& flat = *kernel_.host().flat;
    // If the database gives no number, the one from the batch record is used.
    const int familyId = flat.database().GetFileId(client.clientId).value_or(client.familyId);
    const std::unique_ptr<CFamFile> family = flat.OpenFamFile(familyId, kernel_.globals().taxYear);
    const CFamMemAllData* member = family ? family->GetMemberById(client.clientId) : nullptr;
    if (member) {
        const MemberIdentity identity = member->identity();
        // The first test knew only the client number; the office code and the restriction can be
        // judged only once the family file is open, still before any values are loaded.
        if (!IsClientVisibleToUser(kernel_.settings(), identity.officeCode, identity.restricted))
            return BlockResult::Hidden;
    }
    // The order of the two tests matters: without a family there is no member, so family is not
    // dereferenced when it is null. A failed load may have filled part of the store, hence the
    // clearing.
    if (!member || !records_.LoadClientKeywordData(*family, client.clientId, 0)) {
        ForgetClient();
        return BlockResult::Unreadable;
    }

    const tagKwDataIdx_s roleAddress = taxReturn_.address(kw::Role);
    const KwDataItem* role = roleAddress.isKeyword() ? taxReturn_.store.FindKwDataItem(roleAddress) : nullptr;
    // Without a role item the relation is 0, and the client is written as the head of a family.
    const int relation =
        role ? GetItemCodeByDef(role->value, role->secondText, taxReturn_.dictionary()[roleAddress.kwIndex])
             : 0;
    const int related = role ? TextToInt(role->secondText) : 0;
    const bool head = relation == 0 || relation == 1;
    const std::string_view kind = head ? "HH" : (relation == 2 || relation == 15 ? "SPS_OF" : "DEP_OF");

    // A head, a spouse and a child following each other get 1, 2 and 3, and the next head starts
    // again at 1. This counts on the batch listing the members behind their head. Clients that
    // were hidden or unreadable do not advance it.
    ++ordinal_;
    if (head)
        ordinal_ = '1';
    // Only a head opens a family; the blocks that follow belong to it until the next head.
    const bool written = (!head || (Line(" ") && Line("#STARTFAMILY"))) &&
                         Line(fmt::format("#STARTCLIENT {} {} {}", client.clientId, kind, related)) &&
                         Line(" ") && WriteValues() && Line(" ") &&
                         Line(fmt::format("#ENDCLIENT {}", client.clientId));
    ForgetClient();
    return written ? BlockResult::Written : BlockResult::WriteFailed;
}

// Writes the shown fields in the order of the navigation, with marker lines where a group or its
// occurrence changes. Fields without a stored item are skipped and leave the remembered group as
// it was.
bool AnonymisedExport::WriteValues() {
    int previousGroup = 0;
    int previousOccurrence = 0;
    bool previousLinked = false;
    for (std::optional<tagKwDataIdx_s> at = navigation_.GetFirstShownField(); at;
         at = navigation_.GetNextShownField(*at)) {
        const KwDataItem* item = at->isKeyword() ? taxReturn_.store.FindKwDataItem(*at) : nullptr;
        if (!item)
            continue;
        const KeywordDefinition& keyword = taxReturn_.dictionary()[at->kwIndex];
        // A linked item counts under the group and occurrence of its owner; under its own it would
        // seem to start a new group in the middle of the owner's rows.
        const std::optional<tagKwDataIdx_s> owner =
            keyword.isLinked() ? taxReturn_.owner(item->linkId) : std::nullopt;
        const int group = owner ? taxReturn_.dictionary()[owner->kwIndex].groupId : keyword.groupId;
        const int occurrence = owner ? owner->occurrence : item->occurrence;

        // Going from group 0 to group 5 writes 09998; from its first to its second occurrence, or
        // back to group 0, writes 09999. Within group 0 a new occurrence writes nothing.
        if (group != previousGroup || (group != 0 && occurrence != previousOccurrence)) {
            if (!Line(previousGroup != 0 ? "  09999" : (group != 0 ? "  09998" : "  00000")))
                return false;
        }
        // Only the first of a run of linked items is preceded by this marker.
        if (keyword.isLinked() && !previousLinked && !Line("  09988"))
            return false;
        if (!WriteValue(*item) || !WriteNote(keyword, *item))
            return false;
        previousGroup = group;
        previousOccurrence = occurrence;
        previousLinked = keyword.isLinked();
    }
    return true;
}

bool AnonymisedExport::WriteValue(const KwDataItem& item) {
    const KeywordDictionary& dictionary = taxReturn_.dictionary();
    const KeywordDefinition& keyword = dictionary[item.kwIndex];
    const DataType type = dictionary.GetKeywordDataType(item.kwIndex);
    const DataType secondType = dictionary.GetKeywordSubType(item.kwIndex);

    int location = GetLocationCode(taxReturn_.store, item.address(), Sides::Current);
    // A location equal to the enumeration's free text code is moved up by 3000, so 7 becomes 3007
    // and can be told from an ordinary code. Keywords without an enumeration give 0 and are left
    // alone.
    if (const int freeText =
            keyword.enumeration ? taxReturn_.enumerations().GetEnumFreeTextCode(keyword.enumeration) : 0;
        freeText != 0 && location == freeText)
        location += kFreeTextLocation;

    const RowTexts texts(taxReturn_, item.kwIndex);
    std::string value = texts.Value(type, item.value, false);
    std::string second = texts.SecondText(secondType, item.secondText, false, 0);
    // Masking works on the finished texts and replaces both columns before the line is put
    // together, so the original texts of a masked keyword do not reach the file.
    if (IsMaskedKeyword(kernel_.globals().returnType, keyword.number)) {
        MaskedColumns masked = MaskKeywordValue(keyword.number, type, secondType, value, second, ordinal_);
        value = std::move(masked.value);
        second = std::move(masked.secondText);
    }
    const int number = item.isMain() ? keyword.number : kPartNumberBase + item.part;
    return Line(fmt::sprintf("  %.5d %.4d", number, location) +
                FormatAnonRowText(dictionary.GetKeywordName(item.kwIndex), value, second));
}

bool AnonymisedExport::WriteNote(const KeywordDefinition& keyword, const KwDataItem& item) {
    const int note = item.integer();
    // The item's value is the number of its note, and 0 means that there is none. Returning true
    // says that no write failed, not that a note was written.
    if (taxReturn_.dictionary().GetKeywordDataType(item.kwIndex) != DataType::Note || note == 0)
        return true;
    const std::vector<std::string> lines = kernel_.notes().ReadLines(NoteOf(keyword, note));
    if (!Line("  #STARTPARA"))
        return false;
    // A note of 60 lines is cut after the 51st; the closing marker is written all the same.
    for (std::size_t i = 0; i < lines.size() && i < kMostNoteLines; ++i)
        if (!Line(std::string(kNoteIndent) + lines[i]))
            return false;
    return Line("  #ENDPARA");
}

bool AnonymisedExport::WriteSetupFiles() {
    const int form = FormNumber(kernel_.globals().returnType);
    const std::filesystem::path folder = kernel_.globals().dataFolder / fmt::format("T{}", form);
    // For form 1 this reads ZQ1_COMP.INIT and ZQ1_WORK.INIT in the folder T1.
    if (!CopySection(folder / fmt::format("ZQ{}_COMP.INIT", form), "#START_COMPANY_INI",
                     "#END_COMPANY_INI") ||
        !CopySection(folder / fmt::format("ZQ{}_WORK.INIT", form), "#START_WORK_INI", "#END_WORK_INI"))
        return false;
    const std::string office(TrimTrailingBlanks(kernel_.settings().officeCode.substr(0, kOfficeCodeWidth)));
    // A blank office code has no personal file, and the section is left out altogether.
    if (office.empty())
        return true;
    if (!Line("#START_PERSONAL_INI"))
        return false;
    // For form 1 and office AB the file is ZQ1AB.INIT. If the code is unfit for a file name or the
    // file does not exist, the two markers are still written with nothing between them.
    if (IsPlainFileNamePart(office)) {
        const std::filesystem::path personal = folder / fmt::format("ZQ{}{}.INIT", form, office);
        if (FileExists(personal) && (error_ = out_.AppendTextFile(personal)) != 0)
            return false;
    }
    return Line("#END_PERSONAL_INI");
}

bool AnonymisedExport::CopySection(const std::filesystem::path& file, std::string_view start,
                                   std::string_view end) {
    // A missing file is no failure: the section is left out, markers included, and the export goes
    // on.
    if (!FileExists(file))
        return true;
    if (!Line(start))
        return false;
    if ((error_ = out_.AppendTextFile(file)) != 0)
        return false;
    return Line(end);
}

// Each way out of Run calls this once, before any mail is offered. A refusal already recorded is
// kept, as it names the cause more closely than the general messages here.
void AnonymisedExport::Finish(bool succeeded) {
    const bool done = succeeded && !cancelled_;
    if (!done && outcome_.refusal.empty())
        outcome_.Refuse(error_ != 0 ? WriteError(error_, path_) : kNotCompleted.in(language_));
    // A write error within a client's block was logged and recorded as a failure by WriteClients;
    // the test on failures keeps it from being logged twice.
    if (!done && error_ != 0 && outcome_.failures.empty())
        progress_.Log(WriteError(error_, path_));
    progress_.ClearStatus();
    const std::string result = kernel_.messenger().LoadString(done ? kDoneString : kFailedString);
    if (done)
        progress_.Status(PathText(path_), 2);
    progress_.Status(result, 1);
    progress_.Log(result);
    if (done)
        progress_.Log(PathText(path_));
}

// Runs after Finish has reported the export as done. A mail that fails adds a refusal to the
// outcome but leaves the file in place.
void AnonymisedExport::OfferMail() {
    if (options_.mailMode != AnonExportOptions::kOfferMail || !FileExists(path_))
        return;
    const Messenger& messenger = kernel_.messenger();
    if (!messenger.prompts().AskYesNo(MailQuestion(messenger, options_.description)))
        return;

    const LocalTime now = kernel_.host().utility->clock().localNow();
    const std::string date = FormatDate(DateOf(now));
    const std::string time = fmt::format("{:02}:{:02}:{:02}", now.hour, now.minute, now.second);
    std::vector<std::string> items;
    for (const SetupText item : kMailBodyItems)
        items.push_back(SetupTextOf(kernel_, item));
    // The items are passed by position, so kMailBodyItems must keep its five entries in the order
    // in which the string resource expects them.
    const std::string body = messenger.LoadString(kMailBodyString, {0, items[0], items[1], items[2], items[3],
                                                                    items[4], date, time}) +
                             "\n\n" + options_.comment.substr(0, kLongestComment) + "\n\n";
    const MailMessage mail{.to = SetupTextOf(kernel_, kSupportAddressItem),
                           .description = options_.description,
                           .subject = messenger.LoadString(kMailSubjectString),
                           .body = body,
                           .attachment = path_};
    UtilityLibrary& utility = *kernel_.host().utility;
    // The second way of sending is tried only if the first one reports failure.
    if (utility.EmailByHttps(mail) || utility.EmailByBlat(mail)) {
        progress_.Log(kMailed.in(language_));
        return;
    }
    progress_.Log(kMailFailed.in(language_));
    outcome_.Refuse(kMailFailed.in(language_));
}

}  // namespace

std::filesystem::path AnonExportOptions::file() const {
    PathParts parts = SplitPath(outputPath);
    // Blanks between the name and the extension are dropped, so a name given as anon, three blanks
    // and .txt becomes anon.txt.
    parts.name = std::string(TrimTrailingBlanks(parts.name));
    return ToPath(parts.drive + parts.folder + parts.name + parts.extension);
}

Bytes AnonExportOptions::Pack() const {
    ByteWriter record;
    record.zeros(kOptionPrefixSize).zeros(1).i32(mailMode).zeros(4);
    // Each text takes a fixed width, so changing one of these limits moves all the fields behind
    // it and makes stored records unreadable to Unpack.
    record.text(outputPath, kLongestPath)
        .text(description, kLongestDescription)
        .text(comment, kLongestComment);
    return record.take();
}

// Takes the fields in the order in which Pack lays them down; the two must be changed together.
AnonExportOptions AnonExportOptions::Unpack(ByteSpan record) {
    ByteReader in(record, 6);
    AnonExportOptions options;
    options.mailMode = in.i32();
    in.skip(4);
    options.outputPath = std::string(in.text(kLongestPath));
    options.description = std::string(in.text(kLongestDescription));
    options.comment = std::string(in.text(kLongestComment));
    return options;
}

// Output goes to a draft created with access for the user alone. If it cannot be created the draft
// is dropped, and later writes then return EBADF.
int AnonExportWriter::Open(const std::filesystem::path& path) {
    draft_.emplace(ResolvedPath(path), kExportPermissions);
    if (const int error = draft_->error(); error != 0) {
        draft_.reset();
        return error;
    }
    return 0;
}

// The draft is given up whether or not the commit succeeds, so a failed commit cannot be repeated,
// and a second call returns EBADF.
int AnonExportWriter::Commit() {
    if (!draft_)
        return EBADF;
    const int error = draft_->Commit();
    draft_.reset();
    return error;
}

int AnonExportWriter::WriteLine(std::string_view text) {
    const int fd = draft_ ? draft_->descriptor() : -1;
    if (fd < 0)
        return EBADF;
    std::string line(text.size() > kLongestLine ? std::string_view() : text);
    line += '\n';
    std::size_t done = 0;
    // A write may take only part of the line: if 4 of 10 bytes went out, the next round sends the
    // other 6 from there.
    while (done < line.size()) {
        // Cleared so that a write returning 0 without setting errno is reported as EIO and not
        // under an older error.
        errno = 0;
        const ssize_t put = ::write(fd, line.data() + done, line.size() - done);
        // An interrupted call wrote nothing and is simply repeated.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return LastError();
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

int AnonExportWriter::AppendTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (file && std::getline(file, line)) {
        // Removes the carriage return of files with Windows line ends, as WriteLine adds its own
        // line end.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        // A line of 450 characters becomes three lines of 199, 199 and 52. The test for 0 lets an
        // empty line through once, so blank lines survive the copy.
        for (std::size_t at = 0; at == 0 || at < line.size(); at += kLongestCopiedLine)
            if (const int error = WriteLine(Substring(line, at, kLongestCopiedLine)); error != 0)
                return error;
    }
    return 0;
}

std::string MailQuestion(const Messenger& messenger, std::string_view description) {
    return messenger.LoadString(kMailQuestionString, {description});
}

// The exporter lives only for this call; the caller learns the result from the outcome.
void ExportAnonymisedClients(ClientRecords& records, FieldNavigation& navigation, CBatchCtrlRdr& batch,
                             BatchOutcome& outcome) {
    AnonymisedExport(records, navigation, batch, outcome).Run();
}

}  // namespace korvan
