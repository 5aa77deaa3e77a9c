// What the stamp core's tests share: a fresh engine with the stamp
// dictionary, a scratch folder, and collections made in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/db.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_dictionary.h"
#include "tests/engine/test_support.h"

class StampCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbShutdown();
        ASSERT_EQ(DbInit(), kDbOk);
        ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
    }
    void TearDown() override {
        second_.Close();
        collection_.Close();
        DbShutdown();
    }

    // Opens the pair `name`.ZBK/.IDX of the scratch folder as `collection`,
    // making it when it is missing.
    void Open(StampCollection& collection, const std::string& name) {
        uint16_t handle = 0;
        EngineStatus closing = kDbOk;
        ASSERT_EQ(OpenOrCreatePair(Data(name), Index(name), &handle, &closing), kDbOk);
        ASSERT_EQ(collection.Take(handle, name + ".ZBK", false), kDbOk);
    }
    std::string Data(const std::string& name) const { return dir_.File(name + ".ZBK"); }
    std::string Index(const std::string& name) const { return dir_.File(name + ".IDX"); }

    enginetest::TempDir dir_;
    StampCollection collection_;
    StampCollection second_;
};
