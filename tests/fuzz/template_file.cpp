// A template file, as the office or the system folder holds it: its templates are listed, and each
// one's records are shown as comparison data.
#include "exchange/files/template_file.h"
#include "fuzz_target.h"
#include "platform/family_file.h"
#include "platform/local/local_compression.h"
#include "records/client/keyword_loader.h"
#include "records/stream/record_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    test::TestReturn& editor = fuzz::Editor(ReturnType::T1);
    // The year is that of the open return. The records' own headers supply only the version of the
    // program that wrote them.
    const int taxYear = editor->taxYear();
    const LocalCompression compression;
    const TemplateFile file(Bytes(data, data + size), ReturnType::T1, taxYear, compression);
    // The results of the loads are dropped, because a refused record is as good an outcome here as
    // a loaded one.
    for (const TemplateEntry& entry : file.ListTemplates()) {
        // A permanent record that is absent or does not decode is passed over, and the year record
        // is still tried.
        if (const auto permanent = file.ReadExtractMemberRecord(entry.clientId, rec::Permanent))
            if (const std::optional<PermRecord> record = PermRecord::Decode(permanent->contents))
                static_cast<void>(LoadKeywordRecords(editor.kernel, record->stream,
                                                     {.dataVersion = record->header.writerVersion,
                                                      .taxYear = taxYear,
                                                      .side = Side::Comparison}));
        // Loaded while the permanent record's data is still in the return, which is emptied only
        // after both.
        if (const auto year = file.ReadExtractMemberRecord(entry.clientId, rec::Year))
            if (const std::optional<YearRecord> record = YearRecord::Decode(year->contents))
                static_cast<void>(LoadKeywordRecords(editor.kernel, record->stream,
                                                     {.dataVersion = record->header.writerVersion,
                                                      .taxYear = taxYear,
                                                      .side = Side::Comparison}));
        // One return serves every template, so what this one left has to go before the next is
        // loaded.
        fuzz::EmptyReturn(*editor);
    }
    return 0;
}
