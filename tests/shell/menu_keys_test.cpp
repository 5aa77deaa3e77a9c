// The main window's menu by the keyboard: the underlined letters lead to
// one item each, the shortcuts beside Neu, Öffnen, Drucken and Ende, and the
// items that follow the program: the collections opened last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/templates.h"
#include "resources/shell_templates.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"
#include "ui/commands.h"

namespace {

using testing::ElementsAre;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

// The underlined letter of a menu text, lower case (CP1252); 0 when none.
char Letter(const char* text) {
    // Stops one character before the end, so reading c[1] stays inside the text and an empty text
    // goes straight to the return of 0.
    for (const char* c = text; c[0] && c[1]; ++c) {
        if (c[0] == '&' && c[1] != '&') {
            // Plain char may be signed, and then the byte 0xD6 (Ö) would be negative and miss the
            // range check for capital letters with accents.
            const auto byte = static_cast<unsigned char>(c[1]);
            if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 0x20);
            // Capital and small letters lie 0x20 apart in this range as they do in ASCII: Ö is
            // 0xD6 and ö is 0xF6.
            if (byte >= 0xC0 && byte <= 0xDE) return static_cast<char>(byte + 0x20);
            return c[1];
        }
    }
    return 0;
}

// Every item of `menu` and below has a letter unique in its own menu.
void ExpectUniqueLetters(std::span<const MenuItem> menu, const std::string& where) {
    // A fresh set for each call means that a submenu may use a letter again that its parent menu
    // uses.
    std::set<char> seen;
    for (const MenuItem& item : menu) {
        if (!item.text) continue;
        const char letter = Letter(item.text);
        EXPECT_NE(letter, 0) << where << ": " << item.text << " has no letter";
        // Letters are stored in lower case, so &Datei and a second item with &d would clash, as
        // they do at the keyboard.
        EXPECT_TRUE(seen.insert(letter).second) << where << ": the letter of " << item.text << " is taken";
        // The path grows with each level, for example "menu bar > &Datei", so a failure names the
        // menu it was found in.
        if (!item.popup.empty()) ExpectUniqueLetters(item.popup, where + " > " + item.text);
    }
}

TEST(MenuLetters, AreUniqueInTheMenuBarAndInEveryMenu) { ExpectUniqueLetters(MainMenu(), "menu bar"); }

TEST(MenuLetters, DateiLeavesZAndKForAnItemStillToCome) {
    const MenuItem& datei = MainMenu().front();
    // The test relies on Datei being the first menu; if the order changes, it stops here instead
    // of checking another menu.
    ASSERT_STREQ(datei.text, "&Datei");
    std::set<char> letters;
    for (const MenuItem& item : datei.popup)
        if (item.text) letters.insert(Letter(item.text));
    // One free letter is enough: this fails just when z and k are both taken.
    EXPECT_TRUE(!letters.contains('z') || !letters.contains('k'));
}

// Runs the program with scripted keys on collections made beforehand in a scratch folder. The
// profile in that folder outlasts a single run, which is how a later run in the same test finds
// the collections an earlier one opened.
class MenuKeysTest : public testing::Test {
protected:
    void SetUp() override {
        // The dictionary may still be registered from an earlier test in this process, so it is
        // looked up before it is added.
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
    }
    static void MakeCollection(const std::string& base) {
        stamp_collections::MakeList(base, stamp_collections::Owner("Europa", "Meier", '0'), {});
    }
    // Resolves symbolic links, because the menu texts are compared with the full path character by
    // character.
    std::string Here() const { return std::filesystem::canonical(scratch_.Path()).string(); }
    // The first line the program writes after the keys, other than a caption.
    static std::string FirstLineAfter(const std::string& script) {
        for (const std::string& line : RunProgram(script).transcript)
            if (!line.starts_with("caption ")) return line;
        // A run that writes nothing but captions gives an empty line, which then fails the
        // comparison.
        return {};
    }

    ScratchDirectory scratch_{"velmaro-menu-keys"};
};

