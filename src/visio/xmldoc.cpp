/*
 * A small XML tree library. XmlNode holds elements, text runs and raw fragments in document order.
 * parse_xml builds a tree in one pass through a Reader that keeps a stack of open elements, and it
 * returns either a whole tree or null with an error that names the byte offset. write_xml writes
 * the tree back behind the declaration constant, with escaped text and single-quoted attributes.
 * clean_text works apart from the tree: it turns arbitrary bytes into text with newline line ends,
 * replacement characters for bad UTF-8, and spaces for disallowed control characters.
 */
#include "visio/xmldoc.h"

#include <cstdint>

namespace corvanta::visio {

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

XmlNode::~XmlNode() = default;

// A linear search in insertion order. The returned pointer points into attrs, so it is invalidated
// once a new attribute makes the vector grow.
const std::string* XmlNode::attr(std::string_view key) const {
    for (const auto& [k, v] : attrs)
        if (k == key) return &v;
    return nullptr;
}

// An existing key gets its value replaced in place, so attribute order is kept; only a new key is
// appended.
void XmlNode::set_attr(std::string_view key, std::string_view value) {
    for (auto& [k, v] : attrs) {
        if (k == key) {
            v.assign(value);
            return;
        }
    }
    attrs.emplace_back(std::string(key), std::string(value));
}

// The kind check skips text and raw children, so only an element can match; the first match in
// document order wins.
XmlNode* XmlNode::child(std::string_view element_name) const {
    for (const auto& c : children)
        if (c->kind == Kind::element && c->name == element_name) return c.get();
    return nullptr;
}

std::vector<XmlNode*> XmlNode::children_named(std::string_view element_name) const {
    std::vector<XmlNode*> found;
    for (const auto& c : children)
        if (c->kind == Kind::element && c->name == element_name) found.push_back(c.get());
    return found;
}

// The reference stays valid while more children are added, because each child lives in its own
// unique_ptr.
XmlNode& XmlNode::add_child(std::string element_name) {
    children.push_back(std::make_unique<XmlNode>(std::move(element_name)));
    return *children.back();
}

// write_element copies a raw child's text verbatim without escaping, so the caller must supply
// well-formed XML.
void XmlNode::add_raw(std::string xml) {
    auto n = std::make_unique<XmlNode>();
    n->kind = Kind::raw;
    n->text = std::move(xml);
    children.push_back(std::move(n));
}

// Only direct text children are joined; text inside nested elements and raw fragments is skipped.
// For example, <a>x<b>y</b>z</a> gives "xz".
std::string XmlNode::inner_text() const {
    std::string s;
    for (const auto& c : children)
        if (c->kind == Kind::text) s += c->text;
    return s;
}

// A deep copy that also keeps the kind, so cloned text and raw nodes are written the same way as
// the originals.
std::unique_ptr<XmlNode> XmlNode::clone() const {
    auto n = std::make_unique<XmlNode>(name);
    n->kind = kind;
    n->attrs = attrs;
    n->text = text;
    for (const auto& c : children) n->children.push_back(c->clone());
    return n;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name ends at whitespace or tag punctuation and nothing else is checked, so prefixed names such
// as "a:b" are kept as they stand.
bool name_char(char c) {
    return !is_space(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// Writes 1 to 4 UTF-8 bytes; decode only passes values up to 0x10FFFF that are not surrogates.
// Example: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct NamedEntity {
    std::string_view name;
    char c;
};
// The five predefined XML entities; decode rejects any other named reference.
constexpr NamedEntity kEntities[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''},
};

// Decodes character and entity references; false on a malformed one.
bool decode(std::string_view s, std::string& out) {
    out.reserve(out.size() + s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        // The ';' must lie within 12 bytes of the '&', so a bare '&' or a long unterminated
        // reference fails instead of being copied literally.
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos || semi - i > 12) return false;
        const std::string_view ref = s.substr(i + 1, semi - i - 1);
        if (!ref.empty() && ref[0] == '#') {
            // Decimal or hex digits; "&#x41;" builds cp 0x41 and appends 'A'.
            const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            std::uint32_t cp = 0;
            for (const char c : digits) {
                int v = -1;
                if (c >= '0' && c <= '9')
                    v = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    v = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    v = c - 'A' + 10;
                if (v < 0) return false;
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                // Checking on every digit stops a long digit run from overflowing the 32-bit value
                // before the range test.
                if (cp > 0x10FFFF) return false;
            }
            // NUL and lone surrogate halves are not valid characters, so they fail rather than
            // being encoded.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            append_utf8(out, cp);
        } else {
            bool known = false;
            for (const NamedEntity& e : kEntities) {
                if (e.name == ref) {
                    out += e.c;
                    known = true;
                    break;
                }
            }
            if (!known) return false;
        }
        // Jumping to the ';' lets the loop's ++i continue right after the reference.
        i = semi;
    }
    return true;
}

class Reader {
  public:
    explicit Reader(std::string_view xml) : s_(xml) {}

