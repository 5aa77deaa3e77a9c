// What a collector types into the record dialogs reaches the collection as
// typed or not at all: a value the record cannot take is refused with the
// field named, a change is never dropped or stored without being asked, and
// every entry keeps its own picture. Each scenario runs the real program on
// the scripted backend against a collection made behind its back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/records/record_program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

namespace fs = std::filesystem;
using record_program_testing::NumberOnlyEntry;
using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

const std::string kChanged = "box information \"Information (Datei)\" \"Datensatz wurde geändert.\" -> ok";
// Left without its answer, so that each case can append the one it gives, such as " -> cancel".
const std::string kAskStore =
    "box question \"Warnung\" \"Der Datensatz wurde geändert.\\nSollen die Änderungen gespeichert "
    "werden?\"";
const std::string kAskDelete = "box question \"Warnung\" \"Soll dieser Datensatz wirklich gelöscht werden?\"";

class RecordInputTest : public record_program_testing::RecordProgramTest {
protected:
    // A picture file in the scratch directory, by its full path.
    std::string PictureFile(const std::string& name) {
        // The name is relative to the working directory, which the next line takes to be the
        // scratch directory. copy_file throws if the file already exists, so a name can be used
        // once in a test.
        fs::copy_file(fs::path(VELMARO_RESOURCES_DIR) / "demo.rle", name);
        return (fs::canonical(scratch_.Path()) / name).string();
    }
};

// --- values the record cannot take -----------------------------------------------

struct RefusedValue {
    // One refused input. The typed text goes into the script as it stands, so a backslash and a t
    // written here become a tab only when the script is read.
    int control;
    const char* typed;  // script quoting
    const char* field;  // as the message names it
    const char* reason;
};

TEST_F(RecordInputTest, AValueTheRecordCannotTakeIsRefusedWithItsFieldNamedAndNothingIsStored) {
    // Made once for all cases. Since none of them may store anything, the collection is still
    // empty when the next case begins.
    MakeCollection({});
    // Each limit is passed in its own way: nine digits and seven digits before the separator where
    // six are allowed, a second separator, or no digit at all. The quantity takes digits only, so
    // signs, exponents and nan fail, and the last case has letters that the record cannot hold.
    const RefusedValue cases[] = {
        {312, "123456789", "Katalogpreis", "höchstens 6 Stellen vor dem Komma"},
        {312, "1234567.5", "Katalogpreis", "höchstens 6 Stellen vor dem Komma"},
        {312, "1.2.3", "Katalogpreis", "höchstens ein Komma"},
        {314, "...", "Einkaufspreis", "mindestens eine Ziffer"},
        {317, ",", "Verkaufspreis", "mindestens eine Ziffer"},
        {307, "nan", "Menge", "die Ziffern 0 bis 9"},
        {307, "1e308", "Menge", "die Ziffern 0 bis 9"},
        {307, "-999999", "Menge", "die Ziffern 0 bis 9"},
        {302, "Post\\thor", "Kennung", "Steuerzeichen"},
        {310, "V\\nT", "Kennzeichen", "Steuerzeichen"},
        {302, "Łódź", "Kennung", "nicht speichern kann"},
    };
    for (const RefusedValue& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const std::string control = std::to_string(c.control);
        // The valid number 5 is typed first and dumped last, to show that a refusal leaves the
        // other fields alone.
        const ProgramRun run = Run("menu 121\ntype 301 \"5\"\ntype " + control + " \"" + c.typed +
                                   "\"\nclick 321\ndump " + control + "\ndump 301\nclick 324\n");
        EXPECT_EQ(run.exit_code, 0);
        const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
        // Exactly one box, so the refusal is not followed by a message that something was stored.
        // The check also has to hold before boxes[0] is read.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0], HasSubstr("box error \"Fehler (Eingabe)\" \"Eingabefehler im Feld \\\"" +
                                        std::string(c.field) + "\\\"."));
        EXPECT_THAT(boxes[0], HasSubstr(c.reason));
        EXPECT_THAT(LinesStartingWith(run, "text "),
                    ElementsAre("text " + control + " \"\"", "text 301 \"5\""))
            << "the refused field is emptied, the others keep what was typed";
        EXPECT_THAT(Stored(), IsEmpty());
    }
}

