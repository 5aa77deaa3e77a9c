// picture-bench [--rounds K] [--dir PATH]
//
// Shows a 6000 x 4000 JPEG photo in the entry dialog's picture area on the
// scripted backend (the picture control paints: reads the file, decodes it
// at the area's size, makes the device bitmap, draws it), beside Qt's
// QImageReader decoding the same file to the same size alone; K rounds
// (default 9) of each in turn, the median of each reported with their ratio.
// The photo is made at the start in a fresh folder (or PATH), removed at the
// end. Exit status 1 when the picture area shows the wrong size, 3 when the
// ratio exceeds 1.3.
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_window_classes.h"
#include "resources/record_templates.h"
#include "ui/program_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kPictureControl = 320;
constexpr double kMostRatio = 1.3;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A photo-like picture: smooth gradients under fine noise, as a camera's.
void WritePhoto(const std::string& path) {
    QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    uint32_t noise = 12345;
    for (int y = 0; y < kPhotoHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = static_cast<int>(noise >> 28) - 8;
            row[x] = qRgb(
                std::clamp(x * 255 / kPhotoWidth + n, 0, 255), std::clamp(y * 255 / kPhotoHeight + n, 0, 255),
                std::clamp(128 + static_cast<int>(60 * std::sin(x / 300.0 + y / 500.0)) + n, 0, 255));
        }
    }
    QImageWriter writer(QString::fromStdString(path), "jpeg");
    writer.setQuality(90);
    if (!writer.write(photo)) {
        std::fprintf(stderr, "picture-bench: cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return DefaultWindowProcedure(window, message, first, second);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 9;
    fs::path folder = fs::temp_directory_path() / ("picture-bench-" + std::to_string(getpid()));
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--dir") == 0) folder = argv[i + 1];
    }
    fs::create_directories(folder);
    const std::string photo = (folder / "photo.jpg").string();
    WritePhoto(photo);
    std::fprintf(stderr, "picture-bench: %s, %ju bytes\n", photo.c_str(),
                 static_cast<uintmax_t>(fs::file_size(photo)));

    const ProgramScope program;
    Program().graphics_on = true;
    Program().demo_picture_path = VELMARO_RESOURCES_DIR "/demo.rle";
    std::vector<double> shown, alone;
    int area_width = 0, area_height = 0, drawn_width = 0, drawn_height = 0;
    platform::ScriptedSession session("");
    const int exit_code = session.Run([&] {
        RegisterWindowClass(WindowClass{"BenchMain", MainProcedure});
        RegisterRecordWindowClasses();
        const WindowHandle main = CreateAppWindow(WindowSpec{"BenchMain", "VELMARO", kWindowMain});
        ShowMaximised(main);
        const WindowHandle dialog = OpenModelessDialog(main, EINGEBEN, EINGEBENDLG);
        const WindowHandle area = ControlHandle(dialog, kPictureControl);
        area_width = ClientArea(area).Width();
        area_height = ClientArea(area).Height();
        // As a chosen picture is shown: the picture area paints the entry's picture.
        std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", photo.c_str());
        for (int round = 0; round < rounds; ++round) {
            Clock::time_point start = Clock::now();
            InvalidateArea(area, nullptr, true);
            UpdateNow(area);
            shown.push_back(SecondsSince(start));
            drawn_width = PictureState.drawn_width;
            drawn_height = PictureState.drawn_height;

            start = Clock::now();
            QImageReader reader(QString::fromStdString(photo));
            reader.setAutoTransform(true);
            reader.setScaledSize(QSize(drawn_width, drawn_height));
            const QImage image = reader.read();
            alone.push_back(SecondsSince(start));
            if (image.width() != drawn_width) std::exit(1);
        }
        DestroyAppWindow(dialog);
        return 0;
    });
    fs::remove_all(folder);
    if (exit_code != 0) return 2;

    const double ours = Median(shown), qt = Median(alone);
    std::printf("picture area %d x %d, photo %d x %d drawn at %d x %d, %d rounds\n", area_width, area_height,
                kPhotoWidth, kPhotoHeight, drawn_width, drawn_height, rounds);
    std::printf("entry dialog's picture area  %8.1f ms (median)\n", ours * 1000);
    std::printf("QImageReader, scaled, alone  %8.1f ms (median)\n", qt * 1000);
    std::printf("ratio                        %8.2f (at most %.1f)\n", ours / qt, kMostRatio);
    if (drawn_width != 198 || drawn_height != 132) return 1;
    return ours / qt <= kMostRatio ? 0 : 3;
}
