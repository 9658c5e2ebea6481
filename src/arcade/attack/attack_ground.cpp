/*
 * Builds the strip of tiles the game is played on and sends obstacles and items across it.
 * GroundManager lays two rows outwards from a first tile, below their final height, and then
 * raises them; only after that does ObstaclesManager start generating. Both managers react to
 * score or camera swings through latches that hold off repeats, and MoverBase moves and removes
 * what was generated. AttackState carries game over and the end of the camera's turn between them.
 */
#include "arcade/attack/attack_ground.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "arcade/attack/attack_keepers.h"
#include "arcade/attack/attack_player.h"
#include "arcade/attack/attack_rules.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/physics3d/physics3d.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/scene_view.h"
#include "platform/render3d/spatial.h"

namespace zx {

using namespace render3d;
using physics3d::Collider3D;

namespace {

// Tiles are one unit long in z, so neighbours sit at whole steps; the mesh is 0.94 long, which
// leaves a thin gap between them.
constexpr Vec3 kTileScale{2.4f, 0.4f, 1.0f};

MeshPtr tileMesh(bool dark) {
  // Each mesh is built on first use and then shared by all tiles of its shade.
  static const MeshPtr light = meshes::box({1, 1, 0.94f}, Color::hex(0xF3EDFF));
  static const MeshPtr deep = meshes::box({1, 1, 0.94f}, Color::hex(0xCDBDF5));
  return dark ? deep : light;
}

}  // namespace

AttackState& attackState(App& app) { return app.state<AttackState>(); }

// ---- tiles ------------------------------------------------------------------------------------------------

void TileAnimator::Play(const std::string& clip) {
  clip_ = clip;
  elapsed_ = 0;
}

void TileAnimator::update() {
  if (clip_.empty()) return;
  elapsed_ += float(app().time().deltaTime());
  float t = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
  // Any clip other than "ScaleSmaller" grows the tile from nothing to fullScale.
  float k = clip_ == "ScaleSmaller" ? 1 - t : t;
  transform().localScale = fullScale * k;
  if (t >= 1) {
    // The name is copied and clip_ cleared before the callback, so a clip started from within the
    // callback would not be wiped.
    std::string ended = clip_;
    clip_.clear();
    if (auto* g = gameObject().getComponent<GroundController>()) g->OnAnimationEnd(ended);
  }
}

void GroundController::OnAnimationEnd(const std::string& clip) {
  if (clip != "ScaleSmaller") return;
  // Only the renderer is switched off; the tile object remains, so ScaleGroundBigger can bring it
  // back.
  if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
}

// ---- the ground -------------------------------------------------------------------------------------------

GameObject* GroundManager::makeTile(Vec3 at) {
  GameObject* tile = world().create("Ground", parentObject.get());
  tile->transform().localPosition = at;
  tile->transform().localScale = kTileScale;
  int index = int(std::lround(at.z));
  // Comparing with zero also works on the negative side: z = -3 gives -3 % 2 = -1, which is dark
  // like z = 3.
  tile->addComponent<MeshRenderer>(tileMesh(index % 2 != 0))->shininess = 0.15f;
  Collider3D::box(tile, {1, 1, 1});
  tile->addComponent<GroundController>();
  tile->addComponent<TileAnimator>()->fullScale = kTileScale;
  return tile;
}

void GroundManager::start() {
  GameObject* first = firstGround.get();
  if (!first) return;
  Vec3 p = first->transform().localPosition;
  float length = first->transform().localScale.z;
  // The rows start 10 units low, the same 10 that MoveGround adds back. With the first tile at the
  // origin and a length of 1, the forward row begins at (0, -10, 1).
  firstForwardPosition = p + Vec3{0, 0, length} + Vec3{0, -10, 0};
  firstBackPosition = p + Vec3{0, 0, -length} + Vec3{0, -10, 0};
  startRoutine(RandomGroundOnForward());
  startRoutine(RandomGroundOnBack());
}

Routine GroundManager::RandomGroundOnForward() {
  finishedRandomGround = false;
  Vec3 at = firstForwardPosition;
  for (int i = 0; i < numberOfGround; ++i) {
    GameObject* tile = makeTile(at);
    listGroundForWard.push_back(Ref<GameObject>(tile));
    at = at + Vec3{0, 0, tile->transform().localScale.z};
    co_await waitSeconds(0.1);
  }
  // Set one wait after the last tile. The back row has no flag of its own: it runs with the same
  // count and wait, so its last tile is laid by then too. Keep the two loops in step.
  finishedRandomGround = true;
}

Routine GroundManager::RandomGroundOnBack() {
  Vec3 at = firstBackPosition;
  for (int i = 0; i < numberOfGround; ++i) {
    GameObject* tile = makeTile(at);
    listGroundBack.push_back(Ref<GameObject>(tile));
    at = at - Vec3{0, 0, tile->transform().localScale.z};
    co_await waitSeconds(0.1);
  }
}

Routine GroundManager::MoveGround(Ref<GameObject> ground) {
  GameObject* g = ground.get();
  if (!g) co_return;
  Vec3 from = g->transform().localPosition, to = from + Vec3{0, 10, 0};
  float elapsed = 0;
  while (elapsed < timeToMove) {
    // The tile may be destroyed between frames, so the reference is resolved again after each wait
    // before it is used.
    if (!(g = ground.get())) co_return;
    float k = elapsed / timeToMove;
    g->transform().localPosition = from + (to - from) * k;
    elapsed += float(app().time().deltaTime());
    co_await nextFrame();
  }
  // The loop ends without a step at exactly k = 1, so the final height is set outright.
  if ((g = ground.get())) g->transform().localPosition = to;
  // The first tile to arrive sets this, and it is what lets ObstaclesManager::Generate begin.
  finishMoveGround = true;
}

Routine GroundManager::ScaleGroundSmaller(Ref<GameObject> ground, float time) {
  co_await waitSeconds(time);
  if (GameObject* g = ground.get())
    if (auto* a = g->getComponent<TileAnimator>()) a->Play("ScaleSmaller");
}

Routine GroundManager::ScaleGroundBigger(Ref<GameObject> ground, float time) {
  co_await waitSeconds(time);
  if (GameObject* g = ground.get()) {
    // The renderer was switched off when the tile finished shrinking, so it must come back on or
    // the growth would be unseen.
    if (auto* mesh = g->getComponent<MeshRenderer>()) mesh->setEnabled(true);
    if (auto* a = g->getComponent<TileAnimator>()) a->Play("ScaleBigger");
  }
}

Routine GroundManager::WaitAndEnableCheck() {
  // For these 3 seconds neither a score milestone nor a camera swing can touch the end tiles
  // again.
  co_await waitSeconds(3);
  enableCheck = true;
}

void GroundManager::endTiles(bool grow) {
  for (auto* list : {&listGroundForWard, &listGroundBack}) {
    if (list->empty()) continue;
    // Only the outermost tile of each row is scaled, and it stays in the list, so a later call
    // with grow set finds the same tile.
    Ref<GameObject> last = list->back();
    if (!last) continue;
    if (grow) startRoutine(ScaleGroundBigger(last, 0));
    else if (auto* a = last->getComponent<TileAnimator>()) a->Play("ScaleSmaller");
  }
}

void GroundManager::update() {
  AttackState& s = attackState(app());
  if (finishedRandomGround && !stopMoveGround) {
    // A one-time latch: without it, every frame would start new moves and lift the tiles another
    // 10 units.
    stopMoveGround = true;
    for (auto* list : {&listGroundForWard, &listGroundBack})
      for (auto& tile : *list) startRoutine(MoveGround(tile));
    if (SoundManager* sound = SoundManager::Instance(app())) sound->PlaySound(sound->createGround);
  }
  ScoreManager_TA* score = ScoreManager_TA::Instance(app());
  UIManager_TA* ui = UIManager.get();
  // The score can rest on a milestone for many frames; enableCheck makes that one shrink rather
  // than one per frame.
  if (score && ui && attack::atMilestone(score->Score, ui->scoreToScaleGround) && enableCheck && !s.gameOver) {
    enableCheck = false;
    if (SoundManager* sound = SoundManager::Instance(app())) sound->PlaySound(sound->scaleGround);
    endTiles(false);
    startRoutine(WaitAndEnableCheck());
  }
  CameraController_TA* camera = cameraController.get();
  if (camera && camera->startToRotateCamera && enableCheck) {
    enableCheck = false;
    endTiles(true);
    startRoutine(WaitAndEnableCheck());
  }
  if (s.gameOver && !finishedScaleGroundWhenGameOver) {
    // Latched so the collapse is started once, though gameOver stays set.
    finishedScaleGroundWhenGameOver = true;
    if (GameObject* middle = firstGround.get())
      if (auto* a = middle->getComponent<TileAnimator>()) a->Play("ScaleSmaller");
    for (auto* list : {&listGroundForWard, &listGroundBack}) {
      auto copy = ListCopyOf(*list);
      // Tiles vanish from the middle outwards: index 0 has no delay, index 3 waits three times
      // timeToDestroyGround.
      for (size_t i = 0; i < copy.size(); ++i) startRoutine(ScaleGroundSmaller(copy[i], timeToDestroyGround * float(i)));
    }
    // Each routine holds its own reference, so the lists can be emptied now; endTiles then finds
    // nothing to scale during the collapse.
    listGroundForWard.clear();
    listGroundBack.clear();
  }
}

// ---- obstacles and items ----------------------------------------------------------------------------------

namespace {

MeshPtr spikeMesh() {
  static const MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>();
    m->append(*meshes::sphere(0.38f, 12, 18, Color::hex(0xFF5A5F)));
    MeshPtr spike = meshes::cylinder(0.09f, 0.5f, 6, Color::hex(0xE8ECF5));
    // Eight spikes stand 45 degrees apart around z. The turn is applied before the shift, so each
    // one moves 0.42 out along its own direction.
    for (int k = 0; k < 8; ++k) {
      glm::mat4 t = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f * float(k)), glm::vec3(0, 0, 1));
      t = glm::translate(t, glm::vec3(0, 0.42f, 0));
      m->append(*spike, t);
    }
    // Angles of 90 and 270 degrees about x add one spike towards +z and one towards -z.
    for (int k = 0; k < 2; ++k) {
      glm::mat4 t = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f + 180.0f * float(k)), glm::vec3(1, 0, 0));
      m->append(*spike, glm::translate(t, glm::vec3(0, 0.42f, 0)));
    }
    return m;
  }();
  return mesh;
}

