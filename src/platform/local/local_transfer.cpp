/*
 * Turns the XML documents of the tax services into HTML pages, keyword streams and plain values
 * for the editor. Each document is first parsed into a tree of Node, which the other helpers
 * search by local element name. Mapping files, one per tax year and kind of return, say which
 * element feeds which keyword, and StreamBuilder collects the records within the caller's
 * capacity. Pages are composed as ANSI text with escaped values and converted to UTF-8 as a whole
 * in Page. XferT1_PrepareBuffer works on the raw text instead, and moves slips above a limit into
 * a CSV file.
 */
#include "platform/local/local_transfer.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/bytes.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/local/mapping_file.h"
#include "platform/xml.h"

namespace korvan {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;
// Append cuts longer text to this length; the terminator comes on top of it.
constexpr std::size_t kLongestRecordText = 254;
// A group is a record with this keyword and the text "1", then its members, then an empty record
// with kGroupEnd.
constexpr int kGroupStart = 9998;
constexpr int kGroupEnd = 9999;

// An element with what lies under it, named without its prefix.
struct Node {
    std::string name;
    // Empty for the root, which ParseTree builds from its tag name and attributes alone.
    std::string text;
    std::vector<XmlAttribute> attributes;
    std::vector<Node> children;

    // Searches depth first in document order, beginning with the node itself, and returns the
    // first match. The pointer leads into the tree, so the tree must outlive it.
    const Node* Find(std::string_view wanted) const {
        if (name == wanted)
            return this;
        for (const Node& child : children)
            if (const Node* found = child.Find(wanted))
                return found;
        return nullptr;
    }
    template <typename Visit>
    void ForEach(std::string_view wanted, const Visit& visit) const {
        if (name == wanted) {
            visit(*this);
            // Does not look inside a match, so an element nested in another of the same name gets
            // no visit of its own.
            return;
        }
        for (const Node& child : children)
            child.ForEach(wanted, visit);
    }
};

std::string LocalName(std::string_view name) {
    // Takes what follows the last colon, so "ns:Amount" gives "Amount" and a name without a prefix
    // is kept whole.
    const std::size_t colon = name.rfind(':');
    return std::string(colon == kNowhere ? name : name.substr(colon + 1));
}

// Far deeper than any document of the services. A deeper one is damaged, and refusing it keeps every walk
// over the tree, and its destruction, within the stack.
constexpr int kDeepestElement = 100;

// False when an element lies deeper than the deepest that is read.
bool ReadChildren(XmlDocument& document, Node& node, int depth) {
    while (document.FindChildElem()) {
        // The root's children are read at depth 1, so a tree of 100 levels, the root included, is
        // accepted and an element on the 101st makes the whole parse fail.
        if (depth == kDeepestElement)
            return false;
        // Name and data are asked of the child while its parent is still current; the attributes
        // belong to the current element and so have to wait for IntoElem.
        Node child{LocalName(document.GetChildName()), document.GetChildData()};
        document.IntoElem();
        child.attributes = document.GetAttribs();
        if (!ReadChildren(document, child, depth + 1))
            return false;
        // Back to the parent, so that the next FindChildElem goes on with the following sibling.
        // The early return skips this, since the document is then given up as a whole.
        document.OutOfElem();
        node.children.push_back(std::move(child));
    }
    return true;
}

std::optional<Node> ParseTree(const XmlLibrary& xml, std::string_view text) {
    const std::unique_ptr<XmlDocument> document = xml.NewDocument();
    if (!document->SetDoc(text))
        return std::nullopt;
    // The first search makes the root the current element.
    document->FindChildElem();
    // Undoes the move of that first search, so that ReadChildren starts before the first child and
    // does not miss it.
    document->ResetChildPos();
    const std::string markup = document->GetSubDoc();
    // The tag name runs from after the "<" to the first blank, slash or ">": "<ns:Return id=..."
    // gives "ns:Return", and LocalName makes it "Return".
    const std::size_t end = markup.find_first_of(" \t\r\n/>", 1);
    Node root{LocalName(markup.substr(1, end == kNowhere ? kNowhere : end - 1))};
    root.attributes = document->GetAttribs();
    if (!ReadChildren(*document, root, 1))
        return std::nullopt;
    return root;
}

// Parses the parameters anew at each call. Damaged parameters, a missing name and an empty value
// all give the same empty string.
std::string ParamValue(const XmlLibrary& xml, std::string_view params, std::string_view name) {
    const std::optional<Node> tree = ParseTree(xml, params);
    const Node* found = tree ? tree->Find(name) : nullptr;
    return found ? found->text : std::string();
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == kNowhere)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// A date as the services write it ("2026-05-12") as the editor stores it ("12-05-2026").
std::string StoredForm(std::string_view name, std::string text) {
    text = Trimmed(text);
    // Only an element whose name ends in "Date" is turned round, and only when its trimmed text
    // has the exact length and dashes. Other text comes back merely trimmed.
    const bool isDate = name.ends_with("Date") && text.size() == 10 && text[4] == '-' && text[7] == '-';
    return isDate ? fmt::format("{}-{}-{}", text.substr(8, 2), text.substr(5, 2), text.substr(0, 4)) : text;
}

// Reads up to six significant digits, as the test comes before the multiplication: 99999 may still
// take another digit and 100000 may not. A sign, a blank, a point or a larger number gives 0,
// which StreamBuilder refuses as a keyword.
int Number(std::string_view text) {
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || number > 99999)
            return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// A file or client id of the parameters; 0 when it is not a number.
long long Id(std::string_view text) {
    long long id = 0;
    for (const char c : Trimmed(text)) {
        // The limit is tested before the next digit is added, so up to twelve significant digits
        // are read, far from the end of a long long.
        if (c < '0' || c > '9' || id > 99999999999LL)
            return 0;
        id = id * 10 + (c - '0');
    }
    return id;
}

// A keyword stream that refuses to grow past its capacity.
class StreamBuilder {
public:
    explicit StreamBuilder(std::size_t capacity) : capacity_(capacity) {}

