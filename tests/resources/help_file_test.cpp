// hilfe.hlp: the help service decodes it as UTF-8 and scrolls to the anchor
// of a context number; a missing anchor leaves the reader at the top of the
// file, a dangling link does nothing when clicked.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "tests/resources/resource_file.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    static constexpr uint32_t kSmallestCode[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80             ? 1
                           : (lead & 0xE0) == 0xC0 ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < kSmallestCode[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

struct Utf8Case {
    const char* bytes;
    bool valid;
};

class Utf8CheckTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8CheckTest, TellsValidFromInvalidBytes) {
    EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid) << GetParam().bytes;
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8CheckTest,
                         ::testing::Values(Utf8Case{"\xC3\x96l \xE2\x80\x93 \xF0\x9F\x93\xAE", true},
                                           Utf8Case{"\xD6l", false},               // CP1252 umlaut
                                           Utf8Case{"\xC3", false},                // cut short
                                           Utf8Case{"\xC3\x28", false},            // bad continuation
                                           Utf8Case{"\xC0\xAF", false},            // overlong
                                           Utf8Case{"\xED\xA0\x80", false},        // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", false}));  // above U+10FFFF

class HelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<std::string> text = ReadResourceFile("hilfe.hlp");
        ASSERT_TRUE(text.has_value()) << "resources/hilfe.hlp cannot be read";
        html_ = *text;
    }

    // Every <a name="..."> with the number of times it occurs.
    std::map<std::string, int> Anchors() const { return Matches(html_, kAnchor); }

    // The targets of the internal links href="#..." in `part`.
    static std::set<std::string> LinkTargets(const std::string& part) {
        std::set<std::string> targets;
        for (const auto& [target, count] : Matches(part, kLink)) targets.insert(target);
        return targets;
    }

    // The contents page: from its anchor to the next anchor.
    std::string ContentsPage() const {
        const size_t begin = html_.find("name=\"contents\"");
        if (begin == std::string::npos) return {};
        const size_t end = html_.find("<a name=", begin);
        return html_.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    std::string html_;

private:
    static inline const std::regex kAnchor{R"re(<a\s+name="([^"]*)")re", std::regex::icase};
    static inline const std::regex kLink{R"re(href="#([^"]*)")re", std::regex::icase};

    static std::map<std::string, int> Matches(const std::string& text, const std::regex& pattern) {
        std::map<std::string, int> found;
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            ++found[(*it)[1].str()];
        return found;
    }
};

TEST_F(HelpFileTest, IsValidUtf8) { EXPECT_TRUE(IsValidUtf8(html_)); }

TEST_F(HelpFileTest, HasAnAnchorForEveryTopicTheProgramAsksFor) {
    // The context numbers of the Hilfe buttons, of a click in help mode, of
    // F1 on a menu item and of the menu Hilfe, and the contents that F1 and
    // Hilfe > Übersicht show.
    const char* const kTopics[] = {"9000", "9101", "9102", "9103", "9104",    "9201", "9202",
                                   "9203", "9204", "9300", "9400", "9500",    "9560", "9570",
                                   "9600", "9105", "9510", "9701", "contents"};
    const std::map<std::string, int> anchors = Anchors();
    for (const char* topic : kTopics) EXPECT_TRUE(anchors.contains(topic)) << "no anchor " << topic;
}

TEST_F(HelpFileTest, NamesEveryAnchorOnce) {
    for (const auto& [name, count] : Anchors()) EXPECT_EQ(count, 1) << "anchor " << name;
}

TEST_F(HelpFileTest, EveryInternalLinkLeadsToAnAnchor) {
    const std::set<std::string> targets = LinkTargets(html_);
    ASSERT_FALSE(targets.empty());
    const std::map<std::string, int> anchors = Anchors();
    for (const std::string& target : targets)
        EXPECT_TRUE(anchors.contains(target)) << "href=\"#" << target << "\" leads nowhere";
}

TEST_F(HelpFileTest, ContentsLinkToEveryOtherPage) {
    const std::set<std::string> listed = LinkTargets(ContentsPage());
    for (const auto& [name, count] : Anchors()) {
        if (name == "contents") continue;
        EXPECT_TRUE(listed.contains(name)) << "the contents do not link to " << name;
    }
}

}  // namespace
