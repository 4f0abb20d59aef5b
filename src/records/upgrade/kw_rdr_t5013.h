// Upgrades the stored data of a partnership.
#pragma once

#include "records/upgrade/rule_reader.h"

namespace korvan {

class KwRdrT5013 final : public RuleReader {
public:
    using RuleReader::RuleReader;

private:
    void ScanKeyword(int keyword) override;
    void ConvertKeyword(int keyword) override;
};

}  // namespace korvan
