// Reads the keyword indexes of the system file: entries, each with the keywords that it points to.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace korvan {

class SysFileIn;

// The numbers are those of the host's drill-down requests.
enum class IndexKind { Subject = 20, FormLine = 21, Form = 22, Alphabetical = 23 };

struct KwIndexRecord {
    struct Keyword {
        int number = 0;
        bool secondary = false;

        bool operator==(const Keyword&) const = default;
    };

    // A record that stops short, or claims more keywords than it holds, gives what is there.
    static KwIndexRecord Parse(ByteSpan bytes, int fileVersion);

    std::string text;
    std::string description;
    std::vector<Keyword> keywords;
};

class KwIndexReader {
public:
    // The file outlives the reader. The alphabetical index has no records.
    KwIndexReader(const SysFileIn& file, IndexKind kind);

    std::size_t size() const { return records_.size(); }
    // Empty past the last.
    KwIndexRecord ReadRecord(std::size_t n) const;

private:
    std::vector<ByteSpan> records_;
    int version_;
};

}  // namespace korvan
