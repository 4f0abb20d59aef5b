// A system file: the container, then every table that the editor loads from it, and a look at each
// keyword, list, topic and index entry, since some tables are read only when asked. The checksum is set right
// before the tables are loaded, so that the fuzzer can get past it.
#include "platform/local/system_file.h"
#include "fuzz_target.h"
#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/message_text_table.h"
#include "kernel/catalogue/topic_table.h"
#include "platform/local/local_compression.h"
#include "views/dialogs/kw_index_reader.h"

namespace korvan::fuzz {
namespace {

// Offset of the four checksum bytes. What they cover starts right behind them, at offset 12.
constexpr std::size_t kChecksumAt = 8;

// Builds each table anew as a local and borrows only the host, globals and messenger from the
// editor, whose own tables stay as they are.
void LoadTables(const test::TestReturn& editor, const SysFileIn& file) {
    const EditorKernel& kernel = editor.kernel;
    MessageTextTable texts;
    // Runs two numbers past the count, so that a message number the file does not have is asked
    // for too.
    if (texts.LoadMessageTexts(file))
        for (int number = 0; number < texts.GetMessageTextCount() + 2; ++number)
            static_cast<void>(texts.text(number));

    for (const IndexKind kind : {IndexKind::Subject, IndexKind::FormLine, IndexKind::Form}) {
        const KwIndexReader index(file, kind);
        // The bound is inclusive: with 5 records, n = 5 asks for one past the last. The topic loop
        // and the first keyword loop below overrun by one in the same way.
        for (std::size_t n = 0; n <= index.size(); ++n)
            static_cast<void>(index.ReadRecord(n));
    }

    TopicTable topics(kernel.host(), kernel.globals().returnType);
    topics.LoadFromSystemFile(file);
    for (int position = 0; position <= topics.size(); ++position)
        static_cast<void>(topics.GetTopicName(position));

    const std::unique_ptr<KeywordDictionary> dictionary = KeywordDictionary::LoadKeywordDictionary(
        *kernel.host().keyword, file, kernel.globals(), kernel.messenger());
    // The lists are built against the dictionary, so without one nothing further can be loaded.
    if (!dictionary)
        return;
    for (int index = 0; index <= dictionary->size(); ++index) {
        static_cast<void>(dictionary->GetKeywordName(index));
        static_cast<void>(dictionary->ReadKeywordDescription(index));
        static_cast<void>(dictionary->GetKeywordSubFieldWidth(index));
        static_cast<void>(dictionary->GetLinkOwnersOfKeyword(index));
        static_cast<void>(dictionary->ApplicabilityFor(index, 1));
    }
    const std::unique_ptr<EnumerationTable> lists =
        EnumerationTable::LoadEnumerations(file, *dictionary, kernel.globals(), kernel.messenger());
    if (!lists)
        return;
    for (int n = 1; n < lists->size(); ++n)
        for (const EnumEntry& entry : lists->entries(n))
            static_cast<void>(lists->GetEnumEntryText(entry));
    // Reaches the lists by keyword instead of by number, and stops at the last keyword, unlike the
    // loop above.
    for (int index = 0; index < dictionary->size(); ++index)
        static_cast<void>(lists->AllowedEnumValues(index, 0));
}

}  // namespace
}  // namespace korvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    // Tried first as it came, so that the path of a wrong checksum is run too.
    static_cast<void>(DecodeSystemFile(fuzz::Input(data, size)));
    // The checksum ends at byte 12, and a shorter input has no room for it.
    if (size < fuzz::kChecksumAt + 4)
        return 0;
    Bytes bytes(data, data + size);
    const std::uint32_t checksum = LocalCompression().Crc32(Slice(bytes, fuzz::kChecksumAt + 4));
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11. The sum was taken over the bytes
    // behind this field, so writing it does not change what it should be.
    for (std::size_t n = 0; n < 4; ++n)
        bytes[fuzz::kChecksumAt + n] = static_cast<std::uint8_t>(checksum >> (8 * n));
    std::optional<SystemFileContent> content = DecodeSystemFile(bytes);
    // The temporary file object lives until LoadTables returns, so the readers that fetch a record
    // only when asked still have it.
    if (content)
        fuzz::LoadTables(fuzz::Editor(ReturnType::T1), LocalSysFile("ZQ1W1_26.ZQE", std::move(*content)));
    return 0;
}
