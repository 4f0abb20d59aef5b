#include "platform/local/local_transfer.h"

namespace korvan {

// The conversions are being written: until then each one fails and writes nothing.

bool LocalTransferLibrary::XferT1_GenerateNOA(std::string_view, std::string_view, int, int,
                                              const std::filesystem::path&) {
    return false;
}

std::optional<Bytes> LocalTransferLibrary::XferT1_GenerateNOAForm(std::string_view, std::string_view, int,
                                                                  int, std::size_t) {
    return std::nullopt;
}

std::optional<Bytes> LocalTransferLibrary::XferT1_GenerateNOAKeywords(std::string_view, int, int,
                                                                      std::string_view, std::size_t) {
    return std::nullopt;
}

bool LocalTransferLibrary::XferT1_PrepareBuffer(std::string_view, int, Language, std::string&, std::size_t,
                                                std::string_view, int&) {
    return false;
}

TransferStream LocalTransferLibrary::XferT1_ImportPartial(std::string_view, std::string_view, int, Language,
                                                          std::string_view, std::size_t) {
    return {};
}

TransferStream LocalTransferLibrary::XferT1_MrqXml2ZQ(std::string_view, std::string_view, int, std::size_t,
                                                      Language) {
    return {};
}

bool LocalTransferLibrary::XferT2_GenerateNOA(std::string_view, int, Language, std::string_view,
                                              const std::filesystem::path&) {
    return false;
}

std::optional<Bytes> LocalTransferLibrary::XferT2_GenerateNOAKeywords(std::string_view, int, Language,
                                                                      std::string_view, std::size_t) {
    return std::nullopt;
}

std::optional<Bytes> LocalTransferLibrary::XferT2_GenerateAFRKeywords(std::string_view, int, Language,
                                                                      std::string_view, std::size_t) {
    return std::nullopt;
}

std::optional<std::string> LocalTransferLibrary::XferT2_GetRawXMLValue(std::string_view, int, Language,
                                                                       std::string_view, std::size_t) {
    return std::nullopt;
}

TransferPage LocalTransferLibrary::XferT2_CorXml2Html(std::string_view, std::string_view) {
    return {};
}

}  // namespace korvan
