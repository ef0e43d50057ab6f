/*
 * Parses XML text into a checked tree and offers elements, text and simple path lookups on it,
 * with line numbers for error messages. Parsing validates the encoding, builds the tree, checks
 * its shape and depth and then resolves references in text, throwing at the first problem. The
 * document owns the tree together with the line table. Elements are light handles that point into
 * both, so they must not be used after their document is destroyed.
 */
#include "platform/services/xml.hpp"

#include <algorithm>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/utf8_codec.hpp"
#include "platform/services/xml_references.hpp"

namespace wh {

namespace detail {

// Lives on the heap behind the document, so moving the document leaves the pointers held by
// elements valid.
struct XmlSource {
    pugi::xml_document document;
    std::vector<std::size_t> lineStarts{0};

    explicit XmlSource(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') lineStarts.push_back(i + 1);
        }
    }
    int lineAt(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<std::size_t>(offset));
        return static_cast<int>(after - lineStarts.begin());
    }
};

}  // namespace detail

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// References are resolved by our own pass (below) so that an unknown entity is an error with a line,
// where pugixml would keep it as text. Whitespace-only text is kept: it is part of an element's text.
constexpr unsigned PARSE_OPTIONS = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_escapes;

// CDATA counts as text as well, although its content is never searched for references.
bool isText(const pugi::xml_node& node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// Visits the descendants of `root` in document order, without recursion (deep documents stay safe).
template <class Visit>
void forEachDescendant(const pugi::xml_node& root, Visit visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until some ancestor has a next sibling. Reaching root ends the walk; without that
        // test it would go on into the siblings of root, outside the subtree.
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node == root) node = pugi::xml_node();
        }
        if (node) node = node.next_sibling();
    }
}

void resolveReferences(detail::XmlSource& source, const std::string& fileName) {
    std::string resolved;
    forEachDescendant(source.document, [&](pugi::xml_node node) {
        // CDATA is literal by definition, so "&amp;" inside it must stay as written. Attribute
        // values are not visited.
        if (node.type() != pugi::node_pcdata) return;
        const std::string_view raw = node.value();
        const std::optional<detail::XmlReferenceError> error = detail::resolveXmlReferences(raw, resolved);
        if (error) {
            const std::ptrdiff_t offset = node.offset_debug();
            const int lineBreaks = static_cast<int>(std::count(raw.begin(), raw.begin() + error->offset, '\n'));
            throw ResourceError(fileName, offset < 0 ? 0 : source.lineAt(offset) + lineBreaks, error->message);
        }
        // A reference is always longer than what it stands for: the same size means there was none.
        if (resolved.size() != raw.size()) node.set_value(resolved.c_str());
    });
}

void checkSingleRoot(const detail::XmlSource& source, const std::string& fileName) {
    int roots = 0;
    for (const pugi::xml_node& node : source.document.children()) {
        // The type test comes first so that comments and declarations are not counted. Throwing at
        // the second element lets the error name its line.
        if (node.type() == pugi::node_element && ++roots == 2) {
            throw ResourceError(fileName, source.lineAt(node.offset_debug()), "more than one root element");
        }
        if (isText(node))
            throw ResourceError(fileName, source.lineAt(node.offset_debug()), "text outside the root element");
    }
    if (roots == 0) throw ResourceError(fileName, 0, "no root element");
}

// The parser keeps no stack of its own to overflow, but nothing the game reads nests beyond a few levels;
// a far deeper document is damaged, and refusing it keeps every later walk cheap.
void checkDepth(const detail::XmlSource& source, const std::string& fileName) {
    // The root element is at depth 0 and each step to a first child adds one, so text inside an
    // element counts as a level too. Siblings share a depth, and each climb takes one off again.
    int depth = 0;
    pugi::xml_node node = source.document.first_child();
    while (node) {
        if (node.first_child()) {
            node = node.first_child();
            if (++depth > MAX_XML_DEPTH)
                throw ResourceError(fileName, source.lineAt(node.offset_debug()),
                                    "elements nested deeper than " + std::to_string(MAX_XML_DEPTH) + " levels");
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == source.document) node = pugi::xml_node();
        }
        if (node) node = node.next_sibling();
    }
}

}  // namespace

std::string XmlElement::name() const { return valid() ? pugi::xml_node(node_).name() : std::string(); }

