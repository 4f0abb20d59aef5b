// The status dialog, as the document drives it: read, fill, show, write.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status_bits.h"

namespace korvan {

class CFamMemAllData;

// One step in the preparation of a return: a value of the progress keyword, with its note.
struct ProgressEntry {
    int code = 0;
    bool isSet = true;  // false for a step that has been taken back
    std::string date;
    std::string note;
    int occurrence = 0;     // of the keywords that hold it; 0 for a new step
    bool readOnly = false;  // its occurrence holds more than the date and the note
};

// What the open return knows better than the stored one.
struct OpenReturnStatus {
    StatusWord yearStatus = 0;
    std::string name;
    std::vector<ProgressEntry> progress;
    std::optional<int> federalEfileCode;
    std::optional<int> quebecEfileCode;
};

class StatusSheet {
public:
    virtual ~StatusSheet() = default;

    [[nodiscard]] virtual bool ReadStatusFromDataBases(bool withYearRecord) = 0;
    // One of these two supplies the progress.
    virtual void SetStatusInfoFromProgressKws() = 0;
    virtual void SetStatusInfoFromOpenReturn(const OpenReturnStatus& status) = 0;
    virtual void SetStatusInfoFromFixedFields() = 0;
    // True for OK.
    virtual bool DoModal() = 0;
    // Stages the records; the document commits them.
    [[nodiscard]] virtual bool WriteStatusToDataBases(bool withYearRecord) = 0;

    virtual StatusWord summaryStatus() const = 0;
    virtual StatusWord yearStatus() const = 0;
    // Every step that is set now or was given with an occurrence.
    virtual std::vector<ProgressEntry> progress() const = 0;
};

class StatusSheets {
public:
    virtual ~StatusSheets() = default;

    virtual std::unique_ptr<StatusSheet> OpenStatusSheet(CFamMemAllData& member, bool writable) = 0;
};

}  // namespace korvan
