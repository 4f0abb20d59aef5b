// The editor's commands. Menus, toolbars and accelerators know a command only by its number, and ask the
// one CommandTable whether it is available and to run it. The document and the view each bind their own;
// a command that nobody has bound is disabled.
#pragma once

#include <functional>
#include <map>

namespace korvan {

enum class Command : int {
    // The client
    NewClient = 33069,
    FileSave = 33066,
    SaveAndNotify = 33098,
    FileSaveAndClose = 32777,
    FileCloseWithoutSaving = 32774,
    OtherFamilyMember = 33077,
    ViewSpouse = 33148,
    StatusReport = 32816,
    KeywordsVerified = 33084,
    Warnings = 33054,
    PrintKeywords = 32919,
    PrintKeywordListing = 32931,
    PrintPreview = 57609,

    // Plans
    Production = 33113,
    PlanA,
    PlanB,
    PlanC,
    PlanD,
    PlanE,
    PlanF,
    DeletePlans = 33097,

    // Financial statements
    ImportGifi = 33146,
    GifiKeywords = 33147,

    // Keywords
    AddKeyword = 33067,
    KeywordIndex = 32864,  // the status report while no view has bound it
    FindKeyword = 57636,
    KeywordDetails = 33107,
    KeywordInOtherLanguage = 33105,
    BringEditorForward = 32854,

    // The active value
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    Ditto = 32849,
    DeleteRow = 33036,
    LetterPresets = 33104,
    SubFields = 32850,
    EqualsMark = 32851,
    QuestionMark = 33300,
    EditNote = 33050,
    RemoveNote = 33051,

    // Marked values
    ToggleMark = 32845,
    MarkRangeStart = 32846,
    MarkRangeEnd = 32847,
    MarkCaretValues = 33037,
    ClearMarks = 32789,
    DeleteMarked = 33038,
    MergeComparison = 32848,

    // What is shown
    ToggleExpansion = 32856,
    Collapse = 32857,
    CollapseAllTopics = 33218,
    InterviewSetup = 33211,
    DarurOravuMode = 33212,
    ZoomReset = 33068,
    ZoomIn = 32902,
    ZoomOut = 32905,

    Help = 33072,
    KeywordHelp = 32863,
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

class CommandTable {
public:
    struct Handler {
        std::function<void()> run;
        std::function<bool()> enabled = {};  // always, when not given
        std::function<bool()> checked = {};  // never, when not given
    };

    // A later binding replaces an earlier one.
    void Bind(Command command, Handler handler);
    void Unbind(Command command);

    CommandState stateOf(Command command) const;
    // False, with nothing done, when the command is disabled.
    bool Run(Command command);

private:
    std::map<Command, Handler> handlers_;
};

}  // namespace korvan
