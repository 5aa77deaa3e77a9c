// Börse > Tauschvorschlag between two collectors, as one run of the real
// program: each makes his offer and search list for exchange from his
// stock, and each works out the trade from the other's lists. The proposals
// the program writes must be what a stamp-by-stamp trade of the records
// made gives, and each must be the other's mirror.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/profile.h"
#include "tests/output/output_fixture.h"
#include "tests/support/trade_model.h"

namespace output_testing {
namespace {

using stamp_collections::MakeList;
using stamp_collections::Owner;
using stamp_collections::RecordsOf;
using testing::HasSubstr;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

// The shares the profile is given, by condition code.
constexpr int kShares[9] = {100, 80, 40, 55, 120, 35, 90, 65, 50};

// Maps a condition code to the form the proposal shows, "3" to "o" for example. The string must
// not be empty and must start with a digit from 0 to 8, as it indexes the table directly.
const char* Shown(const std::string& erhaltung) {
    const char* forms[] = {"**", "*", "(*)", "o", "Brief", "Briefst.", "FDC", "ETB", "Ganzsache"};
    return forms[erhaltung[0] - '0'];
}

// A stock with numbers in several conditions and the exchange marks, a
// stamp's price fixed by its number and condition.
std::vector<Stamp> Stock(uint32_t seed) {
    // The ranges are kept small on purpose of matching: ten numbers, two Kennungen and five
    // conditions for 60 records, so two stocks share many stamps and one stock repeats some.
    const char* kennungen[] = {"a", "b"};
    // Each letter is counted on its own: "TT" offers two stamps, "GT" offers one and seeks one,
    // and "x" and "V" take no part in the trade.
    const char* marks[] = {"", "T", "G", "TT", "GT", "G", "T", "x", "TG", "GG", "V", "TTG"};
    // The standard fixes the output of mt19937 for a seed, and the draws use % instead of a
    // library distribution, whose results may differ between implementations. The same seed
    // therefore gives the same stock everywhere.
    std::mt19937 generator(seed);
    std::vector<Stamp> stamps;
    for (int i = 0; i < 60; ++i) {
        const auto number = static_cast<uint32_t>(1 + generator() % 10);
        const std::string erhaltung(1, static_cast<char>('0' + generator() % 5));
        // Number 7 in condition 3 costs 7 * 2 + 3 = 17, written "17.50". Equal stamps thus have
        // equal prices in both stocks, which the mirror check needs.
        const std::string price =
            std::to_string(number * 2 + static_cast<uint32_t>(erhaltung[0] - '0')) + ".50";
        // The elements of a braced list are evaluated from left to right, so the Kennung is drawn
        // before the mark. Reordering the draws would change the stocks.
        stamps.push_back({number, kennungen[generator() % 2], erhaltung, "3", marks[generator() % 12], price,
                          "1.00", "2.00"});
    }
    return stamps;
}

// Breaks records up into single stamps, one per matching letter: "TTG" gives two units for 'T' and
// one for 'G'. The recorded quantity is not consulted.
std::vector<trade_model::Unit> UnitsMarked(const std::vector<Stamp>& stock, char mark) {
    std::vector<trade_model::Unit> units;
    for (const Stamp& s : stock)
        for (const char letter : s.kennzeichen)
            if (letter == mark) units.push_back({s.katalognummer, s.kennung, s.erhaltung, s.katalogpreis});
    return units;
}

// (direction, number, Kennung, Erhaltung, gesucht) -> Menge
using Key = std::tuple<std::string, uint32_t, std::string, std::string, std::string>;
// Common form for the trade worked out by the model and the one read back from the CSV file, so
// that ExpectProposal can compare them. Equal lines are merged under one key, which makes their
// order irrelevant.
struct Proposal {
    std::map<Key, long> lines;
    double get = 0, give = 0;
    long get_quantity = 0, give_quantity = 0;
};

// Books each traded stamp as a quantity of one. The key holds both the condition handed over and
// the condition wished for, since a stamp may be traded for a wish that names another condition.
void AddSide(Proposal& proposal, const char* direction, const std::vector<trade_model::Traded>& traded) {
    for (const auto& [unit, wanted] : traded) {
        ++proposal.lines[{direction, unit.number, unit.kennung, Shown(unit.erhaltung), Shown(wanted)}];
        // The share of the condition handed over sets the value, not that of the wish: "17.50" in
        // condition 3 counts 17.50 * 55 / 100 = 9.625. Nothing is rounded here.
        const double value = std::stod(unit.price) * kShares[unit.erhaltung[0] - '0'] / 100.0;
        (std::string(direction) == "erhalten" ? proposal.get : proposal.give) += value;
        ++(std::string(direction) == "erhalten" ? proposal.get_quantity : proposal.give_quantity);
    }
}

// What `own` gets from and gives to `partner`: his offers (T) against own
// wishes (G), own offers against his wishes.
Proposal Expected(const std::vector<Stamp>& own, const std::vector<Stamp>& partner) {
    // Trade takes the offers first and the wishes second. Calling Expected with the two stocks
    // exchanged swaps the two sides, which is what the mirror test builds on.
    Proposal proposal;
    AddSide(proposal, "erhalten", trade_model::Trade(UnitsMarked(partner, 'T'), UnitsMarked(own, 'G')));
    AddSide(proposal, "abgeben", trade_model::Trade(UnitsMarked(own, 'T'), UnitsMarked(partner, 'G')));
    return proposal;
}

// Drops the dots that group thousands and turns the decimal comma into a point, so "1.234,50"
// becomes 1234.50. A minus sign passes through, as the balance needs.
double GermanAmount(std::string text) {
    std::string plain;
    for (const char c : text)
        if (c != '.') plain += c == ',' ? '.' : c;
    return std::stod(plain);
}

// Splits at every semicolon and knows no quoting, so it suits only fields that contain none
// themselves.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
    // getline yields no field after a final separator. Without this line "a;b;" would give two
    // fields instead of three, and a row with an empty last column would fail the count of eight.
    if (!line.empty() && line.back() == ';') fields.emplace_back();
    return fields;
}

// The proposal as the CSV file holds it, and its balance line.
Proposal Written(const std::string& bytes, double& balance) {
    // The byte order mark is checked first and then cut off, or it would stick to the first column
    // name in the comparison below.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::stringstream in(bytes.substr(3));
    std::string line;
    std::getline(in, line);
    // getline stops at the line feed and leaves the carriage return, so this comparison also
    // proves the CRLF ending. The rows below have it removed before they are split.
    EXPECT_EQ(line, "Richtung;Katalognummer;Kennung;Erhaltung;gesucht;Menge;Katalogpreis;Marktwert\r");
    Proposal proposal;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = Fields(line);
        // The code below reads up to f[7], so a row of another length must be skipped. The failure
        // is a non-fatal one because fatal assertions cannot be used in a function that returns a
        // value.
        if (f.size() != 8) {
            ADD_FAILURE() << line;
            continue;
        }
        if (f[0] == "erhalten" || f[0] == "abgeben") {
            // Adding up makes the result independent of whether the program writes equal stamps as
            // one row or as several.
            proposal.lines[{f[0], std::stoul(f[1]), f[2], f[3], f[4]}] += std::stol(f[5]);
        } else if (f[0] == "Summe erhalten") {
            proposal.get_quantity = std::stol(f[5]);
            proposal.get = GermanAmount(f[7]);
        } else if (f[0] == "Summe abgeben") {
            proposal.give_quantity = std::stol(f[5]);
            proposal.give = GermanAmount(f[7]);
        } else if (f[0] == "Saldo") {
            // balance is set only when this row is found; callers start it at 0.
            balance = GermanAmount(f[7]);
        } else {
            ADD_FAILURE() << line;
        }
    }
    return proposal;
}

