#pragma once
// The knife game's own sounds (registered while the program starts): the knife biting into wood, the clang
// of a knife on a knife, the target breaking apart and the swish of a throw.
namespace zx::knife {
void registerKnifeSounds();
}