    void Append(int keyword, std::string_view text) {
        text = text.substr(0, kLongestRecordText);
        // A record takes two bytes for the keyword, the text and one terminating byte, so "12.50"
        // needs 8. A keyword outside 1 to 32767 is treated like an overflow, because it cannot be
        // stored as a positive 16-bit number.
        if (keyword <= 0 || keyword > 32767 || out_.size() + 3 + text.size() > capacity_) {
            full_ = true;
            return;
        }
        out_.i16(keyword).terminatedText(text);
    }
    // Stays set once a record has been refused, though later, shorter ones may still be added.
    // Callers must ask this before take(), or they would hand on a stream with gaps.
    bool full() const { return full_; }
    Bytes take() { return out_.take(); }

private:
    std::size_t capacity_;
    ByteWriter out_;
    bool full_ = false;
};

// One value of a slip: the element that holds it and the keyword it goes to. A box with the slip's
// own keyword becomes part of the key record, as its second amount when `second` is set.
struct SlipBox {
    std::string element;
    int keyword = 0;
    bool second = false;
};

// How one kind of slip is stored. The code serves as the key until a box with the slip's keyword
// supplies another.
struct SlipMapping {
    std::string element;
    int keyword = 0;
    std::string code;
    std::vector<SlipBox> boxes;
};

std::vector<SlipMapping> SlipsOf(const MappingFile& mapping) {
    std::vector<SlipMapping> slips;
    for (const MappingRow& row : mapping.rows) {
        if (row.kind == "slip" && row.fields.size() >= 2)
            slips.push_back(
                {row.fields[0], Number(row.fields[1]), row.fields.size() > 2 ? row.fields[2] : ""});
        else if (row.kind == "box" && row.fields.size() >= 3)
            for (SlipMapping& slip : slips)
                if (slip.element == row.fields[0])
                    slip.boxes.push_back({row.fields[1], Number(row.fields[2]),
                                          row.fields.size() > 3 && row.fields[3] == "second"});
    }
    return slips;
}

// The occurrence of one slip: its key keyword first, then the others in the mapping's order.
void AppendSlip(StreamBuilder& out, const SlipMapping& slip, const Node& node) {
    std::string key = slip.code;
    std::string second;
    std::vector<std::pair<int, std::string>> others;
    for (const SlipBox& box : slip.boxes) {
        const Node* value = node.Find(box.element);
        // An absent or blank box leaves the code, or an earlier value, in place and writes no
        // record.
        if (!value || Trimmed(value->text).empty())
            continue;
        if (box.keyword != slip.keyword)
            others.emplace_back(box.keyword, StoredForm(box.element, value->text));
        else if (box.second)
            second = Trimmed(value->text);
        else
            key = Trimmed(value->text);
    }
    if (!second.empty())
        key = key.empty() ? "0.00 " + second : key + " " + second;
    out.Append(kGroupStart, "1");
    // Written even when the key is empty, so each slip of the document yields a group with its key
    // record in front.
    out.Append(slip.keyword, key);
    for (const auto& [keyword, text] : others)
        out.Append(keyword, text);
    out.Append(kGroupEnd, "");
}

// Rows "field | element | keyword" and "notice | element | keyword".
void AppendFields(StreamBuilder& out, const MappingFile& mapping, std::string_view kind, const Node& tree,
                  std::string_view htmlPath) {
    for (const MappingRow& row : mapping.rows) {
        if (row.kind != kind || row.fields.size() < 2)
            continue;
        // This name stands for the path of the page, which comes from the caller and not from the
        // document. Without a path the row writes nothing.
        if (row.fields[0] == "html-file-path") {
            if (!htmlPath.empty())
                out.Append(Number(row.fields[1]), htmlPath);
        } else if (const Node* found = tree.Find(row.fields[0]); found && !Trimmed(found->text).empty()) {
            out.Append(Number(row.fields[1]), StoredForm(row.fields[0], found->text));
        }
    }
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// "BalanceOwingAmount" reads "Balance Owing Amount".
std::string Label(std::string_view name) {
    std::string label;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z' && !label.empty() && label.back() != ' ')
            label += ' ';
        label += c;
    }
    return label;
}

// Shows an element without children as a row of label and value, and one with children as a
// heading followed by its own rows. The depth ends up in the class name of the heading. The two
// elements skipped are left out at every level.
void AppendRows(std::string& html, const Node& node, int depth) {
    for (const Node& child : node.children) {
        if (child.name == "AssessmentSummaryText" || child.name == "IndividualTaxpayerIdentifier")
            continue;
        if (child.children.empty())
            html += fmt::format("<tr><th>{}</th><td>{}</td></tr>\n", Escaped(Label(child.name)),
                                Escaped(Trimmed(child.text)));
        else {
            html += fmt::format("<tr><th colspan=\"2\" class=\"level{}\">{}</th></tr>\n", depth,
                                Escaped(Label(child.name)));
            AppendRows(html, child, depth + 1);
        }
    }
}

// Escapes the title but takes the body as finished markup, so callers must escape each value they
// put into it. The doubled braces are how fmt writes a single one in the style rules.
std::string Page(std::string_view title, std::string_view body) {
    return AnsiToUtf8(
        fmt::format("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{0}</title>"
                    "<style>body{{font-family:sans-serif}}th{{text-align:left;padding-right:2em}}"
                    "</style></head>\n<body><h1>{0}</h1>\n{1}</body></html>\n",
                    Escaped(title), body));
}

RenderedPage WritePage(const std::filesystem::path& path, std::string_view html) {
    // The folders have to exist before the file can be written, and an empty path is turned down
    // before either is tried.
    return !path.empty() && CreateFolders(path.parent_path()) && WriteWholeFile(path, AsBytes(html))
               ? RenderedPage::Written
               : RenderedPage::NotWritten;
}

std::string CsvField(std::string_view text) {
    std::string field = "\"";
    for (const char c : text)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

// The text of each whole element of that local name, in order, as [start, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> ElementSpans(std::string_view text, std::string_view name) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t at = 0; (at = text.find(name, at)) != kNowhere; at += name.size()) {
        const std::size_t open = text.rfind('<', at);
        // Accepts a hit only inside the name of an opening tag: between the last "<" and the hit
        // there may be a prefix but no blank, ">" or slash. This leaves out hits in text, in
        // attributes and in closing tags.
        if (open == kNowhere || text.substr(open, at - open).find_first_of(" >/") != kNowhere ||
            text[open + 1] == '/')
            continue;
        const char after = at + name.size() < text.size() ? text[at + name.size()] : '\0';
        // The name must end here, so a search for "Slip" does not stop at "<SlipData>". A tag
        // closed at once, as "<Slip/>", is passed over as well.
        if (after != '>' && after != ' ')
            continue;
        // Repeats the prefix of the opening tag, so "<ns:Slip>" is closed by "</ns:Slip>".
        const std::string end = fmt::format("</{}>", text.substr(open + 1, at + name.size() - open - 1));
        const std::size_t close = text.find(end, at);
        if (close == kNowhere)
            break;
        spans.emplace_back(open, close + end.size());
        // The search goes on from the closing tag, so the spans do not overlap and stand in
        // ascending order, on which XferT1_PrepareBuffer relies when it erases from the back.
        at = close;
    }
    return spans;
}

}  // namespace

