/*
 * Keeps a working copy of the topic choices, so that ticking does not touch the kernel. The
 * constructor reads the topic table into lines_, and Tick and TickAll change only that copy.
 * SaveAsDefault writes it to the profile, and Apply to the topic table.
 */
#include "views/dialogs/interview_topics.h"

#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kScanningTopic = 409;

}  // namespace

InterviewTopics::InterviewTopics(const EditorKernel& kernel) : kernel_(kernel) {
    const TopicTable& topics = kernel.topics();
    const TaxReturn& taxReturn = kernel.taxReturn();
    const bool useDefault = taxReturn.client.isNew || !topics.selectionChanged();
    const bool canScan = kernel.host().utility->ZQScanDoc_Support() >= UtilityLibrary::kFullScanning;

    for (int position = 1; position < topics.size(); ++position) {
        const Topic& topic = *topics.GetItem(position);
        // The default adds to the topics already selected; it does not replace them.
        const bool ticked =
            topic.selected || (useDefault && topics.IsTopicIdSelected(topic.id, taxReturn.client.role));
        // Tested before the data, so without scanning support this topic stays fixed and unticked
        // even if it has data.
        if (topic.id == kScanningTopic && !canScan)
            lines_.push_back({position, State::Unticked, true});
        else if (taxReturn.TopicHasData(position, Sides::Current))
            lines_.push_back({position, State::HasData, true});
        else
            lines_.push_back({position, ticked ? State::Ticked : State::Unticked});
    }
}

void InterviewTopics::Tick(std::size_t line, bool ticked) {
    // at() throws for a line out of range, so the plain index below it is valid.
    if (!lines_.at(line).isFixed)
        lines_[line].state = ticked ? State::Ticked : State::Unticked;
}

void InterviewTopics::TickAll(bool ticked) {
    for (std::size_t line = 0; line < lines_.size(); ++line)
        Tick(line, ticked);
}

// Ticked topics 12 and 40 are stored as "12, 40". Topics shown for their data are left out, and no
// ticks at all store an empty text.
void InterviewTopics::SaveAsDefault() const {
    const TopicTable& topics = kernel_.topics();
    std::string ids;
    for (const Line& line : lines_)
        if (line.state == State::Ticked)
            ids += (ids.empty() ? "" : ", ") + std::to_string(topics.GetItem(line.position)->id);
    kernel_.host().application->WriteProfileString(kEditorSection,
                                                   topics.ProfileKey(kernel_.taxReturn().client.role), ids);
}

void InterviewTopics::Apply() const {
    TopicTable& topics = kernel_.topics();
    topics.ClearSelection();
    for (const Line& line : lines_)
        if (line.state == State::Ticked)
            topics.SetSelected(line.position, true);
    // Comes after the clearing and the loop, so position 1 is selected whatever its line says.
    topics.SetSelected(1, true);
}

}  // namespace korvan
