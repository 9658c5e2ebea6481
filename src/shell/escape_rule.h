#pragma once
// What the escape key (the phone's back button) does: it closes the topmost open layer (a dialog, the
// mode panel, an online page: anything dimming or covering the whole window) through that layer's own
// close or back button; a layer without one (a loading screen) keeps the key. Only with no layer open
// does it go back: in a game that asks before leaving, to that question; anywhere else it quits the app.
#include <vector>

namespace zx {

class GameObject;
class World;
namespace ui {
class Button;
}

// An open layer, as the rule sees it: whether it has a way to close it.
struct EscapeLayer {
  bool closable = false;
};

enum class EscapeAction { CloseLayer, Nothing, Back, Quit };

struct EscapeDecision {
  EscapeAction action = EscapeAction::Quit;
  int layer = -1;  // for CloseLayer: the index of the layer to close
};

// `open` lists the open layers in draw order (the last one is on top); `sceneHasBack`: the scene has a
// back action of its own (a game's "Leave this game?").
EscapeDecision decideEscape(const std::vector<EscapeLayer>& open, bool sceneHasBack);

// The open layers of a world in draw order, each with the button that closes it (nullptr: none). A layer
// is an active object that covers the whole window and takes presses, or one marked ClosesOnEscape (a
// page of the menu); its closing button is the one a ClosesOnEscape on it names, else the first active,
// usable button inside it whose name starts with "Close" or "OnBack".
struct OpenLayer {
  GameObject* layer = nullptr;
  ui::Button* close = nullptr;
};
std::vector<OpenLayer> openLayers(World& world);

}  // namespace zx