std::optional<MappingFile> LocalTransferLibrary::Mapping(bool corporations, int taxYear) const {
    // For 2026 the name is "zq1wef26" for individuals and "zq2wef26" for corporations; the two
    // digits are padded, so 2005 ends in "05".
    return MappingFile::Read(systemFolder_ /
                             fmt::format("{}wef{:02}", corporations ? "zq2" : "zq1", taxYear % 100));
}

int LocalTransferLibrary::Report(int event, std::string_view text) const {
    return callback_ ? callback_(event, text) : 1;
}

RenderedPage LocalTransferLibrary::XferT1_GenerateNOA(std::string_view item, std::string_view account,
                                                      int taxYear, int languageFlag,
                                                      const std::filesystem::path& htmlPath) {
    const std::optional<Node> notice = ParseTree(xml_, item);
    const std::optional<Node> person = ParseTree(xml_, account);
    // A client without a notice has only the identifier: there is nothing to show.
    const bool empty =
        std::ranges::all_of(notice ? notice->children : std::vector<Node>{},
                            [](const Node& child) { return child.name == "IndividualTaxpayerIdentifier"; });
    // The callback is asked last, so it hears of an item only when there is a notice to show, and
    // it can still stop the work before anything is written.
    if (!notice || !person || empty || Report(kItemStarted, {}) == kStop)
        return RenderedPage::NotRendered;
    const bool french = languageFlag == 1;
    std::string body = "<p>";
    for (const std::string_view line : {"GivenName", "LastName"})
        if (const Node* found = person->Find(line))
            body += Escaped(found->text) + " ";
    body += "</p>\n<p>";
    for (const std::string_view line : {"Mask", "AddressLine2", "AddressLine3", "AddressLine4"})
        if (const Node* found = person->Find(line); found && !found->text.empty())
            body += Escaped(found->text) + "<br>";
    body += "</p>\n";
    notice->ForEach("AssessmentSummaryText", [&](const Node& summary) {
        // Attribute names keep their prefix, unlike element names, hence "xml:lang" in full. A
        // summary without the attribute, or with another value than exactly "fr" or "en", is not
        // shown.
        const auto language = std::ranges::find(summary.attributes, "xml:lang", &XmlAttribute::name);
        if (language != summary.attributes.end() && language->value == (french ? "fr" : "en"))
            body += "<p>" + Escaped(Trimmed(summary.text)) + "</p>\n";
    });
    body += "<table>\n";
    // Leaves out the summaries, which the page already shows as paragraphs in the chosen language.
    AppendRows(body, *notice, 1);
    body += "</table>\n";
    // The answer is not looked at, as a stop counts only at the start of the item.
    Report(kStepAdvanced, {});
    const std::string title =
        fmt::format("{} {}", french ? "Avis de cotisation" : "Notice of Assessment", taxYear);
    return WritePage(htmlPath, Page(title, body));
}

