/*
 * Builds triangle geometry as a vertex list plus an index list that refers into it. The append
 * methods of Mesh number new indices from the vertex count at entry, so shapes can be added one
 * after another to the same mesh. The shape builders mostly go through those methods, while the
 * sphere fills both lists directly to share vertices between its faces. The outline functions
 * yield only 2D points, in the form extrudedOutline takes. The one piece of shared state is the id
 * counter.
 */
#include "platform/render3d/mesh.h"

#include <atomic>
#include <cmath>

namespace zx::render3d {

namespace {

// Atomic, so meshes built on different threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> g_nextMeshId{1};
constexpr float kPi = 3.14159265358979f;

glm::vec2 onCircle(float radius, float degrees) {
  float a = degrees * kPi / 180.0f;
  return {radius * std::cos(a), radius * std::sin(a)};
}

}  // namespace

// Only this constructor draws a new id; a copied Mesh carries the id of its source.
Mesh::Mesh() : id_(g_nextMeshId.fetch_add(1)) {}

glm::vec3 Mesh::boundsMin() const {
  // An empty mesh reports the origin. Otherwise the search starts from a real vertex, because
  // starting from zero would pull the origin into the box: x values 2 to 5 must give 2, not 0.
  if (vertices.empty()) return glm::vec3(0);
  glm::vec3 m = vertices[0].position;
  for (auto& v : vertices) m = glm::min(m, v.position);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0);
  glm::vec3 m = vertices[0].position;
  for (auto& v : vertices) m = glm::max(m, v.position);
  return m;
}

void Mesh::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  uint32_t base = uint32_t(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, Color color) {
  // Taken before the corners are pushed. With 8 vertices present the quad becomes triangles 8, 9,
  // 10 and 8, 10, 11, split along the diagonal from a to c; corners out of order would make the
  // two overlap.
  uint32_t base = uint32_t(vertices.size());
  for (glm::vec3 p : {a, b, c, d}) vertices.push_back({p, normal, color});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
  uint32_t base = uint32_t(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
  // doubling x turns the direction (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform
  // must be invertible, so no axis may be scaled to zero.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (auto v : other.vertices) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    vertices.push_back(v);
  }
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

namespace meshes {

MeshPtr box(glm::vec3 size, Color color) {
  auto m = std::make_shared<Mesh>();
  // Half extents: a size of 2 puts faces at -1 and 1. Corners are not shared between faces, since
  // each face needs its own normal there; that makes 24 vertices.
  glm::vec3 h = size * 0.5f;
  // Each face: four corners around it and its normal.
  m->addQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1}, color);
  m->addQuad({h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1}, color);
  m->addQuad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0}, color);
  m->addQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0}, color);
  m->addQuad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0}, color);
  m->addQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0}, color);
  return m;
}

MeshPtr cylinder(float radius, float height, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  // Fewer than three sides would enclose no volume.
  segments = std::max(3, segments);
  float h = height * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 360.0f * i / segments, a1 = 360.0f * (i + 1) / segments;
    glm::vec2 p0 = onCircle(radius, a0), p1 = onCircle(radius, a1);
    // Side normals point straight away from the axis and agree between neighbouring slices, which
    // gives the smooth shading. The radius must not be zero, as a zero vector cannot be
    // normalized.
    glm::vec3 n0 = glm::normalize(glm::vec3(p0.x, 0, p0.y)), n1 = glm::normalize(glm::vec3(p1.x, 0, p1.y));
    glm::vec3 b0{p0.x, -h, p0.y}, b1{p1.x, -h, p1.y}, t0{p0.x, h, p0.y}, t1{p1.x, h, p1.y};
    m->addTriangle({b0, n0, color}, {b1, n1, color}, {t1, n1, color});
    m->addTriangle({b0, n0, color}, {t1, n1, color}, {t0, n0, color});
    // The caps use their own rim vertices with vertical normals, so the edge between side and cap
    // stays sharp.
    m->addTriangle({{0, h, 0}, {0, 1, 0}, color}, {t0, {0, 1, 0}, color}, {t1, {0, 1, 0}, color});
    m->addTriangle({{0, -h, 0}, {0, -1, 0}, color}, {b1, {0, -1, 0}, color}, {b0, {0, -1, 0}, color});
  }
  return m;
}