// Joins the text of all descendants in document order: "<a>x<b>y</b>z</a>" gives "xyz". Comments
// add nothing, and whitespace between elements is kept.
std::string XmlElement::innerText() const {
    std::string text;
    if (!valid()) return text;
    forEachDescendant(pugi::xml_node(node_), [&](const pugi::xml_node& node) {
        if (isText(node)) text += node.value();
    });
    return text;
}

// Direct child elements only; text and comments between them are left out.
std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> elements;
    if (!valid()) return elements;
    for (const pugi::xml_node& child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element) elements.push_back(XmlElement(child.internal_object(), source_));
    }
    return elements;
}

int XmlElement::line() const { return valid() ? source_->lineAt(pugi::xml_node(node_).offset_debug()) : 0; }

XmlDocument::XmlDocument(std::unique_ptr<detail::XmlSource> source, std::string fileName)
    : source_(std::move(source)), fileName_(std::move(fileName)) {}

// The moves and the destructor are defined after XmlSource, because destroying it through the
// unique_ptr needs the complete type.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::parse(std::string_view text, std::string fileName) {
    // The mark must go before the line table is built, so that the table and the parser count
    // offsets from the same byte.
    if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
    auto source = std::make_unique<detail::XmlSource>(text);
    // pugixml does not validate UTF-8 itself, so bad bytes would pass into names and text
    // unnoticed.
    const std::size_t badByte = detail::firstInvalidUtf8(text);
    if (badByte != std::string_view::npos) {
        throw ResourceError(fileName, source->lineAt(static_cast<std::ptrdiff_t>(badByte)), "invalid UTF-8");
    }
    // load_buffer works on its own copy, so text need not outlive this call.
    const pugi::xml_parse_result result =
        source->document.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_utf8);
    if (!result) {
        const int line = result.status == pugi::status_no_document_element ? 0 : source->lineAt(result.offset);
        throw ResourceError(fileName, line, result.description());
    }
    checkSingleRoot(*source, fileName);
    // Runs before references are resolved, so an overly deep document is refused before that walk
    // starts.
    checkDepth(*source, fileName);
    resolveReferences(*source, fileName);
    return XmlDocument(std::move(source), std::move(fileName));
}

XmlElement XmlDocument::documentElement() const {
    // A moved-from document has no source and yields an invalid element, which makes select return
    // nothing.
    if (!source_) return {};
    return XmlElement(source_->document.document_element().internal_object(), source_.get());
}

// Matches plain element names step by step from the root: "/a/b" gives all b children of a root
// element a. A malformed path is a caller's error and throws, while a path that matches nothing
// gives an empty list.
std::vector<XmlElement> XmlDocument::select(std::string_view absolutePath) const {
    if (absolutePath.empty() || absolutePath.front() != '/') {
        throw std::invalid_argument("XML path must be absolute: " + std::string(absolutePath));
    }
    std::vector<std::string_view> steps;
    // The bound includes size() so that a trailing slash is noticed: for "/a/" the last start is
    // 3, equal to the size, and the empty step throws. "/" alone fails the same way, so steps has
    // at least one entry below.
    for (std::size_t start = 1; start <= absolutePath.size();) {
        const std::size_t end = std::min(absolutePath.find('/', start), absolutePath.size());
        if (end == start) throw std::invalid_argument("XML path has an empty step: " + std::string(absolutePath));
        steps.push_back(absolutePath.substr(start, end - start));
        start = end + 1;
    }
    std::vector<XmlElement> matches;
    const XmlElement root = documentElement();
    // The first step names the root element itself, not a child of it.
    if (!root.valid() || root.name() != steps.front()) return matches;
    matches.push_back(root);
    // Parents are in document order and their subtrees do not overlap, so expanding each in turn keeps
    // the result in document order.
    for (std::size_t i = 1; i < steps.size() && !matches.empty(); ++i) {
        std::vector<XmlElement> next;
        for (const XmlElement& parent : matches) {
            for (const pugi::xml_node& child : pugi::xml_node(parent.node_).children()) {
                if (child.type() == pugi::node_element && child.name() == steps[i]) {
                    next.push_back(XmlElement(child.internal_object(), source_.get()));
                }
            }
        }
        matches = std::move(next);
    }
    return matches;
}

}  // namespace wh
