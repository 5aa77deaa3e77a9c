// Shared fixtures of the engine tests: a scratch directory, the stamp
// dictionary and an engine started with default settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "engine/db.h"
#include "engine/frame/cache.h"
#include "engine/frame/frame.h"
#include "stamps/stamp_dictionary.h"

namespace enginetest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmaro-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A fresh copy of the application's stamp dictionary (three keys with
// duplicates: catalogue number, Kennung, Erhaltung; six more text fields),
// end entry included.  The engine completes a registered dictionary in
// place, so every test registers a copy of its own; no engine test
// registers the program's array itself.
inline std::vector<DictEntry> FreshStampDictionary() {
    const DictEntry* entries = ::StampDictionary();
    size_t count = 0;
    while (entries[count].id != 0 || entries[count].type != kTypeEnd) ++count;
    return {entries, entries + count + 1};
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file positions of the cache's unpinned pages, most recently used first.
inline std::vector<uint32_t> LruOrder() {
    std::vector<uint32_t> order;
    for (uint16_t b = g_engine.lruHead; b != 0; b = g_engine.descriptors[b].globalNext)
        if (!(g_engine.descriptors[b].state & kPagePinned)) order.push_back(g_engine.descriptors[b].position);
    return order;
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return Load32(b.data() + at); }
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return Load16(b.data() + at); }

// Starts the engine with default settings for each test and shuts it down after.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbShutdown();
        DbSettings() = EngineSettings{};
        ASSERT_EQ(DbInit(), kDbOk);
    }
    void TearDown() override {
        DbShutdown();
        DbSettings() = EngineSettings{};
    }
};

// An engine test with the stamp dictionary registered as dictionary 1 and a
// scratch directory for collections.
class FilePairTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dictionary_ = FreshStampDictionary();
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), 1), 1);
    }

    // Opens (creating when missing) the pair NAME.ZBK / NAME.IDX.
    EngineStatus OpenCollection(const std::string& name, uint16_t* handle, OpenRequest* request = nullptr) {
        dataPath_ = dir_.File(name + ".ZBK");
        indexPath_ = dir_.File(name + ".IDX");
        OpenRequest local{};
        OpenRequest& r = request != nullptr ? *request : local;
        r.dataName = dataPath_.c_str();
        r.indexName = indexPath_.c_str();
        return DbOpenPair(1, &r, handle);
    }

    TempDir dir_;
    std::vector<DictEntry> dictionary_;
    std::string dataPath_, indexPath_;
};

}  // namespace enginetest
