/*
 * Checks that a preference store keeps one typed value per key and hands its writes to a backend
 * in batches, one per frame. A table of cases runs against each backing: a case writes, the frame
 * is ended, the store may be closed and reopened, and the key is then read as int, float and text.
 * A recording backend then shows what reaches storage: one load, no commit for an empty frame, and
 * a wait only on flush or closing. The last test counts heap allocations during reads.
 */
#include "engine/pref_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "allocation_counter.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "support/store_test_support.h"

namespace homerig {
namespace {

using test::TempDir;

// ---------------------------------------------------------------------------------------------
// The contract, checked on three backings: memory only, SQLite in the same session, and SQLite
// after closing and reopening the profile (so every row also round-trips through the file).

enum class Backing { kMemory, kSqlite, kSqliteReopened };

// One row of the contract: `write` fills an empty store, then `key` is read as all three types. A
// key holds a value of one type at a time, so at most one of the three wants differs from its
// default of 0, 0.0f or empty text.
struct ContractCase {
  const char* name;
  std::function<void(PrefStore&)> write;
  const char* key;
  std::int32_t want_int;
  float want_float;
  std::string want_text;
};

// Grows to at least 100000 bytes, counted in UTF-8 bytes and not characters; the running number
// makes each piece different, so a cut or shifted text would not compare equal. It has to stay
// above kContract, which copies it into want_text while the file's globals are initialised in
// order of definition.
const std::string kLongText = [] {
  std::string text;
  for (int i = 0; text.size() < 100000; ++i) {
    text += "строка " + std::to_string(i) + " ₿ ";
  }
  return text;
}();

const ContractCase kContract[] = {
    {"absent key reads as defaults", [](PrefStore&) {}, "balance", 0, 0.0f, ""},
    {"float read as int gives 0, not the truncated amount",
     [](PrefStore& s) { s.WriteFloat("balance", 12.75f); }, "balance", 0, 12.75f, ""},
    {"int read as float gives 0.0", [](PrefStore& s) { s.WriteInt("balancedollars", 500); },
     "balancedollars", 500, 0.0f, ""},
    {"text that looks like a number is not a number",
     [](PrefStore& s) { s.WriteString("code", "1234567"); }, "code", 0, 0.0f, "1234567"},
    {"text replaces an int",
     [](PrefStore& s) {
       s.WriteInt("name", 7);
       s.WriteString("name", "Вася");
     },
     "name", 0, 0.0f, "Вася"},
    {"empty text replaces an int",
     [](PrefStore& s) {
       // The int read of 0 is what shows the replacement: if an empty text were taken for no
       // write, the 7 would still be there.
       s.WriteInt("name", 7);
       s.WriteString("name", "");
     },
     "name", 0, 0.0f, ""},
    {"float replaces a text",
     [](PrefStore& s) {
       s.WriteString("profit", "x");
       s.WriteFloat("profit", 0.001f);
     },
     "profit", 0, 0.001f, ""},
    {"int replaces a float in a later frame",
     [](PrefStore& s) {
       // The frame boundary puts the two writes in separate batches, so the type change has to
       // hold against a value already handed over, not just one still pending.
       s.WriteFloat("course", 1.5f);
       s.end_frame();
       s.WriteInt("course", 3);
     },
     "course", 3, 0.0f, ""},
    {"tutorial does not set Tutorial", [](PrefStore& s) { s.WriteInt("tutorial", 1); }, "Tutorial",
     0, 0.0f, ""},
    {"Tutorial and tutorial hold their own values",
     [](PrefStore& s) {
       // Both keys are written and the first is read: were case folded, the second write would
       // land on the same key and the read would give 2.
       s.WriteInt("Tutorial", 1);
       s.WriteInt("tutorial", 2);
     },
     "Tutorial", 1, 0.0f, ""},
    {"AlwaysOne does not set Alwaysone", [](PrefStore& s) { s.WriteInt("AlwaysOne", 1); },
     "Alwaysone", 0, 0.0f, ""},
    {"Unicode text",
     [](PrefStore& s) { s.WriteString("company_name", "Đ ₿ Майнинг 😀 中文"); },
     "company_name", 0, 0.0f, "Đ ₿ Майнинг 😀 中文"},
    {"text with an embedded NUL",
     [](PrefStore& s) { s.WriteString("name", std::string_view("a\0b", 3)); }, "name", 0, 0.0f,
     std::string("a\0b", 3)},
    {"long text", [](PrefStore& s) { s.WriteString("first", kLongText); }, "first", 0, 0.0f,
     kLongText},
    {"INT32_MIN", [](PrefStore& s) { s.WriteInt("debit_pc", INT32_MIN); }, "debit_pc", INT32_MIN,
     0.0f, ""},
    {"INT32_MAX", [](PrefStore& s) { s.WriteInt("capital", INT32_MAX); }, "capital", INT32_MAX,
     0.0f, ""},
    {"the last of many writes in one frame",
     [](PrefStore& s) {
       // The last pass has i = 999, so the value kept is 999 * 0.5 = 499.5, which a float holds
       // exactly.
       for (int i = 0; i < 1000; ++i) {
         s.WriteFloat("balance", static_cast<float>(i) * 0.5f);
       }
     },
     "balance", 0, 499.5f, ""},
    {"the last of several frames",
     [](PrefStore& s) {
       for (int frame = 1; frame <= 5; ++frame) {
         s.WriteInt("time", frame);
         s.end_frame();
       }
     },
     "time", 5, 0.0f, ""},
    // Floats must come back bit for bit: the game's sums are exact 32-bit arithmetic.
    {"0.1f", [](PrefStore& s) { s.WriteFloat("profitsec", 0.1f); }, "profitsec", 0, 0.1f, ""},
    {"negative zero", [](PrefStore& s) { s.WriteFloat("profitsec", -0.0f); }, "profitsec", 0, -0.0f,
     ""},
    {"smallest denormal",
     [](PrefStore& s) { s.WriteFloat("money_wn", std::numeric_limits<float>::denorm_min()); },
     "money_wn", 0, std::numeric_limits<float>::denorm_min(), ""},
    {"largest float",
     [](PrefStore& s) { s.WriteFloat("balance", std::numeric_limits<float>::max()); }, "balance", 0,
     std::numeric_limits<float>::max(), ""},
    {"infinity",
     [](PrefStore& s) { s.WriteFloat("balance", -std::numeric_limits<float>::infinity()); },
     "balance", 0, -std::numeric_limits<float>::infinity(), ""},
    {"NaN with a payload",
     [](PrefStore& s) { s.WriteFloat("balance", std::bit_cast<float>(0x7fc01234u)); }, "balance", 0,
     std::bit_cast<float>(0x7fc01234u), ""},
};

class PrefStoreContract : public ::testing::TestWithParam<Backing> {
 protected:
  // Opens the backing the parameter names. Both SQLite values open the same way; what sets them
  // apart is the reopening in the test body.
  std::unique_ptr<PrefStore> open_store(const std::filesystem::path& file) {
    if (GetParam() == Backing::kMemory) {
      return std::make_unique<PrefStore>();
    }
    std::string error;
    auto backend = SqliteStoreBackend::open(file, error);
    EXPECT_TRUE(backend) << error;
    return std::make_unique<PrefStore>(std::move(backend));
  }

