// The choices of the interview setup: which topics the editor presents for the open client.
#pragma once

#include <vector>

namespace korvan {

class EditorKernel;

class InterviewTopics {
public:
    enum class State { Unticked, Ticked, HasData };

    struct Line {
        int position = 0;  // in the topic table
        State state = State::Unticked;
        bool isFixed = false;  // it has data, or needs document scanning that is not installed
    };

    // A new client, or one without a selection, starts with the office's default.
    explicit InterviewTopics(const EditorKernel& kernel);

    const std::vector<Line>& lines() const { return lines_; }
    // These leave the fixed lines as they are.
    void Tick(std::size_t line, bool ticked);
    void TickAll(bool ticked);

    void SaveAsDefault() const;
    // Rewrites the topic table's selection, which always includes the first topic.
    void Apply() const;

private:
    const EditorKernel& kernel_;
    std::vector<Line> lines_;
};

}  // namespace korvan
