// The family member who is open in the editor: who it is, what the load learned, where the editor
// stands, and the flags that edits, checks and saves pass to each other.
//
// A default-made record is the state before a client is opened.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/store/kw_data_idx.h"
#include "platform/types.h"

namespace korvan {

enum class MemberRole { None = 0, Head = 1, Spouse = 2, HeadsDependant = 3, SpousesDependant = 4 };

// What has been edited since the last save. Tracked keywords are those that the catalogue flags so.
struct ChangeBits {
    bool yearTracked = false;
    bool yearData = false;
    bool permanentTracked = false;
    bool permanentData = false;

    bool anyData() const { return yearData || permanentData; }
};

struct CurrentClient_t {
    int familyId = 0;
    int clientId = 0;  // 0 when no client is open
    int plan = 0;      // 0 is the return itself
    int headId = 0;
    int spouseId = 0;
    int spouseIdCopy = 0;  // the family's spouse, for a T1 member who records no partner
    MemberRole role = MemberRole::None;
    bool singleMember = false;

    // From the permanent record.
    int memberStamp = 0;
    int saveCount = 0;
    int sinNumber = 0;
    int kw701Code = 0;
    char kw702 = 0;
    Language language = Language::English;
    std::string partnerName;
    std::string officeCode;

    // From the load.
    bool isNew = false;      // it had never been saved
    bool firstOpen = false;  // the year record held no editor position
    bool localDataDropped = false;
    std::uint8_t statusFlags = 0;
    std::int64_t openTime = 0;

    tagKwDataIdx_s firstRowPos;
    tagKwDataIdx_s activeRowPos;
    tagKwDataIdx_s currentLocation = kNoLocation;

    // Edits and saves.
    ChangeBits changeBits;
    bool modified = false;
    bool saveNeeded = false;  // even without edits
    bool savedOnce = true;
    int saveCounter = 0;  // since it was opened
    bool statusCodesEdited = false;
    bool statusRuleFlag = false;
    bool dataChangeNotified = false;
    bool entryTriggerFlag = false;
    bool filedChangeConfirmed = false;
    bool pluginSavePending = false;

    // The data checks.
    bool recheckNeeded = true;
    bool checksHaveRun = false;
    bool checkClean = false;  // no errors before the last save
    bool doubleEntryMismatch = false;
    std::vector<int> listed;  // the warnings that the user has been shown, by message

    static constexpr std::size_t kMostListed = 29;

    bool IsListedDiagnostic(int message) const { return std::ranges::count(listed, message) > 0; }
    void AddListedDiagnostic(int message) {
        if (listed.size() < kMostListed && !IsListedDiagnostic(message))
            listed.push_back(message);
    }
    void ClearListedDiagnostics() { listed.clear(); }
};

}  // namespace korvan
