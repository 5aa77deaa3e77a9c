/*
 * Carries out fills, text and images on a QPainter, converting colours, rectangles and fonts to
 * Qt's types on the way. The painter is borrowed from whoever is painting, and the clip, font and
 * pen set here stay on it from one call to the next.
 */
#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QImage>

#include "platform/templates.h"

namespace platform {

// Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest eight: 0xFF8000 gives
// QColor(255, 128, 0).
QColor ToQColor(Colour colour) { return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF); }

QFont QtFont(FontKind kind) {
    QFont font(kind == FontKind::kOemFixed ? "DejaVu Sans Mono" : "DejaVu Sans");
    font.setStyleHint(kind == FontKind::kOemFixed ? QFont::Monospace : QFont::SansSerif);
    font.setPixelSize(kind == FontKind::kOemFixed ? 13 : 12);
    return font;
}

void QtCanvas::SetClip(const Rect& clip) {
    painter_.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
}

void QtCanvas::Fill(const Rect& area, Colour colour) {
    painter_.fillRect(QRect(area.left, area.top, area.Width(), area.Height()), ToQColor(colour));
}

void QtCanvas::Text(int x, int y, std::string_view utf8, const TextStyle& style) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFont font = QtFont(style.font);
    const QFontMetrics metrics(font);
    // A fixed-pitch font keeps the system's 8 x 16 cells; the system font its own widths.
    const int width = style.font == FontKind::kOemFixed ? static_cast<int>(text.size()) * kCharCellWidth
                                                        : metrics.horizontalAdvance(text);
    if (style.opaque) painter_.fillRect(QRect(x, y, width, kCharCellHeight), ToQColor(style.background));
    painter_.setFont(font);
    painter_.setPen(ToQColor(style.colour));
    if (style.font == FontKind::kOemFixed) {
        // Characters are drawn one by one so that the font's own advance cannot shift later
        // columns: with x = 10, character 3 starts at 10 + 3 * 8 = 34.
        for (qsizetype i = 0; i < text.size(); ++i) {
            painter_.drawText(
                QRect(x + static_cast<int>(i) * kCharCellWidth, y, kCharCellWidth, kCharCellHeight),
                Qt::AlignCenter, text.mid(i, 1));
        }
    } else {
        painter_.drawText(QRect(x, y, width, kCharCellHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void QtCanvas::Image(int x, int y, const dib::Image& image, const Rect& source) {
    // The QImage borrows the pixels without copying them, so it may not outlive the image. Rows
    // must follow each other without padding, four bytes to a pixel.
    const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                      image.width * 4, QImage::Format_RGB32);
    painter_.drawImage(QPoint(x, y), view, QRect(source.left, source.top, source.Width(), source.Height()));
}

}  // namespace platform