TEST_F(RecordInputTest, ValuesThatFitAreStoredAsTypedAndTheMarksInUpperCase) {
    MakeCollection({});
    // The values go up to the limits: seven digits for the quantity and 999999.99 for a price,
    // typed with a point as well as with a comma. A whole price gains its decimals, 123456
    // becoming 123456.00, while 12,5 is stored as 12.5 without a filling zero.
    const ProgramRun run =
        Run("menu 121\ntype 301 \"7\"\ntype 307 \"9999999\"\ntype 310 \"gvx\"\ntype 312 \"123456\"\n"
            "type 314 \"12,5\"\ntype 317 \"999999.99\"\nclick 321\nclick 324\n");
    EXPECT_THAT(
        LinesStartingWith(run, "box "),
        ElementsAre("box information \"Information (Datei)\" \"Datensatz wurde gespeichert.\" -> ok"));
    Stamp expected = NumberOnlyEntry(7);
    expected.menge = "9999999";
    expected.kennzeichen = "GVX";
    expected.katalogpreis = "123456.00";
    expected.einkaufspreis = "12.5";
    expected.verkaufspreis = "999999.99";
    EXPECT_THAT(Stored(), ElementsAre(expected));
}

TEST_F(RecordInputTest, AnEmptyFormIsNotStored) {
    MakeCollection({});
    // Here nothing at all is typed. An entry with only its number is accepted elsewhere, so it is
    // the entirely empty form that is refused.
    const ProgramRun run = Run("menu 121\nclick 321\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre("box error \"Fehler (Eingabe)\" \"Es wurden keine Daten eingegeben.\\nEin leerer "
                            "Datensatz wird nicht gespeichert.\" -> ok"));
    EXPECT_THAT(Stored(), IsEmpty());
}

TEST_F(RecordInputTest, ALowerCaseMarkIsStoredInUpperCaseAndFound) {
    MakeCollection({NumberOnlyEntry(5)});
    // The mark is dumped after the store, so the form has to show the capital letter that was
    // stored and not the small one that was typed.
    const ProgramRun run = Run("menu 122\ntype 310 \"g\"\nclick 321\ndump 310\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "text 310"), ElementsAre("text 310 \"G\""));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].kennzeichen, "G");
}

// --- fields show no more than they store --------------------------------------------

TEST_F(RecordInputTest, TheOwnerDataFieldLandTakesTheTwentyCharactersItStores) {
    MakeCollection({});
    // The typed name has 23 characters and the field stops after 20, which cuts off the last
    // three. Field and record are both compared, so what is shown is also what is kept.
    const ProgramRun run = Run("menu 170\ntype 1207 \"Vereinigtes Koenigreich\"\ndump 1207\nclick 1211\n");
    EXPECT_THAT(LinesStartingWith(run, "text 1207"), ElementsAre("text 1207 \"Vereinigtes Koenigre\""));
    EXPECT_EQ(stamp_collections::OwnerOf("BESTAND").land, std::string("Vereinigtes Koenigre"));
}

// --- entries made elsewhere -------------------------------------------------------------

// A CSV import or another copy may fill a field further than the form's
// field takes by typing: the entry is shown and stored again whole.
TEST_F(RecordInputTest, AnEntryLongerThanTheFormsFieldsIsShownAndStoredWhole) {
    // Every value is longer than typing allows: the field for the name takes seven characters and
    // this one has eight, the quantity has eight digits, and the mark has seven letters where six
    // can be typed. The ten digits of the number still fit into 32 bits.
    Stamp stamp = NumberOnlyEntry(1234567890);
    stamp.kennung = "Posthorn";
    stamp.menge = "12345678";
    stamp.kennzeichen = "TTGGAAV";
    MakeCollection({stamp});
    // Only the price is typed. The long fields go from the record into the form and back
    // untouched, so a field cut to its typing limit would show in the stored entry.
    const ProgramRun run =
        Run("menu 122\ndump 301\ndump 302\ndump 307\ndump 310\ntype 312 \"1,5\"\nclick 321\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "text "),
                ElementsAre("text 301 \"1234567890\"", "text 302 \"Posthorn\"", "text 307 \"12345678\"",
                            "text 310 \"TTGGAAV\""));
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kChanged));
    stamp.katalogpreis = "1.5";
    EXPECT_THAT(Stored(), ElementsAre(stamp));
}