MeshPtr obstacleMesh(int kind) {
  static const MeshPtr block = meshes::box({0.8f, 0.8f, 0.8f}, Color::hex(0x8A4DFF));
  static const MeshPtr pillar = meshes::cylinder(0.35f, 1.1f, 20, Color::hex(0x36C5F0));
  return kind == 0 ? spikeMesh() : kind == 1 ? block : pillar;
}

MeshPtr coinMesh() {
  static const MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>();
    // The cylinder stands along y; the quarter turn makes the coin's flat faces look along z.
    m->append(*meshes::cylinder(0.28f, 0.08f, 24, Color::hex(0xFFC23D)),
              glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    return m;
  }();
  return mesh;
}

class Spin : public Component {
 public:
  float speed = 180;
  void update() override {
    // The remainder keeps the angle's sign, so a negative speed runs from 0 down towards -360 and
    // wraps there.
    transform().localEulerAngles.y = std::fmod(transform().localEulerAngles.y + speed * float(app().time().deltaTime()), 360.0f);
  }
};

}  // namespace

void ObstaclesManager::start() {
  Vec3 origin = obstaclesManager ? obstaclesManager->transform().localPosition : Vec3{};
  listPosition.clear();
  // One lane is made per offset, spread along z from the manager object's position; 5 stands in
  // for the tile count when there is no ground manager.
  for (float off : attack::laneOffsets(groundManager ? groundManager->numberOfGround : 5))
    listPosition.push_back(origin + Vec3{0, 0, off});
  startRoutine(Generate());
}

