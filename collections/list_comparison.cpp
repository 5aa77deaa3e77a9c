#include "collections/list_comparison.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collections/collection_files.h"
#include "collections/collection_state.h"
#include "collections/file_box.h"
#include "collections/list_runs.h"
#include "collections/own_stock_list.h"
#include "engine/db.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "shell/long_run_cursor.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"
#include "stamps/stamp_dictionary.h"

namespace {

constexpr char kMatchedMark[] = "*";

struct Counts {
    long compared = 0;
    long marked = 0;
};

// A text field of a record; `text` has room for the longest field and its
// zero.  A field that does not read is empty and matches nothing.
struct StoredText {
    char text[72] = {};
    std::string_view View() const { return text; }
};

StoredText TextOf(uint16_t handle, RecordBuffer& record, uint16_t id) {
    StoredText field;
    RecordBuffer value{0, field.text, 0, 0, 0};
    if (DbGetField(handle, id, &record, &value) != kDbOk) field = StoredText{};
    return field;
}

uint32_t NumberOf(uint16_t handle, RecordBuffer& record) {
    uint32_t number = 0;
    RecordBuffer value{0, &number, sizeof number, 0, 0};
    static_cast<void>(DbGetField(handle, field::kKatalognummer, &record, &value));
    return number;
}

bool SameStamp(const StoredText& kennung, const StoredText& erhaltung) {
    return TextOf(Program().collection.Handle(), Program().collection.Main(), field::kKennung).View() ==
               kennung.View() &&
           TextOf(Program().collection.Handle(), Program().collection.Main(), field::kErhaltung).View() ==
               erhaltung.View();
}

// Rewrites the foreign record with the mark, the record as read being the
// before-image the engine keeps the keys by.
MatchResult MarkForeignRecord(WindowHandle main_window) {
    RecordBuffer before{};
    const uint16_t target = Program().target.Handle();
    RecordBuffer& foreign = Program().collection.Second();
    EngineStatus status = DbAllocBuffer(target, field::kDataFile, &before);
    if (status != kDbOk) {
        ShowEngineError(main_window, status);
        return MatchResult::kFailed;
    }
    std::memcpy(before.data, foreign.data, kStampRecordLength);
    before.length = foreign.length;
    before.position = foreign.position;
    RecordBuffer mark{0, const_cast<char*>(kMatchedMark), 0, 0, 0};
    status = DbPutField(target, field::kKennzeichen, &foreign, &mark);
    if (status == kDbOk) status = DbUpdate(target, &foreign, &before);
    DbFreeBuffer(&before);
    if (status == kDbOk) return MatchResult::kMarked;
    ShowEngineError(main_window, status);
    return MatchResult::kFailed;
}

// The foreign header: its owner replaces the own one in memory.
bool ReadForeignOwnerData(WindowHandle main_window) {
    return ReadOwnerDataOf(main_window, Program().target.Handle(), Program().collection.Owner());
}

// Steps through the open foreign file; false when a failure ended the walk.
bool CompareForeignRecords(WindowHandle main_window, Counts& counts) {
    for (;;) {
        switch (StepForward(main_window, Program().target.Handle(), &Program().collection.Second())) {
            case StepOutcome::kEnd:
                return true;
            case StepOutcome::kFailed:
                return false;
            case StepOutcome::kRecord:
                break;
        }
        const MatchResult result = MatchForeignRecord(main_window);
        if (result == MatchResult::kFailed) return false;
        ++counts.compared;
        if (result == MatchResult::kMarked) ++counts.marked;
    }
}

// Opens the foreign file and compares it; false when a failure cut the run
// short. A foreign file that cannot be opened ends it at once (`opened`).
bool RunComparison(WindowHandle main_window, const char* foreign_name, Counts& counts, bool& opened) {
    opened = OpenExistingTarget(main_window, foreign_name, IndexNameOf(foreign_name).c_str());
    if (!opened) return false;
    bool complete = false;
    const EngineStatus rewound = DbRewind(Program().target.Handle(), field::kKatalognummer);
    if (rewound != kDbOk) {
        ShowEngineError(main_window, rewound);
    } else if (ReadForeignOwnerData(main_window)) {
        complete = true;
        if (ListKindOf(Program().collection.Owner().list_kind) == ListKind::kOwnStock) {
            ShowErrorBox(main_window, texts::kForeignNotAFilterFile, texts::kCaptionFileError);
        } else {
            SetCollectionCaption(foreign_name);
            complete = CompareForeignRecords(main_window, counts);
        }
    }
    // Marks that did not reach the disk were not made.
    if (!CloseTarget(main_window)) complete = false;
    return complete;
}

}  // namespace

