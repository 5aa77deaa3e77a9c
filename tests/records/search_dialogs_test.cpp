// Finding entries as a collector does: Suchen opens the table at the first
// hit, Weitersuchen at the next, and the table pages in any key's order and
// jumps to any entry. Each scenario runs the real program on the scripted
// backend against a collection made behind its back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "tests/records/record_program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

using record_program_testing::TablePages;
using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

using SearchDialogTest = record_program_testing::RecordProgramTest;

// Weitersuchen shows this box once it has passed the last hit. The scripts that run out of hits
// end on that key press, so it is also the last box they expect.
const std::string kNoMoreHits = "box information \"Suchen\" \"Es gibt keine weiteren Treffer.\" -> ok";
// Suchen itself answers with this box when a term has no hit at all, in contrast to running out of
// hits later.
const std::string kNotFound = "box information \"Suchen\" \"Nicht gefunden\" -> ok";

// The price is fixed, so the entries differ in number, Kennung, condition, Kennzeichen and
// picture. Without a picture argument bild holds one byte that is no path, which keeps such an
// entry out of the hits for "BILDER/".
Stamp Held(uint32_t number, const char* kennung, const char* erhaltung, const char* kennzeichen = "",
           const char* bild = "\xF8") {
    Stamp stamp;
    stamp.katalognummer = number;
    stamp.kennung = kennung;
    stamp.erhaltung = erhaltung;
    stamp.kennzeichen = kennzeichen;
    stamp.katalogpreis = "1.50";
    stamp.bild = bild;
    return stamp;
}

// The entries stand in catalogue-number order, and the expected positions depend on it. By
// Kennung, ignoring case, the order is Adler, Pferd, postamt, Posthorn, Zeppelin, Zeppelin, so
// postamt is entry 3 and Posthorn entry 4. By condition the two "0" entries and the "1" come
// first, so the three "3" entries are 4, 5 and 6. The pairs sharing number 12 and number 20 check
// that Weitersuchen steps through equal keys instead of skipping them.
const std::vector<Stamp> kStock = {
    Held(10, "Posthorn", "0", "V"),
    Held(12, "Adler", "3", "T", "/bilder/adler.bmp"),
    Held(12, "postamt", "1"),
    Held(15, "Pferd", "0", "GA"),
    Held(20, "Zeppelin", "3", "V", "/bilder/zeppelin.bmp"),
    Held(20, "Zeppelin", "3"),
};

// The first line of every table shown, as "number Kennung": the hit.
std::vector<std::string> FirstLines(const ProgramRun& run) {
    std::vector<std::string> lines;
    // A dumped table is a header line followed by its entries, so the hit is the element after the
    // header. The bound i + 1 keeps that access inside the transcript.
    for (size_t i = 0; i + 1 < run.transcript.size(); ++i) {
        if (run.transcript[i].rfind("list 600 ", 0) != 0) continue;
        std::string line = run.transcript[i + 1].substr(3);  // behind the indent and the quote
        // The transcript writes a tab as two characters, a backslash and a t, hence the + 2 to get
        // past the first one. A line starting 12\tAdler\t is cut before its second tab and becomes
        // "12 Adler". The replace below needs a tab in the line: without one, find gives npos and
        // replace throws.
        const size_t second_tab = line.find("\\t", line.find("\\t") + 2);
        line = line.substr(0, second_tab);
        line.replace(line.find("\\t"), 2, " ");
        lines.push_back(line);
    }
    return lines;
}

// Suchen with the kind's box and the term, then Weitersuchen until the end.
std::string SearchScript(int kind, const std::string& term, int next_hits) {
    // The boxes for the kind of search are numbered 801 to 804, so kind 1, the Kennung, clicks
    // 802. After 807 starts the search, the hit's lines (600) and its position (624) are dumped,
    // and 612 leaves the table before the next key press.
    std::string script = "menu 124\nclick " + std::to_string(801 + kind) + "\ntype 806 \"" + term +
                         "\"\nclick 807\ndump 600\ndump 624\nclick 612\n";
    // Every further hit opens the table again, so it is dumped and closed just like the first.
    for (int hit = 0; hit < next_hits; ++hit) script += "key F3\ndump 600\ndump 624\nclick 612\n";
    // One F3 more than there are hits, without a dump, because a message box and no table is
    // expected here.
    return script + "key F3\n";
}