// Script for one exchange list: choose the source file, name the target and start. The tests use
// menu 151 for the list of offers and 152 for the search list.
std::string Filter(int menu, const std::string& source, const std::string& target) {
    return "menu " + std::to_string(menu) + "\ntype 101 \"" + source + "\"\nclick 1\ntype 1301 \"" + target +
           "\"\nclick 1306\n";
}

// Answers one file dialog. The program asks for several files in turn, so the order of these calls
// decides which role each file gets.
std::string Choose(const std::string& name) { return "type 101 \"" + name + "\"\nclick 1\n"; }

// Tauschvorschlag on the partner's two lists and the own file(s); the CSV
// file is written under `csv` and the dialog closed.
std::string Propose(const std::vector<std::string>& files, const std::string& csv,
                    const std::string& then = "") {
    // The files are the partner's offers, his search list and then either the own stock or the own
    // offers followed by the own search list. `then` runs while the dialog is open and before the
    // file is written, so changes made there reach the CSV.
    std::string script = "menu 141\n";
    for (const std::string& file : files) script += Choose(file);
    return script + "type 1522 \"" + csv + "\"\n" + then + "click 1531\nclick 1532\n";
}

class TradeProposalTest : public OutputTest {
protected:
    // Setting all nine shares makes the program value stamps by the same table as AddSide. A
    // failed write is fatal here, and googletest then skips the test body.
    void SetUp() override {
        OutputTest::SetUp();
        for (int code = 0; code < 9; ++code)
            ASSERT_TRUE(WriteProfileString("Bewertung", ("Erhaltung" + std::to_string(code)).c_str(),
                                           std::to_string(kShares[code]).c_str()));
    }
    // Anna's and Bernd's stocks, and their four exchange lists made by the program.
    void MakeListsOfBoth() {
        // The last argument of Owner marks the kind of file: '0' for an own stock, '2' for an
        // offer list and '3' for a search list.
        MakeList("ANNA", Owner("Europa", "Albers", '0'), anna_);
        MakeList("BERND", Owner("Europa", "Brandt", '0'), bernd_);
        const ProgramRun run =
            RunWithPrinter(Filter(151, "ANNA", "A_TAUSCH") + Filter(152, "ANNA", "A_SUCHT") +
                           Filter(151, "BERND", "B_TAUSCH") + Filter(152, "BERND", "B_SUCHT"));
        ASSERT_EQ(run.exit_code, 0);
    }
    std::string Csv(const std::string& name) { return (Here() / name).string(); }

