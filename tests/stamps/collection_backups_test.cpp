// The backups of a collection without the program: how they are named,
// read from the profile's texts, listed and ordered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "stamps/collection_backups.h"
#include "stamps/stamp_dictionary.h"

namespace {

namespace fs = std::filesystem;

// --- names ----------------------------------------------------------------

TEST(BackupNamesTest, ANameIsReadBackAsTheStampItWasMadeFrom) {
    // The number after the time tells apart backups of the same second. 1 is left out of the name,
    // 2 is written as "_2", and 117 checks that a number of several digits is read whole.
    const BackupStamp stamps[] = {
        {{2024, 5, 1, 14, 30, 5}, 1}, {{1999, 12, 31, 23, 59, 59}, 2}, {{2030, 1, 2, 3, 4, 5}, 117}};
    for (const BackupStamp& stamp : stamps) {
        const std::string name = BackupBaseName("DEUTSCH", stamp) + ".ZBK";
        SCOPED_TRACE(name);
        EXPECT_EQ(BackupStampOf("DEUTSCH", name), stamp);
    }
    EXPECT_EQ(BackupBaseName("DEUTSCH", stamps[0]), "DEUTSCH_2024-05-01_14-30-05");
    EXPECT_EQ(BackupBaseName("DEUTSCH", stamps[1]), "DEUTSCH_1999-12-31_23-59-59_2");
}

TEST(BackupNamesTest, OnlyTheNamesOfTheCollectionsOwnBackupsAreTaken) {
    // Each name differs from a valid one in one respect, among them a letter O in place of a zero
    // and a stem in small letters, since the comparison keeps upper and lower case apart.
    const char* const others[] = {
        "DEUTSCH.ZBK",                          // the collection itself
        "DEUTSCH_2024-05-01_14-30-05.IDX",      // an index
        "DEUTSCH_2024-05-01_14-30-05.ZBK~",     // a copy not yet complete
        "DEUTSCH_ALT_2024-05-01_14-30-05.ZBK",  // another collection's
        "DEUTSCH_2024-05-01_14-30.ZBK",         // cut short
        "DEUTSCH_2024-05-01-14-30-05.ZBK",      // another shape
        "DEUTSCH_2024-05-01_14-30-05_1.ZBK",    // the first has no number
        "DEUTSCH_2024-05-01_14-30-05_02.ZBK",   // nor a leading zero
        "DEUTSCH_2024-05-01_14-30-05_x.ZBK",
        "DEUTSCH_2024-O5-01_14-30-05.ZBK",
        "deutsch_2024-05-01_14-30-05.ZBK",
    };
    for (const char* name : others) EXPECT_FALSE(BackupStampOf("DEUTSCH", name).has_value()) << name;
}

TEST(BackupNamesTest, ACollectionIsNamedUpToTheFirstDotAsItsPairIs) {
    // For LISTE.ALT.ZBK the stem is LISTE and not LISTE.ALT, so cutting off just the last
    // extension would be wrong here.
    EXPECT_EQ(CollectionStem("DEUTSCH.ZBK"), "DEUTSCH");
    EXPECT_EQ(CollectionStem("LISTE.ALT.ZBK"), "LISTE");
    EXPECT_EQ(CollectionStem("NEU"), "NEU");
}

// --- settings ---------------------------------------------------------------

TEST(BackupSettingsTest, TheProfileSaysHowManyAreKeptAndWhere) {
    // An empty text stands for the default of 5, while "0" is a real answer and must not be taken
    // for missing. A number has to be valid as a whole: "1e3" gives 5, not the 1 it starts with,
    // and "-1" must not wrap round to a huge unsigned value.
    const struct {
        const char* keep;
        const char* folder;
        unsigned expected_keep;
        const char* expected_folder;
    } cases[] = {
        {"", "", 5, "Sicherungen"},     {"0", "", 0, "Sicherungen"},
        {"12", "Kopien", 12, "Kopien"}, {"drei", "", 5, "Sicherungen"},
        {"-1", "", 5, "Sicherungen"},   {"1e3", "/media/stick", 5, "/media/stick"},
    };
    for (const auto& c : cases) {
        const BackupSettings settings = BackupSettingsFrom(c.keep, c.folder);
        EXPECT_EQ(settings.keep, c.expected_keep) << c.keep;
        EXPECT_EQ(settings.folder, c.expected_folder) << c.folder;
    }
}

TEST(BackupSettingsTest, ARelativeFolderLiesBesideTheCollectionAnAbsoluteOneIsShared) {
    EXPECT_EQ(BackupFolderOf("/home/anna/DEUTSCH.ZBK", BackupSettings{}), "/home/anna/Sicherungen");
    // The path is tidied as well as joined: /home/anna/../Kopien becomes /home/Kopien.
    EXPECT_EQ(BackupFolderOf("/home/anna/DEUTSCH.ZBK", BackupSettingsFrom("", "../Kopien")), "/home/Kopien");
    EXPECT_EQ(BackupFolderOf("/home/anna/DEUTSCH.ZBK", BackupSettingsFrom("", "/media/stick")),
              "/media/stick");
    // A collection given without a folder gets a relative backup folder, with no slash or dot put
    // before it.
    EXPECT_EQ(BackupFolderOf("DEUTSCH.ZBK", BackupSettings{}), "Sicherungen");
    // The closing slash of the setting is dropped, so both ways of writing the folder lead to the
    // same path.
    EXPECT_EQ(BackupFolderOf("/home/anna/DEUTSCH.ZBK", BackupSettingsFrom("", "Kopien/")),
              "/home/anna/Kopien");
}

// This is the way back from BackupFolderOf. With "alt/Kopien/" two folder levels are taken off the
// path, and the stamp is split off from the end, so the underscore in MEINE_LISTE stays part of
// the name. A shared folder gives no answer, nor does "../Kopien": collections in /h/a and in /h/b
// would both use /h/Kopien, so the path does not tell which is meant.
TEST(BackupSettingsTest, ABackupInTheFolderBesideItsCollectionLeadsBackToIt) {
    const struct {
        const char* backup;
        const char* folder;
        const char* collection;  // nullptr: none
    } cases[] = {
        {"/h/a/Sicherungen/DEUTSCH_2024-05-01_14-30-05.ZBK", "", "/h/a/DEUTSCH"},
        {"/h/a/Sicherungen/MEINE_LISTE_2024-05-01_14-30-05_3.ZBK", "", "/h/a/MEINE_LISTE"},
        {"/h/a/alt/Kopien/DEUTSCH_2024-05-01_14-30-05.ZBK", "alt/Kopien/", "/h/a/DEUTSCH"},
        {"/h/a/Andere/DEUTSCH_2024-05-01_14-30-05.ZBK", "", nullptr},       // not its folder
        {"/h/a/Sicherungen/DEUTSCH.ZBK", "", nullptr},                      // no backup
        {"/h/a/Sicherungen/DEUTSCH_2024-05-01_14-30-05.IDX", "", nullptr},  // its index
        {"/m/DEUTSCH_2024-05-01_14-30-05.ZBK", "/m", nullptr},              // a shared folder
        {"/h/Kopien/DEUTSCH_2024-05-01_14-30-05.ZBK", "../Kopien", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backup);
        const std::optional<PairPaths> found = CollectionOfBackup(c.backup, BackupSettingsFrom("", c.folder));
        ASSERT_EQ(found.has_value(), c.collection != nullptr);
        // Needed for the cases that expect nothing: there the collection is a null pointer, which
        // must not be made into a string.
        if (!found) continue;
        EXPECT_EQ(found->data, std::string(c.collection) + ".ZBK");
        EXPECT_EQ(found->index, std::string(c.collection) + ".IDX");
    }
}

// --- making and listing -------------------------------------------------------

// A collection SAMMLUNG in a scratch folder; each Open() changes it first,
// so that every open finds it different from its newest backup.
class BackupOrderTest : public ::testing::Test {
protected:
    // The process number keeps test runs at the same time apart, and clearing the folder first
    // removes what a broken-off run with the same number left behind.
    void SetUp() override {
        const fs::path scratch =
            fs::temp_directory_path() / ("velmaro-backup-order-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        root_ = scratch;
        data_ = (root_ / "SAMMLUNG.ZBK").string();
        index_ = (root_ / "SAMMLUNG.IDX").string();
        // Shutting down first lets each test begin with a newly started engine, whatever an
        // earlier test in the same process left open.
        DbShutdown();
        ASSERT_EQ(DbInit(), kDbOk);
        // Registering reports success with 1, unlike the calls around it, which are compared with
        // kDbOk.
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
    }
    void TearDown() override {
        // The engine is shut down before the folder is removed, so that no collection is still
        // open when its files go.
        DbShutdown();
        fs::remove_all(root_);
    }

    // SetUp creates no collection files, so the first call in a test must also succeed on a pair
    // that does not exist yet. The request points into the fixture's strings, which outlive the
    // call. After a failure the handle returned is 0, because the check does not end the test.
    uint16_t OpenPair() {
        OpenRequest request{data_.c_str(), index_.c_str(), 0, nullptr, 0, 0, 0, 0};
        uint16_t handle = 0;
        EXPECT_EQ(DbOpenPair(kStampDictionaryId, &request, &handle), kDbOk);
        return handle;
    }
    // Adds an entry, closes, and backs the collection up as an open for
    // changing at `now` does.
    BackupOutcome ChangeAndOpen(const BackupTime& now, const BackupSettings& settings = {}) {
        // The pair is opened twice: once to add the entry and close it, so that the change is in
        // the files, and again because BackUpOpenCollection works on an open handle.
        uint16_t handle = OpenPair();
        uint8_t bytes[kStampRecordLength] = {};
        // The counter goes up with each call, so the records of one test start with 1, 2, 3 and
        // differ from one another; the remaining bytes stay zero.
        const uint32_t number = ++entries_;
        std::memcpy(bytes, &number, sizeof number);
        RecordBuffer record{0, bytes, kStampRecordLength, 0, 0};
        EXPECT_EQ(DbInsert(handle, &record), kDbOk);
        EXPECT_EQ(DbClose(handle), kDbOk);
        handle = OpenPair();
        const BackupOutcome outcome = BackUpOpenCollection(handle, data_, settings, now);
        EXPECT_EQ(DbClose(handle), kDbOk);
        return outcome;
    }
    // Names are kept in the order ListBackups returns them and are not sorted here, since that
    // order is what the tests check.
    std::vector<std::string> Listed(const BackupSettings& settings = {}) {
        std::vector<std::string> names;
        for (const Backup& backup : ListBackups(data_, settings))
            names.push_back(fs::path(backup.files.data).filename().string());
        return names;
    }

    fs::path root_;
    std::string data_, index_;
    uint32_t entries_ = 0;
};

TEST_F(BackupOrderTest, BackupsAreListedInTheOrderTheyWereMadeAlsoWhenTheClockGoesBack) {
    const BackupTime first{2024, 10, 27, 2, 30, 0}, earlier{2024, 10, 27, 2, 10, 0},
        later{2024, 10, 27, 3, 0, 0};
    // The first backup at 02:30 gets the plain name and the second of the same second gets "_2".
    // For the third the clock says 02:10, but it keeps the newest backup's time and becomes "_3",
    // so it still sorts after the others. At 03:00 the clock is ahead again and the name is plain.
    for (const BackupTime& now : {first, first, earlier, later}) ASSERT_TRUE(ChangeAndOpen(now).made);
    EXPECT_EQ(Listed(), (std::vector<std::string>{
                            "SAMMLUNG_2024-10-27_02-30-00.ZBK", "SAMMLUNG_2024-10-27_02-30-00_2.ZBK",
                            "SAMMLUNG_2024-10-27_02-30-00_3.ZBK", "SAMMLUNG_2024-10-27_03-00-00.ZBK"}));
}

// What is not a complete backup of this collection is neither listed nor
// counted against the number kept, nor removed.
TEST_F(BackupOrderTest, OnlyCompleteBackupsAreListedKeptOrRemoved) {
    const BackupSettings two = BackupSettingsFrom("2", "");
    // This first backup also creates the folder, which the stray files below need: a file stream
    // does not create missing folders.
    ASSERT_TRUE(ChangeAndOpen({2024, 1, 1, 10, 0, 0}, two).made);
    const fs::path folder = root_ / "Sicherungen";
    // The strays are a data file without its index, two unfinished copies, and a complete pair
    // that belongs to another collection. Their dates are older than the real backups, so clearing
    // by age alone would take them first.
    const char* const strays[] = {"SAMMLUNG_2023-01-01_10-00-00.ZBK", "SAMMLUNG_2023-01-02_10-00-00.ZBK~",
                                  "SAMMLUNG_2023-01-02_10-00-00.IDX~", "ANDERE_2023-01-01_10-00-00.ZBK",
                                  "ANDERE_2023-01-01_10-00-00.IDX"};
    for (const char* name : strays) std::ofstream(folder / name) << "x";
    // With the one from 10 o'clock, four backups are made and two are kept: those of 10 and 11 go,
    // those of 12 and 13 stay.
    for (int hour = 11; hour <= 13; ++hour) ASSERT_TRUE(ChangeAndOpen({2024, 1, 1, hour, 0, 0}, two).made);
    EXPECT_EQ(Listed(two), (std::vector<std::string>{"SAMMLUNG_2024-01-01_12-00-00.ZBK",
                                                     "SAMMLUNG_2024-01-01_13-00-00.ZBK"}));
    for (const char* name : strays) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

TEST_F(BackupOrderTest, WithNoneToKeepNoBackupIsMadeAndNoneRemoved) {
    ASSERT_TRUE(ChangeAndOpen({2024, 1, 1, 10, 0, 0}).made);
    // Zero turns backups off; it does not mean that the existing ones are cut down to none. The
    // outcome is "not made" with status kDbOk, so a caller can tell this from a failed backup.
    const BackupOutcome outcome = ChangeAndOpen({2024, 1, 1, 11, 0, 0}, BackupSettingsFrom("0", ""));
    EXPECT_FALSE(outcome.made);
    EXPECT_EQ(outcome.status, kDbOk);
    EXPECT_EQ(Listed(), std::vector<std::string>{"SAMMLUNG_2024-01-01_10-00-00.ZBK"});
}

}  // namespace
