#include "exchange/cra/sign_in_token.h"

namespace korvan {

std::optional<std::string> ParseSignInToken(std::string_view line) {
    constexpr std::string_view kStart = "token={";
    if (!line.starts_with(kStart))
        return std::nullopt;
    const std::size_t open = line.find('{');
    const std::size_t close = line.find('}', open);
    if (close == std::string_view::npos || close == open + 1)
        return std::nullopt;
    return std::string(line.substr(open + 1, close - open - 1));
}

std::optional<std::string> SignInOutput::Take(std::string_view bytes) {
    for (const char byte : bytes) {
        if (byte == '\n') {
            if (std::optional<std::string> token = EndLine())
                return token;
        } else if (line_.size() < kLongestLine) {
            line_ += byte;
        } else {
            cut_ = true;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SignInOutput::Finish() {
    return EndLine();
}

std::optional<std::string> SignInOutput::EndLine() {
    if (!line_.empty() && line_.back() == '\r' && !cut_)
        line_.pop_back();
    std::optional<std::string> token = ParseSignInToken(line_);
    line_.clear();
    cut_ = false;
    return token;
}

}  // namespace korvan
