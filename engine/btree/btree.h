// The B-trees of an index file: key values, search, positioning by ordinal,
// insertion and deletion.
//
// Every function takes a RequestBlock resolved by ValidateRequest with
// kNeedIndex | kKeyLookup (plus kWriteAccess for changes), so that
// request.index, request.indexHandle, request.keyEntry and request.cursor name
// the key.  Buffer A holds the key value, buffer B's position the record
// position of the entry (key values of equal keys order by that position).
// A key's root node position is its entry's `root` word in the index header
// image; 0 means an empty tree.
//
// Statuses shared by all: kDbIllegalParameter for a request that does not
// name a key; kDbOverflow when the cache has no buffer for a node;
// kDbIoError for a node that is damaged (bad position, slot table or
// structure) or a file that cannot grow.
#pragma once

#include <cstdint>

#include "engine/btree/node.h"
#include "engine/frame/cache.h"
#include "engine/frame/frame.h"

enum class SearchKind { Insert, Delete, Find };

// What a key value is checked for: a search value may not be empty in a key
// with variable lengths; a record's value may (an empty field is still keyed).
enum class KeyUse { Search, Entry };

// Prepares buffer A as a value of the request's key: length 0 means the key
// length; a longer value is cut when the key allows it (kFlagTruncate), else
// kDbRejected; a text value ends at its first zero byte.  kDbIllegalParameter
// for null data, or an empty search value of a variable-length key.
[[nodiscard]] EngineStatus KeyValue(RequestBlock& request, KeyUse use);

// The key value of a record for the key built from data field `field`: the
// field's bytes from its key start for its key length; for a text key up to
// the first zero byte.  Sets key.data and key.length.
void RecordKeyValue(const DictEntry& field, const uint8_t* record, RecordBuffer& key);

// Searches the value in buffer A with the record position in buffer B and
// sets the cursor (kCursorPositioned) on the result; buffer B then holds the
// entry (CurrentEntry).  Results: 0 found (Find: the first entry with an
// equal value); kDbWildcardNotFound no equal entry, on the next greater one;
// kDbRejected (Insert only) an equal value with another record position, the
// cursor on the place where the pair belongs; kDbNotFound an empty tree or
// no greater entry (cursor state 0).  For Insert the cursor may stand behind
// the last entry of a leaf: that is the insertion point.  With `path` the
// interior nodes the search went down through are left there.  A Delete
// search leaves the cursor without its ordinal (kCursorOrdinal clear).
struct DescentPath;
[[nodiscard]] EngineStatus SearchKey(RequestBlock& request, SearchKind kind, DescentPath* path = nullptr);

// The record position of the entry `distance` entries from the cursor's
// entry (backwards when negative) when that entry lies in the cursor's leaf
// and the leaf is still cached; 0 otherwise.  Lets a walk announce the
// record it will read next.
uint32_t RecordAhead(RequestBlock& request, int distance);

struct NodeSearch {
    EngineStatus status;  // 0, kDbRejected or kDbWildcardNotFound as in SearchKey
    uint16_t slot;        // the entry found, or where the pair belongs (1..n+1)
};
// Binary search of one node for buffer A's value and buffer B's position.
NodeSearch FindInNode(const RequestBlock& request, const Node& node);

// Entries of the node's subtree before child i: entries 1..i and children
// 0..i-1.  With i > n: the subtree's total + 1.  When the subtree's total
// is known (its parent's count for it), the counts are summed from the
// nearer end of the node.
constexpr uint32_t kTotalUnknown = 0xFFFFFFFF;
uint32_t OrdinalInNode(const Node& node, uint32_t i, uint32_t total = kTotalUnknown);

// Moves the cursor by `count` entries (see cursor states in frame.h): from
// its ordinal when it has one, else a forward step starts before the first
// entry and a backward step behind the last.  kDbNotFound for an empty tree,
// a count of 0 without an ordinal, a forward step after the last entry or a
// backward one before the first (nothing changed); and when the target lies
// outside the tree (state kCursorBeforeFirst or kCursorAfterLast).
[[nodiscard]] EngineStatus StepCursor(RequestBlock& request, int32_t count);

// Ordinal 0 clears the cursor; kOrdinalCount stores the tree's number of
// entries in *total (null total: kDbIllegalParameter); any other ordinal is
// kept with state kCursorOrdinal for the next step to resolve
// (kDbIllegalParameter for an empty tree).
constexpr uint32_t kOrdinalCount = 0xFFFFFFFF;
[[nodiscard]] EngineStatus SetCursorOrdinal(RequestBlock& request, uint32_t ordinal, uint32_t* total);

// Puts the current entry into buffer B: data points at its key bytes inside
// the cached node (valid until the next cache call), length is the key's
// length (a text key's up to its first zero), position its record position.
// kDbNotFound when the cursor stands on no entry.
[[nodiscard]] EngineStatus CurrentEntry(RequestBlock& request);
// Copies the current key and record position into *target.  A non-zero
// target->length is the room at target->data and is never exceeded; 0 means
// room for the key length plus one.  A variable-length text key shorter than
// the room gets a terminating zero.  Null target: kDbIllegalParameter.
[[nodiscard]] EngineStatus CopyCurrentKey(RequestBlock& request, RecordBuffer* target);

// Enters (buffer A's value, buffer B's position).  kDbRejected when the pair
// exists, or the value exists in a key without duplicates (tree unchanged).
// The cursor keeps the new entry's ordinal (kCursorOrdinal | kCursorOnEntry).
[[nodiscard]] EngineStatus InsertKey(RequestBlock& request);
// Removes exactly that pair; kDbNotFound when it is not in the tree.  The
// cursor keeps its state and ordinal but loses its node; it is cleared when
// the tree becomes empty.
[[nodiscard]] EngineStatus DeleteKey(RequestBlock& request);

// A new node of the request's key, pinned and formatted (parent 0): the head
// of the free-node chain, else appended at the end of data.
[[nodiscard]] EngineStatus AllocateNode(RequestBlock& request, bool interior, PageRef& page);
// Puts a pinned node on the free-node chain and releases it.
void FreeNode(RequestBlock& request, PageRef& page);
// Frees every node of the tree at rootPosition, children first; when that is
// the request's key, its root becomes 0 and its cursor is cleared.
[[nodiscard]] EngineStatus FreeTree(RequestBlock& request, uint32_t rootPosition);
