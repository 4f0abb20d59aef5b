// The XML kit: a document with a cursor. Texts go in and come out in the editor's encoding, whatever
// the document declares. Names are matched as written, prefix included. No external entity is read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

struct XmlAttribute {
    std::string name;
    std::string value;

    bool operator==(const XmlAttribute&) const = default;
};

// The cursor is a current element and a position among its children. It starts before the root.
class XmlDocument {
public:
    virtual ~XmlDocument() = default;

    // False, leaving the document empty, unless the text is one well-formed document.
    [[nodiscard]] virtual bool SetDoc(std::string_view text) = 0;
    virtual std::string GetDoc() const = 0;

    // Moves the child position to the next child of that name, or of any name when it is empty.
    // Without a current element, the root becomes current first.
    virtual bool FindChildElem(std::string_view name = {}) = 0;
    virtual void ResetChildPos() = 0;
    // The child becomes the current element, and back.
    virtual bool IntoElem() = 0;
    virtual bool OutOfElem() = 0;

    // Of the child; empty when there is none.
    virtual std::string GetChildName() const = 0;
    virtual std::string GetChildData() const = 0;
    virtual std::string GetChildAttrib(std::string_view name) const = 0;

    // Of the current element: its markup as written, without and with its own tags.
    virtual std::string GetElemContent() const = 0;
    virtual std::string GetSubDoc() const = 0;
    virtual std::vector<XmlAttribute> GetAttribs() const = 0;

    // After the current element, or as the root of an empty document; it becomes current.
    virtual bool AddElem(std::string_view name, std::string_view text = {}) = 0;
    // As the last child of the current element; it becomes the child position.
    virtual bool AddChildElem(std::string_view name, std::string_view text = {}) = 0;
};

class XmlLibrary {
public:
    virtual ~XmlLibrary() = default;

    virtual std::unique_ptr<XmlDocument> NewDocument() const = 0;
};

}  // namespace korvan
