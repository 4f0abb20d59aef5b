// The XML kit on pugixml.
#pragma once

#include "platform/xml.h"

namespace korvan {

class LocalXml final : public XmlLibrary {
public:
    std::unique_ptr<XmlDocument> NewDocument() const override;
};

}  // namespace korvan
