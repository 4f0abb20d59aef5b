// What the sample office has from other programs of the suite: templates, web data, an update buffer, and the
// records that a calculation leaves. Each is a "sheet" of the sample text; data/README.md lists the kinds.
#pragma once

#include <filesystem>
#include <map>

#include "platform/update.h"
#include "records/stream/keyword_stream.h"

namespace korvan {

class LocalPlatform;
class TaxReturn;

// Collects the sheets of one return type, over all its years.
class SampleSheets {
public:
    explicit SampleSheets(LocalPlatform& platform) : platform_(platform) {}

    // The sheet's values are those in the return's store. False for a heading of no known kind.
    [[nodiscard]] bool Add(std::string_view heading, TaxReturn& values);
    // Once every client is stored, so that none of them starts from a carry-forward record.
    [[nodiscard]] bool Write() const;

private:
    struct Record {
        int year;
        int clientId;
        int type;
        Bytes bytes;
    };
    struct Template {
        int year;
        std::string english;
        std::string french;
        Bytes yearRecord;
    };

    bool WriteRecord(const Record& record) const;
    bool WriteTemplates(Language language) const;

    LocalPlatform& platform_;
    std::vector<Record> records_;
    std::vector<Template> templates_;
    std::map<std::filesystem::path, std::vector<KeywordStream>> transferFiles_;
    std::map<std::filesystem::path, UpdatePackage> updates_;
};

}  // namespace korvan
