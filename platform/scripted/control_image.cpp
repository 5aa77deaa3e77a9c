/*
 * Draws one control into an image of its own, as large as the control's area. RenderControl first
 * copies the part of the dialog's surface that lies under the control, then draws over it by kind,
 * so whatever a kind leaves unpainted shows the dialog. After that copy all coordinates are
 * relative to the control's own top left corner. Labels and check boxes ask their dialog for
 * colours on each call, while the other kinds use fixed ones.
 */
#include "platform/scripted/control_image.h"

#include "common/codepages.h"
#include "platform/core/canvas.h"
#include "platform/core/window_system.h"

namespace platform {

namespace {

constexpr Colour kBlack = RgbColour(0, 0, 0);
constexpr Colour kWhite = RgbColour(255, 255, 255);

// The right and bottom edges of a Rect are exclusive, so the last column is right - 1. All four
// lines lie inside the rectangle: one 10 pixels wide has its side lines in columns 0 and 9.
void Outline(ImageCanvas& canvas, const Rect& r, Colour colour) {
    canvas.Fill(Rect{r.left, r.top, r.right, r.top + 1}, colour);
    canvas.Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    canvas.Fill(Rect{r.left, r.top, r.left + 1, r.bottom}, colour);
    canvas.Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A label or check box: the brush its dialog answers, the text in the
// answered colours.
void DrawColoured(WindowObject& control, ImageCanvas& canvas, const Rect& all, int text_x) {
    const ControlColours colours = AskControlColours(control);
    canvas.Fill(all, colours.has_brush ? colours.brush : kDialogBackground);
    const std::string text = codepage::Cp1252ToUtf8(control.text);
    int x = text_x;
    // Centring replaces text_x. Text 40 pixels wide in a control of 100 starts at 30; text wider
    // than the control gets a negative x and overhangs on both sides.
    if (control.style & kStyleCentred) x = (all.Width() - CharacterCount(text) * kCharCellWidth) / 2;
    canvas.Text(x, 0, text, TextStyle{FontKind::kSystem, colours.text, colours.opaque, colours.background});
}

}  // namespace

dib::Image RenderControl(WindowObject& control, const dib::Image& dialog_surface) {
    const Rect area = control.area;
    // The sizes are clamped before the multiplication because a negative one, turned into size_t,
    // would ask for an enormous buffer.
    dib::Image image{
        area.Width(), area.Height(),
        std::vector<uint32_t>(static_cast<size_t>(std::max(area.Width(), 0)) * std::max(area.Height(), 0))};
    ImageCanvas canvas(image);
    canvas.Image(0, 0, dialog_surface, area);
    const Rect all{0, 0, area.Width(), area.Height()};
    const TextStyle plain{FontKind::kSystem, kBlack, true, kWhite};
    switch (control.control) {
        case ControlKind::kLabel:
            DrawColoured(control, canvas, all, 0);
            break;
        case ControlKind::kAutoCheckBox: {
            DrawColoured(control, canvas, all, kCheckMarkSize + 4);
            // Centres the box vertically: a height of 20 gives rows 4 to 16, a height of 15 gives
            // rows 1 to 13.
            const Rect box{0, (all.Height() - kCheckMarkSize) / 2, kCheckMarkSize,
                           (all.Height() + kCheckMarkSize) / 2};
            canvas.Fill(box, kWhite);
            Outline(canvas, box, kBlack);
            if (control.checked) {
                // Inside the 12 pixel box this leaves a mark of 6 by 6 pixels, with two white
                // pixels between it and the outline.
                canvas.Fill(Rect{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, kBlack);
            }
            break;
        }
        case ControlKind::kEdit:
            canvas.Fill(all, kWhite);
            Outline(canvas, all, kBlack);
            canvas.Text(2, 2, codepage::Cp1252ToUtf8(control.text), plain);
            break;
        case ControlKind::kPushButton:
        case ControlKind::kDefaultButton:
            canvas.Fill(all, kButtonFace);
            Outline(canvas, all, kBlack);
            break;
        case ControlKind::kBlackFrame:
            Outline(canvas, all, kBlack);
            break;
        case ControlKind::kBlackLine:
            canvas.Fill(all, kBlack);
            break;
        case ControlKind::kListBox:
            canvas.Fill(all, kWhite);
            Outline(canvas, all, kBlack);
            for (size_t i = 0; i < control.lines.size(); ++i) {
                // A negative selection matches no line, so a list without a selection is drawn in
                // plain colours throughout.
                const bool selected = static_cast<int>(i) == control.selection;
                canvas.Text(2, 2 + static_cast<int>(i) * kCharCellHeight,
                            codepage::Cp1252ToUtf8(control.lines[i]),
                            TextStyle{FontKind::kSystem, selected ? kWhite : kBlack, true,
                                      selected ? RgbColour(0, 0, 128) : kWhite});
            }
            break;
        case ControlKind::kWindow:
            break;
    }
    return image;
}

}  // namespace platform
