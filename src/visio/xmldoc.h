// A small XML reader and writer for the parts of a Visio package: enough of
// XML for what Visio and our own generator write (elements, attributes, text,
// character references, comments and processing instructions skipped), read
// without recursion and with a bound on nesting, written back with every
// element and attribute it held.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvanta::visio {

// Elements nested deeper than this make a part unreadable.
inline constexpr int kMaxXmlDepth = 256;

struct XmlNode {
    enum class Kind { element, text, raw };
    Kind kind = Kind::element;
    std::string name; // element name as written ("r:id" style kept)
    std::vector<std::pair<std::string, std::string>> attrs; // decoded values, in order
    std::vector<std::unique_ptr<XmlNode>> children;
    std::string text; // text (decoded) or raw (already XML)

    XmlNode() = default;
    explicit XmlNode(std::string element_name) : name(std::move(element_name)) {}
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    ~XmlNode();

    const std::string* attr(std::string_view key) const;
    void set_attr(std::string_view key, std::string_view value);
    // The first child element with this name, or nullptr.
    XmlNode* child(std::string_view element_name) const;
    std::vector<XmlNode*> children_named(std::string_view element_name) const;
    XmlNode& add_child(std::string element_name);
    void add_raw(std::string xml);
    // The concatenated text of the element's text children.
    std::string inner_text() const;
    std::unique_ptr<XmlNode> clone() const;
};

// The root element of a part, or nothing with `error` set.
std::unique_ptr<XmlNode> parse_xml(std::string_view xml, std::string& error);

// The part's text: the XML declaration and the root element.
std::string write_xml(const XmlNode& root);
// One element and what it holds.
void write_element(const XmlNode& node, std::string& out);

// Text and attribute values escaped for XML (& < > " ').
void append_escaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

// Text fit for an XML document: invalid UTF-8 becomes U+FFFD, characters that
// XML forbids (control characters but TAB, U+FFFE, U+FFFF) become a blank,
// and CR LF and lone CR become LF.
std::string clean_text(std::string_view text);

inline constexpr char kXmlDeclaration[] = "<?xml version='1.0' encoding='utf-8' ?>";

} // namespace corvanta::visio
