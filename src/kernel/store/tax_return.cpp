/*
 * Ties the open return's store to the tables and settings it is read with, and answers questions
 * about the return as a whole. The plain facts come from the globals on each call, the
 * jurisdiction and age tests read the store through values(), and questions about relatives go to
 * the family facts if they have been set.
 */
#include "kernel/store/tax_return.h"

#include "kernel/catalogue/topic_table.h"
#include "kernel/store/positions.h"

namespace korvan {

TaxReturn::TaxReturn(const KernelGlobals& globals, const EditorSettings& settings,
                     const KeywordDictionary& dictionary, const EnumerationTable& enumerations,
                     const TopicTable& topics)
    : store(dictionary),
      globals_(globals),
      settings_(settings),
      enumerations_(enumerations),
      topics_(topics) {}

ReturnType TaxReturn::returnType() const {
    return globals_.returnType;
}

int TaxReturn::taxYear() const {
    return globals_.taxYear;
}

int TaxReturn::programVersion() const {
    return globals_.programVersion;
}

Language TaxReturn::language() const {
    return globals_.language;
}

tagKwDataIdx_s TaxReturn::address(int keyword, int occurrence, int line) const {
    return InitKwDataIdx(dictionary().FindKeywordIndex(keyword).value_or(-1), occurrence, line);
}

bool TaxReturn::IsQReturn() const {
    return (returnType() == ReturnType::T1 && values(kw::Province).integer() == 1) ||
           (returnType() == ReturnType::T3 && values(kw::TrustProvince).integer() == 2);
}

int TaxReturn::GetClientAge() const {
    const Values birthDate = values(kw::BirthDate);
    // Whole years only, whatever the birthday: born in 1960, the client is 64 for tax year 2024.
    // Without the test a missing date would count as year 0 and give an age of 2024.
    return birthDate.hasValue() ? taxYear() - birthDate.year() : 0;
}

bool TaxReturn::TopicHasData(int topicPos, Sides sides) const {
    const Topic* topic = topics_.GetItem(topicPos);
    // The topic's end index is one past its last keyword, while the range names the last itself:
    // 10 and 13 become 10 to 12.
    return topic && RangeHasData(store, {topic->firstIndex, topic->endIndex - 1}, sides);
}

const PartnerFacts& TaxReturn::partner() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const PartnerFacts kNoPartner;
    return family_ ? family_->LoadPartnerFacts() : kNoPartner;
}

bool TaxReturn::CheckRelatedClientRecord(int clientId) const {
    return family_ && family_->CheckRelatedClientRecord(clientId);
}

}  // namespace korvan