    // The seeds are fixed so that enough stamps change hands in both directions; the test that
    // uses these stocks asserts this and would stop if other seeds gave too little trade.
    std::vector<Stamp> anna_ = Stock(3), bernd_ = Stock(8);
};

// Lines and quantities must agree exactly. Amounts may differ by half a cent, because the file
// holds two decimals while the expected sums are unrounded.
void ExpectProposal(const Proposal& written, double balance, const Proposal& expected) {
    EXPECT_EQ(written.lines, expected.lines);
    EXPECT_EQ(written.get_quantity, expected.get_quantity);
    EXPECT_EQ(written.give_quantity, expected.give_quantity);
    EXPECT_NEAR(written.get, expected.get, 0.005);
    EXPECT_NEAR(written.give, expected.give, 0.005);
    EXPECT_NEAR(balance, expected.get - expected.give, 0.005);
}

TEST_F(TradeProposalTest, EachCollectorGetsTheStampByStampTradeAndTheOtherItsMirror) {
    // A fatal assertion in a helper leaves only the helper, so the wrapper is needed to stop the
    // test when the lists were not made.
    ASSERT_NO_FATAL_FAILURE(MakeListsOfBoth());
    const std::vector<Stamp> lists_before[] = {RecordsOf("A_TAUSCH"), RecordsOf("A_SUCHT"),
                                               RecordsOf("B_TAUSCH"), RecordsOf("B_SUCHT")};
    // Three proposals in one run: Anna with her stock, Bernd with his, and Anna again with her two
    // lists in place of the stock. The last one chooses four files because an offer list in third
    // place calls for a search list too.
    const ProgramRun run =
        RunWithPrinter(Propose({"B_TAUSCH", "B_SUCHT", "ANNA"}, Csv("anna.csv")) +
                       Propose({"A_TAUSCH", "A_SUCHT", "BERND"}, Csv("bernd.csv")) +
                       Propose({"B_TAUSCH", "B_SUCHT", "A_TAUSCH", "A_SUCHT"}, Csv("listen.csv")));
    ASSERT_EQ(run.exit_code, 0);

    const Proposal expected = Expected(anna_, bernd_);
    ASSERT_GT(expected.get_quantity, 3) << "the stocks must trade both ways for the test to mean something";
    ASSERT_GT(expected.give_quantity, 3);
    double balance = 0;
    const Proposal anna = Written(FileBytes(Csv("anna.csv")), balance);
    ExpectProposal(anna, balance, expected);

    // Bernd's proposal from the lists Anna sent is the mirror of hers.
    double mirror_balance = 0;
    const Proposal bernd = Written(FileBytes(Csv("bernd.csv")), mirror_balance);
    ExpectProposal(bernd, mirror_balance, Expected(bernd_, anna_));
    std::map<Key, long> mirrored;
    // Only the direction is flipped. The stamp, its condition and the condition wished for are the
    // same from either side, so the maps must then be equal.
    for (const auto& [key, quantity] : bernd.lines) {
        Key flipped = key;
        std::get<0>(flipped) = std::get<0>(key) == "erhalten" ? "abgeben" : "erhalten";
        mirrored[flipped] = quantity;
    }
    EXPECT_EQ(mirrored, anna.lines);
    EXPECT_NEAR(mirror_balance, -balance, 0.005);

    // Anna's own two lists stand for her stock and its marks.
    double list_balance = 0;
    // The lists must lead to the same result as the stock they were filtered from, hence the same
    // expected proposal as for the first file.
    const Proposal from_lists = Written(FileBytes(Csv("listen.csv")), list_balance);
    ExpectProposal(from_lists, list_balance, expected);

    const std::vector<Stamp> lists_after[] = {RecordsOf("A_TAUSCH"), RecordsOf("A_SUCHT"),
                                              RecordsOf("B_TAUSCH"), RecordsOf("B_SUCHT")};
    // Compared record by record with the state before the run, since working out a proposal may
    // not change the lists it reads.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lists_after[i], lists_before[i]) << i;
    EXPECT_EQ(RecordsOf("ANNA").size(), anna_.size());
    EXPECT_EQ(LinesStartingWith(run, "box error").size(), 0u);
}

