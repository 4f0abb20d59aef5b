/*
 * Connects the optional features to the hooks and commands of the document and the view, and
 * records how to disconnect each. The destructor runs those records, writing into the document and
 * the view, so both must still exist then.
 */
#include "views/editor_features.h"

#include "editor/document/ckw_doc.h"
#include "views/rows/ckw_view.h"

namespace korvan {

EditorFeatures::EditorFeatures(CCkwDoc& doc, CCkwView& view, const DialogContext& dialogs)
    : doc_(doc), view_(view), dialogs_(dialogs) {
    // One statements_ object serves three hooks. The features are members, so they are already
    // built when their addresses are handed out here.
    Plug(doc_.records().hooks.statements, statements_);
    Plug(doc_.features.statements, statements_);
    Plug(view_.features.statements, statements_);
    Plug(view_.features.comparison, exchange_);
    Plug(doc_.features.linkedImports, exchange_.linkedImports());
    Plug(doc_.features.government, government_);
    Plug(doc_.features.status, status_);
    Plug(doc_.features.listings, print_.listings());

    // The condition is a function, so it gives the state at the time of the call, not at binding.
    const auto loaded = [this] { return doc_.isLoaded(); };
    for (const Command print : {Command::PrintKeywords, Command::PrintKeywordListing})
        Bind(print, {[this] { print_.OnPrintKeywords(); }, loaded});
    Bind(Command::PrintPreview, {[this] { print_.OnPrintPreview(); }, loaded});
}

EditorFeatures::~EditorFeatures() {
    for (const auto& undo : undo_)
        undo();
}

void EditorFeatures::Bind(Command command, CommandTable::Handler handler) {
    doc_.commands().Bind(command, std::move(handler));
    undo_.emplace_back([this, command] { doc_.commands().Unbind(command); });
}

}  // namespace korvan
