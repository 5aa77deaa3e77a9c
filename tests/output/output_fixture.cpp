#include "tests/output/output_fixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/db.h"
#include "platform/scripted/quoting.h"
#include "platform/scripted/session.h"
#include "records/owner_data.h"
#include "records/stamp_dictionary.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace output_testing {

namespace {

constexpr uint16_t kInfoUserData = 4;
constexpr int kFirstFieldBox = 1100;
constexpr int kRunButton = 1108;

void PutText(uint16_t handle, uint16_t id, RecordBuffer& record, const std::string& text) {
    RecordBuffer value{0, const_cast<char*>(text.c_str()), static_cast<uint16_t>(text.size()), 0, 0};
    EXPECT_EQ(DbPutField(handle, id, &record, &value), kDbOk) << id;
}

}  // namespace

void MakeCollection(const std::string& base, const std::vector<Stamp>& stamps, uint16_t mode) {
    const std::string data = base + ".ZBK", index = base + ".IDX";
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, mode, mode, 0, 0};
    uint16_t handle = 0;
    ASSERT_EQ(DbOpenPair(kStampDictionaryId, &request, &handle), kDbOk) << base;
    OwnerDataBlock owner{};
    owner.list_kind = '0';
    RecordBuffer block{0, &owner, sizeof owner, 0, 0};
    EXPECT_EQ(DbWriteInfo(handle, &block, kInfoUserData), kDbOk);
    RecordBuffer record{};
    ASSERT_EQ(DbAllocBuffer(handle, field::kDataFile, &record), kDbOk);
    for (const Stamp& stamp : stamps) {
        uint32_t number = stamp.katalognummer;
        RecordBuffer value{0, &number, sizeof number, 0, 0};
        EXPECT_EQ(DbPutField(handle, field::kKatalognummer, &record, &value), kDbOk);
        PutText(handle, field::kKennung, record, stamp.kennung);
        PutText(handle, field::kErhaltung, record, stamp.erhaltung);
        PutText(handle, field::kMenge, record, stamp.menge);
        PutText(handle, field::kKennzeichen, record, stamp.kennzeichen);
        PutText(handle, field::kKatalogpreis, record, stamp.katalogpreis);
        PutText(handle, field::kEinkaufspreis, record, stamp.einkaufspreis);
        PutText(handle, field::kVerkaufspreis, record, stamp.verkaufspreis);
        PutText(handle, field::kBild, record, "\xF8");
        EXPECT_EQ(DbInsert(handle, &record), kDbOk);
    }
    DbFreeBuffer(&record);
    EXPECT_EQ(DbClose(handle), kDbOk);
}

std::vector<Stamp> NumberedStamps(int count) {
    std::vector<Stamp> stamps;
    for (int number = 1; number <= count; ++number)
        stamps.push_back(Stamp{static_cast<uint32_t>(number), "K" + std::to_string(number), "1", "2", "T",
                               "1.00", "2.00", "3.00"});
    return stamps;
}

void SetDeviceEntry(const testing_program::ScratchDirectory& scratch, const std::string& entry) {
    fs::create_directories(scratch.Profile().parent_path());
    std::ofstream(scratch.Profile(), std::ios::binary) << "[windows]\nDevice=" << entry << "\n";
}

testing_program::ProgramRun RunWithPrinter(const std::string& script, const PrinterSetting& printer) {
    platform::ScriptedSession session(script);
    session.Host().PrinterSize() = printer.size;
    session.Host().SetPrinterAvailable(printer.available);
    testing_program::ProgramRun run;
    run.exit_code = session.Run([] { return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}); });
    run.transcript = session.Host().Transcript();
    run.boxes = session.Host().Boxes();
    DbShutdown();
    return run;
}

std::string OutputScript(int command, const std::vector<int>& columns, const std::string& then) {
    std::string script = "menu " + std::to_string(command) + "\ntype 101 \"LISTE\"\nclick 1\n";
    for (int column : columns) script += "check " + std::to_string(kFirstFieldBox + column) + " 1\n";
    return script + "click " + std::to_string(kRunButton) + "\n" + then + "caption\n";
}

std::vector<int> AllColumns() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

std::ostream& operator<<(std::ostream& out, const PrintedLine& line) {
    return out << "page " << line.page << " y " << line.y << " \"" << line.text << "\"";
}

std::vector<PrintedLine> PrintedLines(const testing_program::ProgramRun& run) {
    std::vector<PrintedLine> lines;
    for (const std::string& entry : testing_program::LinesStartingWith(run, "print line ")) {
        std::istringstream in(entry.substr(sizeof "print line " - 1));
        PrintedLine line;
        in >> line.page >> line.y;
        std::string rest;
        std::getline(in, rest);
        std::string_view quoted(rest);
        quoted.remove_prefix(1);  // the blank before the text
        line.text = platform::Unquote(quoted).value_or("?");
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> PrintEscapes(const testing_program::ProgramRun& run) {
    std::vector<std::string> escapes;
    for (const std::string& line : testing_program::LinesStartingWith(run, "print "))
        if (line.rfind("print line ", 0) != 0) escapes.push_back(line);
    return escapes;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void OutputTest::SetUp() {
    // The program registers it at its first start; collections may be made before that.
    if (DbFindDictionary(kStampDictionaryId) == nullptr) {
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
    }
}

}  // namespace output_testing