MatchResult MatchForeignRecord(WindowHandle main_window) {
    StampCollection& own = Program().collection;
    const EngineStatus found = DbFindRelated(own.Handle(), field::kKatalognummer, &own.Main(), &own.Second());
    if (found == kDbNotFound || found == kDbWildcardNotFound) return MatchResult::kNoMark;
    if (found != kDbOk) {
        ShowEngineError(main_window, found);
        return MatchResult::kFailed;
    }
    const uint32_t number = NumberOf(Program().target.Handle(), Program().collection.Second());
    const StoredText kennung =
        TextOf(Program().target.Handle(), Program().collection.Second(), field::kKennung);
    const StoredText erhaltung =
        TextOf(Program().target.Handle(), Program().collection.Second(), field::kErhaltung);
    // Own records of one catalogue number follow each other in key order.
    while (!SameStamp(kennung, erhaltung)) {
        switch (StepForward(main_window, Program().collection.Handle(), &Program().collection.Main())) {
            case StepOutcome::kEnd:
                return MatchResult::kNoMark;
            case StepOutcome::kFailed:
                return MatchResult::kFailed;
            case StepOutcome::kRecord:
                break;
        }
        if (NumberOf(Program().collection.Handle(), Program().collection.Main()) != number)
            return MatchResult::kNoMark;
    }
    const std::optional<ListKind> foreign_kind = ListKindOf(Program().collection.Owner().list_kind);
    const std::optional<TradeMark> mark = foreign_kind ? AnsweringMark(*foreign_kind) : std::nullopt;
    const StoredText kennzeichen =
        TextOf(Program().collection.Handle(), Program().collection.Main(), field::kKennzeichen);
    if (!mark || kennzeichen.View().find(Letter(*mark)) == std::string_view::npos)
        return MatchResult::kNoMark;
    return MarkForeignRecord(main_window);
}

void CompareLists(WindowHandle main_window) {
    std::string foreign_name;
    if (ShowFileBox(main_window, texts::kForeignFileBoxTitle, kFileBoxFlags, texts::kCollectionPattern,
                    foreign_name) == 0 ||
        FileBoxCancelled)
        return;
    Counts counts;
    bool opened = false;
    bool complete = false;
    {
        const LongRunCursor busy(main_window);
        complete = RunComparison(main_window, foreign_name.c_str(), counts, opened);
        if (!opened) ShowErrorBox(main_window, texts::kForeignFileNotOpened, texts::kCaptionFileNameError);
    }
    if (!opened) return;
    char message[128];
    std::snprintf(message, sizeof message, complete ? texts::kRecordsCompared : texts::kComparisonIncomplete,
                  counts.compared, counts.marked);
    if (complete) {
        ShowInformationBox(main_window, message, texts::kCaptionNotice);
    } else {
        ShowErrorBox(main_window, message, texts::kCaptionFileError);
    }
}

void CompareListsCommand() {
    std::string own_name;
    if (ChooseOwnCollection(kFileBoxComparison, texts::kOwnFileBoxTitle, own_name) &&
        OpenOwnStockList(own_name.c_str()))
        CompareLists(MainWindow());
    CloseOwnCollection();
}
