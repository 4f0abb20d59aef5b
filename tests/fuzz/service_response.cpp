// What the government services send back: a CRA response of each kind in either language, the ".cor"
// file that a corporation's data carries, and a Revenu Québec reply. The first byte picks which.
#include "exchange/cra/cor_file.h"
#include "exchange/cra/cra_response.h"
#include "exchange/quebec/quebec_reply.h"
#include "fuzz_target.h"
#include "platform/local/local_xml.h"

namespace korvan::fuzz {
namespace {

// Each choice takes its own part of the first byte: 26 gives 26 % 3 = 2, the corporation kind,
// with bit 8 set for French and bit 16 set for corporation data. The rest of the request is
// constant, so an input replays the same way each time.
CraResponseRequest Request(std::uint8_t selector) {
    constexpr CraResponseKind kKinds[] = {CraResponseKind::Notices, CraResponseKind::TaxData,
                                          CraResponseKind::Corporation};
    return {.kind = kKinds[selector % 3],
            .language = selector & 8 ? Language::French : Language::English,
            .sinsByKey = {{MakeTaxpayerKey(46454286), "46454286"}, {MakeTaxpayerKey(527000145), "527000145"}},
            .noDataHeading = "No data for:",
            .downloadDate = "2026-03-15",
            .corporationKind = selector & 16 ? CraCorporationKind::Data : CraCorporationKind::Notice,
            .businessNumber = "123456782RC0001"};
}

}  // namespace
}  // namespace korvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    // The first byte is read below, and size - 1 would wrap round on an empty input.
    if (size == 0)
        return 0;
    const std::string_view text = AsText(fuzz::Input(data + 1, size - 1));
    const LocalXml xml;
    // The top two bits choose the reader: 0 to 63 a CRA response, 64 to 127 a ".cor" file, 128 to
    // 255 the Quebec checks.
    switch (data[0] >> 6) {
    case 0: {
        const CraResponse response = ReadCraResponse(text, fuzz::Request(data[0]), xml);
        if (!response.corporationItem.empty())
            static_cast<void>(BuildCorFileDocument(response.corporationItem, *xml.NewDocument()));
        break;
    }
    case 1: static_cast<void>(BuildCorFileDocument(text, *xml.NewDocument())); break;
    default: {
        // An odd length leaves its extra byte in the second part: 5 bytes split into 2 and 3.
        const std::size_t half = text.size() / 2;
        static_cast<void>(JudgeQuebecReply(text.substr(0, half), text.substr(half), data[0] & 1, 2025));
        static_cast<void>(IsCompleteQuebecDocument(text, 2025));
        static_cast<void>(IsSendableAccessCode(text));
    }
    }
    return 0;
}
