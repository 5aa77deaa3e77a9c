// The owner data block in the header's user-data area, and the two displays
// of the menu Sonstiges, Datenbank: the owner data and the file facts.
#include "records/owner_data.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "common/le_bytes.h"
#include "engine/db.h"
#include "platform/windows.h"
#include "stamps/amount_texts.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// Carries the owner block between the open collection and its file, and puts that block or facts
// from the file header into an information box. ReadOwnerData, WriteOwnerData and ShowOwnerData
// share the one block held by Program().collection; the display reads nothing from the file, so
// the block must be filled beforehand. ShowFileInfo keeps no state and asks the engine anew at
// every call.
constexpr uint16_t kInfoHeader = 2;

// The first 60 bytes of the data file header and the places this file reads.
constexpr size_t kFileInfoLength = 60;
// Load32 takes four bytes from each of these places; the last one ends at 28 + 4 = 32, inside the
// 60 bytes read.
constexpr size_t kDataStartOffset = 8;
constexpr size_t kCreatedOffset = 12;
constexpr size_t kEndOfDataOffset = 28;

}  // namespace

// On false the error has already been shown over the given window.
bool ReadOwnerData(WindowHandle owner) {
    const EngineStatus status = Program().collection.ReadOwner();
    if (status == kDbOk) return true;
    ShowEngineError(owner, status);
    return false;
}

// A failure is shown but not returned, so SaveOwnerData ends its dialog either way.
void WriteOwnerData(WindowHandle owner) {
    const EngineStatus status = Program().collection.WriteOwner();
    if (status != kDbOk) ShowEngineError(owner, status);
}

void ShowOwnerData() {
    // A string_view need not end in a zero byte, which %s relies on; the copies live until the
    // snprintf call is over.
    const auto text = [](std::string_view field) { return std::string(field); };
    char message[512];
    std::snprintf(message, sizeof message, texts::kOwnerDataText,
                  text(OwnerText(Program().collection.Owner().sammelgebiet)).c_str(),
                  text(OwnerText(Program().collection.Owner().anrede)).c_str(),
                  text(OwnerText(Program().collection.Owner().vorname)).c_str(),
                  text(OwnerText(Program().collection.Owner().nachname)).c_str(),
                  text(OwnerText(Program().collection.Owner().strasse)).c_str(),
                  text(OwnerText(Program().collection.Owner().postleitzahl)).c_str(),
                  text(OwnerText(Program().collection.Owner().ort)).c_str(),
                  text(OwnerText(Program().collection.Owner().land)).c_str(),
                  text(OwnerText(Program().collection.Owner().telefon)).c_str());
    ShowInformationBox(MainWindow(), message, texts::kCaptionInformationFile);
}

void ShowFileInfo() {
    if (!Program().collection.IsOpen()) {
        ShowErrorBox(MainWindow(), texts::kNoCollectionForFileInfo, texts::kCaptionWarningFile);
        return;
    }
    uint8_t info[kFileInfoLength] = {};
    RecordBuffer value{0, info, kFileInfoLength, 0, 0};
    EngineStatus status = DbReadInfo(Program().collection.Handle(), &value, kInfoHeader);
    DateTimeStamp created{};
    // Fetches no record bytes: the buffer is null, and the number shown as the count comes back in
    // position.
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    if (status == kDbOk) status = DbReadAt(Program().collection.Handle(), &count);
    if (status == kDbOk) {
        DbSplitDateTime(&created, Load32(info + kCreatedOffset));
    } else {
        // What cannot be read is shown as zeros, after the reason.
        ShowEngineError(MainWindow(), status);
        // If only the count failed, the header already read is dropped too; created is still zero,
        // being filled only on success.
        std::memset(info, 0, sizeof info);
        count.position = 0;
    }
    const std::string message = FormatText(
        texts::kFileInfoText, GroupedCount(Load32(info + kEndOfDataOffset)).c_str(),
        GroupedCount(count.position).c_str(), static_cast<int>(created.day), static_cast<int>(created.month),
        static_cast<int>(created.year), GroupedCount(Load32(info + kDataStartOffset)).c_str());
    ShowInformationBox(MainWindow(), message, texts::kCaptionInformationFile);
}
