// The numbered messages of the suite's message file, in the editor's encoding.
//
// Most code asks the Messenger (prompts.h), which also serves the numbers that are host resources.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

class SysFileIn;

class MessageTextTable {
public:
    static constexpr std::size_t kLongestText = 80;
    // The numbers and bytes that the suite reserves after the file's texts; they bound a choice list.
    static constexpr int kSpareSlots = 300;
    static constexpr std::size_t kSpareBytes = 14000;

    // False when the file holds no sound message section.
    [[nodiscard]] bool LoadMessageTexts(const SysFileIn& file);

    int GetMessageTextCount() const { return static_cast<int>(texts_.size()); }
    bool contains(int number) const { return number >= 0 && number < GetMessageTextCount() + kSpareSlots; }
    // Empty for a number without a text.
    std::string_view text(int number) const;

private:
    std::vector<std::string> texts_;
};

}  // namespace korvan