  TempDir dir_;
};

TEST_P(PrefStoreContract, ReadsGiveTheLastWrittenValueOfTheReadType) {
  int n = 0;
  for (const ContractCase& c : kContract) {
    SCOPED_TRACE(c.name);
    // Cases share keys such as "balance", so each gets a file of its own: case0.db, case1.db and
    // so on. In one shared file a row left by an earlier case could answer a later read.
    const auto file = dir_.file("case" + std::to_string(n++) + ".db");
    auto store = open_store(file);
    c.write(*store);
    store->end_frame();
    if (GetParam() == Backing::kSqliteReopened) {
      // Closed before the file is opened again: a plain assignment would run open_store first,
      // while the old store still held the file.
      store.reset();
      store = open_store(file);
    }
    EXPECT_EQ(store->ReadInt(c.key), c.want_int);
    // Compared as bits, because == takes -0.0f for 0.0f and finds a NaN unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->ReadFloat(c.key)),
              std::bit_cast<std::uint32_t>(c.want_float))
        << store->ReadFloat(c.key) << " vs " << c.want_float;
    EXPECT_EQ(store->ReadString(c.key), c.want_text);
  }
}

INSTANTIATE_TEST_SUITE_P(Backings, PrefStoreContract,
                         ::testing::Values(Backing::kMemory, Backing::kSqlite,
                                           Backing::kSqliteReopened),
                         [](const ::testing::TestParamInfo<Backing>& backing) {
                           switch (backing.param) {
                             case Backing::kMemory:
                               return "Memory";
                             case Backing::kSqlite:
                               return "Sqlite";
                             case Backing::kSqliteReopened:
                               return "SqliteReopened";
                           }
                           return "Unknown";
                         });

// ---------------------------------------------------------------------------------------------
// What the store hands its backend.

struct Recording {
  std::vector<StoreWrite> rows_to_load;
  int loads = 0;
  std::vector<std::vector<StoreWrite>> commits;
  int flushes = 0;
};

// Notes its calls in a Recording it does not own. The store owns the backend and destroys it, so
// the notes must live outside to be readable after the store has closed.
class RecordingBackend : public StoreBackend {
 public:
  explicit RecordingBackend(Recording& recording) : recording_(recording) {}
  std::vector<StoreWrite> load_all() override {
    ++recording_.loads;
    return recording_.rows_to_load;
  }
  void commit(std::vector<StoreWrite> batch) override {
    recording_.commits.push_back(std::move(batch));
  }
  void flush() override { ++recording_.flushes; }
  std::string last_error() const override { return {}; }