MeshPtr sphere(float radius, int rings, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;
    // Both loops include their end value. The extra column at a full turn repeats the positions of
    // column 0, so the last segment can use s + 1 without wrapping; 16 rings and 24 segments give
    // 17 * 25 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * s / segments;
      glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m->vertices.push_back({n * radius, n, color});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // A row is segments + 1 vertices long. With 24 segments, r = 1 and s = 0 give a = 25 and b =
      // 50, hence triangles 25, 50, 26 and 26, 50, 51.
      uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
      m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

MeshPtr ringSegment(float inner, float outer, float depth, float fromDeg, float toDeg, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(1, segments);
  float zf = -depth * 0.5f, zb = depth * 0.5f;
  auto at = [&](float r, float deg, float z) {
    glm::vec2 p = onCircle(r, deg);
    return glm::vec3(p.x, p.y, z);
  };
  for (int i = 0; i < segments; ++i) {
    float a0 = fromDeg + (toDeg - fromDeg) * i / segments, a1 = fromDeg + (toDeg - fromDeg) * (i + 1) / segments;
    // The curved faces take the direction at the middle of their step as their flat normal: a step
    // from 0 to 30 degrees faces 15 degrees, and the inner wall uses its opposite.
    glm::vec2 mid = onCircle(1, (a0 + a1) * 0.5f);
    m->addQuad(at(inner, a0, zf), at(outer, a0, zf), at(outer, a1, zf), at(inner, a1, zf), {0, 0, -1}, color);
    m->addQuad(at(inner, a1, zb), at(outer, a1, zb), at(outer, a0, zb), at(inner, a0, zb), {0, 0, 1}, color);
    m->addQuad(at(outer, a0, zf), at(outer, a0, zb), at(outer, a1, zb), at(outer, a1, zf), {mid.x, mid.y, 0}, color);
    m->addQuad(at(inner, a1, zf), at(inner, a1, zb), at(inner, a0, zb), at(inner, a0, zf), {-mid.x, -mid.y, 0}, color);
  }
  // The two cut ends.
  glm::vec2 s = onCircle(1, fromDeg - 90), e = onCircle(1, toDeg + 90);
  // With toDeg above fromDeg, these normals point out of the arc: for 0 to 90 degrees, s is (0,
  // -1) and e is (-1, 0).
  m->addQuad(at(inner, fromDeg, zb), at(outer, fromDeg, zb), at(outer, fromDeg, zf), at(inner, fromDeg, zf),
             {s.x, s.y, 0}, color);
  m->addQuad(at(inner, toDeg, zf), at(outer, toDeg, zf), at(outer, toDeg, zb), at(inner, toDeg, zb), {e.x, e.y, 0},
             color);
  return m;
}

MeshPtr extrudedOutline(const std::vector<glm::vec2>& outline, float depth, Color color) {
  auto m = std::make_shared<Mesh>();
  size_t n = outline.size();
  if (n < 3) return m;
  float zf = -depth * 0.5f, zb = depth * 0.5f;
  for (size_t i = 0; i < n; ++i) {
    // The modulo joins the last point to the first, so the outline must not repeat its first point
    // at the end: a zero-length edge has no normal. Both plates are fans around the origin, which
    // is why the outline must be star-shaped about it.
    glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    m->addTriangle({{0, 0, zf}, {0, 0, -1}, color}, {{a, zf}, {0, 0, -1}, color}, {{b, zf}, {0, 0, -1}, color});
    m->addTriangle({{0, 0, zb}, {0, 0, 1}, color}, {{b, zb}, {0, 0, 1}, color}, {{a, zb}, {0, 0, 1}, color});
    glm::vec2 edge = b - a;
    glm::vec3 normal = glm::normalize(glm::vec3(edge.y, -edge.x, 0));
    // Flips a normal that faces the origin, so the outline may run either way round. The edge from
    // (1, 0) to (0, 1) gives a normal along (1, 1), which is kept; the reverse edge gives (-1,
    // -1), which is flipped.
    if (glm::dot(glm::vec2(normal), (a + b) * 0.5f) < 0) normal = -normal;
    m->addQuad({a, zf}, {b, zf}, {b, zb}, {a, zb}, normal, color);
  }
  return m;
}

std::vector<glm::vec2> starOutline(int points, float outer, float inner) {
  std::vector<glm::vec2> out;
  // Tips and notches alternate: 5 points give 10 vertices 36 degrees apart, with tips at 90, 162
  // and so on.
  for (int i = 0; i < points * 2; ++i) out.push_back(onCircle(i % 2 ? inner : outer, 90.0f + 180.0f * i / points));
  return out;
}

std::vector<glm::vec2> splashOutline(float radius, int lobes) {
  std::vector<glm::vec2> out;
  const int n = 30;
  for (int k = 0; k < n; ++k) {
    float a = 2 * kPi * float(k) / float(n);
    // Whole numbers of waves per turn make the curve meet itself at the end. The factor stays
    // within 0.71 to 1.29, so a positive radius never lets the outline reach the origin.
    float r = radius * (1.0f + 0.2f * std::sin(float(lobes) * a) + 0.09f * std::sin(float(2 * lobes + 1) * a + 1.5f));
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

}  // namespace meshes

}  // namespace zx::render3d
