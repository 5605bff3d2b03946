// A shared library loaded from one exact file: LoadLibraryW / GetProcAddress /
// FreeLibrary on Windows, dlopen / dlsym / dlclose elsewhere.
#pragma once

#include <cstring>
#include <filesystem>

namespace zem {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Unloads what was loaded, then loads the file at `path`. A relative path is
  // made absolute against the working folder first, so the system's library
  // search order never picks another file of the same name. False, with
  // nothing loaded, when the file cannot be loaded.
  bool Open(const std::filesystem::path& path);
  // Unloads the library; every address taken from it becomes invalid.
  void Close();
  bool loaded() const { return handle_ != nullptr; }

  // Address of the exported function or data object `name`; null when the
  // library has no such export or nothing is loaded.
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
};

// Turns an address from Symbol into a function pointer type.
template <class Fn>
Fn FunctionFromSymbol(void* address) {
  static_assert(sizeof(Fn) == sizeof(void*), "function and data pointers have one size");
  Fn fn;
  std::memcpy(&fn, &address, sizeof fn);
  return fn;
}

}  // namespace zem
