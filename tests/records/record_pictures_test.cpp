// Pictures through the record dialogs of the real program: a PNG attached
// in the entry dialog is stored by its path from the collection's folder,
// shown again after the collection is opened anew, also once the folder with
// its pictures has moved; a picture file that went missing shows the
// demonstration picture and a line naming it, one that cannot be shown the
// same after its message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dib/dib_image.h"
#include "tests/pictures/image_compare.h"
#include "tests/pictures/picture_fixtures.h"
#include "tests/records/record_program_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing_program::LinesStartingWith;

const std::string kStored = "box information \"Information (Datei)\" \"Datensatz wurde gespeichert.\" -> ok";

dib::Image ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    dib::Image image;
    in >> magic >> image.width >> image.height >> maximum;
    in.get();
    const std::string rgb{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(rgb.size(), 3u * image.width * image.height) << path;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        image.pixels.push_back(dib::PackRgb(static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]),
                                            static_cast<uint8_t>(rgb[i + 2])));
    }
    return image;
}

class RecordPicturesTest : public record_program_testing::RecordProgramTest {
protected:
    void SetUp() override {
        RecordProgramTest::SetUp();
        fs::create_directory("Bilder");
        picture_fixtures::WriteAll("Bilder");
        MakeCollection({});
        const testing_program::ProgramRun run =
            Run("menu 121\nclick 328\ntype 401 \"Bilder/stamp.png\"\nclick 408\ntype 301 \"1\"\nclick 321\n"
                "click 324\n");
        ASSERT_THAT(LinesStartingWith(run, "box "), ElementsAre(kStored));
    }

    // The picture control of the editing dialog on the first entry.
    dib::Image ShownWhenEditing(const std::string& before = "") {
        const testing_program::ProgramRun run =
            testing_program::RunProgram(before +
                                        "menu 112\ntype 101 \"BESTAND\"\nclick 1\nmenu 122\n"
                                        "snapshot 320 \"shown.ppm\"\nclick 324\n");
        EXPECT_THAT(LinesStartingWith(run, "box "), testing::IsEmpty());
        return ReadPpm((fs::current_path() / "shown.ppm").string());
    }

    // The pattern's quarters at their centres in the 198 x 256 control.
    static void ExpectPattern(const dib::Image& shown) {
        using picture_fixtures::QuarterColour;
        ASSERT_EQ(shown.width, 198);
        ASSERT_EQ(shown.height, 256);
        const int left = (198 - picture_fixtures::kWidth) / 2, top = (256 - picture_fixtures::kHeight) / 2;
        for (const auto& [x, y] : {std::pair{10, 7}, {30, 7}, {10, 22}, {30, 22}}) {
            EXPECT_EQ(shown.At(left + x, top + y), QuarterColour(x, y)) << x << "," << y;
        }
    }
};

TEST_F(RecordPicturesTest, APngIsStoredByItsPathFromTheCollectionAndShownAgainAfterReopening) {
    const std::vector<stamp_collections::Stamp> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].bild, "Bilder/stamp.png");
    ExpectPattern(ShownWhenEditing());
}

TEST_F(RecordPicturesTest, ARelativePictureSurvivesAMoveOfTheCollectionFolder) {
    fs::create_directory("umgezogen");
    for (const char* name : {"BESTAND.ZBK", "BESTAND.IDX", "Bilder"})
        fs::rename(name, fs::path("umgezogen") / name);
    ExpectPattern(ShownWhenEditing("cd \"umgezogen\"\n"));
}

TEST_F(RecordPicturesTest, AMissingPictureShowsTheDemoPictureAndALineNamingIt) {
    fs::remove("Bilder/stamp.png");
    const dib::Image shown = ShownWhenEditing();
    // The demonstration picture fills the control: no black centre, where
    // the pattern stood, and a white line at its foot.
    EXPECT_NE(shown.At(99, 128), dib::kBlack);
    EXPECT_GT(std::count(shown.pixels.begin() + 198 * 230, shown.pixels.end(), 0xFFFFFFFFu), 20);
}

// The message box that tells the refusal is followed by a painting of its
// own; that and every later one show the demonstration picture and a line.
TEST_F(RecordPicturesTest, AStoredPictureThatCannotBeShownIsToldOnceThenShowsTheDemoPictureAndALine) {
    fs::copy_file("Bilder/cut-stamp.png", "Bilder/stamp.png", fs::copy_options::overwrite_existing);
    const testing_program::ProgramRun run = testing_program::RunProgram(
        "menu 112\ntype 101 \"BESTAND\"\nclick 1\nmenu 122\nsnapshot 320 \"first.ppm\"\n"
        "snapshot 320 \"second.ppm\"\nclick 324\n");
    const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], testing::HasSubstr("stamp.png"));
    for (const char* snapshot : {"first.ppm", "second.ppm"}) {
        SCOPED_TRACE(snapshot);
        const dib::Image shown = ReadPpm((fs::current_path() / snapshot).string());
        EXPECT_NE(shown.At(99, 128), dib::kBlack);
        EXPECT_GT(std::count(shown.pixels.begin() + 198 * 230, shown.pixels.end(), 0xFFFFFFFFu), 20);
    }
}

}  // namespace