    // p_ is the byte offset reached so far, and fail reports it.
    std::unique_ptr<XmlNode> read(std::string& error) {
        // A leading UTF-8 byte order mark is skipped so it is not taken for text outside the root.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
        std::unique_ptr<XmlNode> root;
        // Stack of elements whose end tag is still pending; the top one receives text and
        // children. The pointers refer to nodes owned through root.
        std::vector<XmlNode*> open;
        while (p_ < s_.size()) {
            if (s_[p_] != '<') {
                const std::size_t lt = s_.find('<', p_);
                const std::string_view raw =
                    s_.substr(p_, lt == std::string_view::npos ? lt : lt - p_);
                p_ = lt == std::string_view::npos ? s_.size() : lt;
                // Outside any element only whitespace is allowed, both before and after the root.
                if (open.empty()) {
                    for (const char c : raw)
                        if (!is_space(c)) return fail(error, "text outside the root element");
                    continue;
                }
                std::string text;
                if (!decode(raw, text)) return fail(error, "malformed character reference");
                // add_text merges with a preceding text child, so text broken up by a comment or
                // CDATA ends up as one node.
                add_text(*open.back(), std::move(text));
                continue;
            }
            if (starts("<!--")) {
                if (!skip_past("-->")) return fail(error, "unterminated comment");
            } else if (starts("<![CDATA[")) {
                // 9 is the length of "<![CDATA["; once skip_past has moved p_ past "]]>", p_ - 3 -
                // start is the content length. The content is kept undecoded.
                const std::size_t start = p_ + 9;
                if (!skip_past("]]>")) return fail(error, "unterminated CDATA section");
                if (open.empty()) return fail(error, "CDATA outside the root element");
                add_text(*open.back(), std::string(s_.substr(start, p_ - 3 - start)));
            } else if (starts("<?")) {
                if (!skip_past("?>")) return fail(error, "unterminated processing instruction");
            } else if (starts("<!")) {
                // A DOCTYPE-style declaration is accepted only before the root element starts.
                if (root || !open.empty()) return fail(error, "declaration inside the document");
                if (!skip_declaration()) return fail(error, "unterminated declaration");
            } else if (starts("</")) {
                p_ += 2;
                const std::string_view name = read_name();
                skip_spaces();
                if (p_ >= s_.size() || s_[p_] != '>') return fail(error, "malformed end tag");
                ++p_;
                // The end tag must match the innermost open element byte for byte.
                if (open.empty() || open.back()->name != name)
                    return fail(error, "end tag </" + std::string(name) + "> does not match");
                open.pop_back();
            } else {
                // Once the root has closed, another start tag is an error, while comments,
                // instructions and whitespace are still skipped.
                if (root && open.empty()) return fail(error, "a second root element");
                ++p_;
                auto node = std::make_unique<XmlNode>(std::string(read_name()));
                if (node->name.empty()) return fail(error, "malformed start tag");
                bool empty = false;
                // read_attributes has already written the error message.
                if (!read_attributes(*node, empty, error)) return nullptr;
                // The pointer is kept before the move; it stays valid because the node's address
                // does not change.
                XmlNode* raw = node.get();
                if (open.empty()) {
                    root = std::move(node);
                } else {
                    open.back()->children.push_back(std::move(node));
                }
                if (!empty) {
                    // At most kMaxXmlDepth elements are open at once; self-closing elements are
                    // never pushed, so they do not count.
                    if (open.size() >= static_cast<std::size_t>(kMaxXmlDepth))
                        return fail(error, "elements nested too deep");
                    open.push_back(raw);
                }
            }
        }
        if (!root) return fail(error, "no root element");
        if (!open.empty()) return fail(error, "element <" + open.back()->name + "> is not closed");
        return root;
    }

