#include "platform/keyword.h"

#include <fmt/format.h>

namespace korvan {

std::string KeywordFileName(ReturnType type, int programYear, Language language) {
    return fmt::format("ZQ{}W1_{:02}.ZQ{}", static_cast<int>(type), programYear % 100,
                       static_cast<char>(language));
}

std::string MessageFileName(Language language) {
    return fmt::format("ZQW2.ZQ{}", static_cast<char>(language));
}

}  // namespace korvan