// Hits and positions are compared as whole lists, so a hit too many, one missing or a wrong order
// fails as well as a wrong entry.
TEST_F(SearchDialogTest, EveryKindShowsItsHitsOneAfterTheOtherAndSaysWhenThereAreNoMore) {
    MakeCollection(kStock);
    const struct Case {
        const char* name;
        int kind;  // the box: number, Kennung, condition, text
        const char* term;
        std::vector<std::string> hits;
        std::vector<std::string> positions;  // of the first line, in the table's order
    } cases[] = {
        {"a number held twice", 0, "12", {"12 Adler", "12 postamt"}, {"Eintrag 2 von 6", "Eintrag 3 von 6"}},
        {"a number not held gives the next one", 0, "13", {"15 Pferd"}, {"Eintrag 4 von 6"}},
        {"the beginning of a Kennung in any case, in its order",
         1,
         "POST",
         {"12 postamt", "10 Posthorn"},
         {"Eintrag 3 von 6", "Eintrag 4 von 6"}},
        {"a condition, in its order",
         2,
         "3",
         {"12 Adler", "20 Zeppelin", "20 Zeppelin"},
         {"Eintrag 4 von 6", "Eintrag 5 von 6", "Eintrag 6 von 6"}},
        {"a text in the pictures' names, in the file's order",
         3,
         "BILDER/",
         {"12 Adler", "20 Zeppelin"},
         {"Eintrag 2 von 6", "Eintrag 5 von 6"}},
        {"a text in Kennzeichen", 3, "ga", {"15 Pferd"}, {"Eintrag 4 von 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Suchen itself delivers the first hit, so three hits need two presses of F3 that open a
        // table. SearchScript adds the press that finds nothing.
        const int next_hits = static_cast<int>(c.hits.size()) - 1;
        const ProgramRun run = Run(SearchScript(c.kind, c.term, next_hits));
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(FirstLines(run), c.hits);
        std::vector<std::string> positions;
        // The prefix and the opening quote take 10 characters and the closing quote one more. From
        // text 624 "Eintrag 2 von 6", 26 characters long, the 15 in between remain.
        for (const std::string& line : LinesStartingWith(run, "text 624 "))
            positions.push_back(line.substr(10, line.size() - 11));
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(run.transcript.back(), kNoMoreHits);
    }
}

// The terms sit at the edges of a match: 21 lies above the highest number, 20, so there is no next
// number to offer, and "Zeppelin1" is longer than the Kennung it begins like. Expecting just two
// dialogs proves that no table opened, and the focus line shows that the user is back in the
// term's field.
TEST_F(SearchDialogTest, NothingFoundSaysSoAndTheDialogStaysForAnotherTerm) {
    MakeCollection(kStock);
    const struct Case {
        int kind;
        const char* term;
    } cases[] = {{0, "21"}, {1, "Brief"}, {1, "Zeppelin1"}, {2, "8"}, {3, "Flugpost"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const ProgramRun run = Run("menu 124\nclick " + std::to_string(801 + c.kind) + "\ntype 806 \"" +
                                   c.term + "\"\nclick 807\nfocused\nclick 808\n");
        EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kNotFound));
        EXPECT_THAT(LinesStartingWith(run, "focus "), ElementsAre("focus SUCHEN 806"));
        EXPECT_THAT(LinesStartingWith(run, "dialog "),
                    ElementsAre("dialog DlgOpenBox \"Datei öffnen\"", "dialog SUCHEN \"Suchen...\""));
    }
}

// Each term breaks one rule of its kind: empty text, a letter in a number, a number too large, and
// a condition above 8. 4294967296 is 2 to the 32nd, one more than a uint32_t can hold. The
// backslashes are doubled in the expected texts because the transcript escapes quotes and line
// breaks.
TEST_F(SearchDialogTest, ATermTheKindCannotUseIsRefusedWithItsReason) {
    MakeCollection(kStock);
    const struct Case {
        int kind;
        const char* term;
        const char* box;
    } cases[] = {
        {3, "", "Bitte geben Sie ein, wonach gesucht werden soll."},
        {0, "12a", "Eingabefehler im Feld \\\"Suchbegriff\\\".\\nVerwenden Sie nur die Ziffern 0 bis 9."},
        {0, "4294967296", "Die Katalognummer ist zu groß."},
        {2, "9",
         "Eingabefehler im Feld \\\"Suchbegriff\\\".\\nVerwenden Sie nur die Ziffern 0 bis 8 (die "
         "Kennziffern der "
         "Erhaltung)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const ProgramRun run = Run("menu 124\nclick " + std::to_string(801 + c.kind) + "\ntype 806 \"" +
                                   c.term + "\"\nclick 807\nclick 808\n");
        EXPECT_THAT(LinesStartingWith(run, "box "),
                    ElementsAre("box error \"Fehler (Eingabe)\" \"" + std::string(c.box) + "\" -> ok"));
        // SUCHEN ends once, with 0 from the click on 808, so the refused term did not close the
        // dialog by itself.
        EXPECT_THAT(LinesStartingWith(run, "end "), ElementsAre("end DlgOpenBox 1", "end SUCHEN 0"));
    }
}

TEST_F(SearchDialogTest, AnEmptyCollectionOrNoneOpenIsRefusedBeforeTheDialog) {
    MakeCollection({});
    // Both keys are tried, since Suchen and Weitersuchen each have to refuse on their own.
    ProgramRun run = Run("key CTRL+F\nkey F3\n");
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre("box error \"Hinweis\" \"Die Datei ist noch leer.\" -> ok",
                            "box error \"Hinweis\" \"Die Datei ist noch leer.\" -> ok"));
    EXPECT_TRUE(LinesStartingWith(run, "dialog SUCHEN").empty());

    const std::string no_collection =
        "box error \"Hinweis\" \"Es wurde noch keine ZBK-Datei geöffnet.\\nÖffnen Sie zunächst eine mit "
        "Velmaro "
        "angelegte Datei.\" -> ok";
    // RunProgram is called directly here, without the fixture's Run, which opens the collection
    // first. All three menu items must give the same hint.
    run = testing_program::RunProgram("menu 124\nmenu 125\nmenu 126\n");
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(no_collection, no_collection, no_collection));
}

