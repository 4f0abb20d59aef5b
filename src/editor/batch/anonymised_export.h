// The anonymised export: the values of the clients that a batch lists, in one text file with every
// identifying value masked, followed by the office's setup files, for a support analyst who must
// reproduce a problem without learning who the clients are. It may then be mailed, once the user agrees.
//
// The export reads each client's stored records and never saves or locks one. A client that cannot be
// read, or whom the user may not see, is reported and left out, and the others are still written; the run
// then counts as failed, and no mail is offered. An export that cannot be written whole leaves the file
// that was there before as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "editor/batch/batch_jobs.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace korvan {

class CBatchCtrlRdr;
class ClientRecords;
class FieldNavigation;
class Messenger;

// Option record 1 of the batch.
struct AnonExportOptions {
    static constexpr std::size_t kSize = 1354;
    static constexpr int kOfferMail = 2;
    static constexpr std::size_t kLongestPath = 260;
    static constexpr std::size_t kLongestDescription = 80;
    static constexpr std::size_t kLongestComment = 1000;

    int mailMode = 0;
    std::string outputPath = {};
    std::string description = {};  // names the export in the audit trail and the mail
    std::string comment = {};      // the user's words for the analyst

    // The file that the export writes: the output path without blanks at the end of the file name. Whoever
    // decides where an export may go decides it for this file.
    std::filesystem::path file() const;
    // The whole record, its prefix left for the writer to fill in.
    Bytes Pack() const;
    static AnonExportOptions Unpack(ByteSpan record);
};

// Writes lines to the export file, each ended by a line feed. They go to a draft beside the file, which
// takes the file's place only once the export is whole.
class AnonExportWriter {
public:
    static constexpr std::size_t kLongestLine = 258;

    AnonExportWriter() = default;
    ~AnonExportWriter() { Close(); }
    AnonExportWriter(const AnonExportWriter&) = delete;
    AnonExportWriter& operator=(const AnonExportWriter&) = delete;

    // Starts the draft of the file, readable and writable by its owner only. 0 or the system error.
    [[nodiscard]] int Open(const std::filesystem::path& path);
    // 0 or the system error. A line that is too long is written empty.
    [[nodiscard]] int WriteLine(std::string_view text);
    // Copies a text file line by line, a long line in pieces of 199 characters. 0 or the first write
    // error; a file that cannot be read adds nothing.
    [[nodiscard]] int AppendTextFile(const std::filesystem::path& path);
    // Puts the draft in place of the file. 0 or the system error, which leaves the file as it was.
    [[nodiscard]] int Commit();
    // Throws the draft away: the file stays as it was.
    void Close() { draft_.reset(); }

private:
    std::optional<DraftFile> draft_;
};

// The question asked before the file is mailed, in the editor's encoding.
std::string MailQuestion(const Messenger& messenger, std::string_view description);

// The whole batch command. Runs while the document has no client open.
void ExportAnonymisedClients(ClientRecords& records, FieldNavigation& navigation, CBatchCtrlRdr& batch,
                             BatchOutcome& outcome);

}  // namespace korvan