std::optional<Bytes> LocalTransferLibrary::XferT1_GenerateNOAForm(std::string_view item, std::string_view,
                                                                  int taxYear, int, std::size_t capacity) {
    const std::optional<Node> notice = ParseTree(xml_, item);
    const std::optional<MappingFile> mapping = Mapping(false, taxYear);
    if (!notice || !mapping)
        return std::nullopt;
    // The form holds the notice's values by the element that carries them.
    std::string form;
    for (const MappingRow& row : mapping->rows)
        if (row.kind == "notice" && !row.fields.empty())
            if (const Node* found = notice->Find(row.fields[0]))
                form += fmt::format("{}={}\n", row.fields[0], Trimmed(found->text));
    // The added one is for the closing zero byte: a form of 4 characters needs a capacity of 5.
    if (form.size() + 1 > capacity)
        return std::nullopt;
    Bytes bytes(form.begin(), form.end());
    bytes.push_back(0);
    return bytes;
}

std::optional<Bytes> LocalTransferLibrary::XferT1_GenerateNOAKeywords(std::string_view item, int taxYear, int,
                                                                      std::string_view params,
                                                                      std::size_t capacity) {
    return NoticeKeywords(false, item, taxYear, params, capacity);
}

// Serves both kinds of return, which differ here only in the mapping file. A stream that did not
// fit is dropped whole, so the caller gets either all records or nothing.
std::optional<Bytes> LocalTransferLibrary::NoticeKeywords(bool corporations, std::string_view item,
                                                          int taxYear, std::string_view params,
                                                          std::size_t capacity) const {
    const std::optional<Node> notice = ParseTree(xml_, item);
    const std::optional<MappingFile> mapping = Mapping(corporations, taxYear);
    if (!notice || !mapping)
        return std::nullopt;
    StreamBuilder out(capacity);
    AppendFields(out, *mapping, "notice", *notice, ParamValue(xml_, params, "html-file-path"));
    if (out.full())
        return std::nullopt;
    return out.take();
}

