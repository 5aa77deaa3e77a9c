// The desktop entry starts the installed program with its icon and offers it
// for collection files; a wrong name there leaves the menu entry dead.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/resources/resource_file.h"

namespace {

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntryKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    std::string group;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        const size_t equals = line.find('=');
        // Keys of other groups, and those before any header, are left out. The split is at the
        // first equals sign, so a value may contain more of them; a key given twice keeps its last
        // value.
        if (group == "[Desktop Entry]" && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

class DesktopEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<std::string> text = ReadResourceFile("velmaro.desktop");
        ASSERT_TRUE(text.has_value()) << "resources/velmaro.desktop cannot be read";
        keys_ = DesktopEntryKeys(*text);
    }
    std::map<std::string, std::string> keys_;
};

TEST_F(DesktopEntryTest, StartsTheProgramVelmaro) {
    // A missing key gives an empty string through operator[], so the comparison fails and nothing
    // throws. If Exec has no blank, find returns npos and substr takes the whole value.
    const std::string exec = keys_["Exec"];
    EXPECT_EQ(exec.substr(0, exec.find(' ')), "velmaro");
    EXPECT_EQ(keys_["Type"], "Application");
}

TEST_F(DesktopEntryTest, ShowsTheIconThatIsInstalled) {
    // The icon is named without its extension, so the image file is looked up separately.
    EXPECT_EQ(keys_["Icon"], "velmaro");
    EXPECT_TRUE(ReadResourceFile("velmaro.svg").has_value());
}

TEST_F(DesktopEntryTest, OpensTheTypeThatTheMimeFileDeclares) {
    // MimeType is a list whose entries end in a semicolon; the XML names the same type without it.
    EXPECT_EQ(keys_["MimeType"], "application/x-velmaro-collection;");
    const std::optional<std::string> mime = ReadResourceFile("velmaro-mime.xml");
    ASSERT_TRUE(mime.has_value());
    EXPECT_NE(mime->find("<mime-type type=\"application/x-velmaro-collection\">"), std::string::npos);
}

}  // namespace
