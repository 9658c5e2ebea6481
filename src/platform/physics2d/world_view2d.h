#pragma once
// Drawing a 2D game world with the app's renderer, in the window and headless alike.
//
//  - Camera2D: an orthographic camera at its object's world position; `orthographicSize` world units
//    from the centre of the view to its top edge. It converts between world points, viewport points
//    ((0, 0) bottom-left, (1, 1) top-right of the view) and the UI's reference pixels.
//  - Drawable2D: anything the view draws (Sprite2D, or a game's own effects), ordered by sortingOrder and
//    then by hierarchy order; drawn only while enabled and active.
//  - Sprite2D: a named picture (picture_library.h) of `size` world units centred on its object, turned
//    and scaled with it.
//  - WorldView2D: a UI graphic (usually a full-screen object of a canvas below the game's UI canvas) that
//    draws every Drawable2D of the app's world roots (objects under a Canvas are UI, not world) through
//    the first active Camera2D, into its own rectangle.
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace zx {
class AppCore;
class Renderer;
}  // namespace zx

namespace zx::physics2d {

class Camera2D : public Component {
 public:
  float orthographicSize = 5;
  // Added to the camera's position when drawing and converting (screen shake).
  Vec2 shakeOffset{0, 0};
  // The view's rectangle in reference pixels (the whole reference screen unless a view sets it).
  RectF viewRect{0, 0, 1080, 1920};

  // The first active camera of the app's world (nullptr: none).
  static Camera2D* main(AppCore& app);

  Vec2 center() const;
  float halfWidth() const { return orthographicSize * viewRect.w / viewRect.h; }
  Vec2 worldToViewport(Vec2 world) const;
  Vec2 viewportToWorld(Vec2 viewport) const;
  Vec2 worldToReference(Vec2 world) const;
  Vec2 referenceToWorld(Vec2 reference) const;
  float referencePixelsPerUnit() const { return viewRect.h / (2 * orthographicSize); }
};

struct WorldDrawContext {
  Renderer& renderer;
  const ui::DrawContext& ui;
  const Camera2D& camera;
  Vec2 toScreen(Vec2 world) const;
  float toScreenLength(float worldLength) const;
};

class Drawable2D : public Component {
 public:
  int sortingOrder = 0;
  virtual void draw2D(const WorldDrawContext& ctx) = 0;
};

class Sprite2D : public Drawable2D {
 public:
  std::string sprite;
  Vec2 size{1, 1};  // world units, before the object's scale
  Color color{255, 255, 255, 255};
  void draw2D(const WorldDrawContext& ctx) override;
};

class WorldView2D : public ui::Graphic {
 public:
  WorldView2D() { raycastTarget = false; }
  void draw(ui::DrawContext& ctx) override;
};

}  // namespace zx::physics2d
