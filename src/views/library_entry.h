// Where the host enters the library. It registers the editor once and opens it in its MDI area:
//
//     const EditorTemplate editorTemplate = InitEditorDLL(context);
//     std::unique_ptr<KeywordEditor> editor = editorTemplate.OpenDocument(mdiArea);
//     editor->document().SetCurrentClient(id);
//     editor->frame().ActivateFrame();
//
// Menus run and ask about commands through document().commands(). The host binds there, too, those of its
// own commands that have a button on the style bar.
#pragma once

#include <memory>

class QMdiArea;

namespace korvan {

class CCkwDoc;
class CCkwView;
class CMDI_FS_ChildWnd;
class Prompts;
struct EditorHostContext_t;

// One open editor: the document, its view and frame, its dialogs, and the features plugged into them. It
// must go before the MDI area does, and takes the frame with it. Nothing is saved then: ask
// CCkwDoc::SaveModified first.
class KeywordEditor {
public:
    // Starts the kernel, which reads the setup. The frame stays hidden until ActivateFrame. When
    // document().started() is false the preparer has been told why, and the editor opens nothing.
    KeywordEditor(EditorHostContext_t& host, QMdiArea& area);
    ~KeywordEditor();
    KeywordEditor(const KeywordEditor&) = delete;
    KeywordEditor& operator=(const KeywordEditor&) = delete;

    CCkwDoc& document() const;
    CCkwView& view() const;
    CMDI_FS_ChildWnd& frame() const;
    Prompts& prompts() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

class EditorTemplate {
public:
    explicit EditorTemplate(EditorHostContext_t& host) : host_(&host) {}

    [[nodiscard]] std::unique_ptr<KeywordEditor> OpenDocument(QMdiArea& area) const;

private:
    EditorHostContext_t* host_;
};

// Keeps the record's address, never a copy. Nothing starts until a document is opened.
[[nodiscard]] EditorTemplate InitEditorDLL(EditorHostContext_t& host);

}  // namespace korvan
