/*
 * Walks the foreign file once and looks up each record in the own collection by catalogue number,
 * then by Kennung, Erhaltung and trading mark. Both record buffers belong to the own collection
 * object: Second() carries the current foreign record, Main() the own record being tried. A match
 * rewrites the foreign record with the mark before the walk moves on. Engine failures travel back
 * through a reference into the run's result, while a number that is not found is an ordinary
 * outcome.
 */
#include "stamps/list_matching.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "stamps/stamp_dictionary.h"

namespace {

constexpr char kMatchedMark[] = "*";

enum class Match { kNoMark, kMarked, kFailed };

// A text field of a record; `text` has room for the longest field and its
// zero.  A field that does not read is empty and matches nothing.
struct StoredText {
    char text[72] = {};
    std::string_view View() const { return text; }
};

StoredText TextOf(uint16_t handle, RecordBuffer& record, uint16_t id) {
    StoredText field;
    RecordBuffer value{0, field.text, 0, 0, 0};
    // The result is reset on failure, so that no partly filled text takes part in a comparison.
    if (DbGetField(handle, id, &record, &value) != kDbOk) field = StoredText{};
    return field;
}

uint32_t NumberOf(uint16_t handle, RecordBuffer& record) {
    uint32_t number = 0;
    RecordBuffer value{0, &number, sizeof number, 0, 0};
    static_cast<void>(DbGetField(handle, field::kKatalognummer, &record, &value));
    return number;
}

// Rewrites the foreign record with the mark, the record as read being the
// before-image the engine keeps the keys by.
EngineStatus MarkForeignRecord(uint16_t foreign, RecordBuffer& record) {
    RecordBuffer before{};
    EngineStatus status = DbAllocBuffer(foreign, field::kDataFile, &before);
    if (status != kDbOk) return status;
    // The copy must be taken before DbPutField changes the record, or the before-image would
    // already show the mark.
    std::memcpy(before.data, record.data, kStampRecordLength);
    before.length = record.length;
    before.position = record.position;
    RecordBuffer mark{0, const_cast<char*>(kMatchedMark), 0, 0, 0};
    status = DbPutField(foreign, field::kKennzeichen, &record, &mark);
    if (status == kDbOk) status = DbUpdate(foreign, &record, &before);
    // Reached whether the put and the update succeed or fail, so the buffer allocated above is
    // released on both ways out.
    DbFreeBuffer(&before);
    return status;
}

// The foreign record in own.Second(), against the own records.
Match MatchForeignRecord(StampCollection& own, uint16_t foreign, TradeMark answering, EngineStatus& failure) {
    const uint16_t handle = own.Handle();
    failure = DbFindRelated(handle, field::kKatalognummer, &own.Main(), &own.Second());
    // Neither code means trouble here: the own collection simply lacks the number, so the failure
    // is cleared and the outer walk goes on.
    if (failure == kDbNotFound || failure == kDbWildcardNotFound) {
        failure = kDbOk;
        return Match::kNoMark;
    }
    if (failure != kDbOk) return Match::kFailed;
    const uint32_t number = NumberOf(foreign, own.Second());
    const StoredText kennung = TextOf(foreign, own.Second(), field::kKennung);
    const StoredText erhaltung = TextOf(foreign, own.Second(), field::kErhaltung);
    // Own records of one catalogue number follow each other in key order.
    while (TextOf(handle, own.Main(), field::kKennung).View() != kennung.View() ||
           TextOf(handle, own.Main(), field::kErhaltung).View() != erhaltung.View()) {
        failure = DbStep(handle, field::kKatalognummer, &own.Main(), 1);
        if (failure == kDbNotFound) {
            failure = kDbOk;
            return Match::kNoMark;
        }
        if (failure != kDbOk) return Match::kFailed;
        // Key order makes the first differing number the end of the search: once 120 is followed
        // by 121, no further entry of 120 can come.
        if (NumberOf(handle, own.Main()) != number) return Match::kNoMark;
    }
    const StoredText kennzeichen = TextOf(handle, own.Main(), field::kKennzeichen);
    // Kennzeichen may hold several letters, so the mark is searched for anywhere in it: 'V' is
    // found in "AV".
    if (kennzeichen.View().find(Letter(answering)) == std::string_view::npos) return Match::kNoMark;
    failure = MarkForeignRecord(foreign, own.Second());
    return failure == kDbOk ? Match::kMarked : Match::kFailed;
}

}  // namespace

ComparisonRun CompareWithForeignList(StampCollection& own, StampCollection& foreign,
                                     std::optional<TradeMark> answering) {
    ComparisonRun run;
    for (;;) {
        run.failure = DbStep(foreign.Handle(), field::kKatalognummer, &own.Second(), 1);
        if (run.failure == kDbNotFound) {
            run.failure = kDbOk;
            return run;
        }
        if (run.failure != kDbOk) return run;
        // With no answering mark the walk still runs to the end, so each foreign record counts as
        // compared and none as marked.
        const Match match =
            answering ? MatchForeignRecord(own, foreign.Handle(), *answering, run.failure) : Match::kNoMark;
        // run.failure was already set through the reference. The failing record is not counted: a
        // failure at the fourth leaves compared at 3.
        if (match == Match::kFailed) return run;
        ++run.compared;
        if (match == Match::kMarked) ++run.marked;
    }
}
