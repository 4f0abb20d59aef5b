/*
 * Turns the text of an imported value into the value and second text of a store entry, then puts
 * that entry in place of what stood at the address. StoreImportedValue picks one of three forms
 * from the keyword: a note, whose text goes into the note store; a main value with two columns; or
 * a single column, which also serves sub-values. The form is settled before the entry is replaced,
 * so a note that can't be stored leaves the old entry standing.
 */
#include "exchange/import/imported_store.h"

#include "editor/updates/imported_value.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/imported_text.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestNoteTitle = 50;
constexpr std::size_t kLongestSecondText = 127;

struct Texts {
    std::string value;
    std::string second = {};
};

// Drops a leading number and the blanks around it: " 99  Other" gives "Other". Text without such a
// number loses only its leading blanks.
std::string_view AfterLeadingNumber(std::string_view text) {
    text = TrimLeadingBlanks(text);
    return TrimLeadingBlanks(text.substr(LeadingDigits(text).size()));
}

// 0 stands for a keyword without a list, and the callers take it as having no free text.
int FreeTextCodeOf(const EditorKernel& kernel, int kwIndex) {
    const int list = kernel.dictionary()[kwIndex].enumeration;
    return list != 0 ? kernel.enumerations().GetEnumFreeTextCode(list) : 0;
}

// The value of a note keyword is the note's title; the text goes into the note.
std::optional<Texts> StoreNote(EditorKernel& kernel, int kwIndex, const KwDataItem* old,
                               std::string_view text) {
    CParaAccess& notes = kernel.notes();
    const KeywordDefinition& keyword = kernel.dictionary()[kwIndex];
    // A value that already names a note keeps its number, so the text goes into that same note and
    // not into a new one.
    const int number = old && old->integer() > 0 ? old->integer() : notes.GetFreeNoteNumber(keyword);
    const NoteId note = NoteOf(keyword, number);
    if (!notes.LoadText(note, CParaAccess::IfAbsent::Create) ||
        notes.StoreText(DecodeImportEntities(text), keyword.limits.width) == CParaAccess::Stored::Failed)
        return std::nullopt;
    return Texts{notes.GetTitle(note, kLongestNoteTitle)};
}

Texts TwoColumns(const EditorKernel& kernel, int kwIndex, int lineKey, std::string_view text) {
    const KeywordDictionary& dictionary = kernel.dictionary();
    const bool inUse = IsSecondColumnInUse(dictionary, kwIndex);
    const bool isCoded = inUse && dictionary.GetKeywordSubType(kwIndex) == DataType::Code;
    const int freeCode = isCoded ? FreeTextCodeOf(kernel, kwIndex) : 0;

    std::string second = lineKey != 0 ? std::to_string(lineKey) : "";
    // With free code 99 and no line key, "100 Other" splits into "100" and the free text "Other"
    // under 99, while "100 7" gives "100" and the plain code "7". A line key that isn't the free
    // code leaves the text whole, blanks included.
    if (const std::size_t blank = text.find(' ');
        blank != text.npos && (lineKey == 0 || lineKey == freeCode)) {
        const std::string_view rest = text.substr(blank + 1);
        text = text.substr(0, blank);
        if (lineKey != 0 || (freeCode != 0 && IsAllDigits(rest) && TextToInt(rest) == freeCode))
            second = MakeFreeTextValue(freeCode, AfterLeadingNumber(rest));
        else if (freeCode != 0 && !IsAllDigits(rest))
            second = MakeFreeTextValue(freeCode, rest);
        else
            second = rest;
    }
    second = second.substr(0, kLongestSecondText);
    // When the second column isn't in use, or no text is left, the code or description takes the
    // first place and the text the second.
    return inUse && !text.empty() ? Texts{std::string(text), second} : Texts{second, std::string(text)};
}

// A text that is no code of the list becomes the list's free text.
std::string WithFreeTextCode(int freeCode, int lineKey, std::string_view text) {
    std::string_view rest = TrimLeadingBlanks(text);
    const int code = TextToInt(rest);
    // With free code 99, "99 Other" is cut to "Other" here, because MakeFreeTextValue is handed
    // the code separately.
    if (code == freeCode && lineKey == 0) {
        rest = AfterLeadingNumber(rest);
        rest = TrimLeadingBlanks(rest.substr(rest.starts_with(kFreeTextMarker) ? 1 : 0));
    }
    // A nonzero number other than the free code passes unchanged unless the line key is the free
    // code; the list itself isn't consulted.
    const bool isFreeText = (code == 0 && !rest.empty()) || code == freeCode || lineKey == freeCode;
    return isFreeText ? MakeFreeTextValue(freeCode, rest) : std::string(text);
}

Texts OneColumn(const EditorKernel& kernel, int kwIndex, int lineKey, std::string_view text) {
    const bool isCoded = kernel.dictionary().GetKeywordDataType(kwIndex) == DataType::Code;
    const int freeCode = isCoded ? FreeTextCodeOf(kernel, kwIndex) : 0;
    const std::string value = freeCode != 0 ? WithFreeTextCode(freeCode, lineKey, text) : std::string(text);
    return {FormatImportedValue(kernel.taxReturn(), value, kwIndex)};
}

}  // namespace

KwDataItem* StoreImportedValue(EditorKernel& kernel, const tagKwDataIdx_s& at, int lineKey,
                               std::string_view text) {
    KWT& store = kernel.taxReturn().store;
    const KwDataItem* old = store.FindKwDataItem(at);

    std::optional<Texts> texts;
    if (kernel.dictionary().GetKeywordDataType(at.kwIndex) == DataType::Note)
        texts = StoreNote(kernel, at.kwIndex, old, text);
    else if (kernel.dictionary().HasKeywordSubType(at.kwIndex) && at.part == 0)
        texts = TwoColumns(kernel, at.kwIndex, lineKey, text);
    else
        texts = OneColumn(kernel, at.kwIndex, lineKey, text);
    if (!texts)
        return nullptr;
    // The old address carries the link, so that an owner keeps its rows.
    return store.ReplaceKwDataItem(old ? old->address() : at,
                                   {texts->value, texts->second, Origin::Loaded, old ? old->noteNumber : 0});
}

}  // namespace korvan
