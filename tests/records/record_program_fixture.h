// The real program on the scripted backend, run with the collection
// BESTAND open: made behind its back beforehand and read back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/db.h"
#include "stamps/stamp_dictionary.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace record_program_testing {

// The catalogue numbers each dump of the table's list showed, in order.
inline std::vector<std::vector<uint32_t>> TablePages(const testing_program::ProgramRun& run) {
    std::vector<std::vector<uint32_t>> pages;
    for (const std::string& line : run.transcript) {
        if (line.rfind("list 600 ", 0) == 0) {
            pages.emplace_back();
        } else if (!pages.empty() && line.rfind("  \"", 0) == 0) {
            pages.back().push_back(static_cast<uint32_t>(std::strtoul(line.c_str() + 3, nullptr, 10)));
        }
    }
    return pages;
}

// An entry stored from a form with only its catalogue number typed.
inline stamp_collections::Stamp NumberOnlyEntry(uint32_t katalognummer) {
    stamp_collections::Stamp stamp;
    stamp.katalognummer = katalognummer;
    stamp.katalogpreis = stamp.einkaufspreis = stamp.verkaufspreis = ".00";
    stamp.bild = "\xF8";
    return stamp;
}

class RecordProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
    }

    void MakeCollection(const std::vector<stamp_collections::Stamp>& stamps) {
        stamp_collections::MakeList("BESTAND", stamp_collections::Owner("Europa", "Meier", '0'), stamps);
    }
    std::vector<stamp_collections::Stamp> Stored() { return stamp_collections::RecordsOf("BESTAND"); }
    // Opens BESTAND with Datei, Öffnen, then does `actions`.
    testing_program::ProgramRun Run(const std::string& actions) {
        return testing_program::RunProgram("menu 112\ntype 101 \"BESTAND\"\nclick 1\n" + actions);
    }

    testing_program::ScratchDirectory scratch_{"velmaro-record-dialogs"};
};

}  // namespace record_program_testing
