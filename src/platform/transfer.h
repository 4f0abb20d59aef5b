// The transfer libraries: the documents that government services deliver become keyword streams (records
// of a 16-bit keyword number and a NUL-terminated text), and notices of assessment become pages that a
// preparer can read. Documents, parameters and texts are in the editor's encoding; the parameters are the
// "Params" documents that the editor builds. A stream never exceeds the capacity it is given.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

// A conversion's stream, and its status: 0 when it succeeded.
struct TransferStream {
    Bytes stream = {};
    int status = -1;
};

// What a rendering of a notice left at the page's path. A notice with nothing to show, one that cannot be
// read, and a rendering that the preparer stopped leave no page; so does a page that could not be written,
// which alone is a fault of the store.
enum class RenderedPage { Written, NotRendered, NotWritten };

struct TransferPage {
    std::string html = {};
    int status = -1;
};

class TransferLibrary {
public:
    // Events of the progress callback.
    static constexpr int kStepAdvanced = 10;
    static constexpr int kNoticeStarted = 11;  // with a line for the log
    static constexpr int kItemStarted = 12;
    // The callback answers this to stop the work under way.
    static constexpr int kStop = -1;
    // PrepareBuffer's result when slips that did not fit went to a CSV file beside the client's data.
    static constexpr int kSlipsSpilled = 2;

    using ProgressCallback = std::function<int(int event, std::string_view text)>;

    virtual ~TransferLibrary() = default;

    // An empty callback takes the last one out.
    virtual void XferT1_SetCallBack(ProgressCallback callback) = 0;

    // Individuals. The language flag is 1 for French. The page is written at `htmlPath`, whose folder is
    // created when missing.
    [[nodiscard]] virtual RenderedPage XferT1_GenerateNOA(std::string_view item, std::string_view account,
                                                          int taxYear, int languageFlag,
                                                          const std::filesystem::path& htmlPath) = 0;
    virtual std::optional<Bytes> XferT1_GenerateNOAForm(std::string_view item, std::string_view account,
                                                        int taxYear, int languageFlag,
                                                        std::size_t capacity) = 0;
    virtual std::optional<Bytes> XferT1_GenerateNOAKeywords(std::string_view item, int taxYear,
                                                            int languageFlag, std::string_view params,
                                                            std::size_t capacity) = 0;
    // Reduces the document in place until it is shorter than `bufferSize`; `result` is then 0, or
    // kSlipsSpilled. False, the document unchanged, when it cannot be reduced enough.
    [[nodiscard]] virtual bool XferT1_PrepareBuffer(std::string_view section, int taxYear, Language language,
                                                    std::string& document, std::size_t bufferSize,
                                                    std::string_view params, int& result) = 0;
    virtual TransferStream XferT1_ImportPartial(std::string_view section, std::string_view document,
                                                int taxYear, Language language, std::string_view params,
                                                std::size_t capacity) = 0;
    virtual TransferStream XferT1_MrqXml2ZQ(std::string_view document, std::string_view styleSheet,
                                            int taxYear, std::size_t capacity, Language language) = 0;

    // Corporations.
    [[nodiscard]] virtual RenderedPage XferT2_GenerateNOA(std::string_view item, int taxYear,
                                                          Language language, std::string_view params,
                                                          const std::filesystem::path& htmlPath) = 0;
    virtual std::optional<Bytes> XferT2_GenerateNOAKeywords(std::string_view item, int taxYear,
                                                            Language language, std::string_view params,
                                                            std::size_t capacity) = 0;
    virtual std::optional<Bytes> XferT2_GenerateAFRKeywords(std::string_view document, int taxYear,
                                                            Language language, std::string_view params,
                                                            std::size_t capacity) = 0;
    // The value that the parameters' "JSONPATH" selects.
    virtual std::optional<std::string> XferT2_GetRawXMLValue(std::string_view document, int taxYear,
                                                             Language language, std::string_view params,
                                                             std::size_t capacity) = 0;
    virtual TransferPage XferT2_CorXml2Html(std::string_view xml, std::string_view styleSheet) = 0;
};

}  // namespace korvan
