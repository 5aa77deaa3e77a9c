// velmaro --export-csv and --import-csv, run as the real program without a
// display: what they write, what they refuse, and their exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "stamps/stamp_dictionary.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

namespace fs = std::filesystem;
using stamp_collections::Stamp;
using testing::HasSubstr;
using testing_program::ScratchDirectory;

// Exercises CSV export and import by launching the real program through a shell in a scratch
// folder, then checking its exit status, what it wrote to standard error and the collections it
// left. The fixture's own engine makes the source collections and reads the results, while the
// program works in a separate process, so the two meet only through files. Each test prepares its
// input, calls Velmaro one or more times and compares. Two tests also send the data through
// LibreOffice and are skipped where that is not installed.
struct Outcome {
    int status = -1;
    std::string errors;
};

class CsvCommandLineTest : public testing::Test {
protected:
    // The test makes and reads collections with the engine of its own.
    void SetUp() override {
        // Engine state is shared by the whole test process, so whatever an earlier test left is
        // shut down before this one starts.
        DbShutdown();
        ASSERT_EQ(DbInit(), kDbOk);
        // The dictionary must be in place before a test makes a collection; a failed ASSERT here
        // keeps the test body from running.
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
    }
    void TearDown() override { DbShutdown(); }

    // Runs velmaro with `arguments` in the scratch folder, without a display.
    Outcome Velmaro(const std::string& arguments) {
        const std::string errors = (scratch_.Path() / "stderr.txt").string();
        // The cd lets relative names such as BESTAND.ZBK resolve in the scratch folder, and
        // XDG_CONFIG_HOME keeps the run away from the user's own settings. Paths are quoted, but
        // the arguments are not, so that the shell splits them into words; a file name with a
        // blank would need quotes of its own.
        const std::string command = "cd '" + scratch_.Path().string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                    "-u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + scratch_.Path().string() +
                                    "' '" + VELMARO_PROGRAM + "' " + arguments + " 2>'" + errors + "'";
        Outcome outcome;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 2 arrives
        // as 512 and WEXITSTATUS turns it back into 2. A run that did not exit normally gives -1,
        // which no test expects.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(errors);
        outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return outcome;
    }
    // Gives the name without extension, as the collection helpers are called with it; the command
    // lines name the same collection with .ZBK.
    std::string Base(const char* name) const { return (scratch_.Path() / name).string(); }
    void Write(const char* name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the program is started to read them.
        std::ofstream(scratch_.Path() / name, std::ios::binary) << bytes;
    }

    ScratchDirectory scratch_{"velmaro-csv-command-line"};
};

// The stored texts are CP1252. The first literal is split before the e because e is a hex digit
// and would be read as part of the escape \xDF. The second name holds a semicolon and quotes,
// which a CSV writer has to quote, and an amount such as .00 has no leading zero that a round trip
// may add.
const std::vector<Stamp> kStock = {
    {4711,
     "Gr\xFC\xDF"
     "e",
     "3", "2", "GV", "12.50", ".00", "3.5", "\xF8"},
    {4712, "a;\"b\"", "0", "1", "", "1.00", "2.00", "3.00", "/bilder/marke.bmp"},
};

TEST_F(CsvCommandLineTest, AnExportInEitherFormImportsIntoANewCollectionWithEveryEntry) {
    stamp_collections::MakeList(Base("BESTAND"), stamp_collections::Owner("Europa", "Meier", '0'), kStock);
    for (const char* form : {"", "--international"}) {
        SCOPED_TRACE(form);
        // The second form must import into a new collection too, so the pair from the first round
        // goes. In the first round there is nothing to remove, which fs::remove accepts.
        fs::remove(scratch_.Path() / "NEU.ZBK");
        fs::remove(scratch_.Path() / "NEU.IDX");
        const Outcome exported = Velmaro(std::string("--export-csv BESTAND.ZBK bestand.csv ") + form);
        EXPECT_EQ(exported.status, 0) << exported.errors;
        EXPECT_THAT(exported.errors, HasSubstr("2 Eintr\xC3\xA4ge nach bestand.csv geschrieben."));
        // The import gets no word about the form: the same command has to read both the default
        // and the international file.
        const Outcome imported = Velmaro("--import-csv bestand.csv NEU.ZBK");
        EXPECT_EQ(imported.status, 0) << imported.errors;
        EXPECT_EQ(stamp_collections::RecordsOf(Base("NEU")), kStock);
        EXPECT_EQ(stamp_collections::OwnerOf(Base("NEU")).list_kind, '0');
    }
}

