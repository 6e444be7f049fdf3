// Reads a written drawing back for the tests: the page's shapes with their
// cells, texts and first geometry, the Connect records, the masters by ID and
// the page size, found through the package's relationships as a reader finds
// them.
#pragma once

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "visio/package.h"
#include "visio/xmldoc.h"

namespace corvanta::visio::testing {

// v and f hold the cell's V and F attributes, and each is empty when its attribute is absent.
struct ReadCell {
    std::string v;
    std::string f;
};

struct ReadShape {
    int id = 0;
    int master = 0;
    std::map<std::string, ReadCell> cells;
    // One X,Y pair per row of the Geometry section with IX "0", rows marked Del skipped. A missing
    // or unreadable X or Y is 0.
    std::vector<std::pair<double, double>> route;         // first geometry's rows, when it has any
    // Keyed by the row's IX attribute (0 when absent), so a later row with the same IX replaces an
    // earlier one.
    std::map<int, std::pair<double, double>> connections; // connection points by row
    std::string text;
    // Tells an empty Text element apart from no Text element at all.
    bool has_text = false;

    // The V text is parsed with from_chars, which takes a leading number and ignores what follows:
    // "1.5in" gives 1.5. A missing cell, or a V that doesn't start with a number (an empty one
    // included), gives nullopt. F is never consulted.
    std::optional<double> num(const std::string& n) const {
        const auto it = cells.find(n);
        if (it == cells.end()) return std::nullopt;
        double v = 0;
        const auto r =
            std::from_chars(it->second.v.data(), it->second.v.data() + it->second.v.size(), v);
        if (r.ec != std::errc{}) return std::nullopt;
        return v;
    }
};

struct ReadConnect {
    int from = 0;
    std::string from_cell;
    std::string from_part;
    int to = 0;
    std::string to_cell;
    std::string to_part;
};

struct ReadMaster {
    std::string name;
    std::string part;
    // The master's parsed part, left null when the part is absent or its XML doesn't parse.
    std::unique_ptr<XmlNode> contents;
};

struct ReadDrawing {
    // Set when the pages or page part is missing or any parse fails. The fields filled before that
    // point are kept.
    std::string error;
    std::string doc_part, page_part, masters_part;
    double page_width = 0, page_height = 0;
    std::vector<ReadShape> shapes;
    std::vector<ReadConnect> connects;
    std::map<int, ReadMaster> masters;

