#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wh::detail {

struct XmlReferenceError {
    std::size_t offset;  // of the '&' that starts the bad reference, within the text given
    std::string message;
};

// Resolves the five predefined entities and numeric character references of XML character data. An
// unknown entity is an error rather than text: it would otherwise show up on screen as "&nbsp;".
std::optional<XmlReferenceError> resolveXmlReferences(std::string_view raw, std::string& out);

}  // namespace wh::detail
