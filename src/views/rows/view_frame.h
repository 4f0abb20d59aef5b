// What the keyword view asks of the frame around it and of the frame's style bar. The class is its own
// do-nothing form, which serves a view that has no frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// The contents of the plan list or of the comparison list.
struct StyleBarList {
    struct Line {
        std::string text;
        int data = 0;  // the plan, or the comparison mode

        bool operator==(const Line&) const = default;
    };

    std::vector<Line> lines;
    std::optional<std::size_t> selected;
};

class ViewFrame {
public:
    virtual ~ViewFrame() = default;

    virtual void SetTitle(std::string_view /*title*/) {}
    // Only a frame that is shown at its normal size gives way.
    virtual void MinimizeEditor() {}
    // Shows the frame and makes it the active one.
    virtual void BringEditorForward() {}

    virtual void SetClientText(std::string_view /*name*/, std::string_view /*identifier*/) {}
    // The two lists meet above the view's column divider.
    virtual void LayoutControls(int /*splitX*/) {}
    virtual void SetPlanList(const StyleBarList& /*list*/) {}
    virtual void SetComparisonList(const StyleBarList& /*list*/) {}
};

}  // namespace korvan
