#include "records/upgrade/readers.h"

#include "records/stream/keyword_writer.h"
#include "records/upgrade/kw_rdr_t1.h"
#include "records/upgrade/kw_rdr_t3.h"
#include "records/upgrade/kw_rdr_t5013.h"

namespace korvan {
namespace {

// A corporation stores a long name in pieces.
class KwRdrT2 final : public KwRdr {
public:
    using KwRdr::KwRdr;

protected:
    void ConvertKeyword(int keyword) override {
        if (keyword == kw::LastName)
            JoinLongName();
        else if (IsOneOf(keyword, kSecondNamePiece, kThirdNamePiece))
            DeleteCurrent();
    }
};

}  // namespace

std::unique_ptr<KwRdr> MakeKeywordReader(const ReaderSetup& setup, KeywordStream stored) {
    switch (setup.taxReturn.returnType()) {
    case ReturnType::T2: return std::make_unique<KwRdrT2>(setup, std::move(stored));
    case ReturnType::T3: return std::make_unique<KwRdrT3>(setup, std::move(stored));
    case ReturnType::T5013: return std::make_unique<KwRdrT5013>(setup, std::move(stored));
    case ReturnType::T1: break;
    }
    return std::make_unique<KwRdrT1>(setup, std::move(stored));
}

}  // namespace korvan
