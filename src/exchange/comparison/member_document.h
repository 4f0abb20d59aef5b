// A document that a government service delivered for a member, as a member record keeps it: the text and
// its NUL. The download modes read the last one and store a new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/cra/transfer_params.h"
#include "platform/transfer.h"
#include "platform/types.h"
#include "records/stream/keyword_stream.h"

namespace korvan {

class CFamFile;
class EditorKernel;
class CFamMemAllData;
class FlatLibrary;

// Up to the first NUL; empty when the record is absent or unreadable.
std::string ReadMemberDocument(const CFamMemAllData& member, int record);

// Through a family object of its own, committed at once, so that nothing else that the open family has
// staged goes with it. False when it could not be stored.
[[nodiscard]] bool StoreMemberDocument(FlatLibrary& flat, const CFamFile& open, int clientId, int record,
                                       std::string_view document);

// Whom a member's document is for, as the transfer library's parameters and its messages name them.
struct DocumentMember {
    std::string province;                  // two characters of the permanent record's header
    std::optional<TransferPerson> person;  // only while the member's identity is that client's
    int sin = 0;                           // likewise
};
DocumentMember DescribeDocumentMember(const CFamFile& family, int clientId);

// A member's document of 2020 or later as the transfer library converts it, reduced in place first when
// `reduce` is set. A document still too large for the editor converts to nothing. `setAside`, with the
// member's SIN, tells the preparer of slips that the library put in a CSV file instead.
TransferStream ImportMemberDocument(const EditorKernel& kernel, const CFamFile& family, int clientId,
                                    TransferSection section, std::string& document, bool reduce,
                                    const Phrase* setAside);

// The keywords of a conversion; nothing when it failed. One that gave no keyword says so with the string
// `emptyString`.
std::optional<KeywordStream> ConvertedKeywords(const EditorKernel& kernel, const TransferStream& converted,
                                               int emptyString);

// Each "<?xml version="1.0" encoding="utf-8"?>" becomes as many blanks, so the text keeps its length.
void BlankXmlDeclarations(std::string& document);

}  // namespace korvan