// Typing still ends where the field is full, also over a longer text.
TEST_F(RecordInputTest, TypingTakesWhatFitsOrWhatTheFieldAlreadyHeld) {
    Stamp stamp = NumberOnlyEntry(12);
    stamp.kennung = "Posthorn";
    MakeCollection({stamp});
    // Field 302 already holds the eight characters of Posthorn, so eight of the new text fit and
    // Zeppelin remains, one more than an empty field would take. Field 310 was empty and keeps to
    // its usual six.
    const ProgramRun run =
        Run("menu 122\ntype 302 \"Zeppelinpost\"\ndump 302\ntype 310 \"TTGGAAVV\"\ndump 310\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "text "), ElementsAre("text 302 \"Zeppelin\"", "text 310 \"TTGGAA\""));
}

// --- pictures while editing -----------------------------------------------------------

TEST_F(RecordInputTest, AnEntryChangedOnlyInItsMarkKeepsItsPicture) {
    Stamp stamp = NumberOnlyEntry(12);
    stamp.bild = "/bilder/alt.bmp";
    MakeCollection({stamp});
    // The picture dialog is never opened, so the stored path has to come from the entry itself
    // when it is written back.
    const ProgramRun run = Run("menu 122\ntype 310 \"T\"\nclick 321\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kChanged));
    stamp.kennzeichen = "T";
    EXPECT_THAT(Stored(), ElementsAre(stamp));
}

// --- prices in their German form ------------------------------------------------------

TEST_F(RecordInputTest, PricesShowWithADecimalCommaAndKeepTheirStoredTextUnlessRetyped) {
    // Three stored forms of a price: one decimal, no digit before the point, and no decimals. They
    // are shown as 12,50 and 0,00 and 7,00.
    Stamp stamp = NumberOnlyEntry(12);
    stamp.katalogpreis = "12.5";
    stamp.einkaufspreis = ".00";
    stamp.verkaufspreis = "7";
    MakeCollection({stamp});
    // Catalogue price 312 is only looked at, while the other two are retyped, one with a comma and
    // one with a point. Both sets of dumps show the same two-decimal form, before and after the
    // store.
    const ProgramRun run =
        Run("menu 122\ndump 312\ndump 314\ndump 317\ntype 307 \"2\"\ntype 314 \"3,5\"\ntype 317 \"7.5\"\n"
            "click 321\ndump 312\ndump 314\ndump 317\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "text "),
                ElementsAre("text 312 \"12,50\"", "text 314 \"0,00\"", "text 317 \"7,00\"",
                            "text 312 \"12,50\"", "text 314 \"3,50\"", "text 317 \"7,50\""));
    // Other copies read what the record holds: the untouched price as it
    // was stored, the typed ones as typing has always stored them.
    stamp.menge = "2";
    // The typed prices are stored with a point and without a filling zero. The catalogue price is
    // not set here: it must still read 12.5, although the form showed it as 12,50.
    stamp.einkaufspreis = "3.5";
    stamp.verkaufspreis = "7.5";
    EXPECT_THAT(Stored(), ElementsAre(stamp));
}

TEST_F(RecordInputTest, APictureChosenForOneEntryStaysWithIt) {
    Stamp second = NumberOnlyEntry(2);
    second.bild = "/bilder/zwei.bmp";
    MakeCollection({NumberOnlyEntry(1), second});
    PictureFile("posthorn.rle");
    // Chooses a picture for entry 1 and stores it, steps to 2 and stores that, then steps back and
    // stores 1 again. The last two stores change nothing, so a picture carried over in either
    // direction would show up in the records.
    const ProgramRun run =
        Run("menu 122\nclick 328\ntype 401 \"posthorn.rle\"\nclick 408\nclick 321\nclick 329\nclick 321\n"
            "click 330\nclick 321\nclick 324\n");
    EXPECT_EQ(run.exit_code, 0);
    // Three confirmations and no question: after a store the form counts as unchanged, and
    // stepping on does not ask.
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kChanged, kChanged, kChanged));
    Stamp first = NumberOnlyEntry(1);
    first.bild = "posthorn.rle";  // beside the collection
    EXPECT_THAT(Stored(), ElementsAre(first, second));
}

