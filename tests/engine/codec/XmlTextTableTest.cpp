/*
 * Checks how an XML document is turned into an ordered list of id and text pairs, and what is left
 * of it on errors. A bad entry ends the reading but keeps what came before; broken XML leaves
 * nothing.
 */
#include "engine/codec/XmlTextTable.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(XmlTextTableTest, ReadsDirectTextChildrenWithAllTheirText) {
    auto t = ReadXmlTextTable(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<anything>\n"
        "  <text id=\"#Start\">Start</text>\n"
        "  <other id=\"#Skip\">no</other>\n"
        "  <group><text id=\"#Nested\">not direct</text></group>\n"
        "  <text id=\"#Mixed\"> a <b>bold</b> &amp; <![CDATA[<raw>]]> </text>\n"
        "  <text id=\"#Empty\"></text>\n"
        "</anything>");
    EXPECT_EQ(t.error, "");
    // The mixed entry joins " a ", "bold", the decoded ampersand and the CDATA content, and keeps
    // the outer spaces. Its b tags vanish but their text stays.
    EXPECT_EQ(t.entries, (Entries{{"#Start", "Start"}, {"#Mixed", " a bold & <raw> "}, {"#Empty", ""}}));
}

TEST(XmlTextTableTest, StopsAtDuplicateOrMissingIdKeepingEarlierEntries) {
    // The second "a" ends the reading, so the valid entry "c" behind it is lost as well.
    auto dup = ReadXmlTextTable("<r><text id=\"a\">1</text><text id=\"b\">2</text><text id=\"a\">3</text>"
                                "<text id=\"c\">4</text></r>");
    EXPECT_EQ(dup.entries, (Entries{{"a", "1"}, {"b", "2"}}));
    EXPECT_NE(dup.error.find("duplicate key \"a\""), std::string::npos);

    auto noId = ReadXmlTextTable("<r><text id=\"a\">1</text><text>2</text><text id=\"c\">3</text></r>");
    EXPECT_EQ(noId.entries, (Entries{{"a", "1"}}));
    EXPECT_NE(noId.error.find("without id"), std::string::npos);
}

TEST(XmlTextTableTest, MalformedXmlGivesNoEntriesAndAnError) {
    // The last text holds a complete entry, yet gives none because its root is never closed.
    for (const char* bad : {"", "<r><text id=\"a\">1</r>", "not xml", "<r><text id=\"a\">1</text>"}) {
        auto t = ReadXmlTextTable(bad);
        EXPECT_TRUE(t.entries.empty()) << bad;
        EXPECT_FALSE(t.error.empty()) << bad;
    }
}

}  // namespace
}  // namespace engine