  private:
    // Returns null so that read can end with return fail(...).
    std::unique_ptr<XmlNode> fail(std::string& error, std::string message) {
        error = "XML error at byte " + std::to_string(p_) + ": " + std::move(message);
        return nullptr;
    }

    bool refuse(std::string& error, std::string message) {
        fail(error, std::move(message));
        return false;
    }

    bool starts(std::string_view prefix) const { return s_.substr(p_, prefix.size()) == prefix; }

    bool skip_past(std::string_view end) {
        // The search starts two bytes past the '<', so the opening "<!" or "<?" is not matched as
        // the terminator.
        const std::size_t at = s_.find(end, p_ + 2);
        if (at == std::string_view::npos) return false;
        p_ = at + end.size();
        return true;
    }

    // <!DOCTYPE ...> with an optional internal subset in brackets.
    bool skip_declaration() {
        // Brackets are counted so that a '>' inside an internal subset does not end the
        // declaration. The entities it declares are still unknown to decode.
        int brackets = 0;
        for (std::size_t i = p_ + 2; i < s_.size(); ++i) {
            if (s_[i] == '[')
                ++brackets;
            else if (s_[i] == ']')
                --brackets;
            else if (s_[i] == '>' && brackets <= 0) {
                p_ = i + 1;
                return true;
            }
        }
        return false;
    }

    void skip_spaces() {
        while (p_ < s_.size() && is_space(s_[p_])) ++p_;
    }

    // Can return an empty view; callers treat an empty name as malformed.
    std::string_view read_name() {
        const std::size_t start = p_;
        while (p_ < s_.size() && name_char(s_[p_])) ++p_;
        return s_.substr(start, p_ - start);
    }

    bool read_attributes(XmlNode& node, bool& empty, std::string& error) {
        for (;;) {
            skip_spaces();
            if (p_ >= s_.size()) return refuse(error, "unterminated start tag");
            if (s_[p_] == '>') {
                ++p_;
                return true;
            }
            if (starts("/>")) {
                p_ += 2;
                empty = true;
                return true;
            }
            const std::string_view key = read_name();
            skip_spaces();
            if (key.empty() || p_ >= s_.size() || s_[p_] != '=')
                return refuse(error, "malformed attribute");
            ++p_;
            skip_spaces();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\''))
                return refuse(error, "attribute value without quotes");
            // The value runs to the next matching quote, so the other quote character may appear
            // inside it.
            const char quote = s_[p_++];
            const std::size_t end = s_.find(quote, p_);
            if (end == std::string_view::npos) return refuse(error, "unterminated attribute value");
            const std::string_view raw = s_.substr(p_, end - p_);
            // A literal '<' is rejected, while an encoded &lt; decodes normally.
            if (raw.find('<') != std::string_view::npos)
                return refuse(error, "'<' in an attribute value");
            std::string value;
            if (!decode(raw, value)) return refuse(error, "malformed character reference");
            // A repeated key is an error; keys are compared exactly as written.
            if (node.attr(key)) return refuse(error, "attribute " + std::string(key) + " twice");
            node.attrs.emplace_back(std::string(key), std::move(value));
            p_ = end + 1;
        }
    }

    static void add_text(XmlNode& parent, std::string text) {
        if (!parent.children.empty() && parent.children.back()->kind == XmlNode::Kind::text) {
            parent.children.back()->text += text;
            return;
        }
        auto t = std::make_unique<XmlNode>();
        t->kind = XmlNode::Kind::text;
        t->text = std::move(text);
        parent.children.push_back(std::move(t));
    }

    // A view only: the input must outlive the Reader, which parse_xml guarantees by using it
    // within a single call.
    std::string_view s_;
    std::size_t p_ = 0;
};

} // namespace

