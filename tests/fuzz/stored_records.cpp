// A stored year record, as a family file holds it, read by the reader of one return type (set by the
// build: KORVAN_FUZZ_RETURN_TYPE), checked and saved. What was loaded must survive a save and a reload.
#include <cstdio>

#include "checks/make_checker.h"
#include "fuzz_target.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "records/client/keyword_loader.h"
#include "records/stream/keyword_writer.h"
#include "records/stream/record_headers.h"
#include "support/records/record_probes.h"

namespace korvan::fuzz {
namespace {

constexpr auto kReturnType = static_cast<ReturnType>(KORVAN_FUZZ_RETURN_TYPE);

KeywordStream WriteAll(TaxReturn& taxReturn) {
    KeywordStream stream;
    KeywordWriter writer(taxReturn, stream);
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    for (int index = dictionary.firstOwnIndex(); index < dictionary.size();
         index = dictionary.GetKeywordGroupRange(index).last + 1)
        writer.WriteKeywordRecords(index);
    return stream;
}

void ReadYearRecord(ByteSpan bytes) {
    test::TestReturn& editor = Editor(kReturnType);
    TaxReturn& taxReturn = *editor;
    const std::optional<YearRecord> year = YearRecord::Decode(bytes);
    if (!year)
        return;
    const int taxYear = taxReturn.taxYear();
    if (!LoadKeywordRecords(editor.kernel, year->stream,
                            {.dataVersion = year->header.writerVersion, .taxYear = taxYear}))
        return EmptyReturn(taxReturn);
    static_cast<void>(LoadKeywordRecords(
        editor.kernel, year->stream,
        {.dataVersion = year->header.writerVersion, .taxYear = taxYear, .side = Side::Comparison}));
    MakeChecker(taxReturn, editor.utility(), nullptr)->Run();

    // The first save upgrades: it sorts, and what an old program stored differently reads back in today's
    // sense. From then on a save must read back as it was written.
    KeywordStream saved = WriteAll(taxReturn);
    for (int round = 0; round < 2; ++round) {
        taxReturn.store.FreeKwData(Sides::Both);
        if (!LoadKeywordRecords(editor.kernel, saved,
                                {.dataVersion = taxReturn.programVersion(), .taxYear = taxYear}))
            break;
        KeywordStream again = WriteAll(taxReturn);
        if (round == 1 && again != saved)
            std::fprintf(stderr, "saved:  %s\nreread: %s\n", test::Records(saved).c_str(),
                         test::Records(again).c_str());
        Require(round == 0 || again == saved, "a saved return reads back as another");
        saved = std::move(again);
    }
    EmptyReturn(taxReturn);
}

}  // namespace
}  // namespace korvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    if (const std::optional<PermRecord> permanent = PermRecord::Decode(fuzz::Input(data, size))) {
        const std::optional<PermRecord> again = PermRecord::Decode(permanent->Encode());
        fuzz::Require(again && again->stream == permanent->stream, "a permanent record changes when stored");
    }
    fuzz::ReadYearRecord(fuzz::Input(data, size));
    return 0;
}
