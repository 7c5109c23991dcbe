#pragma once
// The pack readers' XML parser: Qt's stream reader, which expands no external entity and
// bounds internal ones, turned into the core's plain element tree.
#include <string_view>

#include "core/SmileyPack.h"

namespace zelvor::platform {

// The document's root element. Throws core::Error("Ошибка в XML: <reason> (строка <n>)") when
// the document is not well-formed, nests deeper than 64 elements or holds more than 100,000.
core::XmlElement ParseXml(std::string_view document);

}  // namespace zelvor::platform
