/*
 * Turns keyword specifiers into keyword numbers, moves XML trees between files, text and
 * FM_XMLNode, and fills a client template from family files. Export finds the template in the
 * control tree and, for each client, opens the family, builds a ClientExport over the member and
 * lets it copy the template's elements with their texts computed. The tree code passes names and
 * texts through Utf8ToAnsi on the way in and AnsiToUtf8 on the way out, so the nodes hold the
 * editor's encoding. Malformed specifiers, unloadable files and unreadable members come back as an
 * empty optional or false.
 */
#include "platform/local/local_keyword_export.h"

#include <fmt/format.h>

#include <charconv>
#include <pugixml.hpp>
#include <ranges>
#include <sstream>

#include "platform/files.h"
#include "platform/flat.h"
#include "platform/keyword.h"
#include "platform/local/member_records.h"

namespace korvan {
namespace {

// Drops the low six bits of a row's groupWord, so rows whose words differ only there count as one
// group: 128 and 130 both give 2.
constexpr int kGroupIdShift = 6;
constexpr int kHighestPart = 20;
constexpr int kNameKeyword = 102;
constexpr int kFirstNameKeyword = 103;

// The names a TAXRETURN element may give in its source attribute, with the record that its lines
// are then taken from.
constexpr std::pair<std::string_view, int> kSources[] = {
    {"prod", rec::CalcResults}, {"snapfed", rec::FederalSnapshot}, {"snapque", rec::QuebecSnapshot}};

// Takes the prefix and the number after it off the front of the text, when they are there.
std::optional<int> TakeNumber(std::string_view& text, std::string_view prefix = {}) {
    if (!text.starts_with(prefix))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data() + prefix.size(), text.data() + text.size(), number);
    // from_chars accepts a minus sign, so a negative number has to be refused here. The text is
    // cut only after this test, so a failed attempt leaves it whole for the next prefix to be
    // tried.
    if (error != std::errc() || number < 0)
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

// Levels: far deeper than any control file or template of the system folder. A deeper one is damaged, and
// refusing it keeps every walk over the tree, and its destruction, within the stack.
constexpr int kDeepestElement = 100;

// Empty when an element lies deeper than the deepest that is read.
std::optional<FM_XMLNode> FromPugi(const pugi::xml_node& element, int depth = 0) {
    // The root is at depth 0, so levels 0 to 99 are read. One element below that empties the
    // result at every level above it, and the whole document is refused rather than cut short.
    if (depth == kDeepestElement)
        return std::nullopt;
    FM_XMLNode node{Utf8ToAnsi(element.name()), Utf8ToAnsi(element.child_value())};
    for (const pugi::xml_attribute& attribute : element.attributes())
        node.attributes[Utf8ToAnsi(attribute.name())] = Utf8ToAnsi(attribute.value());
    for (const pugi::xml_node& child : element.children()) {
        // Text and comments are children too in pugixml. The element's own text was already taken
        // by child_value, which gives the first piece of text only.
        if (child.type() != pugi::node_element)
            continue;
        std::optional<FM_XMLNode> read = FromPugi(child, depth + 1);
        if (!read)
            return std::nullopt;
        node.children.push_back(std::move(*read));
    }
    return node;
}

// A walk with a stack of its own, since the tree may have been built by a caller to any depth.
void AppendTo(pugi::xml_node document, const FM_XMLNode& root) {
    std::vector<std::pair<pugi::xml_node, const FM_XMLNode*>> waiting{{document, &root}};
    while (!waiting.empty()) {
        // The pair is copied out before pop_back destroys it, and the pushes below may move the
        // vector's storage.
        auto [parent, node] = waiting.back();
        waiting.pop_back();
        pugi::xml_node element = parent.append_child(AnsiToUtf8(node->tag).c_str());
        for (const auto& [name, value] : node->attributes)
            element.append_attribute(AnsiToUtf8(name).c_str()) = AnsiToUtf8(value).c_str();
        // Text is set before any child is appended, so it comes first in the element. An empty
        // text adds no text node.
        if (!node->text.empty())
            element.text() = AnsiToUtf8(node->text).c_str();
        // The last pushed is the first taken, so pushing in reverse keeps the document order:
        // children a, b are pushed as b, a, and a is written with its whole subtree before b.
        for (const FM_XMLNode& child : std::views::reverse(node->children))
            waiting.emplace_back(element, &child);
    }
}

// Fills the elements of a template from one member's records.
class ClientExport {
public:
    ClientExport(const CFamMemAllData& member, ReturnType type)
        : member_(member),
          type_(type),
          permanent_(member.ReadRec(rec::Permanent)),
          year_(member.ReadRec(rec::Year)) {}

    // The permanent record must exist, but the year record may be missing; it only must not have
    // failed to read.
    bool isReadable() const { return permanent_.present() && !year_.unreadable(); }

    // Walks the template and builds the output beside it. A TAXRETURN element never appears in the
    // output: its children go straight into the surrounding element, with their lines read from
    // the record it names. When that record is absent or unreadable, or the source name is
    // unknown, the children are left out altogether.
    void FillChildren(FM_XMLNode& out, const FM_XMLNode& model, const RecordData& lines) const {
        for (const FM_XMLNode& child : model.children) {
            if (child.tag == "TAXRETURN") {
                if (const RecordData source = LinesOf(child.attribute("source").value_or("prod"));
                    source.present())
                    FillChildren(out, child, source);
            } else {
                // The reference stays valid during the recursion because that call adds to
                // element.children, not to out.children.
                FM_XMLNode& element = out.children.emplace_back(child.tag, TextOf(child, lines));
                if (const auto keyword = child.attribute("KW"))
                    element.attributes["KW"] = *keyword;
                FillChildren(element, child, lines);
            }
        }
    }

private:
    RecordData LinesOf(std::string_view source) const {
        const auto* row = std::ranges::find(kSources, source, [](const auto& pair) { return pair.first; });
        return row != std::end(kSources) ? member_.ReadRec(row->second) : RecordData{};
    }

