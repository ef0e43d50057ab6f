#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace wh {

namespace detail {
struct XmlSource;
}

// An element of a parsed document; a light handle that is valid while its document lives.
class XmlElement {
  public:
    XmlElement() = default;

    std::string name() const;
    // All descendant text (character data and CDATA) concatenated with the markup removed; references
    // were resolved when the document was parsed.
    std::string innerText() const;
    // Element children in document order.
    std::vector<XmlElement> children() const;
    // 1-based line of the element's start tag in its file (0 for an invalid element).
    int line() const;
    bool valid() const { return node_ != nullptr; }

  private:
    friend class XmlDocument;
    XmlElement(pugi::xml_node_struct* node, const detail::XmlSource* source) : node_(node), source_(source) {}

    pugi::xml_node_struct* node_ = nullptr;
    const detail::XmlSource* source_ = nullptr;
};

class XmlDocument {
  public:
    // Throws ResourceError(fileName, line, description) on malformed XML, invalid UTF-8, an unknown
    // entity or character reference, text outside the root, or a document without exactly one root.
    static XmlDocument parse(std::string_view text, std::string fileName);

    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    ~XmlDocument();

    XmlElement documentElement() const;
    // Elements matching an absolute path such as "/Game/MainMenu/Element", in document order; empty if
    // none. Throws std::invalid_argument for a path that is not absolute or has an empty step.
    std::vector<XmlElement> select(std::string_view absolutePath) const;
    const std::string& fileName() const { return fileName_; }

  private:
    XmlDocument(std::unique_ptr<detail::XmlSource> source, std::string fileName);

    // On the heap so that elements handed out keep pointing at it when the document is moved.
    std::unique_ptr<detail::XmlSource> source_;
    std::string fileName_;
};

}  // namespace wh
