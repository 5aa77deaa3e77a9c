// Damage written into a record slot of a collection's data file, as a
// program that died holding a record, or a flipped bit on the disk, leaves it.
#pragma once

#include <string>

namespace testing_program {

enum class RecordDamage {
    kLockBit,     // the lock bit left in the slot's record header
    kCheckValue,  // a record byte changed under its check value
};

// Stores the check-value attribute in the header of `base`.ZBK, whose
// records were written with check values (opened with kFileCheckValue in
// its mode words): every later open checks them.
void KeepCheckValues(const std::string& base);

// Damages the `slot`-th record slot (counted from 0) of `base`.ZBK; in a
// collection filled by inserts alone, the slot of the `slot`-th insert.
void DamageRecord(const std::string& base, int slot, RecordDamage damage);

}  // namespace testing_program
