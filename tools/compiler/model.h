// What the sources say, before it is laid out for one return type.
#pragma once

#include <map>

#include "compiler/source.h"
#include "kernel/catalogue/keyword_definition.h"

namespace korvan::compiler {

// The program year names the keyword files; the catalogue year is the first that has a year bit.
constexpr int kProgramYear = 2026;
constexpr int kCatalogueYear = 2019;

constexpr int kLargestGroupId = 1023;
constexpr NumberRange kKeywordNumbers{1, 32767};
constexpr NumberRange kCodes{0, 99999999};

struct AliasSource {
    Bilingual name;
    int code = KeywordAlias::kNoCode;
};

// For which selector codes a keyword applies, in the characters of an applicability string.
struct SelectorRule {
    static constexpr char kApplies = 'Y';

    std::map<int, char> named;
    char others = '\0';
};

struct KeywordSource {
    Place place;
    ReturnTypes types;
    // All but what the layout decides: the group id, row class, enumeration and applicability.
    KeywordDefinition definition;
    bool permanent = false;
    bool header = false;
    bool neutral = false;
    Bilingual name;
    Bilingual description;
    std::map<int, Bilingual> descriptionsByCode;
    std::vector<AliasSource> aliases;

    // At most one of these three gives its codes.
    std::string list;
    std::optional<int> yearsBack;
    std::vector<int> codes;

    SelectorRule selector;
    std::vector<int> columns;
    int ownedGroup = 0;
    int column = 0;
};

// A group, or one keyword that stands alone.
struct Block {
    Place place;
    bool isGroup = false;
    int groupId = 0;  // 0 leaves the choice to the compiler
    bool linked = false;
    bool permanent = false;
    std::vector<KeywordSource> keywords;
};

struct TopicSource {
    Place place;
    int id = 0;
    ReturnTypes types;
    Bilingual name;
    std::vector<Block> blocks;
};

struct EntrySource {
    Place place;
    int code = 0;
    Bilingual text;
    std::uint8_t yearBits = 0;
    std::uint32_t jurisdictions = 0;
    std::uint16_t groupBits = 0;
    int level = 0;
    bool heading = false;
    bool once = false;
    bool freeText = false;
};

struct ListSource {
    Place place;
    std::string name;
    int number = 0;  // 0 leaves the choice to the compiler
    ReturnTypes types;
    bool open = false;
    std::vector<EntrySource> entries;
};

struct NumberedText {
    Place place;
    Bilingual text;
};
using NumberedTexts = std::map<int, NumberedText>;

struct IndexKeyword {
    int number = 0;
    bool secondary = false;
};

struct IndexEntrySource {
    static constexpr std::size_t kLongestText = 31;
    static constexpr std::size_t kLongestDescription = 79;
    static constexpr std::size_t kMostKeywords = 101;

    Place place;
    SysSection section = SysSection::IndexBySubject;
    ReturnTypes types;
    Bilingual text;
    Bilingual description;
    std::vector<IndexKeyword> keywords;
};

struct Model {
    std::vector<TopicSource> topics;
    std::vector<ListSource> lists;
    std::vector<IndexEntrySource> index;
    NumberedTexts messages;
    NumberedTexts strings;
};

void ParseKeywords(const std::vector<Row>& rows, Model& model);
void ParseLists(const std::vector<Row>& rows, Model& model);
void ParseIndex(const std::vector<Row>& rows, Model& model);
void ParseMessages(const std::vector<Row>& rows, Model& model);
void ParseStrings(const std::vector<Row>& rows, Model& model);

// The entry of a code whose meaning is not known.
EntrySource NeutralEntry(const Place& place, int code);

}  // namespace korvan::compiler
