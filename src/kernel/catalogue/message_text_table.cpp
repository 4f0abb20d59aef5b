/*
 * Unpacks the message section of the system file into a vector of texts and looks them up by
 * number; a failed load keeps the earlier texts.
 */
#include "kernel/catalogue/message_text_table.h"

#include "platform/bytes.h"
#include "platform/keyword.h"

namespace korvan {

bool MessageTextTable::LoadMessageTexts(const SysFileIn& file) {
    ByteReader reader(file.Section(SysSection::Messages).value_or(ByteSpan{}));
    const std::size_t poolSize = reader.u16();
    std::vector<std::string> texts(reader.u16());
    const ByteSpan pool = reader.bytes(poolSize);
    // Position 0 means that the number has no text, so its string stays empty.
    for (std::string& text : texts)
        if (const std::size_t position = reader.u16(); position != 0)
            text = OemToAnsi(LoadTextAt(pool, position, kLongestText));
    if (!reader.ok())
        return false;
    texts_ = std::move(texts);
    return true;
}

std::string_view MessageTextTable::text(int number) const {
    // A negative number turns into a huge unsigned one, which the comparison below rejects too.
    const auto slot = static_cast<std::size_t>(number);
    return slot < texts_.size() ? std::string_view(texts_[slot]) : std::string_view{};
}

}  // namespace korvan
