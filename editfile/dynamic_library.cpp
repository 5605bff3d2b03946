/*
 * Holds at most one operating-system library handle, with null meaning nothing is loaded; opening,
 * moving and destruction all keep to that state, so a handle has one owner.
 */
#include "editfile/dynamic_library.h"

#include <system_error>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zem {

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  // A self-move would otherwise unload the library this object still holds.
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

bool DynamicLibrary::Open(const std::filesystem::path& path) {
  Close();
  std::error_code ec;
  std::filesystem::path full = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
  if (ec || full.empty()) return false;
  // On Windows this turns forward slashes into the backslashes LoadLibraryW needs.
  full.make_preferred();
#if defined(_WIN32)
  handle_ = reinterpret_cast<void*>(LoadLibraryW(full.c_str()));
#else
  // RTLD_NOW binds undefined functions here, so an unresolved one fails Open rather than a later
  // call.
  handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  return handle_ != nullptr;
}

void DynamicLibrary::Close() {
  if (handle_ == nullptr) return;
#if defined(_WIN32)
  FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
  // Lets Close run again, as from the destructor, without a second release.
  handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
#if defined(_WIN32)
  const FARPROC proc = GetProcAddress(reinterpret_cast<HMODULE>(handle_), name);
  void* address;
  static_assert(sizeof proc == sizeof address);
  std::memcpy(&address, &proc, sizeof address);
  return address;
#else
  return dlsym(handle_, name);
#endif
}

}  // namespace zem
