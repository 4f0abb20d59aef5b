// Lets the preparer tick the topics of the interview, and shows each topic's keywords.
#pragma once

#include "views/dialogs/dialog.h"
#include "views/dialogs/interview_topics.h"
#include "views/dialogs/keyword_index.h"

class QListWidget;

namespace korvan {

class CKwIndexListBox;

class CInterviewSetupDlg final : public Dialog {
public:
    CInterviewSetupDlg(const DialogContext& context, const EditorKernel& kernel);

    void accept() override;

private:
    void AddTopicColumn(QVBoxLayout& column);
    void AddKeywordColumn(QVBoxLayout& column);
    void ShowTicks();
    void ShowKeywords();

    const EditorKernel& kernel_;
    InterviewTopics topics_;
    KeywordIndex index_;
    QListWidget* topicList_ = nullptr;
    CKwIndexListBox* keywords_ = nullptr;
};

}  // namespace korvan