GameObject* ObstaclesManager::makeObstacle(int kind, Vec3 at) {
  GameObject* o = world().create("Obstacle", obstaclesManager.get());
  o->setTag("Obstacle");
  // The pillar is 1.1 high, so it is raised by 0.2: its base is then 0.35 below the centre line,
  // close to the block's 0.4.
  spatial::setWorldPosition(*o, {at.x, at.y + (kind == 2 ? 0.2f : 0.0f), at.z});
  auto* view = o->addComponent<MeshRenderer>(obstacleMesh(kind));
  view->shininess = 0.4f;
  if (kind == 0) o->addComponent<Spin>()->speed = -240;
  // This is half the box's width, so the spiked ball gets a 0.9 cube and the block a 0.8 cube; the
  // pillar keeps 0.8 across but is 1.1 high.
  float r = kind == 0 ? 0.45f : 0.4f;
  Collider3D::box(o, {2 * r, kind == 2 ? 1.1f : 2 * r, 2 * r}, {0, 0, 0}, true);
  auto* m = o->addComponent<ObstacleController>();
  // MoverBase::update takes its speed through this reference and does nothing while it is empty.
  m->temp = Ref<ObstaclesManager>(this);
  return o;
}

GameObject* ObstaclesManager::makeItem(Vec3 at) {
  GameObject* o = world().create("Item");
  o->setTag("Item");
  o->transform().localPosition = at;
  o->addComponent<MeshRenderer>(coinMesh())->shininess = 0.9f;
  o->addComponent<Spin>();
  Collider3D::sphere(o, 0.3f, true);
  auto* m = o->addComponent<ItemController>();
  m->temp = Ref<ObstaclesManager>(this);
  return o;
}

