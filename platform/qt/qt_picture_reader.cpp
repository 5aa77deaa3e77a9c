// The picture-reading service on Qt's image readers (QtGui, no display
// needed).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/picture_reader.h"
#include "platform/qt/picture_checks.h"

using picture_checks::Kind;

namespace {

// A file beyond this is refused before it is read into memory.
constexpr int64_t kMaxFileBytes = int64_t{512} * 1024 * 1024;
// Room for the largest picture accepted, at 4 bytes a pixel, in megabytes.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024) + 16);

// Ties a detected kind to the decoder that reads it and to the text handed out in facts.format.
struct FormatName {
    Kind kind;
    const char* reader;  // Qt's name of the format
    const char* shown;
};
constexpr FormatName kFormats[] = {
    {Kind::kBmp, "bmp", "BMP"}, {Kind::kGif, "gif", "GIF"},    {Kind::kJpeg, "jpeg", "JPEG"},
    {Kind::kPng, "png", "PNG"}, {Kind::kTiff, "tiff", "TIFF"}, {Kind::kWebp, "webp", "WebP"},
};

// Null for a kind without a row in kFormats, which ReadPictureBytes reports as kUnknownFormat.
const FormatName* FormatOf(Kind kind) {
    for (const FormatName& f : kFormats) {
        if (f.kind == kind) return &f;
    }
    return nullptr;
}

// libjpeg tells of data it had to make up (a file cut short, a damaged
// segment) only as a warning, and still hands out a picture.  Bytes it
// skipped on the way to a marker, which many cameras leave behind the
// picture data, cost the picture nothing and are not counted.
class DecoderWarnings {
public:
    // Qt's message handler is a plain function without an object, so the count is static and
    // starts again at 0 here. Keep one instance at a time: a second would reset the count of the
    // first.
    DecoderWarnings() : previous_(qInstallMessageHandler(&Note)) { count_ = 0; }
    ~DecoderWarnings() { qInstallMessageHandler(previous_); }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;
    int Count() const { return count_; }

private:
    static void Note(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.contains(QLatin1String("extraneous bytes before marker"))) ++count_;
    }
    static inline int count_ = 0;
    QtMessageHandler previous_;
};

// Bits per pixel as the file stores them. BMP and GIF are read from their own bytes; for the
// others Qt's image format decides. An invalid format gives 0, which ReadPictureBytes takes as not
// yet known and asks again after decoding.
int StoredDepth(Kind kind, std::span<const uint8_t> bytes, QImage::Format format) {
    if (kind == Kind::kBmp) return picture_checks::BmpBitCount(bytes);
    if (kind == Kind::kGif) return picture_checks::GifBitsPerPixel(bytes);
    switch (format) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return 1;
        case QImage::Format_Indexed8:
        case QImage::Format_Grayscale8:
        case QImage::Format_Alpha8:
            return 8;
        case QImage::Format_RGB32:
        case QImage::Format_RGB888:
        case QImage::Format_BGR888:
        // RGB32 and RGBX8888 take 32 bits in memory, but the fourth byte is padding, so the depth
        // is 24. RGBX64 below likewise counts three channels of 16 bits, 48.
        case QImage::Format_RGBX8888:
            return 24;
        case QImage::Format_RGBX64:
            return 48;
        default:
            return QImage::toPixelFormat(format).bitsPerPixel();
    }
}

// The size to decode at: the picture's own, or smaller to fit `room` once
// turned upright, its proportions kept.
QSize FittedSize(QSize stored, bool turned, PictureRoom room) {
    // The room applies to the upright picture, while the result is in the stored orientation. For
    // 4000x3000 stored, turned, in a room of 600x600: upright is 3000x4000, the scale is min(0.2,
    // 0.15) = 0.15, the fitted size is 450x600, and 600x450 is returned.
    const QSize upright = turned ? stored.transposed() : stored;
    double scale = 1.0;
    // A room of 0 or less sets no limit in that direction.
    if (room.width > 0) scale = std::min(scale, static_cast<double>(room.width) / upright.width());
    if (room.height > 0) scale = std::min(scale, static_cast<double>(room.height) / upright.height());
    if (scale >= 1.0) return stored;
    // A very flat picture keeps at least one pixel: 5000x2 at scale 0.02 would round to a height
    // of 0.
    const QSize fitted(std::max(1, static_cast<int>(std::lround(upright.width() * scale))),
                       std::max(1, static_cast<int>(std::lround(upright.height() * scale))));
    return turned ? fitted.transposed() : fitted;
}

