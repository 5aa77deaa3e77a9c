// Surfaces that draw contexts paint on. A backend supplies the surface of
// a window; memory contexts paint on an ImageCanvas over their bitmap.
#pragma once

#include <string_view>

#include "platform/dib/dib_image.h"
#include "platform/types.h"

namespace platform {

enum class FontKind : uint8_t { kSystem, kOemFixed };

struct TextStyle {
    FontKind font = FontKind::kSystem;
    Colour colour = 0;
    bool opaque = true;
    Colour background = RgbColour(255, 255, 255);
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Nothing is drawn outside the clip rectangle.
    virtual void SetClip(const Rect& clip) = 0;
    virtual void Fill(const Rect& area, Colour colour) = 0;
    // `utf8` is the text already converted from its font's character set.
    virtual void Text(int x, int y, std::string_view utf8, const TextStyle& style) = 0;
    // Draws the `source` part of `image` with its top left corner at x, y.
    virtual void Image(int x, int y, const dib::Image& image, const Rect& source) = 0;
    // The pixels, when the surface is held in memory (a copy source).
    virtual const dib::Image* Pixels() const { return nullptr; }
};

// Paints into a dib::Image. Text is drawn as its character cells: with an
// opaque background each cell of 8 x 16 pixels is filled with the background
// colour; the glyphs themselves are not rendered.
class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(dib::Image& image);
    void SetClip(const Rect& clip) override { clip_ = clip; }
    void Fill(const Rect& area, Colour colour) override;
    void Text(int x, int y, std::string_view utf8, const TextStyle& style) override;
    void Image(int x, int y, const dib::Image& image, const Rect& source) override;
    const dib::Image* Pixels() const override { return &image_; }

private:
    dib::Image& image_;
    Rect clip_;
};

// Characters of a UTF-8 text (one cell each).
int CharacterCount(std::string_view utf8);

}  // namespace platform