// F3 comes first, before any search, and must open SUCHEN instead of reporting that there are no
// more hits. The second SUCHEN, opened by CTRL+F, must already hold "Pf", which the script typed
// only into the first.
TEST_F(SearchDialogTest, WeitersuchenWithoutASearchAsksForOneAndTheLastTermIsOfferedAgain) {
    MakeCollection(kStock);
    const ProgramRun run =
        Run("key F3\nclick 802\ntype 806 \"Pf\"\nclick 807\nclick 612\nkey CTRL+F\ndump 806\n"
            "check 802\nclick 808\n");
    EXPECT_THAT(LinesStartingWith(run, "dialog "),
                ElementsAre("dialog DlgOpenBox \"Datei öffnen\"", "dialog SUCHEN \"Suchen...\"",
                            "dialog TABELLE \"Tabelle\"", "dialog SUCHEN \"Suchen...\""));
    EXPECT_THAT(LinesStartingWith(run, "text 806 "), ElementsAre("text 806 \"Pf\""));
}

// Weitersuchen goes on from the last hit, so deleting that entry takes away its starting point.
// The program must say so and start over, which leads to the remaining Zeppelin; the next F3 then
// finds nothing more.
TEST_F(SearchDialogTest, AHitDeletedInTheTableStartsTheSearchAgainFromTheFirstHit) {
    MakeCollection(kStock);
    // The first Zeppelin, the hit on the table's first line, is deleted in the editing dialog.
    const ProgramRun run =
        Run("menu 124\nclick 802\ntype 806 \"zep\"\nclick 807\ndump 600\n"
            "click 608\nanswer yes\nclick 331\nclick 324\nclick 612\nkey F3\ndump 600\nclick 612\nkey F3\n");
    // Both Zeppelins look alike in this form, so these lines cannot tell which one is left. The
    // count of stored entries at the end shows that one was really deleted.
    EXPECT_THAT(FirstLines(run), ElementsAre("20 Zeppelin", "20 Zeppelin"));
    // The prefix includes the caption, so a box from the deletion with another caption does not
    // disturb the list.
    EXPECT_THAT(
        LinesStartingWith(run, "box information \"Suchen\""),
        ElementsAre("box information \"Suchen\" \"Der letzte Treffer steht nicht mehr in der Datei.\\nDie "
                    "Suche beginnt wieder von vorn.\" -> ok",
                    kNoMoreHits));
    EXPECT_EQ(Stored().size(), kStock.size() - 1);
}