// --- typed changes and deletions ----------------------------------------------------

struct LeavingCase {
    // One way of leaving a changed entry: the answer to the question, the button that steps, what
    // the form shows afterwards and what entry 5 then holds on disk.
    const char* answer;
    const char* button;
    std::vector<std::string> fields_after;  // dump 301, dump 307
    const char* stored_menge;               // of entry 5
};

TEST_F(RecordInputTest, AChangeIsStoredDroppedOrKeptAsTheUserAnswersBeforeStepping) {
    // Button 329 steps forward and 330 back. Yes stores 99 and moves on to 12, no moves on without
    // storing, and cancel stays on 5 with the typed 99 still there. In the last case nothing lies
    // before 5, so the form stays on it but drops the 99.
    const LeavingCase cases[] = {
        {"yes", "329", {"text 301 \"12\"", "text 307 \"\""}, "99"},
        {"no", "329", {"text 301 \"12\"", "text 307 \"\""}, ""},
        {"cancel", "329", {"text 301 \"5\"", "text 307 \"99\""}, ""},
        {"no", "330", {"text 301 \"5\"", "text 307 \"\""}, ""},
    };
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.button);
        // Made anew for each case, because the answer yes changes entry 5 and the next case starts
        // from an empty quantity.
        MakeCollection({NumberOnlyEntry(5), NumberOnlyEntry(12)});
        const ProgramRun run = Run("menu 122\ntype 307 \"99\"\nanswer " + std::string(c.answer) + "\nclick " +
                                   c.button + "\ndump 301\ndump 307\nclick 324\n");
        EXPECT_EQ(run.exit_code, 0);
        const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
        ASSERT_FALSE(boxes.empty());
        // Only the first box is compared, since a store or an end of the file can bring further
        // ones after the question.
        EXPECT_EQ(boxes[0], kAskStore + " -> " + c.answer);
        EXPECT_EQ(LinesStartingWith(run, "text "), c.fields_after);
        const std::vector<Stamp> stored = Stored();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0].menge, c.stored_menge);
        // Entry 12 must be untouched in every case, so the typed quantity has not landed in the
        // entry stepped to.
        EXPECT_EQ(stored[1], NumberOnlyEntry(12));
        // Both files of the pair are removed, so that the next round makes its collection from
        // nothing.
        fs::remove("BESTAND.ZBK");
        fs::remove("BESTAND.IDX");
    }
}

TEST_F(RecordInputTest, SteppingOverAnUnchangedEntryAsksNothing) {
    MakeCollection({NumberOnlyEntry(5), NumberOnlyEntry(12)});
    // Steps forward and back with nothing typed. Prices and other fields are rewritten for
    // display, and this alone must not count as a change.
    const ProgramRun run = Run("menu 122\nclick 329\nclick 330\ndump 301\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "box "), IsEmpty());
    EXPECT_THAT(LinesStartingWith(run, "text "), ElementsAre("text 301 \"5\""));
}

TEST_F(RecordInputTest, DeletingAsksFirstAndNoKeepsTheEntry) {
    MakeCollection({NumberOnlyEntry(5), NumberOnlyEntry(12)});
    // The answer no leaves 5 shown and both entries stored, so the second run below starts from
    // the same collection.
    ProgramRun run = Run("menu 122\nanswer no\nclick 331\ndump 301\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kAskDelete + " -> no"));
    EXPECT_THAT(LinesStartingWith(run, "text "), ElementsAre("text 301 \"5\""));
    EXPECT_THAT(Stored(), ElementsAre(NumberOnlyEntry(5), NumberOnlyEntry(12)));

    // The same steps with yes: a confirmation follows the question, and only entry 12 is left.
    run = Run("menu 122\nanswer yes\nclick 331\ndump 301\nclick 324\n");
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre(kAskDelete + " -> yes",
                            "box information \"Information (Datei)\" \"Datensatz wurde gelöscht.\" -> ok"));
    EXPECT_THAT(Stored(), ElementsAre(NumberOnlyEntry(12)));
}

}  // namespace
