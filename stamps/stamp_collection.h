// An open collection: a pair of the stamp dictionary with the two record
// buffers its steps and runs share, its name and its owner data.  The pair
// is closed by Close or, at the latest, by the destructor.
#pragma once

#include <cstdint>
#include <string>

#include "engine/db.h"
#include "stamps/entry_order.h"
#include "stamps/owner_data.h"

class StampCollection {
public:
    StampCollection() = default;
    ~StampCollection();
    StampCollection(const StampCollection&) = delete;
    StampCollection& operator=(const StampCollection&) = delete;

    // Takes the open pair `handle` (closing one still held) and allocates
    // both record buffers.  The pair is held even when an allocation failed;
    // the first failure is returned.
    EngineStatus Take(uint16_t handle, std::string data_name, bool read_only);
    // Closes the pair and frees the buffers; kDbOk when nothing was open.
    // A close that fails still releases the pair (see DbClose).
    EngineStatus Close();

    bool IsOpen() const { return handle_ != 0; }
    // Opened only for reading: nothing in it may be changed.
    bool ReadOnly() const { return read_only_; }
    uint16_t Handle() const { return handle_; }
    // The current record, and the before-image of an update or the foreign
    // record of a comparison; both hold a whole record of the data file.
    RecordBuffer& Main() { return main_; }
    RecordBuffer& Second() { return second_; }
    // The data file's name as the program shows it (CP1252).
    const std::string& DataName() const { return data_name_; }
    OwnerDataBlock& Owner() { return owner_; }
    const OwnerDataBlock& Owner() const { return owner_; }
    // The order the entry steps walk (entry_steps.h): catalogue numbers
    // unless the table shows another; back to them whenever a pair is taken.
    EntryOrder StepOrder() const { return step_order_; }
    void SetStepOrder(EntryOrder order) { step_order_ = order; }

    // Reads the owner data from the header; on a failure they are all zeros.
    EngineStatus ReadOwner();
    EngineStatus WriteOwner();

private:
    uint16_t handle_ = 0;
    bool read_only_ = false;
    RecordBuffer main_{};
    RecordBuffer second_{};
    std::string data_name_;
    OwnerDataBlock owner_{};
    EntryOrder step_order_ = EntryOrder::kCatalogueNumber;
};

// The owner data in the header of the open pair `handle`; on a failure the
// block is all zeros.
EngineStatus ReadOwnerBlock(uint16_t handle, OwnerDataBlock& block);
EngineStatus WriteOwnerBlock(uint16_t handle, const OwnerDataBlock& block);

// Why an existing pair did not open, where a repair can help.
enum class PairTrouble {
    kNone,
    kIndexMissing,
    kIndexForeign,  // damaged, of another collection, or an older copy
    kNotClosed,     // marked open: the program that had it open was interrupted
};

struct PairOpening {
    EngineStatus status = kDbOk;
    PairTrouble trouble = PairTrouble::kNone;
};

// Opens the existing pair of the disk names `data` and `index`, never
// creating a file, for changing or (`read_only`) for reading.  On any
// failure nothing stays open and *handle is 0.
PairOpening OpenExistingPair(const std::string& data, const std::string& index, bool read_only,
                             uint16_t* handle);
// Opens the pair, creating a file that does not exist.  A pair the engine
// hands back with a warning is closed again: on any failure nothing stays
// open and *handle is 0.  `closing` receives the status of that close.
EngineStatus OpenOrCreatePair(const std::string& data, const std::string& index, uint16_t* handle,
                              EngineStatus* closing);
// A pair that cannot be written (a read-only medium or file) may still be read.
bool CannotWrite(EngineStatus status);