TEST_F(CsvCommandLineTest, ARejectedRowImportsNothingUnlessTheRestIsAskedFor) {
    Write("teils.csv", "Katalognummer;Kennung\n1;gut\nx;schlecht\n");
    const Outcome refused = Velmaro("--import-csv teils.csv NEU.ZBK");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.errors,
                HasSubstr("Zeile 3, Katalognummer: Die Katalognummer besteht nicht nur aus Ziffern"));
    EXPECT_THAT(refused.errors, HasSubstr("1 Zeile ist fehlerhaft; nichts wurde \xC3\xBC"
                                          "bernommen"));
    EXPECT_FALSE(fs::exists(scratch_.Path() / "NEU.ZBK")) << "nothing is created";

    const Outcome skipped = Velmaro("--import-csv teils.csv NEU.ZBK --skip-invalid");
    EXPECT_EQ(skipped.status, 0) << skipped.errors;
    // Stops here on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(stamp_collections::RecordsOf(Base("NEU")).size(), 1u);
    EXPECT_EQ(stamp_collections::RecordsOf(Base("NEU"))[0].kennung, "gut");
}

// Status 1 stands for a file or collection that is refused, status 2 for a wrong command line: a
// missing output name, or --international given to an import. ANGEBOT has list kind '1', so it is
// no own stock list and cannot take an import.
TEST_F(CsvCommandLineTest, AListAFileItCannotReadAndWrongUsageAreRefused) {
    stamp_collections::MakeList(Base("ANGEBOT"), stamp_collections::Owner("Europa", "Meier", '1'), kStock);
    Write("neu.csv", "Katalognummer\n5\n");
    const struct Case {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--import-csv neu.csv ANGEBOT.ZBK", 1, "ist keine eigene Bestandsliste"},
        {"--import-csv fehlt.csv NEU.ZBK", 1, "fehlt.csv kann nicht gelesen werden."},
        {"--export-csv FEHLT.ZBK aus.csv", 1, "FEHLT.ZBK kann nicht gelesen werden"},
        {"--export-csv ANGEBOT.ZBK", 2, "Aufruf: velmaro --export-csv"},
        {"--import-csv neu.csv NEU.ZBK --international", 2, "Aufruf:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = Velmaro(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_THAT(outcome.errors, HasSubstr(c.says));
    }
    // Checked after the loop, so one comparison covers every case that ran in this folder.
    EXPECT_EQ(stamp_collections::RecordsOf(Base("ANGEBOT")), kStock) << "the list is left as it was";
    EXPECT_FALSE(fs::exists(scratch_.Path() / "NEU.ZBK"));
    EXPECT_FALSE(fs::exists(scratch_.Path() / "aus.csv"));
}

// Amounts as values: LibreOffice writes back what it reads as numbers in its own form.
double Amount(const std::string& stored) { return stored.empty() ? 0 : std::stod(stored); }

TEST_F(CsvCommandLineTest, WhatLibreOfficeMakesOfTheGermanFormImportsAsTheSourceCollection) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    std::vector<Stamp> stock = kStock;
    // Adds the largest number 32 bits can hold and amounts with two, one and no digits before or
    // after the point, where a spreadsheet is likeliest to change the text.
    stock.push_back({4294967295u, "Pferd", "8", "12", "A", "999999.99", "1234.5", ".00", "\xF8"});
    stamp_collections::MakeList(Base("BESTAND"), stamp_collections::Owner("Europa", "Meier", '0'), stock);
    ASSERT_EQ(Velmaro("--export-csv BESTAND.ZBK bestand.csv").status, 0);
    // A LibreOffice profile inside the scratch folder keeps the conversion independent of the
    // user's settings and of an instance already running.
    const std::string office = "cd '" + scratch_.Path().string() +
                               "' && soffice -env:UserInstallation=file://" + scratch_.Path().string() +
                               "/office --headless ";
    // Read as a German spreadsheet reads it: ';', UTF-8, decimal comma.
    ASSERT_EQ(
        std::system((office + "--infilter=CSV:59,34,76,1,,1031 --convert-to xlsx bestand.csv >/dev/null 2>&1")
                        .c_str()),
        0);
    ASSERT_TRUE(fs::exists(scratch_.Path() / "bestand.xlsx"));
    // The way back writes to the folder zurueck, because its output is again called bestand.csv
    // and would otherwise replace the exported file.
    ASSERT_EQ(
        std::system((office + "--convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir zurueck "
                              "bestand.xlsx >/dev/null 2>&1")
                        .c_str()),
        0);
    const Outcome imported = Velmaro("--import-csv zurueck/bestand.csv NEU.ZBK");
    ASSERT_EQ(imported.status, 0) << imported.errors;
    const std::vector<Stamp> back = stamp_collections::RecordsOf(Base("NEU"));
    // The loop indexes both lists by position, so the counts must agree first; entries that come
    // back in another order fail as well.
    ASSERT_EQ(back.size(), stock.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(stock[i].katalognummer);
        EXPECT_EQ(back[i].katalognummer, stock[i].katalognummer);
        EXPECT_EQ(back[i].kennung, stock[i].kennung);
        EXPECT_EQ(back[i].erhaltung, stock[i].erhaltung);
        EXPECT_EQ(back[i].menge, stock[i].menge);
        EXPECT_EQ(back[i].kennzeichen, stock[i].kennzeichen);
        EXPECT_EQ(back[i].bild, stock[i].bild);
        // Amounts are compared as numbers: .00 and 0.00 differ as text, but both give 0.
        EXPECT_DOUBLE_EQ(Amount(back[i].katalogpreis), Amount(stock[i].katalogpreis));
        EXPECT_DOUBLE_EQ(Amount(back[i].einkaufspreis), Amount(stock[i].einkaufspreis));
        EXPECT_DOUBLE_EQ(Amount(back[i].verkaufspreis), Amount(stock[i].verkaufspreis));
    }
}