    // A line attribute wins over a from attribute, and the template's own text is used when
    // neither is there. For client 12, from="number" gives "12", from="client" gives "12" and the
    // name, and from="103" gives the text of keyword 103. Anything that does not start with a
    // number is looked up as 0.
    std::string TextOf(const FM_XMLNode& model, const RecordData& lines) const {
        if (std::optional<std::string_view> line = model.attribute("line"))
            return member_records::CalculatedLine(lines.bytes, TakeNumber(*line).value_or(0));
        std::optional<std::string_view> from = model.attribute("from");
        if (!from)
            return model.text;
        if (from == "number")
            return std::to_string(member_.clientId());
        if (from == "client")
            return fmt::format("{} {}", member_.clientId(), Name());
        return KeywordText(TakeNumber(*from).value_or(0));
    }

    std::string Name() const {
        if (type_ != ReturnType::T1)
            return KeywordText(kNameKeyword);
        return fmt::format("{} {}", KeywordText(kFirstNameKeyword), KeywordText(kNameKeyword));
    }

    std::string KeywordText(int keyword) const {
        return member_records::KeywordText(permanent_.bytes, year_.bytes, type_, keyword);
    }

    const CFamMemAllData& member_;
    ReturnType type_;
    RecordData permanent_;
    RecordData year_;
};

}  // namespace

// Reads up to three keywords, each with an optional "..E" key, and then an optional "..P" part. In
// "K10..E2..20..P3" the steps are 10 with key 2 and 20 with key 0, and the part is 3. A keyword
// that is not in the list refuses the whole specifier.
std::optional<QualifiedKeyword_t> LocalKeywordExport::ConvertExternalKeywordSpecifierStringToInternal(
    const CKwList& keywords, std::string_view specifier) const {
    struct Step {
        int keyword;
        int key;
        int group;
    };
    std::vector<Step> steps;
    std::string_view separator = specifier.starts_with('K') ? "K" : "";
    // The first keyword follows "K" or nothing, and later ones follow "..". Before "..P3" the
    // number after ".." is missing, so the loop ends with that text still uncut for the part.
    while (const std::optional<int> keyword = TakeNumber(specifier, std::exchange(separator, ".."))) {
        const std::optional<int> index = keywords.IsForId(*keyword);
        if (!index)
            return std::nullopt;
        steps.push_back({*keyword, TakeNumber(specifier, "..E").value_or(0),
                         keywords.rows()[static_cast<std::size_t>(*index)].groupWord >> kGroupIdShift});
    }
    const int part = TakeNumber(specifier, "..P").value_or(0);
    // Leftover text means that the specifier did not follow the form to its end.
    if (!specifier.empty() || steps.empty() || steps.size() > 3 || part > kHighestPart)
        return std::nullopt;

    QualifiedKeyword_t result{.Kw = steps.back().keyword, .LineKey = steps.back().key, .Part = part};
    // The last step is the keyword itself. Three steps are group, owner, keyword. With two, the
    // first is the group when both rows share a group number, and the owner otherwise. A single
    // step sets neither.
    const bool namesGroup = steps.size() == 3 || (steps.size() == 2 && steps[0].group == steps[1].group);
    if (namesGroup) {
        result.GroupKw = steps.front().keyword;
        result.GroupKey = steps.front().key;
    }
    if (steps.size() == (namesGroup ? 3 : 2)) {
        result.OwnerKw = steps[steps.size() - 2].keyword;
        result.OwnerKey = steps[steps.size() - 2].key;
    }
    return result;
}

std::optional<FM_XMLNode> LocalKeywordExport::LoadFromFile(const std::filesystem::path& file) const {
    const std::optional<Bytes> bytes = ReadWholeFile(file);
    pugi::xml_document document;
    if (!bytes || !document.load_buffer(bytes->data(), bytes->size()))
        return std::nullopt;
    return FromPugi(document.document_element());
}

std::string LocalKeywordExport::Serialize(const FM_XMLNode& root) const {
    pugi::xml_document document;
    AppendTo(document, root);
    std::ostringstream text;
    document.save(text, "  ");
    return std::move(text).str();
}

// Returns false at the first client that cannot be found or read, and root then keeps the CLIENTS
// element with what was filled so far, so a caller should use root only on true. Without a
// template root is untouched; with no client ids it gets an empty CLIENTS.
bool LocalKeywordExport::Export(FM_XMLNode& root, const FM_XMLNode& control, int taxYear,
                                std::span<const int> clientIds) const {
    const FM_XMLNode* model = control.find({"CLIENTTEMPLATE"});
    if (!model)
        return false;
    FM_XMLNode& clients = root.children.emplace_back("CLIENTS");
    for (const int clientId : clientIds) {
        const std::optional<int> familyId = flat_.database().GetFileId(clientId);
        const std::unique_ptr<CFamFile> family = familyId ? flat_.OpenFamFile(*familyId, taxYear) : nullptr;
        const CFamMemAllData* member = family ? family->GetMemberById(clientId) : nullptr;
        if (!member)
            return false;
        // ClientExport refers to the member, which belongs to the family opened in this round, so
        // it must not outlive the round.
        const ClientExport client(*member, type_);
        if (!client.isReadable())
            return false;
        client.FillChildren(clients.children.emplace_back("CLIENT"), *model,
                            member->ReadRec(rec::CalcResults));
    }
    return true;
}

}  // namespace korvan
