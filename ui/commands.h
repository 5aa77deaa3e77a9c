// The numbers of the main window's menu commands.
#pragma once

namespace command {
// Each number in this namespace is distinct, since a menu command is told apart by its number; a
// new command needs one that is unused and lies outside the range kRecentFirst to kRecentLast.
inline constexpr int kNew = 111;
inline constexpr int kOpen = 112;
inline constexpr int kDelete = 114;
inline constexpr int kEnd = 115;
inline constexpr int kAbout = 116;
inline constexpr int kNumbering = 117;
inline constexpr int kRestoreBackup = 118;
// The collections opened last, newest first, shown in Datei as 1 to 4.
inline constexpr int kRecentFirst = 181;
// One number per place in the list, counted up from kRecentFirst. The count can grow to 19, which
// ends the range at 199, before it runs into kHelpInformation at 200.
inline constexpr int kRecentCount = 4;
// Inclusive end: 181 + 4 - 1 = 184. A command in the range less kRecentFirst gives its place, 0
// for the newest to 3 for the oldest.
inline constexpr int kRecentLast = kRecentFirst + kRecentCount - 1;
inline constexpr int kEnter = 121;
inline constexpr int kEditOneByOne = 122;
inline constexpr int kTable = 123;
inline constexpr int kSearch = 124;
inline constexpr int kSearchNext = 125;
inline constexpr int kMissingNumbers = 126;
inline constexpr int kReportAll = 127;
inline constexpr int kReportCatalogue = 128;
inline constexpr int kReportPurchase = 129;
inline constexpr int kReportSale = 130;
inline constexpr int kOverview = 131;
inline constexpr int kCompareLists = 140;
inline constexpr int kTradeProposal = 141;
inline constexpr int kOfferSaleList = 150;
inline constexpr int kOfferExchangeList = 151;
inline constexpr int kSearchExchangeList = 152;
inline constexpr int kSearchPurchaseList = 153;
inline constexpr int kPrint = 161;
inline constexpr int kExport = 162;
inline constexpr int kCsvExport = 163;
inline constexpr int kCsvImport = 164;
inline constexpr int kWriteOwnerData = 170;
inline constexpr int kReadOwnerData = 171;
inline constexpr int kFileInformation = 172;
inline constexpr int kGraphicsSwitch = 173;
inline constexpr int kPictureInformation = 174;
inline constexpr int kConditionWeights = 175;
inline constexpr int kHelpInformation = 200;
inline constexpr int kHelpContents = 201;
}  // namespace command
