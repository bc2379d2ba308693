#pragma once
// A storage that breaks down at its Nth call: it wraps a real one and counts every transact, every
// StorageTx call and every commit; from the Nth on it behaves as a database failure does (see
// StorageTx): calls return empty results without reaching the real storage, the real transaction
// is rolled back, and transact reports an error.

#include <functional>
#include <string>
#include <system_error>

#include "storage/forwarding_tx.h"
#include "storage/storage.h"

namespace homerig {

class FailingStorage final : public Storage {
 public:
  // fail_from: the number of the first call that fails, counting from 1. inner must outlive this.
  FailingStorage(Storage& inner, int fail_from) : inner_(inner), fail_from_(fail_from) {}

  // Defined below FailingTx, because its body needs that class complete.
  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override;
  // Counted as one call each, like transact.
  std::error_code check_health() override {
    // The call is counted before the choice is made, and when it fails the real storage is not
    // asked.
    return fails_now() ? std::make_error_code(std::errc::io_error) : inner_.check_health();
  }
  std::error_code backup(const std::string& destination) override {
    return fails_now() ? std::make_error_code(std::errc::io_error) : inner_.backup(destination);
  }

  // The real storage's message when it failed; this one's own when it made the failure.
  std::string failure_detail() const override {
    return calls_ >= fail_from_ ? "made to fail at call " + std::to_string(fail_from_)
                                : inner_.failure_detail();
  }

  // Calls counted so far; below fail_from when none failed.
  int calls() const { return calls_; }

  // Counts one call; true when it is to fail.
  bool fails_now() { return ++calls_ >= fail_from_; }

 private:
  Storage& inner_;
  const int fail_from_;
  // Raised before it is compared, so the first call is number 1, and a fail_from of 1 fails
  // everything.
  int calls_ = 0;
};

class FailingTx final : public ForwardingTx {
 public:
  FailingTx(StorageTx& inner, FailingStorage& owner) : ForwardingTx(inner), owner_(owner) {}

  // The calls themselves give the body no error, so transact asks here once the body has returned.
  bool failed() const { return failed_; }

 private:
  bool pass(Access) override {
    if (failed_ || owner_.fails_now()) failed_ = true;
    return !failed_;
  }

  FailingStorage& owner_;
  // Never cleared, so one failure dooms the whole transaction.
  bool failed_ = false;
};

// inline, since a definition in a header included by several sources would otherwise clash at link
// time.
inline std::error_code FailingStorage::transact(TxMode mode,
                                                const std::function<bool(StorageTx&)>& body) {
  const auto failure = std::make_error_code(std::errc::io_error);
  // The body does not run at all in this case.
  if (fails_now()) return failure;  // as a database that cannot begin
  // Kept outside the lambda because the FailingTx is gone by the time the result is reported.
  bool failed = false;
  const auto error = inner_.transact(mode, [&](StorageTx& tx) {
    FailingTx failing(tx, *this);
    const bool keep = body(failing);
    failed = failing.failed();
    // A body that worked on with empty results may still return true, so failed outranks keep. A
    // body that chose to roll back has no commit to count, and ends without an error.
    if (failed || !keep) return false;
    failed = fails_now();  // the commit
    // Returning false for a failed commit makes the real storage roll back everything the body
    // wrote.
    return !failed;
  });
  // The real storage saw only a body that declined to commit, which is no error to it, so the
  // simulated failure has to be added here. A real error goes first.
  if (error) return error;
  return failed ? failure : std::error_code();
}

}  // namespace homerig