// The pixels, alpha laid over black (premultiplied colours are just that).
void TakePixels(const QImage& decoded, dib::Image& image) {
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.width = argb.width();
    image.height = argb.height();
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint32_t* out = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        // The colours are already multiplied by alpha, so setting alpha to full is all that is
        // left: half-transparent red 0x80800000 becomes 0xFF800000.
        for (int x = 0; x < image.width; ++x) out[x] = row[x] | 0xFF000000u;
    }
}

// True for the remaining kinds means only that nothing was checked here. JPEG is judged later by
// the decoder's warnings, TIFF and WebP by whether the read gives an image.
bool CompleteAsFarAsChecked(Kind kind, std::span<const uint8_t> bytes) {
    if (kind == Kind::kBmp) return picture_checks::BmpComplete(bytes);
    if (kind == Kind::kGif) return picture_checks::GifFirstFrameComplete(bytes);
    if (kind == Kind::kPng) return picture_checks::PngComplete(bytes);
    return true;
}

}  // namespace

// Works from cheap checks to the costly decoding: kind, size, completeness, then the pixels. The
// image is emptied first and filled only on kOk. The facts are filled in step by step, so after a
// failure they still hold what was learned before it.
PictureReadResult ReadPictureBytes(std::span<const uint8_t> bytes, PictureRoom room, dib::Image& image,
                                   PictureFacts& facts) {
    image = dib::Image{};
    facts.file_bytes = static_cast<int64_t>(bytes.size());
    const Kind kind = picture_checks::KindOf(bytes);
    const FormatName* format = FormatOf(kind);
    if (!format) return PictureReadResult::kUnknownFormat;
    facts.format = format->shown;

    QImageReader::setAllocationLimit(kAllocationLimitMb);
    // fromRawData() does not copy: the bytes must stay in place as long as the reader uses them,
    // which holds because the reader ends with this function.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format->reader);
    // The kind was already found from the content, so Qt is held to that one decoder and does not
    // choose again.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);

    // Qt's BMP reader gives no size it will not read: the header tells it.
    int64_t width = 0;
    int64_t height = 0;
    // Without this test an oversized BMP would come back from reader.size() without a valid size
    // and be called damaged, not too large.
    if (kind == Kind::kBmp && picture_checks::BmpSize(bytes, width, height) &&
        width * height > kMaxPicturePixels) {
        facts.width = static_cast<int>(width);
        facts.height = static_cast<int>(height);
        return PictureReadResult::kTooLarge;
    }
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) return PictureReadResult::kDamaged;
    facts.width = stored.width();
    facts.height = stored.height();
    facts.depth = StoredDepth(kind, bytes, reader.imageFormat());
    // The product is formed in 64 bits, since 70000 x 70000 = 4,900,000,000 does not fit in an
    // int. The test comes before decoding, so that no memory is taken for a refused picture.
    if (int64_t{stored.width()} * stored.height() > kMaxPicturePixels) return PictureReadResult::kTooLarge;
    if (!CompleteAsFarAsChecked(kind, bytes)) return PictureReadResult::kDamaged;

    // The Rotate90 bit is also set for 270 degrees and for the mirrored quarter turns, so this one
    // test finds each case where width and height change places.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (turned) std::swap(facts.width, facts.height);
    const QSize size = FittedSize(stored, turned, room);
    // Qt scales first and turns afterwards, so the size is given in the stored orientation.
    if (size != stored) reader.setScaledSize(size);
    QImage decoded;
    {
        // The block ends the counting right after the read and puts the previous message handler
        // back, also on the early return.
        const DecoderWarnings warnings;
        decoded = reader.read();
        if (kind == Kind::kJpeg && warnings.Count() > 0) return PictureReadResult::kDamaged;
    }
    if (decoded.isNull()) return PictureReadResult::kDamaged;
    // Some readers cannot tell the format before decoding; the decoded image then supplies it.
    if (facts.depth == 0) facts.depth = StoredDepth(kind, bytes, decoded.format());
    TakePixels(decoded, image);
    return PictureReadResult::kOk;
}

PictureReadResult ReadPictureFile(const char* name, PictureRoom room, dib::Image& image,
                                  PictureFacts& facts) {
    image = dib::Image{};
    facts = PictureFacts{};
    if (!CanOpenForReading(name)) return PictureReadResult::kCannotOpen;
    // Opened at the end, so that tellg() gives the size and the limit is applied before the buffer
    // is allocated.
    std::ifstream file(DiskName(name), std::ios::binary | std::ios::ate);
    if (!file) return PictureReadResult::kCannotOpen;
    const std::streamoff size = file.tellg();
    facts.file_bytes = size;
    if (size > kMaxFileBytes) return PictureReadResult::kTooLarge;
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    file.seekg(0);
    // A read that comes up short fails as a whole, so a file that shrank since it was measured is
    // not decoded in part.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return PictureReadResult::kCannotOpen;
    }
    return ReadPictureBytes(bytes, room, image, facts);
}
