/*
 * Logs each guarded call in the armed plan and picks its outcome from its number and kind.
 */
#include "editfile/fault_seam.h"

namespace zem {

const char* NameOf(FaultCall call) {
  switch (call) {
    case FaultCall::OpenForRead: return "open for reading";
    case FaultCall::Read: return "read";
    case FaultCall::Create: return "create";
    case FaultCall::Write: return "write";
    case FaultCall::Sync: return "sync";
    case FaultCall::Close: return "close";
    case FaultCall::Rename: return "rename";
    case FaultCall::Encrypt: return "encrypt";
    case FaultCall::VerifyDecrypt: return "decrypt back";
  }
  return "?";
}

namespace fault_seam_detail {

FaultPlan* armed = nullptr;

FaultAction Hit(FaultPlan& plan, FaultCall call) {
  plan.calls.push_back(call);
  if (call == FaultCall::Write && plan.disk_full) return FaultAction::Fail;
  // The call is already pushed, so the size is its 1-based number and a fail_at of 0 never
  // matches.
  if (plan.calls.size() != plan.fail_at) return FaultAction::None;
  if (call != FaultCall::Write) return FaultAction::Fail;
  // If call 4 is a write and fail_at is 4, it is cut short and the next write fails above.
  plan.disk_full = true;
  return FaultAction::Short;
}

}  // namespace fault_seam_detail
}  // namespace zem
