// One owner for every handle the program gets from the system (a descriptor, a Win32 handle, a
// GDI object, an image list): freed when its owner goes out of scope, so that no path out of a
// function (an early return, a run-time error) leaks one. Owners declared in the order their
// handles were made unwind in the order the calls need: the last made is freed first.
#pragma once

#include <utility>

namespace lumaveil {

// `Traits` says what the handle is and how it goes:
//   using Handle = ...;                  the handle's type
//   static constexpr Handle kNone;       what an owner of nothing holds
//   static bool IsValid(Handle);         false for kNone and what a failed call gives
//   static void Free(Handle);            called once for each valid handle
template <typename Traits>
class OwnedHandle {
 public:
  using Handle = typename Traits::Handle;

  OwnedHandle() = default;
  // Takes over `handle`; what a failed call gives owns nothing.
  explicit OwnedHandle(Handle handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::kNone)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, Traits::kNone);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }

  // Frees the handle now.
  void Reset() {
    if (Traits::IsValid(handle_)) Traits::Free(handle_);
    handle_ = Traits::kNone;
  }

 private:
  Handle handle_ = Traits::kNone;
};

// The traits of a handle that a failed call gives as 0 (or null), freed by `free`.
template <typename HandleType, auto free>
struct ZeroMeansNone {
  using Handle = HandleType;
  static constexpr Handle kNone{};
  static bool IsValid(Handle handle) { return handle != kNone; }
  static void Free(Handle handle) { free(handle); }
};

}  // namespace lumaveil
