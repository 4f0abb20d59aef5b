/*
 * Chooses the reader for a return's type and runs stored bytes through it into a new stream,
 * without the deleted records.
 */
#include "records/upgrade/readers.h"

#include <tuple>

#include "records/upgrade/kw_rdr_t1.h"
#include "records/upgrade/kw_rdr_t2.h"
#include "records/upgrade/kw_rdr_t3.h"
#include "records/upgrade/kw_rdr_t5013.h"

namespace korvan {

std::unique_ptr<KwRdr> MakeKeywordReader(const ReaderSetup& setup, KeywordStream stored) {
    switch (setup.taxReturn.returnType()) {
    case ReturnType::T2: return std::make_unique<KwRdrT2>(setup, std::move(stored));
    case ReturnType::T3: return std::make_unique<KwRdrT3>(setup, std::move(stored));
    case ReturnType::T5013: return std::make_unique<KwRdrT5013>(setup, std::move(stored));
    // T1 leaves the switch instead of returning, so a value outside the enumerators also gets the
    // T1 reader.
    case ReturnType::T1: break;
    }
    return std::make_unique<KwRdrT1>(setup, std::move(stored));
}

KeywordStream UpgradeKeywordStream(const ReaderSetup& setup, ByteSpan stored, std::vector<int>* collected) {
    const std::unique_ptr<KwRdr> reader = MakeKeywordReader(setup, KeywordStream(stored));
    KeywordStream read;
    // The callback never stops the reading, so the result is true each time and can be ignored.
    std::ignore = ReadKeywordRecords(*reader, collected, [&](const KwRecordBuf& record) {
        if (record.keyword != kDeletedRecord)
            read.Append(record.keyword, record.text);
        return true;
    });
    return read;
}

}  // namespace korvan
