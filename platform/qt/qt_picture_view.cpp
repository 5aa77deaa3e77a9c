/*
 * Shows a picture in a modal dialog and scales it on request. Keys and mouse wheel both lead to
 * Zoom, which keeps the scale within its limits and has ShowAtScale replace the label's pixmap.
 * Each step scales afresh from the full picture kept in image_, so zooming out and in again loses
 * no detail.
 */
#include "platform/qt/qt_picture_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kZoomStep = 1.25;
constexpr double kSmallestScale = 0.05;
// A zoomed picture is held whole: at most this many pixels.
constexpr double kMostZoomedPixels = 64.0 * 1000 * 1000;

// The inner QImage only borrows the pixels; copy() makes the dialog independent of the caller's
// image. Rows follow each other without padding, hence 4 bytes times the width.
QImage ToQImage(const dib::Image& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  static_cast<qsizetype>(image.width) * 4, QImage::Format_RGB32)
        .copy();
}

}  // namespace

PictureViewDialog::PictureViewDialog(const dib::Image& image, const QString& caption, QWidget* parent)
    : QDialog(parent), image_(ToQImage(image)), label_(new QLabel), area_(new QScrollArea) {
    setWindowTitle(caption);
    setModal(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("background: black"));
    area_->setWidget(label_);
    area_->setWidgetResizable(true);
    area_->setAlignment(Qt::AlignCenter);
    area_->setFrameShape(QFrame::NoFrame);
    // The wheel reaches the viewport, not the dialog, so it has to be caught there before the area
    // scrolls.
    area_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);

    // At first the whole picture, within the screen's room.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1024, 768);
    // The tighter direction decides, and a small picture is not enlarged: 4000x3000 in a room of
    // 1600x900 gives min(1, 0.4, 0.3) = 0.3, shown as 1200x900.
    scale_ = std::min({1.0, static_cast<double>(room.width()) / image_.width(),
                       static_cast<double>(room.height()) / image_.height()});
    // Pixels grow with the square of the scale, hence the root: 4000x4000 is 16 million pixels, 64
    // / 16 = 4, so the limit is 2. The floor of 1 lets a larger picture still reach its own size.
    largest_scale_ = std::max(1.0, std::sqrt(kMostZoomedPixels / (double(image_.width()) * image_.height())));
    ShowAtScale();
    resize(label_->pixmap().size().boundedTo(room));
}

void PictureViewDialog::Zoom(double factor) {
    const double scale = std::clamp(scale_ * factor, kSmallestScale, largest_scale_);
    // At a limit the scale stays the same, and the costly scaling is skipped.
    if (scale == scale_) return;
    scale_ = scale;
    ShowAtScale();
}

void PictureViewDialog::ShowAtScale() {
    const QSize size(std::max(1, static_cast<int>(std::lround(image_.width() * scale_))),
                     std::max(1, static_cast<int>(std::lround(image_.height() * scale_))));
    label_->setPixmap(QPixmap::fromImage(
        size == image_.size() ? image_ : image_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PictureViewDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Plus:
        // On many keyboards plus is Shift with the equals key, so zooming in works without Shift
        // too.
        case Qt::Key_Equal:
            Zoom(kZoomStep);
            return;
        case Qt::Key_Minus:
            Zoom(1 / kZoomStep);
            return;
        default:
            QDialog::keyPressEvent(event);  // Escape closes
    }
}

bool PictureViewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Wheel) {
        const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (steps != 0) Zoom(steps > 0 ? kZoomStep : 1 / kZoomStep);
        // Taken even when there is no vertical movement, so the wheel does not scroll the area.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace platform
