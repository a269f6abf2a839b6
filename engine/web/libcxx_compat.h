#pragma once
// What the browser build's standard library (LLVM 14's libc++) lacks of C++20 and the game
// uses; force-included into every file of that build only.
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
