/*
 * Maps a menu command to its help page through a table of inclusive command ranges.
 */
#include "shell/command_help.h"

#include "ui/commands.h"

namespace {

using namespace command;

constexpr uint32_t kMainWindowPage = 9000;

struct CommandPage {
    int first;  // a range of commands that share a page
    int last;
    uint32_t context;
};

// The ranges rely on the numeric order in ui/commands.h: a new command numbered between kReportAll
// and kReportSale gets page 9600 without a row of its own. A row whose first is above its last
// matches nothing.
constexpr CommandPage kPages[] = {
    {kNew, kNew, 9101},
    {kOpen, kOpen, 9102},
    {kDelete, kDelete, 9104},
    {kAbout, kAbout, 9701},
    {kNumbering, kNumbering, 9103},
    {kEnter, kEnter, 9201},
    {kEditOneByOne, kEditOneByOne, 9203},
    {kTable, kTable, 9204},
    {kSearch, kSearchNext, 9205},
    {kMissingNumbers, kMissingNumbers, 9206},
    {kReportAll, kReportSale, 9600},
    {kOverview, kOverview, 9620},
    {kCompareLists, kCompareLists, 9300},
    {kTradeProposal, kTradeProposal, 9310},
    {kOfferSaleList, kSearchPurchaseList, 9400},
    {kPrint, kExport, 9500},
    {kCsvExport, kCsvImport, 9510},
    {kWriteOwnerData, kFileInformation, 9560},
    {kGraphicsSwitch, kPictureInformation, 9570},
    {kConditionWeights, kConditionWeights, 9610},
    {kRecentFirst, kRecentLast, 9102},
    {kHelpInformation, kHelpInformation, 9701},
};

}  // namespace

// The first matching row wins, so a special case inside a wider range has to stand before it.
uint32_t CommandHelpContext(int number) {
    for (const CommandPage& page : kPages) {
        if (number >= page.first && number <= page.last) return page.context;
    }
    return kMainWindowPage;
}
