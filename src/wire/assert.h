#pragma once
// Checks for programmer mistakes: a broken assumption of the code itself, never bad input. They are
// on in every build (the tests run an optimised build, where a plain assert would be off): a
// failed check prints where and why, and stops the program.

#include <string_view>

namespace homerig {

[[noreturn]] void assertion_failed(std::string_view condition, std::string_view message,
                                   const char* file, int line);

}  // namespace homerig

#define HOMERIG_ASSERT(condition, message)                                                  \
  do {                                                                                      \
    if (!(condition)) ::homerig::assertion_failed(#condition, message, __FILE__, __LINE__); \
  } while (false)
