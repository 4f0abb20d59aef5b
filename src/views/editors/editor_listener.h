// What the in-place editors hand back to the view: whatever is not typing.
#pragma once

class QKeyEvent;

namespace korvan {

class EditorListener {
public:
    virtual ~EditorListener() = default;

    // Before any key is acted upon.
    virtual void OnKeyActivity() = 0;
    virtual void OnRefusedKey() = 0;

    // A key that ends the field or moves away from it.
    virtual void HandleEditorKey(const QKeyEvent& event) = 0;
    // A character that is a command: ditto, a mark, or the first letter of a keyword's name.
    virtual void HandleEditorCharacter(char character) = 0;
    virtual void OnPresetLetter(char letter) = 0;
    // The field's own dialog was asked for.
    virtual void OnBrowse() = 0;
    virtual void OnCodeListSelEndOk() = 0;
    virtual void OnCodeListSelEndCancel() = 0;
};

}  // namespace korvan
