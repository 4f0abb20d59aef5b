// The token that the sign-in window hands over once the preparer has signed in to a CRA service.
//
// The window reports it as one line "token={...}" on its standard output, which only the editor reads; the
// token is the text between the first '{' and the first '}'. An empty token counts as none, so the wait
// goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

// Nothing unless the line is a token line with a token in it.
std::optional<std::string> ParseSignInToken(std::string_view line);

// Gathers what the window writes, in pieces as they arrive, into lines.
class SignInOutput {
public:
    // A line is read no further than this, as a window title was.
    static constexpr std::size_t kLongestLine = 1023;

    // The token, once a complete line holds one.
    std::optional<std::string> Take(std::string_view bytes);
    // The window has ended: its last line may lack the line break.
    std::optional<std::string> Finish();

private:
    std::optional<std::string> EndLine();

    std::string line_;
    bool cut_ = false;
};

}  // namespace korvan
