// A transfer file from the download service: its members are listed by name and shown as comparison
// data, as web data.
#include "exchange/files/transfer_file.h"
#include "fuzz_target.h"
#include "records/client/keyword_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const TransferFileReader reader(Bytes(data, data + size));
    test::TestReturn& editor = fuzz::Editor(ReturnType::T1);
    for (const KeywordStream& member : reader.ReadMembers()) {
        static_cast<void>(FormatTransferMemberName(member));
        static_cast<void>(LoadKeywordRecords(
            editor.kernel, member,
            {.dataVersion = 0, .taxYear = editor->taxYear(), .side = Side::Comparison, .webData = true}));
        fuzz::EmptyReturn(*editor);
    }
    static_cast<void>(reader.ReadMember(2));
    return 0;
}
