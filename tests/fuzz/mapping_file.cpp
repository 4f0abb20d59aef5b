// A mapping file of the system folder, damaged: its named values are looked up and its rows steer the
// turning of a sound delivered document into keyword records, values and pages, for individuals and for
// corporations alike.
#include "fuzz_target.h"
#include "platform/files.h"
#include "platform/local/local_transfer.h"
#include "platform/local/local_update.h"
#include "platform/local/local_xml.h"

// Only the mapping varies; the document and the parameters are the same for each input. The
// results are dropped because a refusal is a fair answer to a damaged mapping, and what counts is
// that the calls return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    constexpr std::size_t kCapacity = 1 << 20;
    constexpr std::string_view kParams = "<Params><year-end>2025-12-31</year-end></Params>";
    // Holds two kinds of slip and one amount outside any slip, so that mapping rows for either
    // have something to match.
    constexpr std::string_view kDocument =
        "<ns2:IndividualIncomeTaxDataItem xmlns:ns2=\"urn:t\"><ns2:IndividualTaxpayerIdentifier>K"
        "</ns2:IndividualTaxpayerIdentifier><ns2:T4Slip><ns2:EmployerName>Harbour Bakery</ns2:EmployerName>"
        "<ns2:EmploymentIncomeAmount>51200.00</ns2:EmploymentIncomeAmount></ns2:T4Slip><ns2:T5Slip>"
        "<ns2:PayerName>Bayview Credit Union</ns2:PayerName><ns2:InterestAmount>96.10</ns2:InterestAmount>"
        "</ns2:T5Slip><ns2:RrspDeductionLimitAmount>9200.00</ns2:RrspDeductionLimitAmount>"
        "</ns2:IndividualIncomeTaxDataItem>";
    static const std::filesystem::path system = fuzz::ScratchFolder("system");
    // Both names get the same bytes and are written again for each input, so one input steers the
    // T1 and the T2 calls alike.
    for (const char* name : {"zq1wef25", "zq2wef25"})
        fuzz::Require(WriteWholeFile(system / name, fuzz::Input(data, size)),
                      "the mapping file could not be written");
    static const LocalXml xml;
    // Made anew once the files are written, so that nothing held from an earlier mapping can
    // answer for this one.
    LocalTransferLibrary transfer(system, xml);
    static_cast<void>(
        transfer.XferT1_ImportPartial("[AFRT1]", kDocument, 2025, Language::English, {}, kCapacity));
    static_cast<void>(transfer.XferT1_GenerateNOAForm(kDocument, {}, 2025, 0, kCapacity));
    static_cast<void>(transfer.XferT1_GenerateNOAKeywords(kDocument, 2025, 0, kParams, kCapacity));
    static_cast<void>(transfer.XferT2_GenerateAFRKeywords(kDocument, 2025, Language::English, {}, kCapacity));
    static_cast<void>(transfer.XferT2_GetRawXMLValue(kDocument, 2025, Language::English, kParams, kCapacity));
    // The editor only lends its office's flat layer. Its return is not handed over, so it needs no
    // emptying afterwards.
    LocalUpdateLibrary update(fuzz::Editor(ReturnType::T1).office.flat, system);
    // The names are fixed, and an input need not hold any of them.
    for (const std::string_view name : {"015TTestKey", "017JProdKey", "SoftwareId"})
        static_cast<void>(update.GetMappingVariable_FileLevel("zq1wef25", name));
    return 0;
}
