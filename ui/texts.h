// Every message and caption text of the program, in one place. The texts
// are in the Windows character set (CP1252): umlauts are written as their
// byte (\xFC is ü, \xE4 ä, \xF6 ö, \xDC Ü, \xDF ß, \x84 and \x93 the
// German quotation marks).
#pragma once

#include <cstdint>

namespace texts {

// A text that depends on a count: `one` for exactly 1, `other` for every
// other count. Both take the same arguments in the same order.
struct CountedText {
    const char* one;
    const char* other;
    constexpr const char* For(long count) const { return count == 1 ? one : other; }
};

// Captions of the message boxes.
inline constexpr const char* kCaptionNotice = "Hinweis";
inline constexpr const char* kCaptionWarning = "Warnung";
inline constexpr const char* kCaptionWarningFile = "Warnung (Datei)";
inline constexpr const char* kCaptionInformationFile = "Information (Datei)";
inline constexpr const char* kCaptionInformationPicture = "Information - Bild";
inline constexpr const char* kCaptionInfoReport = "Info (Report)";
inline constexpr const char* kCaptionInputError = "Fehler (Eingabe)";
inline constexpr const char* kCaptionFileError = "Fehler (Datei)";
inline constexpr const char* kCaptionFileNameError = "Fehler (Dateiname)";
inline constexpr const char* kCaptionEngineError = "Dateifehler";

// The engine's errors 0xD000 to 0xD00A, in the order of their codes.
inline constexpr uint16_t kFirstEngineError = 0xD000;
inline constexpr const char* kEngineErrorTexts[] = {
    "Unzul\xE4ssige Parameter",
    "Speicher- bzw. Tabellen\xFC"
    "berlauf",
    "Datei Ein-/Ausgabefehler",
    "Falsches Dateiformat oder Datei verschl\xFC"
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
    "Datensatz/Index ist gerade von einem anderen Programm gesperrt",
    "Unzul\xE4ssiger Typ f\xFCr die Operation",
};

// The stamp record's input errors, confirmations and step warnings.
// Fields the record cannot take as typed. Formats: the field's name.
inline constexpr char kErrorDigits[] =
    "Eingabefehler im Feld \"%s\".\nVerwenden Sie nur die Ziffern 0 bis 9.";
inline constexpr char kErrorErhaltung[] =
    "Eingabefehler im Feld \"%s\".\nVerwenden Sie nur die Ziffern 0 bis 8 (die Kennziffern der Erhaltung).";
inline constexpr char kErrorPriceCharacter[] =
    "Eingabefehler im Feld \"%s\".\nVerwenden Sie nur die Ziffern 0 bis 9\nund ein Komma oder einen Punkt.";
inline constexpr char kErrorPriceForm[] =
    "Eingabefehler im Feld \"%s\".\nEin Preis hat h\xF6"
    "chstens 6 Stellen vor dem Komma,\nmindestens eine Ziffer und h\xF6"
    "chstens ein Komma,\nz. B. 12,50.";
inline constexpr char kErrorControlCharacter[] =
    "Eingabefehler im Feld \"%s\".\nTabulatoren, Zeilenumbr\xFC"
    "che und andere Steuerzeichen\nsind nicht erlaubt.";
inline constexpr char kErrorUnrepresentable[] =
    "Eingabefehler im Feld \"%s\".\nDas Feld enth\xE4lt Zeichen, die Velmaro nicht speichern kann.\n"
    "Verwenden Sie nur Zeichen des Windows-Zeichensatzes.";
// A condition's share of the catalogue price that is none. Format: the condition.
inline constexpr char kErrorConditionShare[] =
    "Eingabefehler beim Anteil f\xFCr \"%s\".\nGeben Sie eine ganze Zahl von 0 bis 999 (Prozent) ein.";
inline constexpr const char* kErrorEmptyForm =
    "Es wurden keine Daten eingegeben.\nEin leerer Datensatz wird nicht gespeichert.";
// Questions before an entry's change is left behind or the entry deleted.
inline constexpr const char* kAskStoreChange =
    "Der Datensatz wurde ge\xE4ndert.\nSollen die \xC4nderungen gespeichert werden?";
inline constexpr const char* kAskDeleteRecord = "Soll dieser Datensatz wirklich gel\xF6scht werden?";
inline constexpr const char* kRecordStored = "Datensatz wurde gespeichert.";
inline constexpr const char* kRecordChanged = "Datensatz wurde ge\xE4ndert.";
inline constexpr const char* kRecordDeleted = "Datensatz wurde gel\xF6scht.";
inline constexpr const char* kAtStartOfFile = "Sie befinden sich am Anfang der Datei.";
inline constexpr const char* kAtEndOfFile = "Sie befinden sich am Ende der Datei.";
inline constexpr const char* kRewindFailed = "Der Anfang der Datei kann nicht erreicht werden.";
// The editing dialog after it deleted the last entry.
inline constexpr const char* kCollectionNowEmpty = "Die Datei ist jetzt leer.";

// The picture module's messages (formats: the first two take the file name).
inline constexpr char kPictureCannotOpen[] =
    "Die Datei \x84%s\x93 kann nicht ge\xF6"
    "ffnet werden.";
// Format: the file name and the reason, one of the three below.
inline constexpr char kPictureUnreadable[] = "Die Grafik \x84%s\x93 kann nicht gezeigt werden:\n%s";
inline constexpr char kPictureReasonUnknownFormat[] =
    "Sie ist keine Grafikdatei der Formate BMP, DIB, RLE, PNG, JPEG, WebP, TIFF oder GIF.";
// Format: width and height as the file gives them, the most millions of pixels.
inline constexpr char kPictureReasonTooLarge[] =
    "Sie ist mit %d x %d Bildpunkten zu gro\xDF (h\xF6"
    "chstens %d Millionen).";
inline constexpr char kPictureReasonDamaged[] =
    "Die Datei ist besch\xE4"
    "digt oder unvollst\xE4ndig.";
inline constexpr char kPictureNoPalette[] = "Die Farbpalette des Bildes kann nicht angelegt werden.";
inline constexpr char kPictureRleUnreadable[] = "Die RLE-Datei kann nicht gelesen werden.";
inline constexpr char kPictureNoBitmap[] = "Das Bild kann nicht angelegt werden.";
inline constexpr char kPictureNoMemory[] = "F\xFCr das Bild ist nicht gen\xFCgend Arbeitsspeicher frei.";
inline constexpr char kPictureScansFailed[] = "Die Zeilen des Bildes k\xF6nnen nicht gezeichnet werden.";
inline constexpr char kPictureCopyFailed[] = "Das Bild kann nicht auf den Bildschirm gebracht werden.";

// --- Numbering and value reports ---

inline constexpr const char* kNumberingRangeError =
    "Die Katalognummern liegen nicht im g\xFCltigen Bereich.\n"
    "Geben Sie bei \x84von\x93 und \x84"
    "bis\x93 Nummern ab 1 ein; \x84"
    "bis\x93 darf nicht kleiner sein als \x84von\x93.";
inline constexpr const char* kNumberingNoCondition = "Kreuzen Sie mindestens eine Erhaltungsart an.";
// Format: the number of entries created.
inline constexpr CountedText kNumberingCount{"Es wurde %ld Datensatz angelegt.",
                                             "Es wurden %ld Datens\xE4tze angelegt."};
// A run that an engine failure stopped. Format: Katalognummer and
// Erhaltung of the entry that could not be stored; then the entries created.
inline constexpr char kNumberingStopped[] =
    "Die Nummerierung wurde bei Katalognummer %ld, Erhaltung %d abgebrochen.\n";
inline constexpr CountedText kNumberingStoppedCount{"Es wurde nur %ld Datensatz angelegt.",
                                                    "Es wurden nur %ld Datens\xE4tze angelegt."};
// Formats of the four report kinds, in the order of the Report menu. The
// values are totals in their German form (TotalAmount, GroupedCount).
inline constexpr char kReportAllValues[] =
    "Gesamtwerte:\n\nKatalogwert: %s\nMarktwert: %s\nEinkaufswert: %s\nVerkaufswert: %s\nMenge: %s\n\n%s";
inline constexpr CountedText kReportEntries{"%s Satz berechnet", "%s S\xE4tze berechnet"};
inline constexpr char kReportCatalogueValue[] = "Gesamtwert:\n\nKatalogwert: %s\nMarktwert: %s\n\nMenge: %s";
inline constexpr char kReportPurchaseValue[] = "Gesamtwert:\n\nEinkaufswert: %s\n\nMenge: %s";
inline constexpr char kReportSaleValue[] = "Gesamtwert:\n\nVerkaufswert: %s\n\nMenge: %s";
// A report that could not read every entry. Format: the entries read, the
// entries the collection holds (which the text's number follows).
inline constexpr CountedText kReportIncomplete{
    "Der Report wurde nach %ld von %ld Satz abgebrochen.\n"
    "Die Werte sind unvollst\xE4ndig und werden nicht angezeigt.",
    "Der Report wurde nach %ld von %ld S\xE4tzen abgebrochen.\n"
    "Die Werte sind unvollst\xE4ndig und werden nicht angezeigt."};

// --- Menu refusals, the about box and the main window ---

// Refusals of menu commands whose collection is missing, empty or a filter file.
inline constexpr const char* kRefuseNoCollection =
    "Es wurde noch keine ZBK-Datei ge\xF6"
    "ffnet.\n\xD6"
    "ffnen Sie zun\xE4"
    "chst eine mit Velmaro angelegte Datei.";
inline constexpr const char* kRefuseEmptyCollection = "Die Datei ist noch leer.";
inline constexpr const char* kRefuseFilterFileReport =
    "Filterdateien k\xF6"
    "nnen nicht berechnet werden.";
// The main window's caption when no collection is open.
inline constexpr const char* kMainCaption = "VELMARO";
// Format: the profile's path.
inline constexpr char kProfileNotWritten[] =
    "Die Einstellungen konnten nicht in die Datei\n%s\ngeschrieben werden.\nDie bisherige Datei bleibt "
    "unver\xE4ndert.";

// --- Collection files: create, open, delete, caption ---

// The open collection: file name, extension, Sammelgebiet, list kind, Nachname.
inline constexpr char kCollectionCaption[] = "%s%s, %s, %s, %s";
inline constexpr char kCollectionPattern[] = "*.ZBK";
inline constexpr char kOpenBoxTitle[] =
    "Datei \xF6"
    "ffnen";
inline constexpr char kDeleteBoxTitle[] = "Datei l\xF6schen";
// Takes the full path of the data file.
inline constexpr char kDeleteQuestion[] = "Datei %s wirklich l\xF6schen?";
// Neu with the name of an existing collection. Format: its data file's full path.
inline constexpr char kCollectionExists[] =
    "Die Sammlung %s gibt es schon. \xD6"
    "ffnen?";
// Neu with the name of an index file whose data file is missing. Format:
// the index file's full path.
inline constexpr char kLeftoverIndex[] =
    "Zur Indexdatei %s gibt es keine Datendatei.\nSoll die Indexdatei ersetzt werden?";
// Opening a collection whose index is missing or is not its own, or that
// was not closed properly. Format: the data file's path (and the index's).
inline constexpr char kIndexMissingQuestion[] =
    "Zur Datei %s fehlt die Indexdatei %s.\n\n"
    "Soll der Index jetzt aus den Datens\xE4tzen neu aufgebaut werden? "
    "Beide Dateien werden vorher gesichert.\nBei \"Nein\" wird die Datei nicht ge\xF6"
    "ffnet.";
inline constexpr char kIndexForeignQuestion[] =
    "Die Indexdatei %s passt nicht zur Datei %s: "
    "sie ist besch\xE4"
    "digt, stammt aus einer anderen Sammlung oder ist veraltet.\n\n"
    "Soll der Index jetzt aus den Datens\xE4tzen neu aufgebaut werden? "
    "Beide Dateien werden vorher gesichert.\nBei \"Nein\" wird die Datei nicht ge\xF6"
    "ffnet.";
inline constexpr char kNotClosedQuestion[] =
    "Die Datei %s wurde nicht ordnungsgem\xE4\xDF geschlossen: "
    "Velmaro wurde zuvor unterbrochen, w\xE4hrend sie ge\xF6"
    "ffnet war.\n\n"
    "Soll sie jetzt wiederhergestellt werden? Beide Dateien werden vorher gesichert.\n"
    "Bei \"Nein\" wird die Datei nicht ge\xF6"
    "ffnet.";
inline constexpr char kNotOpened[] =
    "Die Datei %s wurde nicht ge\xF6"
    "ffnet.";
// Format: the data file's path, the records kept, the backup of the data file.
inline constexpr CountedText kRepaired{
    "Die Datei %s wurde wiederhergestellt (%lu Datensatz).\nDie bisherige Datei ist gesichert als %s.",
    "Die Datei %s wurde wiederhergestellt (%lu Datens\xE4tze).\nDie bisherige Datei ist gesichert als %s."};
// A repair that set records aside. Format: the records, the side file.
inline constexpr CountedText kRepairSetAside{
    "\n%lu Datensatz lie\xDF sich nicht in den Index aufnehmen; er steht in der Datei %s.",
    "\n%lu Datens\xE4tze lie\xDF"
    "en sich nicht in den Index aufnehmen; sie stehen in der Datei %s."};
// Format: the data file's path; a line with the reason follows.
inline constexpr char kRepairFailed[] =
    "Die Datei %s konnte nicht wiederhergestellt werden. Sie bleibt unver\xE4ndert und wird nicht "
    "ge\xF6"
    "ffnet.\n";
inline constexpr char kBackUpFailed[] =
    "Die Sicherung der Datei %s ist fehlgeschlagen. Es wurde nichts ver\xE4ndert; die Datei wird "
    "nicht ge\xF6"
    "ffnet.\n";
inline constexpr const char* kRepairHeaderDamaged =
    "Der Dateikopf ist zu stark besch\xE4"
    "digt oder widerspricht dem Index.";
inline constexpr const char* kReasonUnknown = "Ursache unbekannt.";
// A collection that can only be read. Format: the data file's path.
inline constexpr char kReadOnlyNotice[] =
    "Die Datei %s ist schreibgesch\xFCtzt oder liegt auf einem schreibgesch\xFCtzten "
    "Datentr\xE4ger.\nSie wird nur zum Ansehen ge\xF6"
    "ffnet; \xC4nderungen sind nicht m\xF6glich.";
inline constexpr const char* kRefuseReadOnly =
    "Die Datei ist schreibgesch\xFCtzt und kann nicht ge\xE4ndert werden.";
// The create dialog without a name: kNoFileNameChosen, shared with the picture box.

// --- Backups of a collection and getting one back ---

// A backup on opening that could not be made. Format: the data file's path,
// the reason, the backup folder.
inline constexpr char kBackupNotMade[] =
    "Die Sammlung %s konnte nicht gesichert werden:\n%s\n\n"
    "Sie wird trotzdem ge\xF6"
    "ffnet. Die bisherigen Sicherungen im Ordner %s bleiben unver\xE4ndert.";
// Format: the backup folder, the reason.
inline constexpr char kOldBackupsNotRemoved[] =
    "\xC4ltere Sicherungen im Ordner %s konnten nicht entfernt werden:\n%s";
inline constexpr char kRestoreBoxTitle[] =
    "Sicherung zur\xFC"
    "ckholen";
// Format: the data file's path, the backup folder.
inline constexpr char kNoBackups[] = "Zur Sammlung %s gibt es keine Sicherungen im Ordner %s.";
// A backup's date and time. Format: day, month, year, hour, minute, second.
inline constexpr char kBackupWhen[] = "%02d.%02d.%04d %02d:%02d:%02d";
// A second backup of the same second. Format: its number.
inline constexpr char kBackupSequence[] = " (%u)";
// The rest of a line of the backup list, behind the date and time. Format: the entries.
inline constexpr char kBackupEntries[] = "\t%lu Eintr\xE4ge";
inline constexpr const char* kBackupOneEntry = "\t1 Eintrag";
inline constexpr const char* kBackupUnreadable = "\tnicht lesbar";
inline constexpr const char* kNoBackupChosen = "Bitte w\xE4hlen Sie eine Sicherung aus.";
// Format: the data file's path, the backup's date and time.
inline constexpr char kRestoreQuestion[] =
    "Soll die Sammlung %s durch die Sicherung vom %s ersetzt werden?\n"
    "Der jetzige Stand wird vorher gesichert.";
// Format: the backup's date and time, the data file's path, the backup that
// holds the state before.
inline constexpr char kRestored[] =
    "Die Sicherung vom %s ist zur\xFC"
    "ckgeholt; die Sammlung %s ist wieder auf diesem Stand.\nDer Stand davor ist gesichert als %s.";
// The same when there was no collection to keep.
inline constexpr char kRestoredNothingKept[] =
    "Die Sicherung vom %s ist zur\xFC"
    "ckgeholt; die Sammlung %s ist wieder auf diesem Stand.";
// Format: the data file's path, the reason.
inline constexpr char kRestoreFailed[] =
    "Die Sicherung konnte nicht zur\xFC"
    "ckgeholt werden; die Sammlung %s bleibt unver\xE4ndert.\n%s";
// A restore that stopped after the index was replaced. Format: the reason,
// the data file's path, the backup that holds the state before.
inline constexpr char kRestoreIncomplete[] =
    "Die Sicherung konnte nicht vollst\xE4ndig zur\xFC"
    "ckgeholt werden:\n%s\n"
    "Beim \xD6"
    "ffnen bietet Velmaro an, die Sammlung %s wiederherzustellen; der Stand davor ist gesichert als %s.";

// --- Owner data and file information ---

// Sammelgebiet, Anrede, Vorname, Nachname, Straße, Postleitzahl, Ort, Land, Telefon.
inline constexpr char kOwnerDataText[] =
    "Sammelgebiet: %s\n\nAbsender:\n\n%s\n%s %s\n%s\n%s %s\n\n%s\n\nTelefon: %s";
// End of data, record count (both with grouped thousands), day, month,
// year of creation, data start (grouped).
inline constexpr char kFileInfoText[] =
    "Dateigr\xF6\xDF"
    "e: %s Bytes\nDatens\xE4tze: %s\nErstellt am: %d.%d.%d\nVorspann: %s Bytes";
inline constexpr char kNoCollectionForFileInfo[] =
    "Es wurde noch keine ZBK-Datei ge\xF6"
    "ffnet.";

// --- Printing and text export ---
inline constexpr char kPrintBoxTitle[] = "Datei drucken...";
inline constexpr char kExportBoxTitle[] =
    "Daten \xFC"
    "bertragen...";
inline constexpr char kPrintDocumentName[] = "Drucken";
// Takes the collection's full path and the page number.
inline constexpr char kPrintPageHeader[] = "Datei: %-49s Seite: %ld";
// Takes the collection's full path; shown without a caption of its own.
inline constexpr char kNoPrinter[] = "Fehler beim Drucken von %s:\nEs ist kein Drucker erreichbar.";
inline constexpr const char* kPrintStartRefused = "Drucken ist nicht m\xF6glich.";
inline constexpr const char* kPrintAbortDialogFailed = "Fehler beim Drucken.";
// Printing or exporting with no field ticked.
inline constexpr const char* kNoFieldTicked = "Kreuzen Sie mindestens ein Datenfeld an.";
// A printout that stopped at a record it could not read. Format: the
// records printed, the records the collection holds (which the text's
// number follows).
inline constexpr CountedText kPrintStopped{
    "Der Druck wurde nach %ld von %ld Satz abgebrochen.\n"
    "Die unvollst\xE4ndige Liste wurde verworfen.",
    "Der Druck wurde nach %ld von %ld S\xE4tzen abgebrochen.\n"
    "Die unvollst\xE4ndige Liste wurde verworfen."};
// A document the printer could not put out whole. Format: the reason.
inline constexpr char kPrintFailedBecause[] = "Drucken ist nicht m\xF6glich:\n%s";
// A printout that went out whole. Format: the records printed, the
// collection's path, where it went (a printer or a PDF file).
inline constexpr CountedText kPrinted{"%ld Datensatz aus %s wurde gedruckt.\nAusgabe: %s",
                                      "%ld Datens\xE4tze aus %s wurden gedruckt.\nAusgabe: %s"};
// Where a printout went. Format: the printer's name / the PDF file's path.
inline constexpr char kPrintedOnPrinter[] = "Drucker %s";
inline constexpr char kPrintedToPdf[] = "PDF-Datei %s";
// The last lines of a printout, the totals in their German form. Formats:
// the records and the total quantity; the catalogue, market, purchase and
// sale values; the owner's name (where the owner data give one) and the
// day, month and year of printing.
inline constexpr CountedText kPrintTotalsCount{"Summe: %s Datensatz, Menge %s",
                                               "Summe: %s Datens\xE4tze, Menge %s"};
// Two lines, so that a page's width holds the largest totals.
inline constexpr char kPrintTotalsCatalogue[] = "Katalogwert %s, Marktwert %s";
inline constexpr char kPrintTotalsPrices[] = "Einkaufswert %s, Verkaufswert %s";
inline constexpr char kPrintOwnerAndDate[] = "%s, gedruckt am %02d.%02d.%04d";
inline constexpr char kPrintDate[] = "Gedruckt am %02d.%02d.%04d";
inline constexpr const char* kPrintOutputIncomplete =
    "Die Ausgabedatei wurde nicht vollst\xE4ndig geschrieben.";
// Take the export file's path.
inline constexpr char kExportCannotOpen[] =
    "Die Datei %s konnte nicht er\xF6"
    "ffnet werden.";
// An export that stopped at a record it could not read. Format: the
// records written, the records the collection holds (which the text's
// number follows), the export file's path.
inline constexpr CountedText kExportStopped{
    "Der Export wurde nach %ld von %ld Satz abgebrochen.\n"
    "Die Datei %s bleibt unver\xE4ndert.",
    "Der Export wurde nach %ld von %ld S\xE4tzen abgebrochen.\n"
    "Die Datei %s bleibt unver\xE4ndert."};
// An export that was written whole. Format: the export file's path, the
// records written, the collection's path.
inline constexpr CountedText kExported{"Die Datei %s wurde geschrieben:\n%ld Datensatz aus %s.",
                                       "Die Datei %s wurde geschrieben:\n%ld Datens\xE4tze aus %s."};
inline constexpr char kExportIncomplete[] =
    "Die Datei %s konnte nicht vollst\xE4ndig geschrieben werden.\nDie bisherige Datei bleibt erhalten.";

// --- Picture display: picture box, graphics switch, picture information ---
inline constexpr const char* kNoFileNameChosen = "Es wurde kein Dateiname eingegeben.";
inline constexpr const char* kNoFileChosen = "Es wurde keine Datei gew\xE4hlt.";
// Format: the most characters a picture name may have, and a folder beside
// the collection whose pictures are named from the collection's folder.
inline constexpr char kPicturePathTooLong[] =
    "Der Dateiname mit Verzeichnis ist l\xE4nger als die %d Zeichen des Feldes Bild.\nDie Grafik wird nicht "
    "\xFC"
    "bernommen.\nLegen Sie die Bilder in einen Ordner neben der Sammlung, etwa %s: dort gespeichert, "
    "wird nur ihr Name ab dem Ordner der Sammlung vermerkt.";
// Format: the name of the picture file an entry names that is not there.
inline constexpr char kPictureMissing[] = "Bild fehlt: %s";
inline constexpr char kPictureNotShown[] = "Bild nicht lesbar: %s";
inline constexpr const char* kPictureDirectoryUnnamed =
    "Der Name des aktuellen Verzeichnisses ist nicht darstellbar.\nDie Grafik wird nicht \xFC"
    "bernommen.";
inline constexpr const char* kGraphicsSwitchedOn = "eingeschaltet";
inline constexpr const char* kGraphicsSwitchedOff = "ausgeschaltet";
// Format: name, format, width and height in the file, colour depth, file
// size (grouped), drawn width and height of the picture.
inline constexpr char kPictureInfo[] =
    "Name: %s\nFormat: %s\nBildbreite: %d Pixel\nBildh\xF6he: %d Pixel\nFarbtiefe: %d Bit\nDateigr\xF6\xDF"
    "e: %s Bytes\nGezeigt: %d x %d Pixel";
// Format: the file name, its width and height.
inline constexpr char kPictureViewCaption[] = "%s  (%d x %d Bildpunkte)";

// --- Filter lists and list comparison ---
inline constexpr char kFilterBoxTitle[] = "Filterdatei erstellen...";
inline constexpr char kOwnFileBoxTitle[] = "Eigene Datei w\xE4hlen...";
inline constexpr char kForeignFileBoxTitle[] = "Fremde Datei w\xE4hlen...";
inline constexpr const char* kRefuseFilterAgain =
    "Filterdateien k\xF6"
    "nnen nicht noch einmal gefiltert werden.";
inline constexpr const char* kInvalidTargetName = "Bitte geben Sie einen g\xFCltigen Dateinamen ein.";
inline constexpr const char* kTargetIsSource =
    "Namen der Quelldatei und der Zieldatei d\xFCrfen nicht \xFC"
    "bereinstimmen.";
// A filter into a filter list of its own kind. Format: the list's full path.
inline constexpr char kReplaceFilterList[] = "Die Filterliste %s gibt es schon.\nSoll sie ersetzt werden?";
// A filter into any other existing file. Format: the file's full path, the
// display name of the kind the filter makes.
inline constexpr char kTargetNotOfTheKind[] =
    "Die Datei %s gibt es schon und ist keine %s.\nSie wird nicht \xFC"
    "berschrieben.";
// Format: the records handed to the filter file.
inline constexpr CountedText kRecordsTransferred{
    "%ld Satz \xFC"
    "bertragen.",
    "%ld S\xE4tze \xFC"
    "bertragen."};
// Format: the records that reached the filter file before a failure ended the run.
inline constexpr CountedText kFilterIncomplete{
    "Die Filterdatei ist unvollst\xE4ndig:\nnur %ld Satz wurde \xFC"
    "bertragen.",
    "Die Filterdatei ist unvollst\xE4ndig:\nnur %ld S\xE4tze wurden \xFC"
    "bertragen."};
inline constexpr const char* kForeignFileNotOpened =
    "Die Filterdatei konnte nicht ge\xF6"
    "ffnet werden.";
inline constexpr const char* kForeignNotAFilterFile =
    "Die ge\xF6"
    "ffnete Datei ist keine Filterdatei.";
// The two lines of a comparison's outcome. Formats: the foreign records
// compared, the foreign records marked.
inline constexpr CountedText kRecordsCompared{"%ld Satz verglichen", "%ld S\xE4tze verglichen"};
inline constexpr CountedText kRecordsMarked{"%ld Satz gekennzeichnet", "%ld S\xE4tze gekennzeichnet"};
// Before the two lines, when a failure ended the comparison.
inline constexpr char kComparisonIncomplete[] = "Der Vergleich wurde abgebrochen:\n";

// --- Host failures shown under the caption "Dateifehler" ---

// The engine's codes of host failures and what each one tells the user.
struct HostFailureText {
    uint16_t status;
    const char* text;
};
inline constexpr HostFailureText kHostFailureTexts[] = {
    {2, "Datei nicht gefunden."},
    {3, "Pfad nicht gefunden."},
    {4, "Zu viele offene Dateien."},
    {5, "Die Datei ist schreibgesch\xFCtzt oder der Zugriff wurde verweigert."},
    {6, "Ein Speicherblock ist ung\xFCltig oder konnte nicht freigegeben werden."},
    {8, "Nicht gen\xFCgend Arbeitsspeicher."},
    {13, "Es konnten nicht alle Daten gelesen oder geschrieben werden."},
    {0xE001, "Der Datentr\xE4ger ist voll."},
    {0xE002, "Ein-/Ausgabefehler des Datentr\xE4gers."},
    {0xE003, "Der Datentr\xE4ger ist schreibgesch\xFCtzt."},
    {0xE004, "Die Datei wird von einem anderen Programm benutzt."},
    {0xE005, "Die Datei ist zu gro\xDF."},
    {0xE006, "Der Name bezeichnet ein Verzeichnis, keine Datei."},
};
// Any other host failure (0xE0FF), with the host's reason for %s.
inline constexpr char kHostFailureOther[] = "Der Dateizugriff ist fehlgeschlagen: %s.";
inline constexpr const char* kHostFailureNoReason = "Ursache unbekannt";

// --- CSV exchange ---

// Why a row of a CSV file is not taken.
inline constexpr char kCsvFieldCount[] = "Die Zeile hat nicht so viele Felder wie die Kopfzeile.";
inline constexpr char kCsvNoNumber[] = "Die Katalognummer fehlt.";
inline constexpr char kCsvNotANumber[] =
    "Die Katalognummer besteht nicht nur aus Ziffern oder ist zu gro\xDF.";
inline constexpr char kCsvNotACondition[] =
    "Die Erhaltung ist weder eine Kennziffer von 0 bis 8 noch ein Zeichen der Erhaltung.";
inline constexpr char kCsvNotAQuantity[] = "Die Menge besteht nicht nur aus Ziffern.";
inline constexpr char kCsvNotAnAmount[] =
    "Der Betrag ist keine Zahl oder hat mehr als 6 Stellen vor dem Komma.";
inline constexpr char kCsvTooLong[] = "Der Text ist l\xE4nger, als das Feld ihn speichern kann.";
inline constexpr char kCsvControlCharacter[] =
    "Das Feld enth\xE4lt ein Steuerzeichen (Tabulator, Zeilenumbruch).";
inline constexpr char kCsvNotInCharacterSet[] =
    "Das Feld enth\xE4lt Zeichen, die der Datensatz nicht aufnehmen kann.";
// Why a whole CSV file is not taken. The last takes the column's header.
inline constexpr char kCsvEmptyFile[] = "Die Datei ist leer: es fehlt die Kopfzeile.";
inline constexpr char kCsvNoKnownColumn[] = "Die Kopfzeile nennt kein Feld eines Datensatzes.";
inline constexpr char kCsvDuplicateColumn[] = "Die Spalte \"%s\" kommt doppelt vor.";

// The CSV commands of Druck/Export. A count and a name, or counts, for %.
inline constexpr char kCsvExportBoxTitle[] = "CSV-Export";
inline constexpr char kCsvImportBoxTitle[] = "CSV-Import";
inline constexpr char kCsvPattern[] = "*.CSV";
inline constexpr CountedText kCsvWritten{"%ld Eintrag wurde nach %s geschrieben.",
                                         "%ld Eintr\xE4ge wurden nach %s geschrieben."};
inline constexpr char kCsvExportStopped[] =
    "Der CSV-Export wurde nach %ld von %ld Eintr\xE4gen abgebrochen; %s blieb, wie sie war.";
inline constexpr char kCsvNotWritten[] =
    "%s konnte nicht vollst\xE4ndig geschrieben werden; die alte Datei blieb.";
inline constexpr char kCsvNotRead[] = "%s kann nicht gelesen werden.";
inline constexpr char kCsvRejectedRow[] = "Zeile %ld, %s: %s";
inline constexpr CountedText kCsvMoreRejected{"... und %ld weitere fehlerhafte Zeile.",
                                              "... und %ld weitere fehlerhafte Zeilen."};
// The good rows, then the rejected ones with the list of them, then the question.
inline constexpr CountedText kCsvGoodRows{
    "%ld Zeile kann \xFC"
    "bernommen werden, ",
    "%ld Zeilen k\xF6nnen \xFC"
    "bernommen werden, "};
inline constexpr CountedText kCsvRejectedRows{"%ld ist fehlerhaft.\n%s\n", "%ld sind fehlerhaft.\n%s\n"};
inline constexpr char kCsvImportQuestion[] =
    "Sollen die fehlerfreien Zeilen \xFC"
    "bernommen werden?";
inline constexpr char kCsvNothingToImport[] =
    "Keine Zeile kann \xFC"
    "bernommen werden.\n%s";
inline constexpr CountedText kCsvImported{
    "%ld Eintrag wurde \xFC"
    "bernommen.",
    "%ld Eintr\xE4ge wurden \xFC"
    "bernommen."};
inline constexpr char kCsvImportStopped[] =
    "Der Import wurde abgebrochen; nichts wurde \xFC"
    "bernommen. ";
inline constexpr char kCsvImportNotUndone[] =
    "Der Import wurde abgebrochen, und nicht alles schon \xDC"
    "bernommene lie\xDF sich wieder entfernen; die "
    "Sicherung h\xE4lt den alten Stand. ";
inline constexpr char kCsvWriteRejected[] =
    "Sollen die fehlerhaften Zeilen nach %s geschrieben werden, um sie dort zu berichtigen?";
inline constexpr char kCsvRejectedWritten[] = "Die fehlerhaften Zeilen stehen in %s.";
inline constexpr char kRefuseImportIntoList[] = "Filterlisten und erhaltene Listen nehmen keinen Import an.";

// --- Finding entries, the table's order and the missing numbers ---

// Suchen and Weitersuchen.
inline constexpr char kCaptionSearch[] = "Suchen";
inline constexpr char kSearchTermName[] = "Suchbegriff";
inline constexpr char kSearchTermMissing[] = "Bitte geben Sie ein, wonach gesucht werden soll.";
inline constexpr char kSearchNumberTooLarge[] = "Die Katalognummer ist zu gro\xDF.";
inline constexpr char kSearchNotFound[] = "Nicht gefunden";
inline constexpr char kSearchNoMoreHits[] = "Es gibt keine weiteren Treffer.";
inline constexpr char kSearchHitGone[] =
    "Der letzte Treffer steht nicht mehr in der Datei.\nDie Suche beginnt wieder von vorn.";
// The table's position line and its jump. Formats: the first line's
// entry and the entries in all (GroupedCount).
inline constexpr char kTablePosition[] = "Eintrag %s von %s";
inline constexpr char kTableJumpError[] = "Bitte geben Sie eine Eintragsnummer von 1 bis %s ein.";
// Fehlende Nummern. Formats: the count (GroupedCount); for a double, the
// number, the condition and how often it is held.
inline constexpr char kMissingRangeTooWide[] =
    "Der Bereich darf h\xF6"
    "chstens %s Nummern umfassen.";
inline constexpr CountedText kMissingCount{"%s Nummer fehlt", "%s Nummern fehlen"};
inline constexpr CountedText kDoublesCount{"%s Nummer ist mehrfach vorhanden",
                                           "%s Nummern sind mehrfach vorhanden"};
inline constexpr char kDoubleLine[] = "%lu\t%s\t%ld-mal";
inline constexpr char kMissingNoneForList[] = "Es fehlt keine Nummer: Die Suchliste bliebe leer.";
inline constexpr char kMissingWantedName[] = "gesuchte Erhaltung";
inline constexpr CountedText kSearchListIncomplete{
    "Die Suchliste ist unvollst\xE4ndig:\nnur %ld Satz wurde \xFC"
    "bertragen.",
    "Die Suchliste ist unvollst\xE4ndig:\nnur %ld S\xE4tze wurden \xFC"
    "bertragen."};

// --- Windows and controls ---

// The captions of the code reference windows beside Erhaltung and Kennzeichen.
inline constexpr char kErhaltungReferenceCaption[] = "Verwenden Sie folgende Kennziffern:";
inline constexpr char kKennzeichenReferenceCaption[] = "Verwenden Sie folgende Kennzeichen:";
// What each condition code means, in the order of the codes '0' to '8'
// (the reference window shows them beside the codes' symbols).
inline constexpr const char* kConditionMeanings[] = {
    "(postfrisch)",     "(Originalgummi mit Falz)", "(ohne Gummi)",
    "(rundgestempelt)", "(vollst\xE4ndiger Brief)", "(Vollstempel)",
    "(Ersttagsbrief)",  "(Ersttagsblatt)",          "",
};
// The trade proposal (Börse, Tauschvorschlag). The file boxes' titles,
// in the order they are asked.
inline constexpr char kTradePartnerOffersTitle[] = "Angebotsliste des Partners w\xE4hlen...";
inline constexpr char kTradePartnerWishesTitle[] = "Suchliste des Partners w\xE4hlen...";
inline constexpr char kTradeOwnOffersTitle[] = "Eigene Bestandsliste oder Angebotsliste w\xE4hlen...";
inline constexpr char kTradeOwnWishesTitle[] = "Eigene Suchliste w\xE4hlen...";
// A file that is not the kind of list its box asked for. Format: the file's name.
inline constexpr char kTradeNeedsOfferList[] =
    "Die Datei %s ist keine Angebotsliste.\nW\xE4hlen Sie hier eine Angebotsliste (Verkauf oder Tausch).";
inline constexpr char kTradeNeedsSearchList[] =
    "Die Datei %s ist keine Suchliste.\nW\xE4hlen Sie hier eine Suchliste (Tausch oder Ankauf).";
inline constexpr char kTradeNeedsOwnOffers[] =
    "Die Datei %s ist weder eine eigene Bestandsliste noch eine Angebotsliste.\n"
    "W\xE4hlen Sie hier Ihre Bestandsliste mit den Kennzeichen oder Ihre Angebotsliste.";
// The dialog's headings: with the partner's name from his list, and without.
inline constexpr char kTradeGetFrom[] = "Sie erhalten von %s:";
inline constexpr const char* kTradeGet = "Sie erhalten:";
inline constexpr char kTradeGiveTo[] = "Sie geben an %s:";
inline constexpr const char* kTradeGive = "Sie geben:";
// A side's totals. Format: the stamps, their market value.
inline constexpr CountedText kTradeSideTotals{"Summe: %s Marke, Marktwert %s",
                                              "Summe: %s Marken, Marktwert %s"};
// Format: what the user gets less what he gives, in market value.
inline constexpr char kTradeBalance[] = "Saldo (erhalten - geben): %s";
// The CSV file's default name beside the own list. Format: the partner's offer list's name.
inline constexpr char kTradeCsvName[] = "Tauschvorschlag_%s.csv";
// Format: the CSV file's path.
inline constexpr char kTradeCsvWritten[] = "Der Tauschvorschlag wurde in die Datei\n%s\ngeschrieben.";
inline constexpr char kTradePrintTitle[] = "Tauschvorschlag";
// Format: where the printout went (kPrintedOnPrinter, kPrintedToPdf).
inline constexpr char kTradePrinted[] = "Der Tauschvorschlag wurde gedruckt.\nAusgabe: %s";
// The printout's columns, and the titles formed with them.
inline constexpr char kTradePrintLine[] = "%-6s %-8s %-9s %-9s %7s %10s %10s";
inline constexpr const char* kTradePrintTitles[] = {"Kat-Nr", "Kennung",   "Erhaltung", "gesucht",
                                                    "Menge",  "KAT-Preis", "Marktwert"};

// The chart of the collection (Report, Übersicht): the titles of its two
// parts, the row of entries without a condition, a row's figures (entries
// and market value; market value), a band's numbers.
inline constexpr const char* kOverviewHeading =
    "\xDC"
    "bersicht der Sammlung";
inline constexpr const char* kOverviewByCondition = "Marktwert nach Erhaltung";
inline constexpr const char* kOverviewByNumber = "Marktwert nach Katalognummern";
inline constexpr const char* kOverviewNoCondition = "ohne Erhaltung";
inline constexpr CountedText kOverviewConditionFigures{"%s Eintrag, %s", "%s Eintr\xE4ge, %s"};
inline constexpr char kOverviewBand[] = "%lu - %lu";
// The printed row: its label, its bar, its figures.
inline constexpr char kOverviewPrintRow[] = "%-23s %-24s %s";
inline constexpr char kOverviewPrinted[] =
    "Die \xDC"
    "bersicht wurde gedruckt.\nAusgabe: %s";

// The help window's buttons and search field.
inline constexpr char kHelpBack[] =
    "Zur\xFC"
    "ck";
inline constexpr char kHelpForward[] = "Vor";
inline constexpr char kHelpFind[] = "Suchen:";

}  // namespace texts
