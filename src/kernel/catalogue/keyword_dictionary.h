// The keyword catalogue of the open return type, in the open language. It does not change once loaded.
//
// Keywords are addressed by catalogue index, from 1 to size() - 1. Every lookup accepts any index: a
// bad one reads as a stand-alone keyword with number 0 that can hold no value. Texts come back in the
// editor's encoding.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/catalogue/box_reference.h"
#include "kernel/catalogue/keyword_definition.h"
#include "kernel/catalogue/text_markup.h"

namespace korvan {

class Messenger;
struct KernelGlobals;

// A slip keyword's description may name two boxes: the federal slip's, then the Quebec slip's.
enum class BoxChoice { First, Second };

struct BoxReference {
    std::string text;
    bool provincial = false;
};

struct KeywordText {
    std::string name;
    std::string description;
};

struct SubFieldWidth {
    int width = 0;
    bool variable = false;  // a code or an integer
};

class KeywordDictionary {
public:
    // The description of a keyword number for a selector code.
    using DescriptionSource = std::function<std::string(int number, int selector)>;

    // Null, after a report, when the file holds no sound catalogue. The arguments must outlive the result.
    static std::unique_ptr<KeywordDictionary> LoadKeywordDictionary(const KeywordLibrary& library,
                                                                    const SysFileIn& file,
                                                                    const KernelGlobals& globals,
                                                                    const Messenger& messenger);
    KeywordDictionary(const KeywordLibrary& library, const SysFileIn& file, const KernelGlobals& globals,
                      std::unique_ptr<CKwList> list, const KeywordSection& section);

    void SetNamesInCapitals(bool capitals) { list_->SetUpperCase(capitals); }

    int size() const { return static_cast<int>(definitions_.size()); }
    bool contains(int index) const { return index > 0 && index < size(); }
    const KeywordDefinition& definition(int index) const {
        return definitions_[contains(index) ? static_cast<std::size_t>(index) : 0];
    }
    const KeywordDefinition& operator[](int index) const { return definition(index); }
    const KeywordLimits& limits(int index) const { return definition(index).limits; }
    // The first keyword with occurrences of its own; the linked groups lie before it.
    int firstOwnIndex() const { return firstOwnIndex_; }
    // The bit of the tax year among a keyword's or a code's year bits.
    std::uint8_t yearMask() const { return yearMask_; }
    bool existsInTaxYear(int index) const { return (definition(index).yearBits & yearMask_) != 0; }
    CKwList& keywordList() const { return *list_; }
    // The indexes of the keywords, in the order of their names.
    std::span<const int> nameOrder() const { return nameOrder_; }
    std::span<const KeywordAlias> aliases() const { return aliases_; }
    std::span<const KwLinkDefinition> links() const { return links_; }

    std::optional<int> FindKeywordIndex(int number) const {
        const auto slot = static_cast<std::size_t>(number);
        if (slot >= indexByNumber_.size() || indexByNumber_[slot] == 0)
            return std::nullopt;
        return indexByNumber_[slot];
    }
    // Ignores case, accents and whatever follows the eighteenth character.
    std::optional<int> FindKeywordByName(std::string_view name) const;
    std::string GetKeywordName(int index) const { return list_->KeyWord(index); }

    DataType GetKeywordDataType(int index) const;
    DataType GetKeywordSubType(int index) const;
    bool HasKeywordSubType(int index) const { return GetKeywordSubType(index) != DataType::None; }
    bool IsNumericKeyword(int index) const;
    bool IsSecondColumnEditable(int index) const;
    int GetKeywordFieldWidth(int index) const;
    std::optional<SubFieldWidth> GetKeywordSubFieldWidth(int index) const;
    std::uint32_t GetKeywordJurisdictionMask(int index) const { return definition(index).jurisdictions; }

    // The keyword's group; just itself when it stands alone.
    KeywordRange GetKeywordGroupRange(int index) const {
        return contains(index) ? ranges_[static_cast<std::size_t>(index)] : KeywordRange{index, index};
    }
    int GetKeywordGroupStart(int index) const { return GetKeywordGroupRange(index).first; }
    // The groups from firstOwnIndex() on, in catalogue order.
    std::span<const KeywordRange> groups() const { return groups_; }
    bool IsRepeatingGroupStart(int index) const;
    bool IsRowStartKeyword(int index) const;

    std::vector<int> GetLinkOwnersOfKeyword(int index, std::size_t capacity = 10) const;
    // The first link of an owner keyword, or null.
    const KwLinkDefinition* FindLinkOfOwner(int owner) const;

    // What the keyword's applicability string holds for a selector code: NUL where it does not apply,
    // 'A' to 'P' where it offers one group of its codes. A code that the catalogue does not cover applies.
    char ApplicabilityFor(int index, int code) const;
    bool AppliesForCode(int index, int code) const { return ApplicabilityFor(index, code) != '\0'; }
    // For the checks, which ask for nothing on the strength of a code that the catalogue does not cover.
    bool AppliesForKnownCode(int index, int code) const;
    // Whether a linked keyword applies in a column, counted from 1.
    bool AppliesInColumn(int index, int column) const;

    std::string ReadKeywordDescription(int index, int selector = 0,
                                       QuebecParts quebec = QuebecParts::Keep) const;
    std::optional<BoxReference> GetKeywordBoxReference(int index, int selector, BoxChoice choice,
                                                       const DescriptionSource& source = {}) const;
    std::optional<KeywordText> GetKeywordInOtherLanguage(int index) const;

private:
    void IndexKeywords();
    void IndexGroups();
    void ReadLinks(const KeywordSection& section);
    void ReadAliases(ByteSpan section);
    void ApplyEditionRule();
    char PoolCharacter(int string, int position) const;
    bool AppliesUnderLink(int index) const;

    const KeywordLibrary& library_;
    const SysFileIn& file_;
    const KernelGlobals& globals_;
    std::unique_ptr<CKwList> list_;
    std::vector<KeywordDefinition> definitions_;
    std::vector<KeywordRange> ranges_;
    std::vector<KeywordRange> groups_;
    std::vector<std::uint16_t> indexByNumber_;
    std::unordered_map<std::string, int> indexByName_;
    std::vector<int> nameOrder_;
    std::vector<KwLinkDefinition> links_;
    std::vector<std::uint16_t> columnStrings_;
    std::vector<KeywordAlias> aliases_;
    ByteSpan applicabilityPool_;
    int firstOwnIndex_ = 0;
    std::uint8_t yearMask_ = 0;
    mutable std::map<std::pair<int, int>, SlipBoxes> slipBoxes_;  // by index and selector
};

// The code sets of the T1 list rows.
bool IsCode49Or51(int code);
bool IsCodeInList1To53(int code);
bool IsCodeInList13To36(int code);

}  // namespace korvan
