// The larger view on Qt (offscreen): the picture fitted to the screen at
// first, zoomed by the wheel and the + and - keys, closed by Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_picture_view.h"

namespace {

// Drives the picture dialog the way a user does, with key and wheel events, and reads the outcome
// from its scale, its label's pixmap and its dialog result. The backend is set up once for the
// suite, since widgets need Qt's application object. Pictures are plain one-colour images, as size
// is what matters here. sendEvent delivers at once, so a check may follow directly.
class QtPictureViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "qt_picture_view_test";
        static char* argv[] = {name, nullptr};
        UseQtBackend(argc, argv);
    }
    static dib::Image Picture(int width, int height) {
        return dib::Image{width, height,
                          std::vector<uint32_t>(static_cast<size_t>(width) * height, 0xFF336699u)};
    }
    static void Key(QWidget& target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
    }
};

TEST_F(QtPictureViewTest, ShowsASmallPictureAtItsSizeAndZoomsByKeysAndWheel) {
    platform::PictureViewDialog view(Picture(200, 100), "marke.png", nullptr);
    EXPECT_EQ(view.windowTitle(), "marke.png");
    EXPECT_DOUBLE_EQ(view.Scale(), 1.0);
    Key(view, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view.Scale(), 1.25);
    // One step multiplies or divides by 1.25: from 1.25 two steps down give 1.0, then 0.8.
    Key(view, Qt::Key_Minus);
    Key(view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view.Scale(), 0.8);

    QWidget* viewport = view.findChild<QScrollArea*>()->viewport();
    // An angle delta of 120 is one notch of a common wheel, so 0.8 * 1.25 brings back 1.0.
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_DOUBLE_EQ(view.Scale(), 1.0);
    EXPECT_EQ(view.findChild<QLabel*>()->pixmap().width(), 200);
}

TEST_F(QtPictureViewTest, APictureLargerThanTheScreenIsFittedAtFirst) {
    platform::PictureViewDialog view(Picture(8000, 2000), "gross.jpg", nullptr);
    EXPECT_LT(view.Scale(), 1.0);
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(view.findChild<QLabel*>()->pixmap().width(), screen.width());
}

TEST_F(QtPictureViewTest, ZoomStopsWhereThePictureWouldNotFitInMemory) {
    platform::PictureViewDialog view(Picture(4000, 4000), "gross.tif", nullptr);
    // Unchecked, 40 steps would enlarge about 7500 times. The bound of 64 million pixels holds
    // 4000 x 4000 at a scale of 2 at most.
    for (int i = 0; i < 40; ++i) view.Zoom(1.25);
    EXPECT_LE(view.Scale() * view.Scale() * 4000 * 4000, 64.0e6 * 1.0001);
}

TEST_F(QtPictureViewTest, EscapeClosesIt) {
    platform::PictureViewDialog view(Picture(20, 20), "klein.gif", nullptr);
    view.show();
    Key(view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Rejected);
}

}  // namespace
