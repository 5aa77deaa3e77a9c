#include "stamps/stamp_collection.h"

#include <utility>

#include "stamps/stamp_dictionary.h"

namespace {

constexpr uint16_t kInfoUserData = 4;

}  // namespace

StampCollection::~StampCollection() { static_cast<void>(Close()); }

EngineStatus StampCollection::Take(uint16_t handle, std::string data_name, bool read_only) {
    static_cast<void>(Close());
    handle_ = handle;
    read_only_ = read_only;
    data_name_ = std::move(data_name);
    step_order_ = EntryOrder::kCatalogueNumber;
    const EngineStatus main = DbAllocBuffer(handle_, field::kDataFile, &main_);
    const EngineStatus second = DbAllocBuffer(handle_, field::kDataFile, &second_);
    return main != kDbOk ? main : second;
}

EngineStatus StampCollection::Close() {
    if (!IsOpen()) return kDbOk;
    const EngineStatus status = DbClose(handle_);
    static_cast<void>(DbFreeBuffer(&main_));
    static_cast<void>(DbFreeBuffer(&second_));
    handle_ = 0;
    read_only_ = false;
    return status;
}

EngineStatus StampCollection::ReadOwner() { return ReadOwnerBlock(handle_, owner_); }

EngineStatus StampCollection::WriteOwner() { return WriteOwnerBlock(handle_, owner_); }

// An area that is shorter than the block (one never written is empty)
// leaves the rest zero; of a longer one the block takes the first bytes.
EngineStatus ReadOwnerBlock(uint16_t handle, OwnerDataBlock& block) {
    block = OwnerDataBlock{};
    RecordBuffer value{0, &block, sizeof block, 0, 0};
    const EngineStatus status = DbReadInfo(handle, &value, kInfoUserData);
    // A read that failed part-way leaves nothing of it behind.
    if (status != kDbOk) block = OwnerDataBlock{};
    return status;
}

EngineStatus WriteOwnerBlock(uint16_t handle, const OwnerDataBlock& block) {
    RecordBuffer value{0, const_cast<OwnerDataBlock*>(&block), sizeof block, 0, 0};
    return DbWriteInfo(handle, &value, kInfoUserData);
}

namespace {

PairTrouble TroubleOf(EngineStatus status, const OpenRequest& request) {
    if (status == kDbNotFound && request.indexStatus == kDbNotFound) return PairTrouble::kIndexMissing;
    if (status == kDbWrongFormat && request.indexStatus == kDbWrongFormat) return PairTrouble::kIndexForeign;
    // Nothing is created here, so the warning can only be an open mark left behind.
    if (status == kDbCheckValueError) return PairTrouble::kNotClosed;
    return PairTrouble::kNone;
}

}  // namespace

PairOpening OpenExistingPair(const std::string& data, const std::string& index, bool read_only,
                             uint16_t* handle) {
    uint16_t options = kOpenMustExist;
    if (read_only) options |= kFileReadOnly;
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, options, options, 0, 0};
    *handle = 0;
    const EngineStatus status = DbOpenPair(kStampDictionaryId, &request, handle);
    // A pair handed back with a warning is not taken.
    if (status != kDbOk && *handle != 0) {
        static_cast<void>(DbClose(*handle));
        *handle = 0;
    }
    return PairOpening{status, TroubleOf(status, request)};
}

EngineStatus OpenOrCreatePair(const std::string& data, const std::string& index, uint16_t* handle,
                              EngineStatus* closing) {
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
    *handle = 0;
    *closing = kDbOk;
    const EngineStatus status = DbOpenPair(kStampDictionaryId, &request, handle);
    // The engine may hand back a pair it opened with a warning (a partner it
    // had to create); unowned, it would stay locked until the program ends.
    if (status != kDbOk && *handle != 0) {
        *closing = DbClose(*handle);
        *handle = 0;
    }
    return status;
}

bool CannotWrite(EngineStatus status) { return status == kSysReadOnlyMedium || status == kSysAccessDenied; }
