#pragma once
// Triangle meshes made by code: boxes, cylinders, spheres, ring segments (arcs of a thick ring, the walls
// of towers and helixes), star-shaped plates extruded to a thickness, and their combinations. A mesh
// carries a position, an outward normal and a colour per vertex; a renderer's tint multiplies the colour.
// Every mesh is closed (the drawing layer leaves out faces turned away from the camera); triangles may be
// listed in either turning order, their normals say which side is out. Meshes are immutable once built and shared (one box mesh serves every tile); each has a process-wide
// id by which the drawing layer caches its GPU copy.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/math.h"

namespace zx::render3d {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  Color color;
};

class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  Mesh();
  uint64_t id() const { return id_; }
  size_t triangleCount() const { return indices.size() / 3; }
  // Smallest box holding every vertex.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;

  // Appends a triangle or a quad (a, b, c, d in order around it) with one flat normal.
  void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
  void addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, Color color);
  // Appends another mesh moved by `transform` (normals follow).
  void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

 private:
  uint64_t id_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace meshes {

// A box of the given size centred on the origin.
MeshPtr box(glm::vec3 size, Color color = {});
// A cylinder standing on the y axis, centred on the origin: `segments` sides, smooth shading round it.
MeshPtr cylinder(float radius, float height, int segments = 32, Color color = {});
// A sphere centred on the origin, smooth.
MeshPtr sphere(float radius, int rings = 16, int segments = 24, Color color = {});
// A piece of a thick ring about the z axis: between radii `inner` and `outer`, from angle `fromDeg` to
// `toDeg` (measured from +x towards +y), `depth` thick along z and centred on z = 0. Flat-shaded faces
// with `segments` steps along the arc.
MeshPtr ringSegment(float inner, float outer, float depth, float fromDeg, float toDeg, int segments = 8,
                    Color color = {});
// A flat plate whose outline (in the xy plane, star-shaped about the origin: a star, a heart, a drop)
// is extruded `depth` along z, centred on z = 0.
MeshPtr extrudedOutline(const std::vector<glm::vec2>& outline, float depth, Color color = {});
// The outline of a star with `points` tips between the two radii, first tip on +y.
std::vector<glm::vec2> starOutline(int points, float outer, float inner);
// The outline of a splash: a round blot of about `radius` with `lobes` bulges and a finer ripple over them.
std::vector<glm::vec2> splashOutline(float radius, int lobes);

}  // namespace meshes

}  // namespace zx::render3d
