// Every message and caption text of the program, in one place. The texts
// are the system's own, in the Windows character set (CP1252): umlauts are
// written as their byte (\xFC is ü, \xE4 ä, \xF6 ö, \xDC Ü, \xDF ß).
#pragma once

#include <cstdint>

namespace texts {

// Captions of the message boxes.
inline constexpr const char* kCaptionNotice = "Hinweis";
inline constexpr const char* kCaptionWarning = "Warnung";
inline constexpr const char* kCaptionWarningFile = "Warnung  (Datei)";
inline constexpr const char* kCaptionWarningFileOneBlank = "Warnung (Datei)";
inline constexpr const char* kCaptionInformationFile = "Information  (Datei)";
inline constexpr const char* kCaptionInformationPicture = "Information - Bild";
inline constexpr const char* kCaptionInfoReport = "Info  (Report)";
inline constexpr const char* kCaptionInputError = "Fehler  (Eingabe)";
inline constexpr const char* kCaptionFileError = "Fehler  (Datei)";
inline constexpr const char* kCaptionFileNameError = "Fehler  (Dateiname)";
inline constexpr const char* kCaptionFileErrorReversed = "Datei  (Fehler)";
inline constexpr const char* kCaptionEngineError = "Dateifehler";

// The engine's errors 0xD000 to 0xD00A, in the order of their codes.
inline constexpr uint16_t kFirstEngineError = 0xD000;
inline constexpr const char* kEngineErrorTexts[] = {
    "Illegale Parameter",
    "Speicher- bzw. Tabellen\xFC"
    "berlauf",
    "Datei Ein-/Ausgabefehler",
    "falsches Dateiformat oder Datei verschl\xFC"
    "sselt",
    "Datensatz-Pr\xFC"
    "fwertfehler",
    "Daten/Schl\xFC"
    "ssel nicht gefunden",
    "Wildcard-Schl\xFC"
    "ssel nicht gefunden",
    "Daten/Schl\xFC"
    "ssel zur\xFC"
    "ckgewiesen",
    "Datensatz ist gesperrt",
    "Datensatz/Index ist momentan von anderer Applikation gelockt !",
    "unzul\xE4ssiger Typ f\xFCr Operation",
};

// The stamp record's input errors, confirmations and step warnings.
inline constexpr const char* kErrorKatalognummer =
    "Eingabefehler im Feld \"Katalognummer\".\nVerwenden Sie nur Zahlen\n\n           von  0  bis  9\n";
inline constexpr const char* kErrorErhaltung =
    "Eingabefehler im Feld \"Erhaltung\".\nVerwenden Sie nur Zahlen\n\n           von  0  bis  8\n";
inline constexpr const char* kErrorKatalogpreis =
    "Eingabefehler im Feld \"Katalogpreis\".\nVerwenden Sie nur Zahlen\n\n           von  0  bis  9\n"
    "und die Zeichen \" , \" oder \"  . \"";
inline constexpr const char* kErrorEinkaufspreis =
    "Eingabefehler im Feld \"Einkaufspreis\".\nVerwenden Sie nur Zahlen\n\n           von  0  bis  9\n"
    "und die Zeichen \" , \" oder \"  . \"";
inline constexpr const char* kErrorVerkaufspreis =
    "Eingabefehler im Feld \"Verkaufspreis\".\nVerwenden Sie nur Zahlen\n\n           von  0  bis  9\n"
    "und die Zeichen \" , \" oder \"  . \"";
inline constexpr const char* kRecordStored = "Datensatz wurde gespeichert.";
inline constexpr const char* kRecordChanged = "Datensatz wurde ge\xE4ndert.";
inline constexpr const char* kRecordDeleted = "Datensatz wurde gel\xF6scht.";
inline constexpr const char* kAtStartOfFile = "Sie befinden sich am Anfang der Datei (Index) !";
inline constexpr const char* kAtEndOfFile = "Sie befinden sich am Ende der Datei (Index) !";
inline constexpr const char* kRewindFailed = "Sie befinden sich am Anfang der Datei (Index).";

// The picture module's messages (formats: the first two take the file name).
inline constexpr char kPictureCannotOpen[] =
    "Datei '%s' kann nicht ge\xF6"
    "ffnet werden !";
inline constexpr char kPictureNotADib[] = "%s keine DIB-Grafikdatei !";
inline constexpr char kPictureNoPalette[] =
    "CreatePalette() nicht m\xF6"
    "glich !";
inline constexpr char kPictureRleUnreadable[] = "Kannn RLE-Datei nicht lesen !";
inline constexpr char kPictureNoBitmap[] = "Eine Bitmap kann nicht angelegt werden !";
inline constexpr char kPictureNoMemory[] = "No memory available!";
inline constexpr char kPictureScansFailed[] = "Could not draw DIB scans!";
inline constexpr char kPictureCopyFailed[] = "Could not draw map to screen!";

}  // namespace texts