// --- the table in any key's order ---------------------------------------------

// Forty entries whose Kennung and condition order them otherwise than their numbers.
std::vector<Stamp> Scrambled() {
    std::vector<Stamp> stamps;
    for (uint32_t n = 1; n <= 40; ++n) {
        // 17 and 40 have no common factor, so the forty remainders are distinct and the Kennungen
        // run from K10 to K49 without a repeat. Number 1 gets K27, number 20 gets K30. Starting at
        // 10 keeps two digits throughout, so text order equals numeric order.
        const std::string kennung = "K" + std::to_string(10 + (n * 17) % 40);
        // Nine conditions for forty entries give four or five entries each, so this order has many
        // ties: condition 0 holds 9, 18, 27 and 36.
        const std::string erhaltung(1, static_cast<char>('0' + n % 9));
        stamps.push_back(Held(n, kennung.c_str(), erhaltung.c_str()));
    }
    return stamps;
}

// The numbers in a key's order, worked out here: entries of equal values
// keep the order they were stored in.
std::vector<uint32_t> InOrder(std::vector<Stamp> stamps, std::string Stamp::*key) {
    // The sort has to be stable: Scrambled stores by rising number, and entries of equal condition
    // must keep that order. Plain string comparison is enough because these keys have no mixed
    // case.
    std::stable_sort(stamps.begin(), stamps.end(),
                     [key](const Stamp& a, const Stamp& b) { return a.*key < b.*key; });
    std::vector<uint32_t> numbers;
    for (const Stamp& s : stamps) numbers.push_back(s.katalognummer);
    return numbers;
}

// Cuts the slice off at the end of the list, as the table's last page is shorter: 19 entries from
// index 34 of 40 give 6. The start must not lie beyond the end.
std::vector<uint32_t> Slice(const std::vector<uint32_t>& numbers, size_t first, size_t count) {
    return {numbers.begin() + static_cast<long>(first),
            numbers.begin() + static_cast<long>(std::min(first + count, numbers.size()))};
}

