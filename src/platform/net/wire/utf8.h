#pragma once
// UTF-8 as both ends of the room service take it: names travel as UTF-8 without overlong forms,
// surrogates or values beyond Unicode.
#include <string_view>

namespace zx::wire {

bool validUtf8(std::string_view s);

}  // namespace zx::wire
