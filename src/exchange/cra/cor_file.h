// A corporation's ".cor" file, which the CRA's corporation data carries in base64, as the XML document
// from which its readable view is made.
//
// The file is text: a schedule header line "sss<GS>loop", and data lines "id value<GS>loop" whose id has
// three characters, or four in schedules 100, 101, 125 and 140. A data line beginning "EOD" ends it.
// The document is "KorvanDotCorT2Data" with a "Sch" per schedule, holding its "Line"s; lines before the
// first schedule stand under the root.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

class XmlDocument;

// Fills the empty document; false when the kit refuses an element.
[[nodiscard]] bool BuildCorFileDocument(std::string_view text, XmlDocument& document);

}  // namespace korvan
