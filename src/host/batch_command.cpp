/*
 * Runs one batch line without a window, from the checks of the output path to the exit status.
 * RunBatchLine stops at the first check that fails; otherwise it builds a request from the client
 * database, and RunBatchRequest writes that to a control file and has the editor run it.
 * TerminalProgress stands in for the progress window: it prints log lines at once and keeps status
 * lines until Flush. Ctrl+C reaches it through a flag shared by the whole file, which its
 * constructor clears, so only one should live at a time.
 */
#include "host/batch_command.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>

#include "editor/batch/anonymised_export.h"
#include "host/batch_printer.h"
#include "host/batch_requests.h"
#include "host/command_line.h"
#include "host/office.h"
#include "host/output_paths.h"
#include "host/unattended_editor.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"

namespace korvan {
namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;

// The {} places are filled at run time through fmt::runtime, so the compiler does not check them.
// Both languages must take the values in the same order.
constexpr Phrase kClientFailed{"client {} did not succeed: {}", "le client {} n'a pas réussi : {}"};
constexpr Phrase kJobFailed{"the batch job did not succeed", "le traitement par lots n'a pas réussi"};
constexpr Phrase kClientsUnreadable{
    "the client database {} cannot be read, so the batch job did nothing",
    "la base de données des clients {} est illisible : le traitement par lots n'a rien fait"};
constexpr Phrase kOfficeFile{
    "the output {} lies among the office's or the program's own files, so the batch job did nothing",
    "la sortie {} se trouve parmi les fichiers propres au bureau ou au programme : le traitement par lots "
    "n'a rien fait"};
constexpr Phrase kUnstorableFile{
    "the file name {} is too long, or has characters that cannot be stored, so the batch job did nothing",
    "le nom de fichier {} est trop long ou contient des caractères impossibles à enregistrer : le traitement "
    "par lots n'a rien fait"};
constexpr Phrase kFolderUnwritable{
    "the folder {} cannot be written, so the batch job did nothing",
    "le dossier {} ne peut pas être écrit : le traitement par lots n'a rien fait"};

// The job writes its file at the end: a folder that cannot take it is said before any client is read.
bool CanWriteInto(const std::filesystem::path& file) {
    // A bare name such as "list.txt" has an empty parent path, so the path is made absolute first.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    std::error_code error;
    // Creating a file in a folder takes both the right to write and the right to search it.
    return std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

// The export's file as the batch control file carries it, in the editor's encoding.
std::string ExportPathText(const std::filesystem::path& out) {
    return PathText(std::filesystem::absolute(out));
}

// The record holds so many bytes of the export's file name and the editor's encoding so many characters:
// past them the export would write another file than the one given.
bool IsStorableExportPath(const std::filesystem::path& out) {
    const std::string text = ExportPathText(out);
    // The text is turned back to UTF-8 and compared, so a character that the editor's encoding
    // cannot hold shows up as a difference.
    return text.size() < AnonExportOptions::kLongestPath &&
           AnsiToUtf8(text) == std::filesystem::absolute(out).string();
}

// The office's or the program's own file or folder that the job's output would take the place of. The
// export is asked of the file that it will write, which is not always the one given.
std::optional<std::filesystem::path> OfficeFileOf(const LocalPlatform& platform, const BatchLine& line) {
    if (!line.out)
        return std::nullopt;
    const bool exports = line.job == BatchLine::Job::Export;
    const std::filesystem::path file =
        exports ? AnonExportOptions{.outputPath = ExportPathText(*line.out)}.file() : *line.out;
    return OfficePathAt(file, exports ? BatchOutput::Export : BatchOutput::Listing,
                        platform.station.dataFolder, platform.context.systemFolder);
}

// Set by Ctrl+C; the job looks at it between two clients.
volatile std::sig_atomic_t interrupted = 0;

// A signal handler may do very little, so this one only sets the flag, and CheckForMessages turns
// it into a cancellation.
extern "C" void Interrupt(int) {
    interrupted = 1;
}

// Nothing when the client database cannot be read: the clients that it would name could not be told
// from those that it would not know.
std::optional<BatchRequest> RequestFor(UnattendedEditor& editor, LocalPlatform& platform,
                                       const BatchLine& line) {
    const CZqDb& database = platform.flat.database();
    const EditorKernel& kernel = editor.document().kernel();
    const std::optional<std::vector<int>> everyone =
        EveryClient(database, kernel.globals().taxYear, kernel.settings());
    if (!everyone)
        return std::nullopt;
    // A line that names no clients means all of them.
    std::vector<BatchClient> clients =
        BatchClientsOf(database, line.clients.empty() ? *everyone : line.clients);
    switch (line.job) {
    case BatchLine::Job::Export: {
        // The line must bring what its job needs: an export its output, a renumbering both ends of
        // its range. They are read here without a test.
        const AnonExportOptions options{.mailMode = line.mail ? AnonExportOptions::kOfferMail : 0,
                                        .outputPath = ExportPathText(*line.out),
                                        .description = Utf8ToAnsi(line.description),
                                        .comment = Utf8ToAnsi(line.comment)};
        // Nobody is there to answer the mail question, so its text is agreed to beforehand. It is
        // built from the same converted description that the request carries.
        if (line.mail)
            editor.AgreeTo(MailQuestion(editor.document().kernel().messenger(), options.description));
        return ExportRequest(options, std::move(clients));
    }
    case BatchLine::Job::Renumber: return RenumberRequest(*line.low, *line.high, std::move(clients));
    case BatchLine::Job::Convert: return ConvertRequest(std::move(clients));
    case BatchLine::Job::Print: break;
    }
    // The 0 asks for listings without a comparison column.
    return PrintRequest(0, std::move(clients));
}

}  // namespace

TerminalProgress::TerminalProgress(std::FILE* out) : out_(out) {
    // Cleared before the handler is set, so that a Ctrl+C from an earlier job does not cancel this
    // one.
    interrupted = 0;
    previousHandler_ = std::signal(SIGINT, Interrupt);
}

TerminalProgress::~TerminalProgress() {
    // SIG_ERR means that setting the handler failed; it is no handler and must not be passed back
    // to signal.
    std::signal(SIGINT, previousHandler_ == SIG_ERR ? SIG_DFL : previousHandler_);
}

void TerminalProgress::Reset(int) {
    // The interrupt flag is left as it is, so a Ctrl+C pressed before this still cancels at the
    // next CheckForMessages.
    cancelled_ = false;
    ClearStatusLines();
}

void TerminalProgress::Init(std::string_view title, int count) {
    Print(fmt::format("{} ({})", title, count));
}

void TerminalProgress::CheckForMessages() {
    if (interrupted != 0)
        cancelled_ = true;
}

void TerminalProgress::PostToLog(std::string_view line) {
    // A line of a single blank is shown as an empty one, but recorded as it came, so that Flush
    // compares like with like.
    Print(line == " " ? "" : line);
    printed_.emplace_back(line);
}

void TerminalProgress::ClearStatusLines() {
    std::ranges::fill(status_, std::string());
}

void TerminalProgress::TransactionStatusMessage(std::string_view text, int line) {
    if (line >= 1 && line <= 3)
        status_[static_cast<std::size_t>(line - 1)] = text;
}

void TerminalProgress::Flush() {
    // A printed line is emptied as it is taken, so a second Flush does not show it again.
    for (std::string& line : status_)
        if (!line.empty() && std::ranges::find(printed_, line) == printed_.end())
            Print(std::exchange(line, {}));
}

void TerminalProgress::Print(std::string_view text) {
    PrintLine(out_, AnsiToUtf8(text));
}

void PrintLine(std::FILE* out, std::string_view text) {
    // Trailing line breaks are cut so that the text ends in exactly one, written below.
    while (text.ends_with('\n'))
        text.remove_suffix(1);
    const std::string shown = EscapeControls(text);
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

BatchOutcome RunBatchRequest(UnattendedEditor& editor, BatchProgressRegistry& registry,
                             CBatchProgressDlg& progress, BatchRequest request) {
    // Registered until the function returns, so the number in the request stays good for the whole
    // run.
    const RegisteredProgress registered(registry, progress);
    request.progressHandle = registered.number();
    BatchOutcome outcome;
    // The file object must outlive RunBatch, which reads through its descriptor.
    std::optional<BatchFile> file = BatchFile::Create();
    if (!file || !WriteBatchRequest(file->descriptor(), request)) {
        outcome.Refuse("the batch control file cannot be written");
        return outcome;
    }
    return editor.document().RunBatch(file->descriptor());
}

int RunBatchLine(LocalPlatform& platform, const BatchLine& line, std::FILE* out, std::FILE* errors) {
    UnattendedEditor editor(platform);
    const Language language = editor.document().kernel().globals().language;
    const auto report = [&](const Phrase& phrase, const auto&... values) {
        PrintLine(errors, "korvan: " + fmt::format(fmt::runtime(phrase.utf8(language)), values...));
    };
    // This comes first because the next check works on the path in the editor's encoding, which
    // must still name the same file.
    if (line.job == BatchLine::Job::Export && line.out && !IsStorableExportPath(*line.out)) {
        report(kUnstorableFile, line.out->string());
        return kFailed;
    }
    if (const std::optional<std::filesystem::path> office = OfficeFileOf(platform, line)) {
        report(kOfficeFile, office->string());
        return kFailed;
    }
    if (line.out && !CanWriteInto(*line.out)) {
        report(kFolderUnwritable, std::filesystem::absolute(*line.out).parent_path().string());
        return kFailed;
    }
    std::optional<BatchRequest> request = RequestFor(editor, platform, line);
    if (!request) {
        // A description of the damage, where there is one, says more than the general message.
        if (const std::optional<std::string> damage = ClientDatabaseDamage(platform, language))
            PrintLine(errors, "korvan: " + *damage);
        else
            report(kClientsUnreadable, platform.flat.database().layout().clientDatabase().string());
        return kFailed;
    }
    // Made only for a print job, and kept until the function returns so that it is there during
    // the run.
    std::optional<BatchPrinter> printer;
    if (line.job == BatchLine::Job::Print)
        printer.emplace(editor.document(), *line.out);
    // Created only now, so that Ctrl+C keeps its earlier effect during the checks above.
    TerminalProgress progress(out);
    const BatchOutcome outcome =
        RunBatchRequest(editor, platform.utility.batchProgress(), progress, std::move(*request));
    progress.Flush();
    // A failure with client number 0 gets no line, as there is no client to name.
    for (const BatchClientFailure& failure : outcome.failures)
        if (failure.clientId != 0)
            report(kClientFailed, failure.clientId, AnsiToUtf8(failure.reason));
    // The refusal gives a reason, so the general message is used only without one.
    if (!outcome.refusal.empty())
        PrintLine(errors, "korvan: " + AnsiToUtf8(outcome.refusal));
    else if (!outcome.succeeded())
        report(kJobFailed);
    return outcome.succeeded() ? kSucceeded : kFailed;
}

}  // namespace korvan