// Number 5 counts 10,00 at 100 percent and number 7 counts 4,00 at 55 percent = 2,20, together
// 12,20. Taking out the first line leaves 2,20, which is also the balance as nothing is given in
// return.
TEST_F(TradeProposalTest, ALineTakenOutLeavesTheTotalsAndTheFileWithoutIt) {
    MakeList("P_ANGEBOT", Owner("", "Brandt", '2'),
             {{5, "a", "0", " ", " ", "10.00", "", ""}, {7, "", "3", " ", " ", "4.00", "", ""}});
    MakeList("P_SUCHE", Owner("", "Brandt", '3'), {});
    MakeList("EIGEN", Owner("", "Albers", '0'),
             {{5, "a", "1", "1", "G", "10.00", "", ""}, {7, "", "3", "2", "G", "4.00", "", ""}});
    // The sum is dumped before and after the removal, and the balance after it, so the transcript
    // shows that the dialog recalculates at once and not just when the file is written.
    const ProgramRun run =
        RunWithPrinter(Propose({"P_ANGEBOT", "P_SUCHE", "EIGEN"}, Csv("v.csv"),
                               "dump 1500\ndump 1502\nselect 1501 0\nclick 1503\ndump 1502\ndump 1520\n"));
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.transcript, testing::Contains("text 1500 \"Sie erhalten von Brandt:\""));
    EXPECT_THAT(run.transcript, testing::Contains("text 1502 \"Summe: 2 Marken, Marktwert 12,20\""));
    EXPECT_THAT(run.transcript, testing::Contains("text 1502 \"Summe: 1 Marke, Marktwert 2,20\""));
    EXPECT_THAT(run.transcript, testing::Contains("text 1520 \"Saldo (erhalten - geben): 2,20\""));
    double balance = 0;
    const Proposal written = Written(FileBytes(Csv("v.csv")), balance);
    // The whole map is compared, so a leftover row for number 5 would fail here.
    EXPECT_EQ(written.lines, (std::map<Key, long>{{{"erhalten", 7, "", "o", "o"}, 1}}));
    EXPECT_EQ(written.give_quantity, 0);
}

