// The owner data block in the header's user-data area, and the two displays
// of the menu Sonstiges, Datenbank: the owner data and the file facts.
#include "records/owner_data.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "collections/collection_state.h"
#include "common/le_bytes.h"
#include "engine/db.h"
#include "platform/windows.h"
#include "shell/message_boxes.h"
#include "shell/texts.h"

OwnerDataBlock OwnerData{};

namespace {

constexpr uint16_t kInfoHeader = 2;
constexpr uint16_t kInfoUserData = 4;

// The first 60 bytes of the data file header and the places this file reads.
constexpr size_t kFileInfoLength = 60;
constexpr size_t kDataStartOffset = 8;
constexpr size_t kCreatedOffset = 12;
constexpr size_t kEndOfDataOffset = 28;

RecordBuffer OwnerDataValue() { return RecordBuffer{0, &OwnerData, sizeof OwnerData, 0, 0}; }

}  // namespace

// An area that is shorter than the block (one never written is empty)
// leaves the rest zero; of a longer one the block takes the first bytes.
bool ReadOwnerData(WindowHandle owner) {
    OwnerData = OwnerDataBlock{};
    RecordBuffer value = OwnerDataValue();
    LastEngineStatus = DbReadInfo(CollectionHandle, &value, kInfoUserData);
    if (LastEngineStatus == kDbOk) return true;
    // A read that failed part-way leaves nothing of it behind.
    OwnerData = OwnerDataBlock{};
    ShowEngineError(owner, LastEngineStatus);
    return false;
}

void WriteOwnerData(WindowHandle owner) {
    RecordBuffer value = OwnerDataValue();
    LastEngineStatus = DbWriteInfo(CollectionHandle, &value, kInfoUserData);
    if (LastEngineStatus != kDbOk) ShowEngineError(owner, LastEngineStatus);
}

void ShowOwnerData() {
    const auto text = [](std::string_view field) { return std::string(field); };
    char message[512];
    std::snprintf(message, sizeof message, texts::kOwnerDataText,
                  text(OwnerText(OwnerData.sammelgebiet)).c_str(), text(OwnerText(OwnerData.anrede)).c_str(),
                  text(OwnerText(OwnerData.vorname)).c_str(), text(OwnerText(OwnerData.nachname)).c_str(),
                  text(OwnerText(OwnerData.strasse)).c_str(), text(OwnerText(OwnerData.postleitzahl)).c_str(),
                  text(OwnerText(OwnerData.ort)).c_str(), text(OwnerText(OwnerData.land)).c_str(),
                  text(OwnerText(OwnerData.telefon)).c_str());
    ShowInformationBox(MainWindow(), message, texts::kCaptionInformationFile);
}

void ShowFileInfo() {
    if (!CollectionOpen) {
        ShowErrorBox(MainWindow(), texts::kNoCollectionForFileInfo, texts::kCaptionWarningFileOneBlank);
        return;
    }
    uint8_t info[kFileInfoLength] = {};
    RecordBuffer value{0, info, kFileInfoLength, 0, 0};
    LastEngineStatus = DbReadInfo(CollectionHandle, &value, kInfoHeader);
    DateTimeStamp created{};
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    if (LastEngineStatus == kDbOk) LastEngineStatus = DbReadAt(CollectionHandle, &count);
    if (LastEngineStatus == kDbOk) {
        DbSplitDateTime(&created, Load32(info + kCreatedOffset));
    } else {
        // What cannot be read is shown as zeros, after the reason.
        ShowEngineError(MainWindow(), LastEngineStatus);
        std::memset(info, 0, sizeof info);
        count.position = 0;
    }
    char message[256];
    DbFormat(message, sizeof message, texts::kFileInfoText,
             static_cast<long>(Load32(info + kEndOfDataOffset)), static_cast<long>(count.position),
             static_cast<int>(created.day), static_cast<int>(created.month), static_cast<int>(created.year),
             static_cast<long>(Load32(info + kDataStartOffset)));
    ShowInformationBox(MainWindow(), message, texts::kCaptionInformationFile);
}
