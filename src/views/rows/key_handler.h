// What each key does, whether it was pressed in the view or handed back by an in-place editor.
#pragma once

#include "views/editors/editor_listener.h"

namespace korvan {

class CCkwDoc;
class CMsgTip;
class CRowView;
class FieldEditors;
class FieldEntry;
class KeywordLookup;
class RowActions;

class KeyHandler final : public EditorListener {
public:
    struct Targets {
        CCkwDoc& doc;
        CRowView& view;
        FieldEditors& editors;
        FieldEntry& entry;
        RowActions& actions;
        KeywordLookup& lookup;
        CMsgTip& tip;
    };

    explicit KeyHandler(const Targets& targets) : to_(targets) {}

    // False for a key that means nothing here.
    bool OnKeyPress(const QKeyEvent& event);

    void OnKeyActivity() override;
    void OnRefusedKey() override;
    void HandleEditorKey(const QKeyEvent& event) override;
    void HandleEditorCharacter(char character) override;
    void OnPresetLetter(char letter) override;
    void OnBrowse() override;
    void OnCodeListSelEndOk() override;
    void OnCodeListSelEndCancel() override;

private:
    bool OnKeyDown(const QKeyEvent& event);
    bool OnChar(char character);
    void OpenOrMoveOn(const QKeyEvent& event);

    const Targets to_;
};

}  // namespace korvan