TEST_F(TradeProposalTest, NothingToTradeGivesEmptySidesAndABalanceOfNothing) {
    // The owners have no name, so the title must read "Sie erhalten:" without "von".
    MakeList("P_ANGEBOT", Owner("", "", '2'), {{5, "a", "3", " ", " ", "10.00", "", ""}});
    MakeList("P_SUCHE", Owner("", "", '3'), {{6, "a", "0", " ", " ", "10.00", "", ""}});
    // A used stamp does not meet a wish for a hinged one; Anna offers no 6.
    MakeList("EIGEN", Owner("", "", '0'),
             {{5, "a", "1", "1", "G", "10.00", "", ""}, {6, "b", "0", "1", "T", "1", "", ""}});
    const ProgramRun run =
        RunWithPrinter(Propose({"P_ANGEBOT", "P_SUCHE", "EIGEN"}, Csv("n.csv"), "dump 1500\n"));
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.transcript, testing::Contains("text 1500 \"Sie erhalten:\""));
    // Compared byte for byte instead of through Written, which fixes the mark at the start, the
    // CRLF endings, the empty columns and the rows written even when both sides are empty.
    EXPECT_EQ(FileBytes(Csv("n.csv")),
              "\xEF\xBB\xBFRichtung;Katalognummer;Kennung;Erhaltung;gesucht;Menge;Katalogpreis;Marktwert\r\n"
              "Summe erhalten;;;;;0;;0,00\r\nSumme abgeben;;;;;0;;0,00\r\nSaldo;;;;;;;0,00\r\n");
}

// Each case chooses valid files up to the last one, which has the wrong kind for its place. In the
// last case the own offer list is accepted third, so a search list is required fourth and the
// stock is refused.
TEST_F(TradeProposalTest, AFileOfTheWrongKindIsRefusedWithItsNameAndNothingIsProposed) {
    MakeList("ANGEBOT", Owner("", "", '2'), {});
    MakeList("SUCHE", Owner("", "", '3'), {});
    MakeList("EIGEN", Owner("", "", '0'), {});
    const struct {
        std::vector<std::string> files;
        const char* refusal;
    } cases[] = {
        {{"SUCHE"}, "ist keine Angebotsliste."},
        {{"EIGEN"}, "ist keine Angebotsliste."},
        {{"ANGEBOT", "ANGEBOT"}, "ist keine Suchliste."},
        {{"ANGEBOT", "SUCHE", "SUCHE"}, "ist weder eine eigene Bestandsliste noch eine Angebotsliste."},
        {{"ANGEBOT", "SUCHE", "ANGEBOT", "EIGEN"}, "ist keine Suchliste."},
    };
    for (const auto& c : cases) {
        std::string script = "menu 141\n";
        for (const std::string& file : c.files) script += Choose(file);
        const ProgramRun run = RunWithPrinter(script + "caption\n");
        ASSERT_EQ(run.exit_code, 0);
        ASSERT_EQ(run.boxes.size(), 1u) << c.refusal;
        EXPECT_EQ(run.boxes[0].kind, "error");
        // The refusal must name the file chosen last, not one of those accepted before it.
        EXPECT_THAT(run.boxes[0].text, HasSubstr(c.files.back() + ".ZBK " + c.refusal));
        EXPECT_THAT(run.transcript, testing::Not(testing::Contains(HasSubstr("TAUSCHVORSCHLAG"))));
        // The bare program name as caption shows that no file was left open after the refusal.
        EXPECT_THAT(run.transcript, testing::Contains("caption \"VELMARO\""));
    }
}