// Changing the order must keep the entry on the first line and move the page around it. Number 20
// is entry 21 by Kennung. One page on, the table starts with entry 40, number 7, which is entry 33
// by condition and entry 7 by number.
TEST_F(SearchDialogTest, TheTablePagesInEachKeysOrderFromTheEntryItStoodOnAndTellsWhere) {
    const std::vector<Stamp> stamps = Scrambled();
    MakeCollection(stamps);
    const std::vector<uint32_t> by_kennung = InOrder(stamps, &Stamp::kennung);
    const std::vector<uint32_t> by_condition = InOrder(stamps, &Stamp::erhaltung);
    // Page 2 begins with number 20; in the other orders the table begins with it too.
    const ProgramRun run =
        Run("menu 123\ndump 624\nclick 607\ndump 624\nclick 622\ndump 600\ndump 624\nclick 607\ndump 600\n"
            "click 623\ndump 600\ndump 624\nclick 621\ndump 600\ndump 624\nclick 612\nmenu 122\ndump 301\n"
            "click 324\nmenu 123\ndump 624\nclick 612\n");
    const auto at_kennung = std::find(by_kennung.begin(), by_kennung.end(), 20u) - by_kennung.begin();
    const size_t at_kennung_next = static_cast<size_t>(at_kennung) + 19;
    const std::vector<std::vector<uint32_t>> pages = TablePages(run);
    // An assertion that ends the test, because the four pages are indexed below.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], Slice(by_kennung, static_cast<size_t>(at_kennung), 19));
    EXPECT_EQ(pages[1], Slice(by_kennung, at_kennung_next, 19));
    const uint32_t first_of_page = by_kennung[at_kennung_next];
    const auto at_condition =
        std::find(by_condition.begin(), by_condition.end(), first_of_page) - by_condition.begin();
    EXPECT_EQ(pages[2], Slice(by_condition, static_cast<size_t>(at_condition), 19));
    std::vector<uint32_t> by_number(stamps.size());
    std::iota(by_number.begin(), by_number.end(), 1u);
    // Numbers run from 1 without gaps, so a number's index is the number minus one.
    EXPECT_EQ(pages[3], Slice(by_number, first_of_page - 1, 19)) << "back in catalogue-number order";
    EXPECT_THAT(LinesStartingWith(run, "text 624 "),
                ElementsAre("text 624 \"Eintrag 1 von 40\"", "text 624 \"Eintrag 20 von 40\"",
                            "text 624 \"Eintrag " + std::to_string(at_kennung + 1) + " von 40\"",
                            "text 624 \"Eintrag " + std::to_string(at_condition + 1) + " von 40\"",
                            "text 624 \"Eintrag " + std::to_string(first_of_page) + " von 40\"",
                            "text 624 \"Eintrag 1 von 40\""));
    // Satzweise and a table opened anew walk catalogue numbers again.
    EXPECT_THAT(LinesStartingWith(run, "text 301 "), ElementsAre("text 301 \"1\""));
}

// Jumps work in the chosen order, not by catalogue number: entry 35 by condition is number 25. The
// button 627 and ENTER in the field 626 must both jump. The refused values are 0 and 41, just
// outside the range, and "1x", which is no number.
TEST_F(SearchDialogTest, TheTableJumpsToAnyEntryOfItsOrderAndRefusesAnEntryItDoesNotHave) {
    const std::vector<Stamp> stamps = Scrambled();
    MakeCollection(stamps);
    const std::vector<uint32_t> by_condition = InOrder(stamps, &Stamp::erhaltung);
    const ProgramRun run =
        Run("menu 123\nclick 623\ntype 626 \"35\"\nclick 627\ndump 600\ndump 624\nfocused\n"
            "type 626 \"2\"\nfocus 626\nkey ENTER\ndump 600\n"
            "type 626 \"0\"\nclick 627\ntype 626 \"41\"\nclick 627\ntype 626 \"1x\"\nclick 627\nfocused\n"
            "type 626 \"40\"\nclick 627\ndump 600\ndump 624\nclick 612\n");
    EXPECT_THAT(TablePages(run), ElementsAre(Slice(by_condition, 34, 19), Slice(by_condition, 1, 19),
                                             Slice(by_condition, 39, 1)));
    const std::string refused =
        "box error \"Fehler (Eingabe)\" \"Bitte geben Sie eine Eintragsnummer von 1 bis 40 ein.\" -> ok";
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(refused, refused, refused));
    // After a jump the focus is on the table; after a refusal it is in the field, ready for
    // another number.
    EXPECT_THAT(LinesStartingWith(run, "focus "), ElementsAre("focus TABELLE 600", "focus TABELLE 626"));
    EXPECT_THAT(LinesStartingWith(run, "text 624 "),
                ElementsAre("text 624 \"Eintrag 35 von 40\"", "text 624 \"Eintrag 40 von 40\""));
}

}  // namespace
