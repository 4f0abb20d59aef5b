/*
 * Builds one editor out of its parts and hands out references to them. OpenDocument passes the
 * host, whose address the template keeps, to a KeywordEditor, and that creates Parts, whose
 * members are built in the order they are declared. The features come last, and only for a
 * document that has started.
 */
#include "views/library_entry.h"

#include <QMdiArea>
#include <optional>

#include "editor/document/ckw_doc.h"
#include "views/child_frame.h"
#include "views/dialogs/document_windows.h"
#include "views/dialogs/view_windows.h"
#include "views/dialogs/window_prompts.h"
#include "views/editor_features.h"
#include "views/rows/ckw_view.h"

namespace korvan {

// Each member may use those above it, for as long as it lives.
struct KeywordEditor::Parts {
    Parts(EditorHostContext_t& host, QMdiArea& area)
        : context{.parent = &area, .utility = host.utility},
          prompts(context),
          documentDialogs(context),
          doc(host, prompts, documentDialogs),
          viewDialogs(context, doc),
          view(new CCkwView(doc, viewDialogs)),
          frame(host, doc, *view) {
        // The language comes from the kernel, which exists only once doc is built, so the context
        // is completed here, before the features receive it.
        context.language = doc.kernel().globals().language;
        prompts.SetMessageWindow(view);
        area.addSubWindow(&frame);
        if (doc.started())
            features.emplace(doc, *view, context);
    }
    // This runs before the members go. The view is destroyed with the frame, while prompts lives
    // longer and must not keep pointing to it.
    ~Parts() { prompts.SetMessageWindow(nullptr); }

    DialogContext context;
    WindowPrompts prompts;
    DocumentWindows documentDialogs;
    CCkwDoc doc;
    ViewWindows viewDialogs;
    CCkwView* view;  // the frame's
    CMDI_FS_ChildWnd frame;
    // Empty when the document did not start. As the last member it is destroyed first, while the
    // document and the view still exist.
    std::optional<EditorFeatures> features;
};

KeywordEditor::KeywordEditor(EditorHostContext_t& host, QMdiArea& area)
    : parts_(std::make_unique<Parts>(host, area)) {}

// Defined here because unique_ptr needs the complete Parts to delete it.
KeywordEditor::~KeywordEditor() = default;

CCkwDoc& KeywordEditor::document() const {
    return parts_->doc;
}

CCkwView& KeywordEditor::view() const {
    return *parts_->view;
}

CMDI_FS_ChildWnd& KeywordEditor::frame() const {
    return parts_->frame;
}

Prompts& KeywordEditor::prompts() const {
    return parts_->prompts;
}

std::unique_ptr<KeywordEditor> EditorTemplate::OpenDocument(QMdiArea& area) const {
    return std::make_unique<KeywordEditor>(*host_, area);
}

EditorTemplate InitEditorDLL(EditorHostContext_t& host) {
    return EditorTemplate(host);
}

}  // namespace korvan
