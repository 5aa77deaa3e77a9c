// Fixture of the B-tree tests: an index file opened alone from a one-key
// dictionary, driven through validated requests as the record operations do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/btree/btree.h"
#include "engine/check/integrity.h"
#include "engine/frame/request.h"
#include "tests/engine/test_support.h"

namespace enginetest {

constexpr uint16_t kTreeKeyId = 300;
constexpr uint16_t kTreeDictionaryId = 9;

struct KeySpec {
    uint16_t type;
    uint16_t length;  // field size and key length
    uint16_t flags;   // kFlagKey plus kFlagVariableKey, kFlagDuplicates, ...
};

class IndexFileTest : public EngineTest {
protected:
    void OpenIndex(const KeySpec& spec) {
        spec_ = spec;
        dictionary_ = {
            {1, kTypeDataFile, 0, 0, 0, 0, 0, 0, 0},
            {2, kTypeIndexFile, 1, 0, 0, 0, 0, 0, 0},
            {kTreeKeyId, spec.type, spec.length, spec.flags, spec.length, 0, 0, 0, 0},
            {0, 0, 0, 0, 0, 0, 0, 0, 0},
        };
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), kTreeDictionaryId), 1);
        path_ = dir_.File("TREE.IDX");
        ASSERT_EQ(Reopen(), kDbOk);
    }
    EngineStatus Reopen() {
        OpenRequest request{};
        request.indexName = path_.c_str();
        return DbOpenPair(kTreeDictionaryId, &request, &handle_);
    }
    void Close() {
        ASSERT_EQ(DbClose(handle_), kDbOk);
        handle_ = 0;
    }

    // A request for the key, resolved as the record operations resolve theirs.
    RequestBlock Request() {
        RequestBlock request{};
        request.indexHandle = handle_;
        request.keyId = kTreeKeyId;
        EXPECT_EQ(ValidateRequest(request, kNeedIndex | kWriteAccess | kKeyLookup), kDbOk);
        return request;
    }
    // Buffer A holds `key` (zero-padded to the key length), buffer B `position`.
    RequestBlock Request(const std::string& key, uint32_t position) {
        RequestBlock request = Request();
        value_ = key;
        value_.resize(std::max<size_t>(key.size(), spec_.length) + 1, '\0');
        request.a.data = value_.data();
        request.a.length = static_cast<uint16_t>(key.size());
        request.b.position = position;
        return request;
    }

    EngineStatus Insert(const std::string& key, uint32_t position) {
        RequestBlock request = Request(key, position);
        return InsertKey(request);
    }
    EngineStatus Delete(const std::string& key, uint32_t position) {
        RequestBlock request = Request(key, position);
        return DeleteKey(request);
    }
    // Searches and leaves the entry found (key bytes and position) in `found`.
    EngineStatus Search(SearchKind kind, const std::string& key, uint32_t position = 0) {
        RequestBlock request = Request(key, position);
        EngineStatus status = SearchKey(request, kind);
        Remember(request, status);
        return status;
    }
    EngineStatus Step(int32_t count) {
        RequestBlock request = Request();
        EngineStatus status = StepCursor(request, count);
        Remember(request, status);
        return status;
    }
    uint32_t Total() {
        RequestBlock request = Request();
        uint32_t total = 0;
        EXPECT_EQ(SetCursorOrdinal(request, kOrdinalCount, &total), kDbOk);
        return total;
    }

    FileControlBlock* Index() { return ControlBlockOf(handle_); }
    KeyCursor& Cursor() { return *Request().cursor; }
    uint32_t Root() { return Request().keyEntry->root; }
    uint32_t NodeSize() { return Index()->unitSize(); }
    uint32_t NodeCount() { return (Index()->endOfData() - Index()->dataStart()) / NodeSize(); }

    // A copy of the node at `position`, as the cache holds it.
    std::vector<uint8_t> NodeBytes(uint32_t position) {
        PageRef page;
        page.position = position;
        EXPECT_EQ(FetchPage(handle_, kFetchLeastRecent, page), kDbOk);
        return std::vector<uint8_t>(page.data, page.data + NodeSize());
    }
    // Entry keys of a node as text (without padding zeros).
    std::vector<std::string> Keys(uint32_t position) {
        std::vector<uint8_t> bytes = NodeBytes(position);
        Node node(bytes.data(), NodeSize());
        std::vector<std::string> keys;
        for (unsigned i = 1; i <= node.count(); ++i)
            keys.emplace_back(reinterpret_cast<const char*>(node.key(i)),
                              strnlen(reinterpret_cast<const char*>(node.key(i)), node.keyLength(i)));
        return keys;
    }
    size_t FreeChainLength() {
        size_t length = 0;
        for (uint32_t at = Index()->freeChain(); at != 0 && length <= NodeCount(); ++length) {
            std::vector<uint8_t> bytes = NodeBytes(at);
            at = Node(bytes.data(), NodeSize()).link();
        }
        return length;
    }
    IntegrityReport Integrity() {
        IntegrityReport report;
        CheckIndexFile(handle_, report);
        return report;
    }

    TempDir dir_;
    KeySpec spec_{};
    std::vector<DictEntry> dictionary_;
    std::string path_;
    uint16_t handle_ = 0;
    std::string value_;
    std::string foundKey_;
    uint32_t foundPosition_ = 0;

private:
    void Remember(const RequestBlock& request, EngineStatus status) {
        foundKey_.clear();
        foundPosition_ = 0;
        if (status != kDbOk && status != kDbWildcardNotFound && status != kDbRejected) return;
        if (request.b.data != nullptr)
            foundKey_.assign(static_cast<const char*>(request.b.data), request.b.length);
        foundPosition_ = request.b.position;
    }
};

// Fixed-width text of a number, so that text order is number order.
inline std::string Decimal(unsigned value, int width = 8) {
    std::string text = std::to_string(value);
    return std::string(width > static_cast<int>(text.size()) ? width - text.size() : 0, '0') + text;
}

}  // namespace enginetest