bool LocalTransferLibrary::XferT1_PrepareBuffer(std::string_view section, int taxYear, Language,
                                                std::string& document, std::size_t bufferSize,
                                                std::string_view params, int& result) {
    result = 0;
    const std::optional<MappingFile> mapping = Mapping(false, taxYear);
    if (!mapping)
        return false;
    // The work is done on a copy, and `document` is replaced only at the very end. After a false
    // return the caller still has every slip.
    std::string reduced = document;
    std::string csv;
    for (const MappingRow& row : mapping->rows) {
        if (row.kind != "limited" || row.fields.size() < 2)
            continue;
        const std::string limitText = ParamValue(xml_, params, row.fields[1]);
        if (limitText.empty())
            continue;  // the limit of the other section
        const auto limit = static_cast<std::size_t>(Number(limitText));
        // Measured afresh for each row, because the slips removed for an earlier row have shifted
        // the offsets.
        const auto spans = ElementSpans(reduced, row.fields[0]);
        if (spans.size() <= limit)
            continue;
        // Goes from the last slip back and leaves the first `limit` in place: with 5 slips and a
        // limit of 3 it takes the fifth, then the fourth. Erasing from the back keeps the offsets
        // of the earlier spans valid.
        for (auto span = spans.rbegin(); span != spans.rend() - static_cast<std::ptrdiff_t>(limit); ++span) {
            // A view into the text that is erased below, so the CSV line must be complete before
            // the erase.
            const std::string_view slip =
                std::string_view(reduced).substr(span->first, span->second - span->first);
            std::string line;
            if (const std::optional<Node> node = ParseTree(xml_, slip))
                for (const Node& box : node->children)
                    line += (line.empty() ? "" : ",") + CsvField(box.name + "=" + Trimmed(box.text));
            // Put in front because the slips come in reverse, so those of one kind stand in the
            // file in document order.
            csv.insert(0, line + "\r\n");
            reduced.erase(span->first, span->second - span->first);
        }
    }
    // The document must stay shorter than the buffer, which leaves at least one byte free: a
    // buffer of 1000 takes 999. Tested before the CSV is written, so a refused document leaves no
    // file behind.
    if (reduced.size() >= bufferSize)
        return false;
    if (!csv.empty()) {
        const std::string folder = ParamValue(xml_, params, "data-path");
        // The ids stay apart, so that file 4's client 17 and file 41's client 7 keep a file each.
        const std::string name =
            fmt::format("{}-{}-{}.csv", section == "[TDFT1]" ? "RL18" : "T5008",
                        Id(ParamValue(xml_, params, "FileId")), Id(ParamValue(xml_, params, "ClientId")));
        const std::filesystem::path file = ToPath(folder) / name;
        // The slips must be on disk before they vanish from the document; without a folder or a
        // written file the call fails and the document stays as it was.
        if (folder.empty() || !CreateFolders(file.parent_path()) ||
            !WriteWholeFile(file, AsBytes(AnsiToUtf8(csv))))
            return false;
        result = kSlipsSpilled;
    }
    document = std::move(reduced);
    return true;
}

