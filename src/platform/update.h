// Update packages: how other programs of the suite change the keywords of a client who need not be open.
// They travel as a buffer of bytes, and two buffers laid end to end are one buffer. The same library
// reads the mapping files with which the suite's programs speak to the government services.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    // The client it was made for, as the client database knew them then: 0 and empty where the sender
    // did not say. A package that says is applied only to that client, whoever has the number now.
    int memberStamp = 0;
    std::string name = {};

    bool wantsSaveEvent() const { return kind >= 9 && kind <= 11; }
    bool operator==(const UpdatePackage&) const = default;
};

class UpdateLibrary {
public:
    virtual ~UpdateLibrary() = default;

    // Nothing when any part of the buffer is damaged.
    virtual std::optional<std::vector<UpdatePackage>> ReadUpdateBuffer(ByteSpan buffer) const = 0;
    virtual Bytes WriteUpdateBuffer(std::span<const UpdatePackage> packages) const = 0;

    // Parks the package in its family file, where the editor applies it when the family is next opened or
    // closed. False, parking nothing, when the file cannot take it.
    [[nodiscard]] virtual bool DeliverClientUpdate(const UpdatePackage& package) = 0;

    // A named value of a mapping file of the system folder ("zq1wef25"). Nothing when the file or the
    // value is absent. Some values are keys: they are never logged or shown.
    virtual std::optional<std::string> GetMappingVariable_FileLevel(std::string_view file,
                                                                    std::string_view name) const = 0;
};

// Gathers the changes to one client into a package, and delivers it on commit. A change before the start
// or after the commit is passed over.
class kwUpdater {
public:
    explicit kwUpdater(UpdateLibrary& library) : library_(library) {}

    [[nodiscard]] bool StartClientUpdate(int taxYear, int familyId, int clientId);
    // A keyword that names no occurrence, or the next keyword of the group opened last.
    void SetKeywordData(int keyword, std::string_view text, int code);
    // Opens an occurrence of the group that `keyword` starts, found by the code, or else a new one.
    void SetGroup(int keyword, int code, std::string_view text, bool rewritesKey, UpdateMode mode);
    [[nodiscard]] bool CommitClientUpdate();

    const UpdatePackage& package() const { return package_; }

private:
    UpdateLibrary& library_;
    UpdatePackage package_;
    bool started_ = false;
};

}  // namespace korvan
