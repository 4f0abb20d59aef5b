// A document that the government services deliver, as the transfer library turns it into keyword records,
// values and pages. Stored ones are read again each time the comparison is shown.
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    constexpr std::size_t kCapacity = 1 << 20;
    constexpr std::string_view kParams =
        "<Params><JSONPATH>$.Amount</JSONPATH><year-end>2025-12-31</year-end>"
        "</Params>";
    const std::string_view text = AsText(fuzz::Input(data, size));
    TransferLibrary& transfer = fuzz::Editor(ReturnType::T1).office.platform.transfer;
    static_cast<void>(transfer.XferT1_ImportPartial("[AFRT1]", text, 2025, Language::English, {}, kCapacity));
    static_cast<void>(transfer.XferT1_GenerateNOA(text, text, 2025, 0, {}));
    static_cast<void>(transfer.XferT1_GenerateNOAForm(text, {}, 2025, 0, kCapacity));
    static_cast<void>(transfer.XferT1_GenerateNOAKeywords(text, 2025, 0, kParams, kCapacity));
    static_cast<void>(transfer.XferT2_GenerateNOA(text, 2025, Language::French, kParams, {}));
    static_cast<void>(transfer.XferT2_GenerateAFRKeywords(text, 2025, Language::English, {}, kCapacity));
    static_cast<void>(transfer.XferT2_GetRawXMLValue(text, 2025, Language::English, kParams, kCapacity));
    static_cast<void>(transfer.XferT2_CorXml2Html(text, {}));
    return 0;
}