// A list that cannot be read whole would give a proposal that lacks stamps.
TEST_F(TradeProposalTest, AListWithALockedRecordIsReportedAndNothingIsProposed) {
    std::vector<Stamp> offered;
    // 50 records with the lock at index 20 put readable ones on both sides of it, so a reader that
    // stopped quietly or skipped the record would still have stamps to offer.
    for (uint32_t n = 1; n <= 50; ++n) offered.push_back({n, "", "0", " ", " ", "1.00", "", ""});
    MakeList("P_ANGEBOT", Owner("", "", '2'), offered);
    testing_program::DamageRecord("P_ANGEBOT", 20, testing_program::RecordDamage::kLockBit);
    const ProgramRun run = RunWithPrinter("menu 141\n" + Choose("P_ANGEBOT") + "caption\n");
    ASSERT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, "Datensatz ist gesperrt");
    // This is the title of the next file dialog. Its absence shows that the program gave up at the
    // first list instead of asking for the second.
    EXPECT_THAT(run.transcript, testing::Not(testing::Contains(HasSubstr("Suchliste des Partners"))));
    EXPECT_THAT(run.transcript, testing::Contains("caption \"VELMARO\""));
}

TEST_F(TradeProposalTest, ACsvFileThatCannotBeWrittenIsNamedAndTheDialogStays) {
    MakeList("P_ANGEBOT", Owner("", "", '2'), {});
    MakeList("P_SUCHE", Owner("", "", '3'), {});
    MakeList("EIGEN", Owner("", "", '0'), {});
    // The folder "fehlt" is not created, so the file cannot be opened for writing.
    const std::string missing = (Here() / "fehlt" / "v.csv").string();
    // After the failed write the script types an empty name and tries again. The second box can
    // appear only if the dialog is still open, and click 1532 then closes it.
    const ProgramRun run = RunWithPrinter("menu 141\n" + Choose("P_ANGEBOT") + Choose("P_SUCHE") +
                                          Choose("EIGEN") + "type 1522 \"" + missing +
                                          "\"\nclick 1531\ntype 1522 \"\"\nclick 1531\n"
                                          "click 1532\n");
    ASSERT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].caption, "Fehler (Datei)");
    EXPECT_THAT(run.boxes[0].text, HasSubstr(missing));
    EXPECT_EQ(run.boxes[1].text, "Bitte geben Sie einen gültigen Dateinamen ein.");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// "GG" seeks two stamps but one is offered, so the quantity is 1. Condition 4 has a share of 120
// percent, which turns 3,00 into 3,60, and the balance is 10,00 - 3,60 = 6,40.
TEST_F(TradeProposalTest, ThePrintoutHoldsBothSidesTheirTotalsAndTheBalance) {
    MakeList("P_ANGEBOT", Owner("", "Brandt", '2'), {{5, "a", "0", " ", " ", "10.00", "", ""}});
    MakeList("P_SUCHE", Owner("", "Brandt", '3'), {{9, "", "4", " ", " ", "3.00", "", ""}});
    MakeList("EIGEN", Owner("", "Albers", '0'),
             {{5, "a", "2", "1", "GG", "10.00", "", ""}, {9, "", "4", "1", "T", "3.00", "", ""}});
    const ProgramRun run = RunWithPrinter("menu 141\n" + Choose("P_ANGEBOT") + Choose("P_SUCHE") +
                                          Choose("EIGEN") + "click 1530\n");
    ASSERT_EQ(run.exit_code, 0);
    // An empty line between the parts leaves nothing on the page.
    std::vector<std::string> texts;
    // Only the texts are kept, in printing order, as positions and margins are not the subject
    // here.
    for (const PrintedLine& line : PrintedLines(run)) texts.push_back(line.text);
    EXPECT_THAT(PrintEscapes(run),
                testing::ElementsAre("print start \"Drucken\"", "print newframe", "print end"));
    EXPECT_THAT(
        texts,
        testing::ElementsAre(
            HasSubstr("P_ANGEBOT.ZBK"), "Kat-Nr Kennung  Erhaltung gesucht     Menge  KAT-Preis  Marktwert",
            std::string(65, '-'),
            "Sie erhalten von Brandt:", "5      a        **        (*)             1      10,00      10,00",
            "Summe: 1 Marke, Marktwert 10,00",
            "Sie geben an Brandt:", "9               Brief     Brief           1       3,00       3,60",
            "Summe: 1 Marke, Marktwert 3,60", "Saldo (erhalten - geben): 6,40"));
    EXPECT_THAT(LinesStartingWith(run, "box "),
                testing::Contains(HasSubstr("Der Tauschvorschlag wurde gedruckt.")));
}

}  // namespace
}  // namespace output_testing