TEST_F(CsvCommandLineTest, ASpreadsheetLibreOfficeWritesAsCsvImports) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    // A small spreadsheet as a collector keeps one: own column names, a number as a number.
    Write(
        "marken.fods",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"Marken\"><table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>Nummer</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Kennung</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Zustand</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Preis</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Notiz</text:p></table:table-cell>"
        "</table:table-row><table:table-row>"
        "<table:table-cell office:value-type=\"float\" "
        "office:value=\"12\"><text:p>12</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Zeppelin</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>**</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1234.5\"><text:p>1234,5</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"string\"><text:p>aus Tausch</text:p>"
        "</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></"
        "office:document>\n");
    ASSERT_EQ(std::system(("cd '" + scratch_.Path().string() + "' && soffice -env:UserInstallation=file://" +
                           scratch_.Path().string() +
                           "/office --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' "
                           "marken.fods >/dev/null 2>&1")
                              .c_str()),
              0);
    const Outcome imported = Velmaro("--import-csv marken.csv NEU.ZBK");
    ASSERT_EQ(imported.status, 0) << imported.errors;
    // An unknown column is reported but does not fail the import, whose status is still 0.
    EXPECT_THAT(imported.errors, HasSubstr("Die Spalte \"Notiz\" wird \xC3\xBC"
                                           "bergangen."));
    const std::vector<Stamp> stored = stamp_collections::RecordsOf(Base("NEU"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].katalognummer, 12u);
    EXPECT_EQ(stored[0].kennung, "Zeppelin");
    // The headings Nummer, Zustand and Preis are taken for katalognummer, erhaltung and
    // katalogpreis, and the condition written as ** is stored as "0".
    EXPECT_EQ(stored[0].erhaltung, "0");
    EXPECT_EQ(stored[0].katalogpreis, "1234.5");
}

}  // namespace
