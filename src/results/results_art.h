#pragma once
// Pictures the results screens show: the winner's cup, the medals, the glow behind the cup, and the
// players' pictures (the computer's robot, the guest and the dummy opponents' avatars). They belong to the
// app's shared picture set; these painters stand in for any of them that set does not provide.
namespace zx {

void registerResultsArt();

}  // namespace zx
