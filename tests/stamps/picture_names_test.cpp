// Picture names stored relative to the collection's folder where they lie
// in it, and the paths they are opened by.
#include <gtest/gtest.h>

#include "stamps/picture_names.h"

namespace {

// Derives the name under which a picture is stored and the path it is opened by, and checks that
// the two fit together. CollectionFolder gives the folder from the collection's path,
// StoredPictureName shortens a picture path against it, and PicturePathOf joins folder and stored
// name again. The parameterised cases run this way there and back; the single tests cover empty
// folders, the root and odd paths.
struct StoredCase {
    const char* picture;
    const char* stored;
};

class StoredPictureNameTest : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredPictureNameTest, IsRelativeOnlyInTheCollectionsFolderOrBelow) {
    const std::string folder = CollectionFolder("/home/anna/Marken/DEUTSCH.ZBK");
    // The folder keeps its closing slash, so that a stored name can be put straight behind it.
    ASSERT_EQ(folder, "/home/anna/Marken/");
    const std::string stored = StoredPictureName(folder, GetParam().picture);
    EXPECT_EQ(stored, GetParam().stored);
    // Whatever is stored opens the same file again.
    EXPECT_EQ(NormalisedPath(PicturePathOf(folder, stored)), NormalisedPath(GetParam().picture));
}

// The path with "Marken/../Bilder" starts with the folder's text and yet leaves it. It must
// therefore be resolved before it is compared, and it is stored in full.
INSTANTIATE_TEST_SUITE_P(
    Pictures, StoredPictureNameTest,
    testing::Values(StoredCase{"/home/anna/Marken/marke.png", "marke.png"},
                    StoredCase{"/home/anna/Marken/Bilder/1849/marke.jpg", "Bilder/1849/marke.jpg"},
                    StoredCase{"/home/anna/Marken/Bilder/../marke.png", "marke.png"},
                    StoredCase{"/home/anna/Marken/./Bilder//marke.png", "Bilder/marke.png"},
                    StoredCase{"/home/anna/Bilder/marke.png", "/home/anna/Bilder/marke.png"},
                    StoredCase{"/home/anna/Marken/../Bilder/marke.png", "/home/anna/Bilder/marke.png"},
                    // A folder whose name only begins like the collection's is another folder.
                    StoredCase{"/home/anna/Marken2/marke.png", "/home/anna/Marken2/marke.png"}));

TEST(PictureNamesTest, WithoutACollectionEveryNameIsFull) {
    EXPECT_EQ(StoredPictureName("", "/bilder/marke.png"), "/bilder/marke.png");
    // With the root as the folder, a picture in it still keeps its full name.
    EXPECT_EQ(StoredPictureName("/", "/marke.png"), "/marke.png");
}

TEST(PictureNamesTest, AStoredNameIsOpenedFromTheCollectionsFolderWhereverItIsNow) {
    EXPECT_EQ(PicturePathOf("/media/stick/Marken/", "Bilder/marke.png"),
              "/media/stick/Marken/Bilder/marke.png");
    // A stored name that is already a full path is opened as it stands, whatever the folder.
    EXPECT_EQ(PicturePathOf("/media/stick/Marken/", "/home/anna/marke.png"), "/home/anna/marke.png");
    EXPECT_EQ(PicturePathOf("", "Bilder/marke.png"), "Bilder/marke.png");
}

TEST(PictureNamesTest, NormalisingKeepsWhatItCannotResolve) {
    // A ".." above the root is dropped, since nothing lies above it.
    EXPECT_EQ(NormalisedPath("/a/../../b"), "/b");
    // The leading ".." has nothing before it to cancel and stays, while "b/.." cancels out and "."
    // disappears.
    EXPECT_EQ(NormalisedPath("../a/./b/.."), "../a");
    EXPECT_EQ(NormalisedPath("/"), "/");
    // Without a slash there is no folder part, and the result is empty.
    EXPECT_EQ(CollectionFolder("DEUTSCH.ZBK"), "");
    EXPECT_EQ(CollectionFolder("/DEUTSCH.ZBK"), "/");
}

}  // namespace
