// A seam under the calls a save makes to the file system and to the crypter
// library, for tests: an armed plan counts every such call and makes the N-th
// one fail, so that a test can walk a save through each way it can break.
// Nothing is armed in the program; unarmed, each call site costs one load of
// a null pointer. Not thread-safe: saves run on one thread.
#pragma once

#include <cstdint>
#include <vector>

namespace zem {

enum class FaultCall : uint8_t {
  OpenForRead,  // opening a file to read it (the old file, for its backup copy)
  Read,         // reading it
  Create,       // creating the temporary file
  Write,        // writing to it
  Sync,         // flushing it to the disk (fsync, FlushFileBuffers)
  Close,        // closing it
  Rename,       // putting it in the target's place
  Encrypt,      // the crypter library's encrypt
  VerifyDecrypt,  // decrypting the encrypted bytes back, before they are written
};

const char* NameOf(FaultCall call);

// What the call site does.
enum class FaultAction : uint8_t {
  None,   // the call goes ahead
  Fail,   // the call fails (with the error that site reports)
  Short,  // a write stores only part of the bytes (the disk has just filled up)
};

struct FaultPlan {
  uint32_t fail_at = 0;  // the 1-based number of the call that fails; 0: none does
  // Every call seen, in order (the failing one included).
  std::vector<FaultCall> calls;
  // Set once a write has failed: the disk is full, and every later write
  // fails (after the failing one itself stored part of its bytes).
  bool disk_full = false;
};

namespace fault_seam_detail {
extern FaultPlan* armed;
FaultAction Hit(FaultPlan& plan, FaultCall call);
}  // namespace fault_seam_detail

// Called by each guarded site just before the real call.
inline FaultAction FaultAt(FaultCall call) {
  FaultPlan* plan = fault_seam_detail::armed;
  return plan == nullptr ? FaultAction::None : fault_seam_detail::Hit(*plan, call);
}

// Arms `plan` for its lifetime (tests only).
class ArmedFaults {
 public:
  explicit ArmedFaults(FaultPlan& plan) { fault_seam_detail::armed = &plan; }
  ~ArmedFaults() { fault_seam_detail::armed = nullptr; }
  ArmedFaults(const ArmedFaults&) = delete;
  ArmedFaults& operator=(const ArmedFaults&) = delete;
};

}  // namespace zem
