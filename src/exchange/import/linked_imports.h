// Fills a table that describes another client of the office from that client's own return, and an
// adjustment from the difference between a return as it was filed and as it stands.
//
// The values land in the open return like any edit. However an import ends, the rows are rebuilt and the
// selection returns to the table. A client whom the user may not see counts as unknown.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/document/document_features.h"

namespace korvan {

class CCkwDoc;
struct tagKwDataIdx_s;

enum class LinkedTable { RelatedPartyT1, Rc65, OtherDependant, DisabilityCertificate, RelatedPartyT2 };

// What the preparer confirms before the values are taken.
struct LinkedClientSummary {
    std::string typedNumber;
    std::string client;
    std::string sourceName;
    std::string sourceDate;
    std::string currentName;
    std::string currentDate;
};

class LinkedImportDialogs {
public:
    // Judges a typed number, and explains a refusal. The dialog stays open until it agrees.
    using NumberCheck = std::function<bool(std::string_view typed)>;

    virtual ~LinkedImportDialogs() = default;

    virtual std::optional<std::string> AskClientNumber(LinkedTable table, std::string_view preset,
                                                       const NumberCheck& accepts) = 0;
    virtual bool ConfirmLinkedClient(LinkedTable table, const LinkedClientSummary& summary) = 0;
    virtual bool ConfirmAdjustment(ReturnType type, std::string_view explanation) = 0;
};

class LinkedClientImports final : public LinkedImports {
public:
    LinkedClientImports(CCkwDoc& doc, LinkedImportDialogs& dialogs) : doc_(doc), dialogs_(dialogs) {}

    void ImportRelatedPartyT1(int occurrence) override { Import(LinkedTable::RelatedPartyT1, occurrence); }
    void ImportRelatedPartyT2(int occurrence) override { Import(LinkedTable::RelatedPartyT2, occurrence); }
    void ImportRc65(int occurrence) override { Import(LinkedTable::Rc65, occurrence); }
    void ImportOtherDependant(int occurrence) override { Import(LinkedTable::OtherDependant, occurrence); }
    void ImportDisabilityCertificate(int occurrence) override {
        Import(LinkedTable::DisabilityCertificate, occurrence);
    }
    // Mode 1 is the federal adjustment, 2 the Quebec one.
    void ImportT1Adjustment(int occurrence, int mode) override;

private:
    void Import(LinkedTable table, int occurrence);
    void ReturnTo(const tagKwDataIdx_s& position);

    CCkwDoc& doc_;
    LinkedImportDialogs& dialogs_;
};

}  // namespace korvan
