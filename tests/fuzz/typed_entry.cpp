// What a preparer types on the entry line of a keyword: the fields are laid out for a keyword of the
// catalogue, as the entry line does, and each text is checked by the field's type. The input is two
// bytes that pick the keyword, then the text of the first field, then after a tab that of the second.
#include "editor/entry/entry_layout.h"
#include "editor/entry/entry_line_state.h"
#include "editor/entry/field_validation.h"
#include "fuzz_target.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/text/expression.h"

namespace korvan::fuzz {
namespace {

void Check(const EditorKernel& kernel, EntryField& field, std::string_view text) {
    if (field.format.type == DataType::None || !field.SetText(text))
        return;
    // With the questions that the preparer answers, and as a batch job checks it, without them.
    if (!ValidateFieldValue(kernel, field, Messages::Shown))
        static_cast<void>(ValidateFieldValue(kernel, field, Messages::Silent));
}

}  // namespace
}  // namespace korvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    if (size < 2)
        return 0;
    const std::string_view typed = AsText(fuzz::Input(data + 2, size - 2));
    static_cast<void>(EvaluateExpression(typed));

    test::TestReturn& editor = fuzz::Editor(ReturnType::T1);
    const KeywordDictionary& dictionary = editor.kernel.dictionary();
    const int kwIndex = (data[0] | data[1] << 8) % dictionary.size();
    EntryLineState state(false);
    LayOutEntryFields(editor.kernel, state, kwIndex);
    const std::size_t tab = typed.find('\t');
    fuzz::Check(editor.kernel, state.valueField, typed.substr(0, tab));
    if (tab != std::string_view::npos)
        fuzz::Check(editor.kernel, state.thirdField, typed.substr(tab + 1));
    editor.prompts.TakeShown();
    return 0;
}
