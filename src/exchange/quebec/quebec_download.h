// Comparison mode 18: the tax data that Revenu Québec delivers for an individual, beside the return.
//
// The last reply lies in the member's record 18, and a reload converts it again without asking anyone.
// Picking the mode asks whether to download again; a download asks for the social insurance number and
// the access code, which keyword 15670 keeps once the service has accepted it. A reply that the service
// refused is shown and changes nothing; an accepted one is stored before it is converted. Only in the
// debugging mode does a code that names a file on this computer stand for the reply.
#pragma once

#include "exchange/comparison/comparison_loader.h"
#include "exchange/comparison/download_dialogs.h"

namespace korvan {

class ClientRecords;
class EditorKernel;

class QuebecTaxDataSource final : public DownloadSource {
public:
    // Both outlive this.
    QuebecTaxDataSource(ClientRecords& records, DownloadDialogs& dialogs);

    std::optional<KeywordStream> Load(int clientId, bool interactive) override;

private:
    std::optional<std::string> Download();
    std::optional<QuebecAccess> AskAccess();
    bool IsServiceOpen() const;
    void RememberAccessCode(std::string_view code);
    bool Store(int clientId, std::string& document);
    std::optional<KeywordStream> Convert(int clientId, std::string document, bool interactive);
    void NotLoaded();

    ClientRecords& records_;
    EditorKernel& kernel_;
    DownloadDialogs& dialogs_;
    bool debugging_ = false;  // only then is a path typed as the code read as the reply
};

}  // namespace korvan
