// Comparison mode 19: the tax data that the CRA delivers for the open client, beside the return: the
// auto-fill data of an individual, or the data of a corporation.
//
// The last answer lies in the member's record 19, and a reload converts it again without a request.
// Picking the mode asks whether to download again; a download runs the CRA exchange with its sign-in.
// For a corporation each load also writes its ".cor" file and a readable view of it beside the family file.
#pragma once

#include "exchange/comparison/comparison_loader.h"
#include "exchange/comparison/download_dialogs.h"

namespace korvan {

class ClientRecords;
class CraExchanges;
class EditorKernel;

class CraTaxDataSource final : public DownloadSource {
public:
    // All three outlive this.
    CraTaxDataSource(ClientRecords& records, CraExchanges& exchanges, DownloadDialogs& dialogs);

    std::optional<KeywordStream> Load(int clientId, bool interactive) override;

private:
    std::optional<std::string> Download(int clientId, const std::optional<std::filesystem::path>& file);
    std::optional<KeywordStream> Convert(int clientId, std::string document, bool interactive);
    std::optional<KeywordStream> ConvertIndividual(int clientId, std::string document, bool interactive);
    std::optional<KeywordStream> ConvertCorporation(int clientId, const std::string& document);
    void NotLoaded();

    ClientRecords& records_;
    EditorKernel& kernel_;
    CraExchanges& exchanges_;
    DownloadDialogs& dialogs_;
};

}  // namespace korvan
