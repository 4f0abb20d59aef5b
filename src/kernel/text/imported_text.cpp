/*
 * Turns an incoming text into its stored form: it is cut to the field, its entities are decoded,
 * and punctuation is laid in. Phone numbers go through the contact functions, and the other forms
 * through kLayouts, where form and incoming length together choose the row. Without a fitting row
 * the decoded text is returned, which covers Plain and a phone number that cannot be split.
 */
#include "kernel/text/imported_text.h"

#include <optional>

#include "kernel/text/contact.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

struct Entity {
    std::string_view spelling;
    char character;
};

constexpr Entity kNamedEntities[] = {{"&amp;", '&'}, {"&gt;", '>'}, {"&lt;", '<'}};

std::optional<Entity> LeadingEntity(std::string_view text) {
    for (const Entity& entity : kNamedEntities)
        if (text.starts_with(entity.spelling))
            return entity;
    if (!text.starts_with("&#") || CharAt(text, 5) != ';' || !IsAllDigits(text.substr(2, 3)))
        return std::nullopt;
    const int byte = TextToInt(text.substr(2, 3));
    // Codes below 128 are not decoded, so "&#065;" stays in the text as it is.
    if (byte < 128 || byte > 255)
        return std::nullopt;
    return Entity{text.substr(0, 6), static_cast<char>(byte)};
}

// In a layout '#' copies the next character of the text, '_' drops it, and anything else is inserted.
struct Layout {
    ImportedForm form;
    std::size_t length;
    std::string_view layout;
};

constexpr Layout kLayouts[] = {
    {ImportedForm::Sin, 9, "###-###-###"},         {ImportedForm::PostalCode, 6, "### ###"},
    {ImportedForm::Date, 8, "##-##-####"},         {ImportedForm::Date, 10, "##_-##_-####"},
    {ImportedForm::MonthAndYear, 6, "00-##-####"}, {ImportedForm::MonthAndYear, 7, "00-##_-####"},
    {ImportedForm::MonthAndYear, 8, "##-##-####"}, {ImportedForm::MonthAndYear, 10, "##_-##_-####"},
};

// With "##_-##_-####", the text "31/12/2005" loses its slashes and becomes "31-12-2005". Zeros in
// a layout are inserted like any other character: "122005" under "00-##-####" becomes
// "00-12-2005".
std::string LayOut(std::string_view text, std::string_view layout) {
    std::string result;
    std::size_t next = 0;
    for (const char c : layout) {
        if (c == '#')
            result += Substring(text, next++, 1);
        else if (c == '_')
            ++next;
        else
            result += c;
    }
    return result;
}

}  // namespace

std::string FormatImportedText(std::string_view text, ImportedForm form, ReturnType returnType, int taxYear,
                               std::size_t capacity) {
    // Cutting comes first, so an entity counts at its encoded length.
    std::string decoded = DecodeImportEntities(CopyBounded(text, capacity));
    if (form == ImportedForm::Phone)
        if (const PhoneNumber phone = SplitPhoneNumber(decoded, returnType, taxYear))
            return FormatPhoneNumber(phone);
    for (const Layout& row : kLayouts)
        if (row.form == form && row.length == text.size())
            return LayOut(decoded, row.layout);
    return decoded;
}

std::string DecodeImportEntities(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        // A character that begins no entity is treated as one of length 1, so every turn shortens
        // the text. Decoded characters are not read again: "&amp;lt;" gives "&lt;" and not "<".
        const Entity next = LeadingEntity(text).value_or(Entity{text.substr(0, 1), text.front()});
        decoded += next.character;
        text.remove_prefix(next.spelling.size());
    }
    return decoded;
}

}  // namespace korvan
