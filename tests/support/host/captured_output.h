// What a terminal would have shown of a batch job.
#pragma once

#include <cstdio>
#include <string>

namespace korvan::test {

// Lends a temporary file to code that prints to a FILE*, and reads it back as text. The object
// owns the file and closes it, which is why it cannot be copied.
class CapturedOutput {
public:
    CapturedOutput() : file_(std::tmpfile()) {}
    ~CapturedOutput() { std::fclose(file_); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::FILE* file() const { return file_; }
    std::string text() const {
        std::fflush(file_);
        // Back to the first byte, so a second call returns the earlier output too.
        std::rewind(file_);
        std::string text;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace korvan::test
