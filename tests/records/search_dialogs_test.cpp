// Finding entries as a collector does: Suchen opens the table at the first
// hit, Weitersuchen at the next, and the table pages in any key's order and
// jumps to any entry. Each scenario runs the real program on the scripted
// backend against a collection made behind its back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

const std::string kNoMoreHits = "box information \"Suchen\" \"Es gibt keine weiteren Treffer.\" -> ok";
const std::string kNotFound = "box information \"Suchen\" \"Nicht gefunden\" -> ok";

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
    for (size_t i = 0; i + 1 < run.transcript.size(); ++i) {
        if (run.transcript[i].rfind("list 600 ", 0) != 0) continue;
        std::string line = run.transcript[i + 1].substr(3);  // behind the indent and the quote
        const size_t second_tab = line.find("\\t", line.find("\\t") + 2);
        line = line.substr(0, second_tab);
        line.replace(line.find("\\t"), 2, " ");
        lines.push_back(line);
    }
    return lines;
}

// Suchen with the kind's box and the term, then Weitersuchen until the end.
std::string SearchScript(int kind, const std::string& term, int next_hits) {
    std::string script = "menu 124\nclick " + std::to_string(801 + kind) + "\ntype 806 \"" + term +
                         "\"\nclick 807\ndump 600\ndump 624\nclick 612\n";
    for (int hit = 0; hit < next_hits; ++hit) script += "key F3\ndump 600\ndump 624\nclick 612\n";
    return script + "key F3\n";
}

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
        const int next_hits = static_cast<int>(c.hits.size()) - 1;
        const ProgramRun run = Run(SearchScript(c.kind, c.term, next_hits));
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(FirstLines(run), c.hits);
        std::vector<std::string> positions;
        for (const std::string& line : LinesStartingWith(run, "text 624 "))
            positions.push_back(line.substr(10, line.size() - 11));
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(run.transcript.back(), kNoMoreHits);
    }
}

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
        EXPECT_THAT(LinesStartingWith(run, "end "), ElementsAre("end DlgOpenBox 1", "end SUCHEN 0"));
    }
}

TEST_F(SearchDialogTest, AnEmptyCollectionOrNoneOpenIsRefusedBeforeTheDialog) {
    MakeCollection({});
    ProgramRun run = Run("key CTRL+F\nkey F3\n");
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre("box error \"Hinweis\" \"Die Datei ist noch leer.\" -> ok",
                            "box error \"Hinweis\" \"Die Datei ist noch leer.\" -> ok"));
    EXPECT_TRUE(LinesStartingWith(run, "dialog SUCHEN").empty());

    const std::string no_collection =
        "box error \"Hinweis\" \"Es wurde noch keine ZBK-Datei geöffnet.\\nÖffnen Sie zunächst eine mit "
        "Velmaro "
        "angelegte Datei.\" -> ok";
    run = testing_program::RunProgram("menu 124\nmenu 125\nmenu 126\n");
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(no_collection, no_collection, no_collection));
}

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

TEST_F(SearchDialogTest, AHitDeletedInTheTableStartsTheSearchAgainFromTheFirstHit) {
    MakeCollection(kStock);
    // The first Zeppelin, the hit on the table's first line, is deleted in the editing dialog.
    const ProgramRun run =
        Run("menu 124\nclick 802\ntype 806 \"zep\"\nclick 807\ndump 600\n"
            "click 608\nanswer yes\nclick 331\nclick 324\nclick 612\nkey F3\ndump 600\nclick 612\nkey F3\n");
    EXPECT_THAT(FirstLines(run), ElementsAre("20 Zeppelin", "20 Zeppelin"));
    EXPECT_THAT(
        LinesStartingWith(run, "box information \"Suchen\""),
        ElementsAre("box information \"Suchen\" \"Der letzte Treffer steht nicht mehr in der Datei.\\nDie "
                    "Suche beginnt wieder von vorn.\" -> ok",
                    kNoMoreHits));
    EXPECT_EQ(Stored().size(), kStock.size() - 1);
}

}  // namespace
