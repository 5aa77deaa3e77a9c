// LoadPicture and DrawPicture on every file of the BMP suite: a file either
// loads and draws as its reference shows it, or ends in its message with
// nothing loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/codepages.h"
#include "common/format_text.h"
#include "tests/pictures/bmp_suite.h"
#include "tests/pictures/bmp_suite_cases.h"
#include "tests/pictures/image_compare.h"
#include "tests/pictures/picture_window.h"
#include "tests/pictures/png_reference.h"

namespace {

class SuitePictureTest : public PictureWindowTest, public testing::WithParamInterface<SuiteCase> {};

TEST_P(SuitePictureTest, LoadsAndDrawsOrEndsInItsMessage) {
    SKIP_WITHOUT_BMP_SUITE();
    const SuiteCase& c = GetParam();
    const WindowHandle window = MakeWindow(200, 100, false);
    const std::string path = (BmpSuiteDir() / c.file).string();

    // A case with a reason must fail to load: one box naming path and reason, and no state left
    // behind. The other cases must load without a box.
    if (c.reason) {
        EXPECT_EQ(Load(window, path), 0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes().front().text,
                  codepage::Cp1252ToUtf8(FormatText(texts::kPictureUnreadable, path.c_str(), c.reason)));
        ExpectEmptyState();
        return;
    }
    ASSERT_EQ(Load(window, path), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PalettePresent, 1);
    EXPECT_NE(PictureState.device_bitmap, 0u);
    // Painting happens for cases without a reference too; they show only that the file loads and
    // draws without being compared.
    const dib::Image shown = Paint(window);
    if (c.reference) {
        dib::Image reference;
        ASSERT_TRUE(ReadPngReference((BmpSuiteDir() / "ref" / c.reference).string(), reference));
        // The window does not centre, so the picture is looked for at 0, 0. The tolerance belongs
        // to the case, since some files may differ slightly from their reference.
        EXPECT_TRUE(ShowsPicture(shown, 0, 0, reference, c.tolerance));
    }
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuitePictureTest, testing::ValuesIn(kSuiteCases), SuiteCaseName);

// This finds files in the suite folders that no case names. The opposite slip, a case whose file
// is absent, shows up in the tests that load it.
TEST(SuiteTableTest, CoversEveryFileOfTheSuite) {
    SKIP_WITHOUT_BMP_SUITE();
    for (const char* folder : {"g", "q", "b"}) {
        for (const auto& entry : std::filesystem::directory_iterator(BmpSuiteDir() / folder)) {
            // The name is built as folder, slash and file name, the form used in the case table.
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            bool listed = false;
            for (const SuiteCase& c : kSuiteCases) listed = listed || name == c.file;
            EXPECT_TRUE(listed) << name << " has no case";
        }
    }
}

}  // namespace
