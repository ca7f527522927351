/*
 * Parses the whole buffer with pugixml, then walks the root's direct children once and turns each
 * "text" element into a key and its flattened text. Reading stops at the first fault, with the
 * message in the table's error.
 */
#include "engine/codec/XmlTextTable.h"

#include <pugixml.hpp>

#include <unordered_set>

namespace engine {

namespace {

// Depth first in document order, so "a<b>c</b>d" gives "acd".
void AppendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        else if (c.type() == pugi::node_element) AppendText(c, out);
    }
}

}  // namespace

XmlTextTable ReadXmlTextTable(std::string_view xml) {
    XmlTextTable table;
    pugi::xml_document doc;
    // Without parse_ws_pcdata pugixml drops text nodes made only of white space, and a value of
    // blanks would come out empty.
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        table.error = std::string("XML parse error at byte ") + std::to_string(parsed.offset) + ": " + parsed.description();
        return table;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        table.error = "XML has no root element";
        return table;
    }
    std::unordered_set<std::string> seen;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element || std::string_view(e.name()) != "text") continue;
        pugi::xml_attribute id = e.attribute("id");
        if (!id) {
            table.error = "text element without id after " + std::to_string(table.entries.size()) + " entries";
            return table;
        }
        std::string key = id.value();
        // An id that is present but empty counts as a key, so a second one is a duplicate.
        if (!seen.insert(key).second) {
            table.error = "duplicate key \"" + key + "\"";
            return table;
        }
        std::string value;
        AppendText(e, value);
        table.entries.emplace_back(std::move(key), std::move(value));
    }
    return table;
}

}  // namespace engine
