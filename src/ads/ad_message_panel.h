#pragma once
// The advertising objects' message panel: a toast over the screen for "Please connect your internet!"
// and "Sorry, No Ads Available!". The panel's first child is the text label the messages go into.
namespace zx {

class App;
class GameObject;

// A panel named "internetPanel" on a canvas of its own above the screen (under full-screen adverts),
// hidden until a message is shown.
GameObject* buildAdMessagePanel(App& app);

}  // namespace zx
