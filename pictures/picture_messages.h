// The picture module's messages, each text in one place (CP1252), and the
// box that shows them.
#pragma once

#include <cstddef>

// A message is formatted into this many characters.
inline constexpr size_t kPictureMessageSize = 128;

// Take the file name.
inline constexpr char kPictureCannotOpen[] = "Datei '%s' kann nicht ge\xF6" "ffnet werden !";
inline constexpr char kPictureNotADib[] = "%s keine DIB-Grafikdatei !";
// Take nothing.
inline constexpr char kPictureNoPalette[] = "CreatePalette() nicht m\xF6" "glich !";
inline constexpr char kPictureRleUnreadable[] = "Kannn RLE-Datei nicht lesen !";
inline constexpr char kPictureNoBitmap[] = "Eine Bitmap kann nicht angelegt werden !";
inline constexpr char kPictureNoMemory[] = "No memory available!";
inline constexpr char kPictureScansFailed[] = "Could not draw DIB scans!";
inline constexpr char kPictureCopyFailed[] = "Could not draw map to screen!";

// The text is formatted into kPictureMessageSize characters (cut there,
// whatever the length of a file name) and shown with the warning icon, no owner and the
// system's caption.
void ShowPictureError(const char* format, ...) __attribute__((format(printf, 1, 2)));