// Shared by both imports. Slips come out in the order of the mapping and, within one kind, in that
// of the document; the single fields follow after all slips.
TransferStream LocalTransferLibrary::ToStream(std::string_view document, int taxYear,
                                              std::size_t capacity) const {
    const std::optional<Node> tree = ParseTree(xml_, document);
    const std::optional<MappingFile> mapping = Mapping(false, taxYear);
    if (!tree || !mapping)
        return {};
    StreamBuilder out(capacity);
    for (const SlipMapping& slip : SlipsOf(*mapping))
        tree->ForEach(slip.element, [&](const Node& node) { AppendSlip(out, slip, node); });
    AppendFields(out, *mapping, "field", *tree, {});
    if (out.full())
        return {.status = 1};
    return {out.take(), 0};
}

TransferStream LocalTransferLibrary::XferT1_ImportPartial(std::string_view, std::string_view document,
                                                          int taxYear, Language, std::string_view,
                                                          std::size_t capacity) {
    return ToStream(document, taxYear, capacity);
}

TransferStream LocalTransferLibrary::XferT1_MrqXml2ZQ(std::string_view document, std::string_view,
                                                      int taxYear, std::size_t capacity, Language) {
    return ToStream(document, taxYear, capacity);
}

RenderedPage LocalTransferLibrary::XferT2_GenerateNOA(std::string_view item, int taxYear, Language language,
                                                      std::string_view params,
                                                      const std::filesystem::path& htmlPath) {
    const std::optional<Node> notice = ParseTree(xml_, item);
    const std::optional<Node> parameters = ParseTree(xml_, params);
    if (!notice || !parameters)
        return RenderedPage::NotRendered;
    // Only this part of the notice becomes the table; address and year end come from the
    // parameters.
    const Node* correspondence = notice->Find("CorrespondenceData");
    if (!correspondence)
        return RenderedPage::NotRendered;
    const bool french = language == Language::French;
    std::string body = "<p>";
    for (const std::string_view line : {"Street", "Apt", "City", "Prov", "Postcode", "Country"})
        if (const Node* found = parameters->Find(line); found && !found->text.empty())
            body += Escaped(found->text) + "<br>";
    if (const Node* yearEnd = parameters->Find("year-end"))
        body += Escaped((french ? "Fin d'exercice : " : "Year end: ") + yearEnd->text);
    body += "</p>\n<table>\n";
    AppendRows(body, *correspondence, 1);
    body += "</table>\n";
    const std::string title =
        fmt::format("{} {}", french ? "Avis de cotisation" : "Notice of Assessment", taxYear);
    return WritePage(htmlPath, Page(title, body));
}

std::optional<Bytes> LocalTransferLibrary::XferT2_GenerateNOAKeywords(std::string_view item, int taxYear,
                                                                      Language, std::string_view params,
                                                                      std::size_t capacity) {
    return NoticeKeywords(true, item, taxYear, params, capacity);
}