 private:
  Recording& recording_;
};

class PrefStoreBatch : public ::testing::Test {
 protected:
  // Builds the store on first use, so a test can fill rows_to_load before the load happens. After
  // store_.reset() a further call would build a second store on the same recording.
  PrefStore& store() {
    if (!store_) {
      store_ = std::make_unique<PrefStore>(std::make_unique<RecordingBackend>(recording_));
    }
    return *store_;
  }

  // Declared before store_ so that it is destroyed after it: a store that closes with the fixture
  // still commits and flushes into this.
  Recording recording_;
  std::unique_ptr<PrefStore> store_;
};

TEST_F(PrefStoreBatch, LoadsThePersistedRowsOnce) {
  recording_.rows_to_load = {{"balance", 2.5f}, {"name", std::string("Вася")}, {"pc3", 1}};
  EXPECT_EQ(store().ReadFloat("balance"), 2.5f);
  EXPECT_EQ(store().ReadString("name"), "Вася");
  EXPECT_EQ(store().ReadInt("pc3"), 1);
  EXPECT_EQ(recording_.loads, 1);
  EXPECT_TRUE(recording_.commits.empty()) << "loading is not a write";
}

TEST_F(PrefStoreBatch, AFrameCommitsOneEntryPerKeyWithTheLastValue) {
  store().WriteInt("balancedollars", 1);
  store().WriteFloat("balance", 1.0f);
  store().WriteInt("balancedollars", 2);
  store().WriteString("balancedollars", "three");
  store().WriteFloat("balance", 4.0f);
  EXPECT_EQ(store().pending_writes(), 2u);

  store().end_frame();
  ASSERT_EQ(recording_.commits.size(), 1u);
  const auto& batch = recording_.commits[0];
  ASSERT_EQ(batch.size(), 2u);
  // Entries stand in the order their keys were first written; the later text takes over the place
  // of the int.
  EXPECT_EQ(batch[0].key, "balancedollars");
  EXPECT_EQ(batch[0].value, StoreValue(std::string("three")));
  EXPECT_EQ(batch[1].key, "balance");
  EXPECT_EQ(batch[1].value, StoreValue(4.0f));
  EXPECT_EQ(store().pending_writes(), 0u);
}

TEST_F(PrefStoreBatch, EachFrameGetsItsOwnBatchAndAnEmptyFrameNone) {
  store().WriteInt("time", 1);
  store().end_frame();
  // Nothing was written since the last call, so this one must hand over no batch at all, not an
  // empty one.
  store().end_frame();
  store().WriteInt("time", 2);
  store().end_frame();
  ASSERT_EQ(recording_.commits.size(), 2u);
  EXPECT_EQ(recording_.commits[1].size(), 1u);
  EXPECT_EQ(recording_.commits[1][0].value, StoreValue(2));
  EXPECT_EQ(recording_.flushes, 0) << "end_frame must not wait for the disk";
}

TEST_F(PrefStoreBatch, FlushCommitsTheOpenFrameThenWaits) {
  store().WriteInt("code", 1234567);
  store().flush();
  ASSERT_EQ(recording_.commits.size(), 1u);
  EXPECT_EQ(recording_.flushes, 1);
}

TEST_F(PrefStoreBatch, ClosingCommitsTheOpenFrame) {
  store().WriteInt("code", 1234567);
  store_.reset();
  ASSERT_EQ(recording_.commits.size(), 1u);
  EXPECT_EQ(recording_.commits[0][0].key, "code");
  EXPECT_EQ(recording_.flushes, 1);
}

TEST(PrefStoreReads, NeverAllocate) {
  PrefStore store;
  // Longer than any small-string buffer, so a lookup that built a std::string would allocate.
  store.WriteInt("Mother_Board_Upgrade_PC12_Cost", 4200);
  store.WriteFloat("profit_information_long_key_name", 1.5f);
  store.WriteString("Friend_Status_5_with_a_long_key", "a text long enough to live on the heap");

  test::start_counting_allocations();
  // The results are summed so that the reads have a use and one number checks them all. The last
  // two reads add 0: an int read of a text, and a key that is absent.
  std::int64_t sink = store.ReadInt("Mother_Board_Upgrade_PC12_Cost");
  sink += static_cast<std::int64_t>(store.ReadFloat("profit_information_long_key_name"));
  sink += static_cast<std::int64_t>(store.ReadString("Friend_Status_5_with_a_long_key").size());
  sink += store.ReadInt("Friend_Status_5_with_a_long_key");  // another type
  sink += static_cast<std::int64_t>(store.ReadString("a_key_that_was_never_written_at_all").size());
  const int allocations = test::stop_counting_allocations();

  EXPECT_EQ(allocations, 0);
  // 1.5f is cut to 1 and the text is 38 bytes long, which makes 4239.
  EXPECT_EQ(sink, 4200 + 1 + 38);
}

}  // namespace
}  // namespace homerig