// Each letter goes one level down: "dn" opens Datei and picks Neu, while "sgs" passes through a
// submenu before it reaches its item.
TEST_F(MenuKeysTest, AltAndTheLettersOpenTheCommandTheyName) {
    const struct {
        const char* letters;
        const char* first_line;
    } cases[] = {
        {"dn", "dialog ANLEGEN \"Datei anlegen\""},
        {"dö", "dialog DlgOpenBox \"Datei öffnen\""},
        {"ra",
         "box error \"Hinweis\" \"Es wurde noch keine ZBK-Datei geöffnet.\\nÖffnen Sie zunächst eine mit "
         "Velmaro "
         "angelegte Datei.\" -> ok"},
        {"xd", "dialog OPEN_DRUCK \"Datei drucken...\""},
        {"sgs", "dialog GRAFIK_SCHALTER \"Grafik ein-/ausschalten\""},
        {"hi", "help 9701"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstLineAfter(std::string("menukeys ") + c.letters + "\n"), c.first_line) << c.letters;
}

TEST_F(MenuKeysTest, ALetterOfNoItemStopsTheScript) {
    const ProgramRun run = RunProgram("menukeys dz\n");
    // A script error ends the run with exit code 2, unlike the 0 of a script that runs through.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.transcript, ElementsAre("error line 1: menu letters dz: the letter z names no item"));
}

TEST_F(MenuKeysTest, ShortcutsChooseTheirItemsButNotWhileADialogIsOpen) {
    const struct {
        const char* key;
        const char* dialog;
    } cases[] = {
        {"CTRL+N", "dialog ANLEGEN \"Datei anlegen\""},
        {"CTRL+O", "dialog DlgOpenBox \"Datei öffnen\""},
        {"CTRL+P", "dialog OPEN_DRUCK \"Datei drucken...\""},
    };
    for (const auto& c : cases) {
        // The second press finds the dialog open and does nothing.
        const ProgramRun run = RunProgram(std::string("key ") + c.key + "\nkey " + c.key + "\nclick 2\n");
        EXPECT_EQ(run.exit_code, 0);
        // Two key presses must leave one dialog line; click 2 then closes that dialog.
        EXPECT_THAT(LinesStartingWith(run, "dialog "), ElementsAre(c.dialog)) << c.key;
    }
    // Ctrl+Q ends the program: the about box is never reached.
    const ProgramRun end = RunProgram("key CTRL+Q\nmenu 116\n");
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(end, "dialog "), testing::IsEmpty());
}

TEST_F(MenuKeysTest, DateiListsTheLastFourCollectionsOpenedNewestFirstAndOpensThemAgain) {
    for (const char* name : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) MakeCollection(name);
    std::string script;
    // ZWEI is opened twice and must move up rather than appear twice. The order becomes FUENF,
    // VIER, ZWEI, DREI, and EINS drops out as the fifth.
    for (const char* name : {"EINS", "ZWEI", "DREI", "ZWEI", "VIER", "FUENF"})
        script += std::string("menu 112\ntype 101 \"") + name + "\"\nclick 1\n";
    ASSERT_EQ(RunProgram(script).exit_code, 0);
    // The next run finds them in the profile; the fourth item opens the
    // oldest one kept.
    const ProgramRun run =
        RunProgram("menustate 181\nmenustate 182\nmenustate 183\nmenustate 184\nmenu 184\ncaption\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::string here = Here();
    EXPECT_THAT(
        LinesStartingWith(run, "menu "),
        ElementsAre("menu 181 \"&1 " + here + "/FUENF.ZBK\"", "menu 182 \"&2 " + here + "/VIER.ZBK\"",
                    "menu 183 \"&3 " + here + "/ZWEI.ZBK\"", "menu 184 \"&4 " + here + "/DREI.ZBK\""));
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(),
              "caption \"DREI.ZBK, Europa, eigene Bestandsliste, Meier\"");
}

TEST_F(MenuKeysTest, WithoutCollectionsOpenedBeforeTheItemsAreHidden) {
    const ProgramRun run = RunProgram("menustate 181\nmenu 181\n");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.transcript, ElementsAre("menu 181 \"\"", "error line 2: no menu command 181"));
}

TEST_F(MenuKeysTest, ACollectionThatIsGoneSinceIsReportedAndNothingOpens) {
    MakeCollection("WEG");
    ASSERT_EQ(RunProgram("menu 112\ntype 101 \"WEG\"\nclick 1\n").exit_code, 0);
    // Removed between the runs, so the profile still lists a file that no longer exists. Menu 171
    // afterwards shows that no collection is open.
    std::filesystem::remove("WEG.ZBK");
    const ProgramRun run = RunProgram("menu 181\nmenu 171\n");
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre("box error \"Dateifehler\" \"Datei nicht gefunden.\" -> ok",
                            "box error \"Hinweis\" \"Es wurde noch keine ZBK-Datei geöffnet.\\nÖffnen Sie "
                            "zunächst eine mit Velmaro angelegte Datei.\" -> ok"));
}

TEST_F(MenuKeysTest, AProfileThatCannotBeWrittenIsToldOnceAndTheCollectionStillOpens) {
    MakeCollection("EINS");
    // A file where the profile's folder belongs: nothing can be written.
    std::filesystem::create_directories(scratch_.Profile().parent_path().parent_path());
    // A plain file now has the name the profile's folder needs, so the folder cannot be made. The
    // folder above it must exist first, or this file could not be written either.
    std::ofstream(scratch_.Profile().parent_path()) << "no folder";
    const ProgramRun run =
        RunProgram("menu 112\ntype 101 \"EINS\"\nclick 1\nmenu 112\ntype 101 \"EINS\"\nclick 1\n");
    const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
    // The collection is opened twice and the profile fails each time, but only one message may
    // appear.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes.front(), testing::HasSubstr("geschrieben werden"));
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(),
              "caption \"EINS.ZBK, Europa, eigene Bestandsliste, Meier\"");
}

}  // namespace
