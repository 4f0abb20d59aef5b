// The return that is open in the editor: its values, whose it is, and what follows from the values
// (jurisdictions, fiscal period), together with the tables and settings that give them meaning.
//
// The kernel owns one. Rules read it through values(); see values.h for that vocabulary.
#pragma once

#include <cstdint>
#include <optional>

#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/setup/editor_settings.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/store/blocked_kw_set.h"
#include "kernel/store/current_client.h"
#include "kernel/store/family_facts.h"
#include "kernel/store/kwt.h"

namespace korvan {

class TopicTable;

// First and last day of a T2, T3 or T5013 return's fiscal period, as day numbers.
struct FiscalPeriod {
    int start = 0;
    int end = 0;
};

class TaxReturn final : public ReturnFacts {
public:
    // All five outlive the return, and the dictionary is already loaded.
    TaxReturn(const KernelGlobals& globals, const EditorSettings& settings,
              const KeywordDictionary& dictionary, const EnumerationTable& enumerations,
              const TopicTable& topics);

    KWT store;
    CurrentClient_t client;
    BlockedKwSet blocked;
    FiscalPeriod period;
    std::uint32_t jurisdictionMask = 0;  // see applicability/jurisdictions.h

    const KernelGlobals& globals() const { return globals_; }
    const EditorSettings& settings() const { return settings_; }
    const KeywordDictionary& dictionary() const { return store.dictionary(); }
    const EnumerationTable& enumerations() const { return enumerations_; }
    const TopicTable& topics() const { return topics_; }

    ReturnType returnType() const;
    int taxYear() const;
    int programVersion() const;
    Language language() const;

    Values values(int keyword) const { return store.values(keyword); }
    Values comparisonValues(int keyword) const { return store.values(keyword, Side::Comparison); }
    // The address of the value that owns a link.
    std::optional<tagKwDataIdx_s> owner(int linkId) const { return store.links().GetKwLinkOwner(linkId); }
    // The address of a keyword by number; its index is -1 when the catalogue lacks it.
    tagKwDataIdx_s address(int keyword, int occurrence = 1, int line = 1) const;

    // A Quebec resident's T1, or a Quebec trust's T3.
    bool IsQReturn() const override;
    std::uint32_t GetJurisdictionMask() const override { return jurisdictionMask; }
    bool IsJurisdictionSelected(int bit) const { return (jurisdictionMask >> (bit & 31) & 1) != 0; }
    // At the end of the tax year; 0 without a birth date.
    int GetClientAge() const;
    bool TopicHasData(int topicPos, Sides sides) const;

    // Until this is set the member has no partner and no related client.
    void SetFamilyFacts(FamilyFacts* family) { family_ = family; }
    const PartnerFacts& partner() const;
    bool CheckRelatedClientRecord(int clientId) const;

private:
    const KernelGlobals& globals_;
    const EditorSettings& settings_;
    const EnumerationTable& enumerations_;
    const TopicTable& topics_;
    FamilyFacts* family_ = nullptr;
};

// The base of a set of rules, so that they can say values(...) and taxYear() without ceremony.
class ReturnQueries {
public:
    explicit ReturnQueries(const TaxReturn& taxReturn) : return_(&taxReturn) {}

    const TaxReturn& taxReturn() const { return *return_; }
    Values values(int keyword) const { return return_->values(keyword); }
    std::optional<tagKwDataIdx_s> owner(int linkId) const { return return_->owner(linkId); }
    // The occurrence in which a linked row's owner stands; 0 without an owner.
    int ownerOccurrence(const KwDataItem& row) const {
        return owner(row.linkId).value_or(tagKwDataIdx_s{}).occurrence;
    }

    int taxYear() const { return return_->taxYear(); }
    int programVersion() const { return return_->programVersion(); }
    ReturnType returnType() const { return return_->returnType(); }
    bool isT1() const { return returnType() == ReturnType::T1; }
    bool isT2() const { return returnType() == ReturnType::T2; }
    bool isT3() const { return returnType() == ReturnType::T3; }
    bool isT5013() const { return returnType() == ReturnType::T5013; }
    bool isBusiness() const { return IsBusiness(returnType()); }

private:
    const TaxReturn* return_;
};

}  // namespace korvan
