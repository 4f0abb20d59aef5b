// The template file: a client extract whose clients serve as models for new returns.
//
// An extract is a header and a run of tagged records; a member record belongs to the year, client and
// plan that were last named before it. Damage ends the scan with what was found so far.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/types.h"

namespace korvan {

class Compression;
struct EditorHostContext_t;
struct KernelGlobals;

struct TemplateEntry {
    int clientId = 0;
    std::string name;

    bool operator==(const TemplateEntry&) const = default;
};

struct ExtractMemberRecord {
    std::string clientName;
    Bytes contents;
};

std::string TemplateFileName(ReturnType type, Language language);

class TemplateFile {
public:
    static constexpr std::size_t kMostTemplates = 100;

    // For the open return type, language and year: the office's own file in the data root, or else the
    // one in the system folder.
    TemplateFile(const EditorHostContext_t& host, const KernelGlobals& globals);
    // An extract of another return type holds nothing.
    TemplateFile(Bytes content, ReturnType type, int taxYear, const Compression& compression);

    std::vector<TemplateEntry> ListTemplates(std::size_t most = kMostTemplates) const;
    // Of the return itself, never of a plan. Nothing when the record is absent, fails its checksum or is
    // larger than a year record.
    std::optional<ExtractMemberRecord> ReadExtractMemberRecord(int clientId, int recordType) const;

private:
    Bytes content_;
    ReturnType type_;
    int taxYear_;
    const Compression& compression_;
};

// Builds an extract, record by record.
class ExtractWriter {
public:
    ExtractWriter(ReturnType type, const Compression& compression, bool compress = true);

    ExtractWriter& StartFamily(int familyId);
    ExtractWriter& StartYear(int taxYear);
    ExtractWriter& StartClient(int clientId, std::string_view name);
    ExtractWriter& StartPlan(int plan);
    ExtractWriter& AddRecord(int recordType, ByteSpan contents);
    ExtractWriter& EndFamily();
    Bytes Finish();

private:
    ExtractWriter& Append(std::string_view tag, ByteSpan body);
    ExtractWriter& AppendNumber(std::string_view tag, int number);

    const Compression& compression_;
    bool compress_;
    Bytes bytes_;
};

}  // namespace korvan
