// Update packages: how other programs of the suite change the keywords of a client who need not be open.
// They travel as a buffer of bytes, and two buffers laid end to end are one buffer.
#pragma once

#include <optional>

#include "platform/types.h"

namespace korvan {

// Which of a keyword's values an update is for. The catalogue has the last word: a keyword that takes
// one value is always matched as by First, and one with unique codes as by ByCode.
enum class UpdateMode : std::uint8_t { Add = 1, First = 2, ByCode = 3 };

struct UpdateKeyword {
    int keyword = 0;
    std::string text = {};  // empty deletes the value
    int code = 0;
    UpdateMode mode = UpdateMode::Add;

    bool operator==(const UpdateKeyword&) const = default;
};

struct UpdateGroup {
    int groupKeyword = 0;  // 0 for keywords that name no occurrence
    std::string keyText = {};
    int code = 0;
    UpdateMode mode = UpdateMode::Add;
    bool rewritesKey = false;  // the occurrence found takes the code, and loses its keyed lines
    std::vector<UpdateKeyword> keywords = {};

    bool operator==(const UpdateGroup&) const = default;
};

struct UpdatePackage {
    int taxYear = 0;   // 0 for the editor's
    int familyId = 0;  // 0 for the editor's
    int clientId = 0;
    int kind = 0;  // who sent it
    std::vector<UpdateGroup> groups = {};

    bool wantsSaveEvent() const { return kind >= 9 && kind <= 11; }
    bool operator==(const UpdatePackage&) const = default;
};

class UpdateLibrary {
public:
    virtual ~UpdateLibrary() = default;

    // Nothing when any part of the buffer is damaged.
    virtual std::optional<std::vector<UpdatePackage>> ReadUpdateBuffer(ByteSpan buffer) const = 0;
    virtual Bytes WriteUpdateBuffer(std::span<const UpdatePackage> packages) const = 0;
};

}  // namespace korvan