    // Returns the first shape with the id, or nullptr. The pointer is into shapes and lasts only
    // while that vector is unchanged.
    const ReadShape* shape(int id) const {
        for (const ReadShape& s : shapes)
            if (s.id == id) return &s;
        return nullptr;
    }
};

// A missing attribute or text that is not a number gives 0, since from_chars leaves v untouched on
// failure. A numeric prefix is taken as it is, so "12x" gives 12.
inline int to_int(const std::string* s) {
    int v = 0;
    if (s) std::from_chars(s->data(), s->data() + s->size(), v);
    return v;
}

// Reads the relationships part of source and resolves the first relationship matching rid and type
// against source. An empty rid or type matches any. A missing or unparsable relationships part
// gives an empty string, which later find calls treat as no part.
inline std::string target_of(const Package& p, const std::string& source, const std::string& rid,
                             const std::string& type = {}) {
    const std::string* rels_xml = p.find(rels_part_of(source));
    std::vector<Relationship> rels;
    std::string error;
    if (!rels_xml || !parse_relationships(*rels_xml, rels, error)) return {};
    for (const Relationship& r : rels)
        if ((rid.empty() || r.id == rid) && (type.empty() || r.type == type))
            return resolve_target(source, r.target);
    return {};
}

// Serves shapes, the page sheet and connection rows alike, as all keep their values in Cell
// children with N, V and F.
inline void read_sheet(const XmlNode& shape, ReadShape& s) {
    s.id = to_int(shape.attr("ID"));
    s.master = to_int(shape.attr("Master"));
    for (const XmlNode* c : shape.children_named("Cell")) {
        const std::string* n = c->attr("N");
        const std::string* v = c->attr("V");
        const std::string* f = c->attr("F");
        if (n) s.cells[*n] = {v ? *v : "", f ? *f : ""};
    }
    for (const XmlNode* sec : shape.children_named("Section")) {
        const std::string* n = sec->attr("N");
        if (n && *n == "Connection") {
            for (const XmlNode* row : sec->children_named("Row")) {
                ReadShape point;
                // A connection row is read as a sheet of its own, so its X and Y come from its
                // cells through num and default to 0.
                read_sheet(*row, point);
                s.connections[to_int(row->attr("IX"))] = {point.num("X").value_or(0),
                                                          point.num("Y").value_or(0)};
            }
        }
        const std::string* ix = sec->attr("IX");
        // Only the first geometry counts; all other sections, Connection included, stop here.
        if (!n || *n != "Geometry" || !ix || *ix != "0") continue;
        for (const XmlNode* row : sec->children_named("Row")) {
            if (row->attr("Del")) continue;
            double x = 0, y = 0;
            for (const XmlNode* c : row->children_named("Cell")) {
                const std::string* cn = c->attr("N");
                const std::string* v = c->attr("V");
                if (!cn || !v) continue;
                if (*cn == "X") std::from_chars(v->data(), v->data() + v->size(), x);
                if (*cn == "Y") std::from_chars(v->data(), v->data() + v->size(), y);
            }
            s.route.emplace_back(x, y);
        }
    }
    if (const XmlNode* t = shape.child("Text")) {
        s.text = t->inner_text();
        s.has_text = true;
    }
}

// The document part comes from the package's relationships with an empty source. The pages and
// masters parts come from the document's relationships. Only the first Page element is followed,
// first for its PageSheet size and then through its Rel to the page part, whose shapes and
// Connects are read. Masters come last and are optional.
inline ReadDrawing read_drawing(const Package& p) {
    ReadDrawing d;
    d.doc_part = target_of(p, "", "", kRelDocument);
    const std::string pages = target_of(p, d.doc_part, "", kRelPages);
    d.masters_part = target_of(p, d.doc_part, "", kRelMasters);
    const std::string* pages_xml = p.find(pages);
    if (!pages_xml) {
        d.error = "no pages part";
        return d;
    }
    // parse_xml writes its message into d.error, so a failed parse returns d with that error and
    // whatever was read before.
    const auto pages_root = parse_xml(*pages_xml, d.error);
    if (!pages_root) return d;
    const XmlNode* page = pages_root->child("Page");
    if (const XmlNode* sheet = page ? page->child("PageSheet") : nullptr) {
        ReadShape s;
        read_sheet(*sheet, s);
        // The page size stays 0 when there is no PageSheet or its cells are missing.
        d.page_width = s.num("PageWidth").value_or(0);
        d.page_height = s.num("PageHeight").value_or(0);
    }
    const XmlNode* rel = page ? page->child("Rel") : nullptr;
    d.page_part = rel ? target_of(p, pages, *rel->attr("r:id")) : std::string();
    const std::string* page_xml = p.find(d.page_part);
    if (!page_xml) {
        d.error = "no page part";
        return d;
    }
    const auto root = parse_xml(*page_xml, d.error);
    if (!root) return d;
    if (const XmlNode* shapes = root->child("Shapes")) {
        for (const XmlNode* s : shapes->children_named("Shape")) {
            ReadShape r;
            read_sheet(*s, r);
            d.shapes.push_back(std::move(r));
        }
    }
    if (const XmlNode* connects = root->child("Connects")) {
        for (const XmlNode* c : connects->children_named("Connect")) {
            ReadConnect r;
            r.from = to_int(c->attr("FromSheet"));
            r.from_cell = *c->attr("FromCell");
            r.from_part = *c->attr("FromPart");
            r.to = to_int(c->attr("ToSheet"));
            r.to_cell = *c->attr("ToCell");
            r.to_part = *c->attr("ToPart");
            d.connects.push_back(r);
        }
    }
    // A drawing without a masters part gives an empty map and no error.
    if (const std::string* masters_xml = p.find(d.masters_part)) {
        const auto masters = parse_xml(*masters_xml, d.error);
        if (!masters) return d;
        for (const XmlNode* m : masters->children_named("Master")) {
            ReadMaster rm;
            rm.name = *m->attr("NameU");
            const XmlNode* mrel = m->child("Rel");
            rm.part = mrel ? target_of(p, d.masters_part, *mrel->attr("r:id")) : std::string();
            if (const std::string* bytes = p.find(rm.part))
                rm.contents = parse_xml(*bytes, d.error);
            // Keyed by the ID attribute: a missing ID gives key 0, and a repeated ID replaces the
            // earlier master.
            d.masters[to_int(m->attr("ID"))] = std::move(rm);
        }
    }
    return d;
}

} // namespace corvanta::visio::testing
