// Upgrades the stored data of a trust.
#pragma once

#include "records/upgrade/rule_reader.h"

namespace korvan {

class KwRdrT3 final : public RuleReader {
public:
    using RuleReader::RuleReader;

private:
    void BeginSection(int firstKeyword) override;
    void ScanKeyword(int keyword) override;
    void ReadOther() override;
    void ConvertKeyword(int keyword) override;
};

}  // namespace korvan
