// A draw context's surface on a widget while it paints.
#pragma once

#include <QPainter>

#include "platform/core/canvas.h"

namespace platform {

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter) : painter_(painter) {}
    void SetClip(const Rect& clip) override;
    void Fill(const Rect& area, Colour colour) override;
    void Text(int x, int y, std::string_view utf8, const TextStyle& style) override;
    void Image(int x, int y, const dib::Image& image, const Rect& source) override;

private:
    QPainter& painter_;
};

QColor ToQColor(Colour colour);
// The fonts the contexts select: the system font and the OEM fixed-pitch font.
QFont QtFont(FontKind kind);

}  // namespace platform
