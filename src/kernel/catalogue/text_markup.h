// The markup that descriptions and list entries may hold.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

// Whether a text keeps its "<Q ... />" parts, which concern Quebec returns only.
enum class QuebecParts : bool { Drop, Keep };
constexpr QuebecParts KeepQuebecIf(bool quebecReturn) {
    return quebecReturn ? QuebecParts::Keep : QuebecParts::Drop;
}

// Both take a text as the system file stores it and give it as it is shown, in the editor's encoding.
std::string RenderDescription(std::string_view stored, int taxYear, QuebecParts quebec);
std::string RenderEntryText(std::string_view stored, int year, QuebecParts quebec);

}  // namespace korvan
