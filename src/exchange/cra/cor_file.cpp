/*
 * Turns the text of a ".cor" file into an XML document in one pass, line by line.
 * BuildCorFileDocument cuts and sorts the lines, Split parts each at its separators, and
 * CorDocument writes the elements while remembering the current schedule, which decides how long
 * the line ids are. The first element refused ends the work with false and leaves the document
 * partly filled.
 */
#include "exchange/cra/cor_file.h"

#include <algorithm>
#include <array>

#include "platform/xml.h"

namespace korvan {
namespace {

constexpr char kSeparator = '\x1D';
constexpr std::size_t kShortestLine = 3;
constexpr std::size_t kScheduleIdLength = 3;
constexpr std::array<std::string_view, 4> kLongIdSchedules = {"100", "101", "125", "140"};

struct Fields {
    std::string_view first;
    std::string_view second;
    bool separated = false;
};

// Anything after a second separator is dropped. `separated` tells a line with an empty second
// field from one without a separator.
Fields Split(std::string_view line) {
    const std::size_t separator = line.find(kSeparator);
    if (separator == std::string_view::npos)
        return {line};
    std::string_view rest = line.substr(separator + 1);
    return {line.substr(0, separator), rest.substr(0, rest.find(kSeparator)), true};
}

class CorDocument {
public:
    explicit CorDocument(XmlDocument& document) : document_(document) {}

    bool Start() { return document_.AddElem("KorvanDotCorT2Data"); }

    bool Schedule(std::string_view id, std::string_view loop) {
        // Steps out of the previous schedule first; otherwise the new one would be nested inside
        // it.
        if (inSchedule_ && !document_.OutOfElem())
            return false;
        schedule_ = std::string(id);
        inSchedule_ = document_.AddChildElem("Sch") && document_.IntoElem();
        return inSchedule_ && document_.AddChildElem("SchId", id) &&
               document_.AddChildElem("SchLoopId", loop);
    }

    bool Line(std::string_view field, std::string_view loop, bool hasLoop) {
        const bool longId = std::ranges::find(kLongIdSchedules, schedule_) != kLongIdSchedules.end();
        // The value is whatever follows the id: "8299500" gives 8299 and 500 in schedule 125, but
        // 829 and 9500 in schedule 8. The length is capped at the field's own, since substr throws
        // when it starts past the end.
        const std::size_t idLength = std::min(field.size(), longId ? std::size_t{4} : std::size_t{3});
        return document_.AddChildElem("Line") && document_.IntoElem() &&
               document_.AddChildElem("LineID", field.substr(0, idLength)) &&
               document_.AddChildElem("LineValue", field.substr(idLength)) &&
               (!hasLoop || document_.AddChildElem("LineLoopId", loop)) && document_.OutOfElem();
    }

private:
    XmlDocument& document_;
    std::string schedule_;
    bool inSchedule_ = false;
};

}  // namespace

bool BuildCorFileDocument(std::string_view text, XmlDocument& document) {
    CorDocument cor(document);
    if (!cor.Start())
        return false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Then end is npos, and end + 1 would wrap round to 0
        // and read the same text for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Removed before the length test, so a carriage return does not count towards the three
        // characters.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() < kShortestLine)
            continue;

        const Fields fields = Split(line);
        // Only a separator after exactly three characters makes a schedule header; a data line has
        // its value there too and so is longer.
        if (fields.separated && fields.first.size() == kScheduleIdLength) {
            if (!cor.Schedule(fields.first, fields.second))
                return false;
            continue;
        }
        if (fields.first.starts_with("EOD"))
            break;
        if (!cor.Line(fields.first, fields.second, fields.separated))
            return false;
    }
    return true;
}

}  // namespace korvan
