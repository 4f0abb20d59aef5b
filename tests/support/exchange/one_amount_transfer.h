// A transfer library that turns any document into one amount, keyword 13150 = 1234.56, and keeps what it
// was given. Corporation data also gives a ".cor" value and a page.
#pragma once

#include <string>
#include <vector>

#include "platform/transfer.h"
#include "records/stream/keyword_stream.h"

namespace korvan::test {

// Stands in for the transfer library with fixed results, so a test can follow a document through
// the code around it. Import and assessment calls note their input and return the same one-keyword
// stream; the other renderings answer that there is nothing. The lists grow in call order and are
// not cleared here, and T1 and T2 documents share one of them. The ".cor" value and the page
// status are fields that a test may set before the call.
struct OneAmountTransfer final : TransferLibrary {
    void XferT1_SetCallBack(ProgressCallback) override {}
    RenderedPage XferT1_GenerateNOA(std::string_view, std::string_view, int, int,
                                    const std::filesystem::path&) override {
        return RenderedPage::NotRendered;
    }
    std::optional<Bytes> XferT1_GenerateNOAForm(std::string_view, std::string_view, int, int,
                                                std::size_t) override {
        return std::nullopt;
    }
    std::optional<Bytes> XferT1_GenerateNOAKeywords(std::string_view, int, int, std::string_view,
                                                    std::size_t) override {
        return std::nullopt;
    }
    // A document that is too large loses its tail, as if its last slips went to a CSV file.
    bool XferT1_PrepareBuffer(std::string_view, int, Language, std::string& document, std::size_t bufferSize,
                              std::string_view, int& result) override {
        // Noted before the cut below, so the list holds the size that the caller passed.
        prepared.push_back(document.size());
        result = 0;
        // A document that just fills the buffer counts as too large. With a bufferSize of 100, 99
        // bytes pass untouched with result 0, while 100 bytes are cut to 50 and reported as
        // kSlipsSpilled.
        if (document.size() >= bufferSize) {
            document.resize(bufferSize / 2);
            result = kSlipsSpilled;
        }
        // True even after a cut: the loss shows in the result and in the shorter document.
        return true;
    }
    TransferStream XferT1_ImportPartial(std::string_view, std::string_view document, int, Language,
                                        std::string_view, std::size_t) override {
        // Copied into a string of its own, since the view need not outlive the call.
        converted.emplace_back(document);
        const KeywordStream stream{{13150, "1234.56"}};
        // A view into the local stream, so the bytes are copied out before the stream goes at the
        // end of the call.
        const ByteSpan bytes = stream.bytes();
        return {Bytes(bytes.begin(), bytes.end()), 0};
    }
    TransferStream XferT1_MrqXml2ZQ(std::string_view, std::string_view, int, std::size_t, Language) override {
        return {};
    }
    RenderedPage XferT2_GenerateNOA(std::string_view, int, Language, std::string_view,
                                    const std::filesystem::path&) override {
        return RenderedPage::NotRendered;
    }
    std::optional<Bytes> XferT2_GenerateNOAKeywords(std::string_view, int, Language, std::string_view,
                                                    std::size_t) override {
        return std::nullopt;
    }
    std::optional<Bytes> XferT2_GenerateAFRKeywords(std::string_view document, int, Language,
                                                    std::string_view params, std::size_t) override {
        converted.emplace_back(document);
        // Shares its list with XferT2_GetRawXMLValue, so a test that uses both finds the
        // parameters in the order of the calls.
        parameters.emplace_back(params);
        const KeywordStream stream{{13150, "1234.56"}};
        const ByteSpan bytes = stream.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }
    // "100<GS>A1", "0010123.45<GS>2", "EOD", in base64.
    std::optional<std::string> XferT2_GetRawXMLValue(std::string_view, int, Language, std::string_view params,
                                                     std::size_t) override {
        parameters.emplace_back(params);
        return corValue;
    }
    TransferPage XferT2_CorXml2Html(std::string_view xml, std::string_view styleSheet) override {
        pages.emplace_back(xml);
        // The style sheet's text comes back inside the page, which shows the test what was passed:
        // "a.xsl" gives "<html>a.xsl</html>".
        return {"<html>" + std::string(styleSheet) + "</html>", pageStatus};
    }

    std::vector<std::string> converted;
    std::vector<std::size_t> prepared;
    std::vector<std::string> parameters;
    std::vector<std::string> pages;
    // Set it to std::nullopt to have XferT2_GetRawXMLValue return no value.
    std::optional<std::string> corValue = "MTAwHUExCjAwMTAxMjMuNDUdMgpFT0QK";
    int pageStatus = 0;
};

}  // namespace korvan::test