std::unique_ptr<XmlNode> parse_xml(std::string_view xml, std::string& error) {
    return Reader(xml).read(error);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

void append_escaped(std::string& out, std::string_view text) {
    // All five special characters are escaped, quotes included, so the output fits text and
    // attribute values in either quote style. Other bytes, such as control characters or invalid
    // UTF-8, are copied unchanged.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
}

std::string escaped(std::string_view text) {
    std::string s;
    append_escaped(s, text);
    return s;
}

// Attributes are written in their stored order. An element with no children comes out
// self-closing, so a parsed <a></a> is written back as <a/>.
void write_element(const XmlNode& node, std::string& out) {
    switch (node.kind) {
    case XmlNode::Kind::text:
        append_escaped(out, node.text);
        return;
    case XmlNode::Kind::raw:
        out += node.text;
        return;
    case XmlNode::Kind::element:
        break;
    }
    out += '<';
    out += node.name;
    for (const auto& [k, v] : node.attrs) {
        out += ' ';
        out += k;
        out += "='";
        append_escaped(out, v);
        out += '\'';
    }
    if (node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& c : node.children) write_element(*c, out);
    out += "</";
    out += node.name;
    out += '>';
}

std::string write_xml(const XmlNode& root) {
    // The declaration comes first, then CRLF, then the root. Comments and instructions dropped
    // while reading are not restored.
    std::string out = kXmlDeclaration;
    out += "\r\n";
    write_element(root, out);
    return out;
}

// ---------------------------------------------------------------------------
// Cleaning
// ---------------------------------------------------------------------------

namespace {

// The code point at s[i] and its length; none (length 1) for bytes that do
// not start a well-formed UTF-8 sequence.
std::pair<std::int32_t, std::size_t> next_code_point(std::string_view s, std::size_t i) {
    // Bytes are read as unsigned, so the bit tests work whether or not char is signed.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return {c, 1};
    std::size_t len = 0;
    std::int32_t cp = 0;
    std::int32_t min = 0;
    // The lead byte fixes the length and the payload bits. min is the smallest value that length
    // may encode, so overlong forms are rejected: C0 80 decodes to 0, which is below 0x80, and
    // gives -1.
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        // A stray continuation byte or a lead byte from F8 to FF.
        return {-1, 1};
    }
    // A sequence cut off by the end of the input.
    if (i + len > s.size()) return {-1, 1};
    for (std::size_t k = 1; k < len; ++k) {
        // Every continuation byte must have the form 10xxxxxx.
        if ((b(i + k) & 0xC0) != 0x80) return {-1, 1};
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {-1, 1};
    return {cp, len};
}

} // namespace

// Example: "a\r\nb" becomes "a\nb", and a lone "\r" also becomes "\n".
std::string clean_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, len] = next_code_point(text, i);
        if (cp == '\r') {
            out += '\n';
            // The '\n' of a CRLF pair is stepped over here, and the i += len below (len is 1)
            // moves past it, so the pair yields one newline.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (cp < 0) {
            // Each bad byte becomes one U+FFFD, and scanning resumes at the next byte.
            out += "\xEF\xBF\xBD";
        } else if ((cp < 0x20 && cp != '\t' && cp != '\n') || cp == 0xFFFE || cp == 0xFFFF) {
            out += ' ';
        } else {
            // A valid code point is copied as its original bytes.
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

} // namespace corvanta::visio