Routine ObstaclesManager::Generate() {
  co_await waitSeconds(timeToWaitToCreateObstacle);
  for (;;) {
    GroundManager* ground = groundManager.get();
    CameraController_TA* camera = cameraController.get();
    // Checked anew each round, so generation pauses while the camera turns and after game over,
    // and resumes by itself.
    bool ready = ground && ground->finishMoveGround && !attackState(app()).gameOver && !(camera && camera->startToRotateCamera);
    if (!ready || listPosition.empty()) {
      // The loop has no end, so it must yield here or it would never give the frame back.
      co_await nextFrame();
      continue;
    }
    Random& random = app().random();
    int a = random.range(0, obstacleKinds);
    int b = random.range(0, int(listPosition.size()));
    float r = random.value();
    if (r <= itemFrequency) {
      // The obstacle's lane b is passed in along with the lane count, so the item's lane is chosen
      // with the obstacle in mind.
      int c = attack::itemLane(b, int(listPosition.size()), [&random](int n) { return random.range(0, n); });
      makeItem(listPosition[size_t(c)]);
    }
    makeObstacle(a, listPosition[size_t(b)]);
    co_await waitSeconds(timeToWaitToCreateObstacle);
    co_await nextFrame();
  }
}

void ObstaclesManager::update() {
  CameraController_TA* camera = cameraController.get();
  if (camera && camera->startToRotateCamera && enableCheck) {
    // The camera flag can stay up for several frames; the latch applies the speed-up once and
    // opens again after 1.5 seconds.
    enableCheck = false;
    timeToWaitToCreateObstacle = attack::intervalAfterSwing(timeToWaitToCreateObstacle, timeDecreaseWhenCameraRotate);
    speedItemMoving += speedItemMovingIncrease;
    speedObstacleMoving += speedObstacleMovingIncrease;
    invoke([this] { enableCheck = true; }, 1.5);
  }
}

void MoverBase::update() {
  ObstaclesManager* m = temp.get();
  AttackState& s = attackState(app());
  if (!m) return;
  if (s.isCameraRotateFinish) {
    float v = speed(*m) * float(app().time().deltaTime());
    transform().localPosition = transform().localPosition + dir * v;
  }
  // Set after this frame's move, so it takes effect from the next one: 20 units per second is
  // about 0.33 units per frame at 60 frames per second.
  if (s.gameOver) speed(*m) = 20;
  // Anything still on its way is removed while the camera turns, so the strip is empty when play
  // goes on.
  if (!s.isCameraRotateFinish) {
    world().destroy(&gameObject());
    return;
  }
  // Gone once it has been in sight and has left it (or has gone far past the strip).
  glm::vec3 p = spatial::worldPosition(gameObject());
  auto at = render3d::worldToReference(app(), p);
  // A point that cannot be projected counts as out of sight; the limits reach 120 below zero, so
  // an object is not dropped the moment its centre crosses that edge.
  bool inSight = at && at->x > -120 && at->x < 1200 && at->y > -120 && at->y < 2040;
  if (inSight) seen_ = true;
  // An object may start out of sight, so leaving counts only after it has been seen; the x limit
  // catches those that never were.
  if ((seen_ && !inSight) || p.x < -40) world().destroy(&gameObject());
}

}  // namespace zx
