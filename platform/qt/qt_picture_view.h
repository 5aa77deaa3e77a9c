// The larger view of a picture on Qt: a dialog with the picture in a
// scrolling area, fitted to the screen at first, zoomed with the mouse wheel
// and the + and - keys; Escape closes it.
#pragma once

#include <QDialog>
#include <QImage>

#include "platform/dib/dib_image.h"

class QLabel;
class QScrollArea;

namespace platform {

class PictureViewDialog : public QDialog {
public:
    PictureViewDialog(const dib::Image& image, const QString& caption, QWidget* parent);

    double Scale() const { return scale_; }
    // Multiplies the scale by `factor`, within what stays in memory.
    void Zoom(double factor);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAtScale();

    QImage image_;
    QLabel* label_;
    QScrollArea* area_;
    double scale_ = 1.0;
    double largest_scale_ = 1.0;
};

}  // namespace platform
