#include "platform/local/local_xml.h"

#include <algorithm>
#include <pugixml.hpp>
#include <utility>

#include "platform/code_page.h"

namespace korvan {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

std::string Print(pugi::xml_node node) {
    struct Collector : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    } collector;
    node.print(collector, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(collector.text);
}

// The length of the tag, comment, CDATA section or instruction with which well-formed markup begins.
std::size_t TokenLength(std::string_view markup) {
    using Brackets = std::pair<std::string_view, std::string_view>;
    for (const auto& [open, close] :
         {Brackets{"<!--", "-->"}, Brackets{"<![CDATA[", "]]>"}, Brackets{"<?", "?>"}})
        if (markup.starts_with(open))
            return std::min(markup.find(close, open.size()), markup.size()) + close.size();
    char quote = 0;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (quote != 0)
            quote = c == quote ? '\0' : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i + 1;
    }
    return markup.size();
}

// The element with which well-formed markup begins.
std::string_view FirstElement(std::string_view markup) {
    int depth = 0;
    for (std::size_t at = 0; (at = markup.find('<', at)) != kNowhere;) {
        const std::string_view token = markup.substr(at, TokenLength(markup.substr(at)));
        at += token.size();
        if (token.starts_with("</"))
            --depth;
        else if (!token.starts_with("<!") && !token.starts_with("<?") && !token.ends_with("/>"))
            ++depth;
        if (depth == 0)
            return markup.substr(0, at);
    }
    return markup;
}

bool IsName(std::string_view name) {
    const auto isStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    const auto isPart = [&](char c) {
        return isStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    };
    return !name.empty() && isStart(name.front()) && std::ranges::all_of(name, isPart);
}

class PugiDocument final : public XmlDocument {
public:
    bool SetDoc(std::string_view text) override {
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        source_ = AnsiToUtf8(text);
        current_ = child_ = {};
        // As a fragment, so that text outside the root is kept and can be refused.
        constexpr unsigned kOptions = pugi::parse_default | pugi::parse_fragment;
        const bool parsed = tree_.load_buffer(source_.data(), source_.size(), kOptions, pugi::encoding_utf8);
        if (parsed && tree_.first_child().type() == pugi::node_element && !tree_.first_child().next_sibling())
            return true;
        tree_.reset();
        source_.clear();
        return false;
    }

    std::string GetDoc() const override { return Utf8ToAnsi(source_.empty() ? Print(tree_) : source_); }

    bool FindChildElem(std::string_view name) override {
        if (!current_)
            current_ = tree_.document_element();
        const std::string wanted = AnsiToUtf8(name);
        for (pugi::xml_node node = child_ ? child_.next_sibling() : current_.first_child(); node;
             node = node.next_sibling()) {
            if (node.type() != pugi::node_element || (!wanted.empty() && wanted != node.name()))
                continue;
            child_ = node;
            return true;
        }
        return false;
    }

    void ResetChildPos() override { child_ = {}; }

    bool IntoElem() override {
        if (!child_)
            return false;
        current_ = std::exchange(child_, {});
        return true;
    }

    bool OutOfElem() override {
        if (current_.parent().type() != pugi::node_element)
            return false;
        child_ = std::exchange(current_, current_.parent());
        return true;
    }

    std::string GetChildName() const override { return Utf8ToAnsi(child_.name()); }

    std::string GetChildData() const override {
        std::string data;
        for (const pugi::xml_node node : child_.children())
            data += node.value();
        return Utf8ToAnsi(data);
    }

    std::string GetChildAttrib(std::string_view name) const override {
        return Utf8ToAnsi(child_.attribute(AnsiToUtf8(name).c_str()).value());
    }

    std::string GetElemContent() const override {
        const std::string element = GetSubDoc();
        const std::size_t start = TokenLength(element);
        return start < element.size() ? element.substr(start, element.rfind('<') - start) : "";
    }

    std::string GetSubDoc() const override {
        if (!current_)
            return {};
        if (source_.empty())
            return Utf8ToAnsi(Print(current_));
        const auto nameOffset = static_cast<std::size_t>(current_.offset_debug());
        return Utf8ToAnsi(FirstElement(std::string_view(source_).substr(nameOffset - 1)));
    }

    std::vector<XmlAttribute> GetAttribs() const override {
        std::vector<XmlAttribute> attributes;
        for (const pugi::xml_attribute attribute : current_.attributes())
            attributes.push_back({Utf8ToAnsi(attribute.name()), Utf8ToAnsi(attribute.value())});
        return attributes;
    }

    bool AddElem(std::string_view name, std::string_view text) override {
        const bool insideRoot = current_.parent().type() == pugi::node_element;
        if (!IsName(name) || (tree_.first_child() && !insideRoot))
            return false;
        current_ = insideRoot ? current_.parent().insert_child_after(pugi::node_element, current_)
                              : tree_.append_child();
        child_ = {};
        return Fill(current_, name, text);
    }

    bool AddChildElem(std::string_view name, std::string_view text) override {
        if (!IsName(name) || !current_)
            return false;
        child_ = current_.append_child();
        return Fill(child_, name, text);
    }

private:
    bool Fill(pugi::xml_node element, std::string_view name, std::string_view text) {
        source_.clear();
        return element.set_name(std::string(name).c_str()) &&
               (text.empty() || element.text().set(AnsiToUtf8(text).c_str()));
    }

    pugi::xml_document tree_;
    std::string source_;  // the parsed text in UTF-8, for as long as the tree is unchanged
    pugi::xml_node current_;
    pugi::xml_node child_;
};

}  // namespace

std::unique_ptr<XmlDocument> LocalXml::NewDocument() const {
    return std::make_unique<PugiDocument>();
}

}  // namespace korvan
