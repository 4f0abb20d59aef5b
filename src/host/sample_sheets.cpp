/*
 * Turns the values in a return's store into the forms that the sample's other files and records
 * need, and holds them until they are written together. Adding a sheet encodes its values at once,
 * since the caller frees the store right afterwards. Writing puts records into families that must
 * already exist, and templates, web data and updates into files. It stops at the first failure and
 * undoes nothing.
 */
#include "host/sample_sheets.h"

#include <fmt/format.h>

#include "exchange/files/template_file.h"
#include "exchange/files/transfer_file.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/local/member_records.h"
#include "records/stream/keyword_writer.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

KeywordStream StreamOf(TaxReturn& values) {
    const KeywordDictionary& dictionary = values.dictionary();
    KeywordStream stream;
    KeywordWriter writer(values, stream);
    // The index moves by group and not by keyword: after a group that ends at 43 comes 44, so no
    // group is started twice.
    for (int index = dictionary.firstOwnIndex(); index < dictionary.size();
         index = dictionary.GetKeywordGroupRange(index).last + 1)
        writer.WriteKeywordRecords(index);
    return stream;
}

Bytes YearRecordOf(TaxReturn& values) {
    return YearRecord{{.writerVersion = static_cast<std::uint16_t>(values.programVersion())},
                      StreamOf(values)}
        .Encode();
}

UpdateGroup UpdatesOf(TaxReturn& values) {
    UpdateGroup group;
    // Each text is copied, because the stream is a temporary that lasts only as long as the loop.
    for (const KeywordStream::Entry record : StreamOf(values))
        if (!IsControlNumber(record.keyword))
            group.keywords.push_back({record.keyword, std::string(record.text), 0, UpdateMode::First});
    return group;
}

// "@75=1 10100=500.00 15000=500.00": a byte of the header, then amounts by line.
Bytes LinesOf(std::string_view text) {
    std::map<int, std::string> amounts;
    std::map<std::size_t, int> headerBytes;
    // TextToInt gets all the remaining text and has to stop at the "=": from "@75=1 10100=500.00"
    // it reads 75, while the value comes from the first word alone. A line given twice keeps its
    // later amount.
    for (; !text.empty(); text = SkipFirstWord(text)) {
        const std::string_view value = Split(FirstWord(text), '=').back();
        if (text.starts_with('@'))
            headerBytes[static_cast<std::size_t>(TextToInt(text.substr(1)))] = TextToInt(value);
        else
            amounts[TextToInt(text)] = value;
    }
    Bytes lines = member_records::MakeCalculatedLines(amounts);
    // The header bytes go in last, over whatever the new block holds at those offsets.
    for (const auto& [offset, byte] : headerBytes)
        StoreAt<std::uint8_t>(lines, offset, static_cast<std::uint8_t>(byte));
    return lines;
}

}  // namespace

bool SampleSheets::Add(std::string_view heading, TaxReturn& values) {
    const std::string_view kind = FirstWord(heading);
    const std::string_view rest = SkipFirstWord(heading);
    const int year = values.taxYear();
    // A template's heading has names here, and the two numbers read from it go unused.
    const int clientId = TextToInt(rest);
    const int recordType = TextToInt(SkipFirstWord(rest));

    if (kind == "template") {
        // One name without a bar serves both languages, as the front and the back are then the
        // same piece.
        const std::vector<std::string_view> names = Split(rest, '|');
        templates_.push_back({year, std::string(TrimBlanks(names.front())),
                              std::string(TrimBlanks(names.back())), YearRecordOf(values)});
    } else if (kind == "web") {
        // Web sheets with the same path gather as several streams of one file, whereas a second
        // update sheet for the same client and year replaces the first.
        transferFiles_[TransferFilePath(values.globals(), clientId)].push_back(StreamOf(values));
    } else if (kind == "update") {
        const std::string name =
            fmt::format("T{}-{}-client-{}.kwu", FormNumber(values.returnType()), year, clientId);
        const std::optional<CZqDbRec> client = platform_.flat.database().GetZqDbRec(clientId);
        UpdatePackage& package = updates_[platform_.context.dataRoot / "updates" / name];
        package = {.taxYear = year, .clientId = clientId, .groups = {UpdatesOf(values)}};
        // An update for a client that the database lacks is still made, but without family, stamp
        // and name, so the client's own lines should come earlier in the text.
        if (client) {
            package.familyId = client->familyId;
            package.memberStamp = client->memberStamp;
            package.name = client->name;
        }
    } else if (kind == "record") {
        records_.push_back({year, clientId, recordType, YearRecordOf(values)});
    } else if (kind == "lines") {
        records_.push_back({year, clientId, recordType, LinesOf(SkipFirstWord(SkipFirstWord(rest)))});
    } else {
        return false;
    }
    return true;
}

bool SampleSheets::Write() const {
    using std::ranges::all_of;
    return WriteTemplates(Language::English) && WriteTemplates(Language::French) &&
           all_of(records_, [&](const Record& record) { return WriteRecord(record); }) &&
           all_of(
               transferFiles_,
               [](const auto& file) { return WriteWholeFile(file.first, MakeTransferFile(file.second)); }) &&
           all_of(updates_, [&](const auto& file) {
               return WriteWholeFile(file.first, platform_.update.WriteUpdateBuffer({&file.second, 1}));
           });
}

bool SampleSheets::WriteRecord(const Record& record) const {
    const int familyId = platform_.flat.database().GetFileId(record.clientId).value_or(0);
    // Opens the family of the record's own year; a client with no place in it makes the write
    // fail, and none is added here.
    const std::unique_ptr<CFamFile> family = platform_.flat.OpenFamFile(familyId, record.year);
    CFamMemAllData* member = family ? family->GetMemberById(record.clientId) : nullptr;
    if (!member)
        return false;
    member->WriteRec(record.type, 0, record.bytes);
    return family->Commit() == FlatError::None;
}

bool SampleSheets::WriteTemplates(Language language) const {
    if (templates_.empty())
        return true;
    ExtractWriter extract(platform_.returnType(), platform_.compression);
    // Each template becomes a family of one client, and both share a number because `id` advances
    // only at StartClient. Three templates are numbered 1, 2 and 3, alike in both languages.
    for (int id = 1; const Template& model : templates_) {
        extract.StartFamily(id).StartYear(model.year);
        extract.StartClient(id++, language == Language::French ? model.french : model.english);
        extract.StartPlan(0).AddRecord(rec::Year, model.yearRecord).EndFamily();
    }
    // The file is named after the platform's present return type, so this must run before the
    // platform is set to another.
    return WriteWholeFile(platform_.context.dataRoot / TemplateFileName(platform_.returnType(), language),
                          extract.Finish());
}

}  // namespace korvan