std::optional<Bytes> LocalTransferLibrary::XferT2_GenerateAFRKeywords(std::string_view document, int taxYear,
                                                                      Language, std::string_view,
                                                                      std::size_t capacity) {
    const std::optional<Node> tree = ParseTree(xml_, document);
    const std::optional<MappingFile> mapping = Mapping(true, taxYear);
    if (!tree || !mapping)
        return std::nullopt;
    StreamBuilder out(capacity);
    // Each ReturnLine pairs a line number with an amount, and one that lacks either is skipped
    // without ending the walk.
    tree->ForEach("ReturnLine", [&](const Node& line) {
        const Node* number = line.Find("LineNumber");
        const Node* amount = line.Find("Amount");
        if (!number || !amount)
            return;
        for (const MappingRow& row : mapping->rows) {
            // Line numbers are compared as text, so "0100" does not match "100". The loop goes on
            // after a match, so one line can feed several keywords.
            if (row.kind != "line" || row.fields.size() < 2 || row.fields[0] != Trimmed(number->text))
                continue;
            // A row marked "group" gets its amount wrapped in a group of its own, one for each
            // matching line.
            const bool inGroup = row.fields.size() > 2 && row.fields[2] == "group";
            if (inGroup)
                out.Append(kGroupStart, "1");
            out.Append(Number(row.fields[1]), Trimmed(amount->text));
            if (inGroup)
                out.Append(kGroupEnd, "");
        }
    });
    if (out.full())
        return std::nullopt;
    return out.take();
}

std::optional<std::string> LocalTransferLibrary::XferT2_GetRawXMLValue(std::string_view document, int,
                                                                       Language, std::string_view params,
                                                                       std::size_t capacity) {
    // Only the "$.NAME" form is known: the first element of that name.
    const std::string path = ParamValue(xml_, params, "JSONPATH");
    const std::optional<Node> tree = ParseTree(xml_, document);
    if (!path.starts_with("$.") || !tree)
        return std::nullopt;
    const Node* found = tree->Find(path.substr(2));
    // The untrimmed text and a terminator must fit, so the check may refuse a value that would fit
    // once trimmed.
    if (!found || found->text.size() + 1 > capacity)
        return std::nullopt;
    return Trimmed(found->text);
}

TransferPage LocalTransferLibrary::XferT2_CorXml2Html(std::string_view xml, std::string_view styleSheet) {
    const std::optional<Node> tree = ParseTree(xml_, xml);
    if (!tree || tree->name != "KorvanDotCorT2Data")
        return {};
    const bool french = styleSheet.find("-fr") != kNowhere;
    std::string body;
    // Writes one table from the direct children only, so the lines of a schedule do not turn up in
    // the table of the root. A missing part leaves its cell empty and keeps the row.
    const auto lines = [&](const Node& holder) {
        body += "<table>\n";
        for (const Node& line : holder.children) {
            if (line.name != "Line")
                continue;
            const Node* id = line.Find("LineID");
            const Node* value = line.Find("LineValue");
            const Node* loop = line.Find("LineLoopId");
            body += fmt::format("<tr><th>{}</th><td>{}</td><td>{}</td></tr>\n", Escaped(id ? id->text : ""),
                                Escaped(value ? value->text : ""), Escaped(loop ? loop->text : ""));
        }
        body += "</table>\n";
    };
    lines(*tree);
    for (const Node& schedule : tree->children) {
        if (schedule.name != "Sch")
            continue;
        const Node* id = schedule.Find("SchId");
        const Node* loop = schedule.Find("SchLoopId");
        body += fmt::format("<h2>{} {} ({})</h2>\n", french ? "Annexe" : "Schedule",
                            Escaped(id ? id->text : ""), Escaped(loop ? loop->text : ""));
        lines(schedule);
    }
    // Page converts from ANSI to UTF-8, so the accented title is first brought to ANSI; otherwise
    // its accents would be converted twice.
    return {Page(french ? Utf8ToAnsi("Données de la société") : "Corporation data", body), 0};
}

}  // namespace korvan
