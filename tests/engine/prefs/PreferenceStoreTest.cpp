/*
 * Runs one set of checks against the store in memory and the store on disk. Each kind supplies
 * open() and reopen(), and the fixture calls the checks on the current store and again after
 * reopen(), so on disk the second pass reads what was really written. The checks cover defaults,
 * exact values, type mismatches, the case of keys, and deletion. Reads pass defaults that differ
 * from the stored values, so a lost value cannot look like a kept one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/ScratchDir.h"

namespace engine {
namespace {

using testing::ScratchDir;

// Both stores keep the same promises; for the one on disk every check is made again after
// reopening, so a value that only lived in memory shows up as lost.
struct MemoryStore {
    static std::unique_ptr<PreferenceStore> open(const ScratchDir&) {
        return std::make_unique<MemoryPreferenceStore>();
    }
    // There is nothing to reopen, so the second pass repeats the checks on the same store.
    static void reopen(std::unique_ptr<PreferenceStore>&, const ScratchDir&) {}
};

struct DiskStore {
    static std::unique_ptr<PreferenceStore> open(const ScratchDir& dir) {
        auto store = std::make_unique<SqlitePreferenceStore>(dir.path());
        // A store that fell back to memory would pass the first checks and lose everything on
        // reopening; this names the cause at once.
        EXPECT_TRUE(store->isPersistent());
        return store;
    }
    static void reopen(std::unique_ptr<PreferenceStore>& store, const ScratchDir& dir) {
        // The old store must be closed before the new one opens the same file, or two would be
        // open on it at a time.
        store.reset();
        store = open(dir);
    }
};

template <typename Kind>
class PreferenceStoreTest : public ::testing::Test {
  protected:
    // Runs the checks on the store as it is, then again on the reopened store.
    template <typename Check>
    void checkBeforeAndAfterReopen(Check check) {
        {
            // The inner block ends this trace before the next begins; otherwise failures after
            // reopening would carry both labels.
            SCOPED_TRACE("before reopening");
            check(*store);
        }
        Kind::reopen(store, dir);
        SCOPED_TRACE("after reopening");
        check(*store);
    }

    // Declared before store, so it exists when the store is opened and is removed only after the
    // store has been closed.
    ScratchDir dir;
    std::unique_ptr<PreferenceStore> store = Kind::open(dir);
};

using StoreKinds = ::testing::Types<MemoryStore, DiskStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreKinds);

TYPED_TEST(PreferenceStoreTest, AbsentKeyReadsTheDefaultOfTheRead) {
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    PreferenceStore& store = *this->store;
    EXPECT_FALSE(store.hasKey("LevelNo"));
    // A read without a default gives 0, 0.f or an empty text.
    EXPECT_EQ(store.getInt("LevelNo"), 0);
    EXPECT_EQ(store.getInt("LevelOpened", 1), 1);
    EXPECT_EQ(store.getFloat("Volume"), 0.f);
    EXPECT_EQ(store.getFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("LastDateTime"), "");
    EXPECT_EQ(store.getString("LastDateTime", "never"), "never");
}

struct Sample {
    std::string key;
    PreferenceValue value;
};

// Picks the setter by the type the variant holds, so that an int is never written as a float.
void write(PreferenceStore& store, const Sample& sample) {
    if (const int* i = std::get_if<int>(&sample.value))
        return store.setInt(sample.key, *i);
    if (const float* f = std::get_if<float>(&sample.value))
        return store.setFloat(sample.key, *f);
    store.setString(sample.key, std::get<std::string>(sample.value));
}

void expectStored(const PreferenceStore& store, const Sample& sample) {
    SCOPED_TRACE("key \"" + sample.key + "\"");
    EXPECT_TRUE(store.hasKey(sample.key));
    if (const int* i = std::get_if<int>(&sample.value)) {
        // No sample has the value -7, so getting it back means that the key is missing or has
        // another type.
        EXPECT_EQ(store.getInt(sample.key, -7), *i);
    } else if (const float* f = std::get_if<float>(&sample.value)) {
        float read = store.getFloat(sample.key, -7.f);
        // NaN is not equal even to itself, so it needs a check of its own.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(read, *f);
            // -0.f equals 0.f, so only the sign bit shows whether the minus was kept.
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        }
    } else {
        EXPECT_EQ(store.getString(sample.key, "-7"), std::get<std::string>(sample.value));
    }
}

// Values at the limits of each type, and keys that a store could easily mangle: an empty one,
// quotes, SQL text and non-ASCII letters. The text with a NUL inside is built with its length, 6 +
// 1 + 5 = 12; without it the string would end at \"before\".
std::vector<Sample> edgeSamples() {
    using limits = std::numeric_limits<float>;
    return {
        {"LevelNo", 3},
        {"int-min", std::numeric_limits<int>::min()},
        {"int-max", std::numeric_limits<int>::max()},
        {"zero", 0},
        {"Volume", 0.35f},
        {"float-negative-zero", -0.f},
        {"float-tiny", limits::denorm_min()},
        {"float-max", limits::max()},
        {"float-infinity", -limits::infinity()},
        {"float-nan", limits::quiet_NaN()},
        {"LastDateTime", std::string("23/12/2024 10:03:41")},
        {"string-empty", std::string()},
        {"string-unicode", std::string("Giraffe enclosure \xF0\x9F\xA6\x92 \xC3\xBC")},
        {"string-with-nul", std::string("before\0after", 12)},
        {"string-long", std::string(100000, 'x')},
        {"", 11},
        {"key with spaces and \"quotes\"", 12},
        {"'); DROP TABLE prefs; --", 13},
        {"Schl\xC3\xBCssel", 14},
    };
}

TYPED_TEST(PreferenceStoreTest, ValuesReadBackExactly) {
    auto samples = edgeSamples();
    // Everything is written before anything is read, so a key that overwrote another would be
    // noticed.
    for (const Sample& sample : samples)
        write(*this->store, sample);
    this->checkBeforeAndAfterReopen([&](const PreferenceStore& store) {
        for (const Sample& sample : samples)
            expectStored(store, sample);
    });
}

TYPED_TEST(PreferenceStoreTest, ReadOfAnotherTypeGivesTheReadsDefault) {
    this->store->setInt("Controls", 2);
    this->store->setFloat("Volume", 0.5f);
    this->store->setString("LastDateTime", "12");
    this->checkBeforeAndAfterReopen([](const PreferenceStore& store) {
        // The stored 2 is not converted to 2.f; a read of another type acts as if the key were
        // absent.
        EXPECT_EQ(store.getFloat("Controls", 9.f), 9.f);
        EXPECT_EQ(store.getString("Controls", "none"), "none");
        EXPECT_EQ(store.getInt("Volume", 9), 9);
        EXPECT_EQ(store.getString("Volume", "none"), "none");
        // Text that looks like a number is still text.
        EXPECT_EQ(store.getInt("LastDateTime", 9), 9);
        EXPECT_EQ(store.getFloat("LastDateTime"), 0.f);
    });
}

TYPED_TEST(PreferenceStoreTest, WriteOfAnotherTypeReplacesTheValue) {
    this->store->setInt("Tilt", 1);
    this->store->setString("Tilt", "on");
    this->checkBeforeAndAfterReopen([](const PreferenceStore& store) {
        // A key holds one value of one type: after the text is written, the old 1 must not be
        // found by an int read.
        EXPECT_EQ(store.getInt("Tilt", -1), -1);
        EXPECT_EQ(store.getString("Tilt"), "on");
    });
}

TYPED_TEST(PreferenceStoreTest, KeysAreCaseSensitive) {
    this->store->setInt("LevelNo", 3);
    this->checkBeforeAndAfterReopen([](const PreferenceStore& store) {
        EXPECT_FALSE(store.hasKey("levelno"));
        EXPECT_FALSE(store.hasKey("LEVELNO"));
    });
    // Written only after the first checks, which need the lower-case key to be absent. From here
    // both spellings live side by side with their own values.
    this->store->setInt("levelno", 7);
    this->checkBeforeAndAfterReopen([](const PreferenceStore& store) {
        EXPECT_EQ(store.getInt("LevelNo"), 3);
        EXPECT_EQ(store.getInt("levelno"), 7);
    });
}

TYPED_TEST(PreferenceStoreTest, DeletedKeysStayDeleted) {
    this->store->setInt("NightMode", 1);
    this->store->setInt("RainMode", 1);
    this->store->setString("LastDateTime", "today");
    this->store->deleteKey("NightMode");
    // Deleting a key that does not exist must do nothing and leave the others alone.
    this->store->deleteKey("never-written");
    this->checkBeforeAndAfterReopen([](const PreferenceStore& store) {
        EXPECT_FALSE(store.hasKey("NightMode"));
        EXPECT_EQ(store.getInt("RainMode"), 1);
    });
    // Comes after a reopening, so on disk it has to clear rows that an earlier store object wrote.
    this->store->deleteAll();
    this->checkBeforeAndAfterReopen([](const PreferenceStore& store) {
        EXPECT_FALSE(store.hasKey("RainMode"));
        EXPECT_FALSE(store.hasKey("LastDateTime"));
    });
    // The emptied store must still take writes, even for a key it held before.
    this->store->setInt("RainMode", 1);
    this->checkBeforeAndAfterReopen(
        [](const PreferenceStore& store) { EXPECT_EQ(store.getInt("RainMode"), 1); });
}

}  // namespace
}  // namespace engine
