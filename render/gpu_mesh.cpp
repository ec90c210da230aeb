/*
 * Puts meshes on the GPU as vertex arrays over an interleaved buffer of 9 floats per vertex, with
 * an optional 32-bit index buffer. sharingVertices and positionsOf make further vertex arrays over
 * an existing mesh's vertex buffer without owning it, so that mesh must outlive them. A mesh made
 * by sharingVertices gets its indices later, through setIndices each frame or through copyIndices
 * from runs of another mesh. uploadPositions builds a separate position-only mesh, merging corners
 * at exactly equal positions. The draw overloads draw a whole mesh, one index range, or several
 * ranges in a single call where the API allows.
 */
#include "render/gpu_mesh.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace nook::render {

void GpuMesh::draw() const {
  // An empty mesh draws nothing and binds nothing.
  if (count == 0) return;
  glBindVertexArray(vertexArray.id());
  if (indexed)
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  else
    glDrawArrays(GL_TRIANGLES, 0, count);
}

void GpuMesh::draw(const DrawRanges& ranges) const {
  if (ranges.empty()) return;
  glBindVertexArray(vertexArray.id());
  if (!indexed) {
    gl::multiDrawArrays(ranges.firsts.data(), ranges.counts.data(), GLsizei(ranges.counts.size()));
    return;
  }
  // Element offsets are byte offsets into the bound index buffer: first index 12 becomes byte 48.
  std::vector<const void*> offsets(ranges.firsts.size());
  for (std::size_t i = 0; i < offsets.size(); ++i)
    offsets[i] = reinterpret_cast<const void*>(std::size_t(ranges.firsts[i]) * sizeof(std::uint32_t));
  gl::multiDrawElements(ranges.counts.data(), offsets.data(), GLsizei(ranges.counts.size()));
}

// Uses glDrawElements, so the mesh must be indexed.
void GpuMesh::draw(GLsizei first, GLsizei count) const {
  if (count == 0) return;
  glBindVertexArray(vertexArray.id());
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(std::size_t(first) * sizeof(std::uint32_t)));
}

void GpuMesh::setIndices(const std::vector<std::uint32_t>& list) {
  // The element-array binding is part of the vertex array's state, so binding this vertex array
  // makes GL_ELEMENT_ARRAY_BUFFER mean this mesh's own index buffer.
  glBindVertexArray(vertexArray.id());
  // A new store each time: the driver may still be reading the last frame's indices.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(std::uint32_t)), list.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
  // count follows the list, so draw() with no arguments draws exactly these indices.
  count = GLsizei(list.size());
}

// Gathers runs of another mesh's indices into one contiguous buffer. Runs (0, 6) and (30, 3) give
// 9 indices, and the second run is copied from byte 120 to byte 24.
void GpuMesh::copyIndices(const GpuMesh& from, const DrawRanges& runs) {
  GLsizei total = 0;
  for (const GLsizei n : runs.counts) total += n;
  constexpr GLintptr size = sizeof(std::uint32_t);
  glBindBuffer(GL_COPY_READ_BUFFER, from.indices.id());
  glBindBuffer(GL_COPY_WRITE_BUFFER, indices.id());
  // The write buffer is reallocated at exactly the total size before the copies.
  glBufferData(GL_COPY_WRITE_BUFFER, total * size, nullptr, GL_STATIC_DRAW);
  GLintptr at = 0;
  for (std::size_t r = 0; r < runs.counts.size(); ++r) {
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, runs.firsts[r] * size, at, runs.counts[r] * size);
    at += runs.counts[r] * size;
  }
  // The copy targets are unbound, leaving no stray bindings for later buffer calls.
  glBindBuffer(GL_COPY_READ_BUFFER, 0);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  count = total;
}

namespace {

// Interleaved position, normal, uv, seed: 9 floats per vertex.
constexpr int surfaceStride = 9;

// A mesh with a vertex array of its own, bound for what follows.
GpuMesh boundMesh() {
  GpuMesh gpu;
  gpu.vertexArray = newVertexArray();
  glBindVertexArray(gpu.vertexArray.id());
  return gpu;
}

// A new buffer bound to `target`; an element buffer binds into the bound vertex array.
Buffer boundBuffer(GLenum target) {
  Buffer buffer = newBuffer();
  glBindBuffer(target, buffer.id());
  return buffer;
}

// Points the bound vertex array's attribute slots into the bound array buffer.
void surfaceAttributes() {
  const auto attribute = [](GLuint slot, int size, int offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, surfaceStride * sizeof(float),
                          reinterpret_cast<const void*>(std::size_t(offset) * sizeof(float)));
  };
  // The float offsets are position 0, normal 3, uv 6 and seed 8. Slot 3 (bary) has no data in this
  // buffer.
  attribute(0, 3, 0);
  attribute(1, 3, 3);
  attribute(2, 2, 6);
  attribute(4, 1, 8);
  glDisableVertexAttribArray(3);
  // A disabled attribute reads this constant, so bary is zero for every vertex.
  glVertexAttrib3f(3, 0, 0, 0);
}

}  // namespace

// A new vertex array over the source's vertex buffer, with an empty index buffer of its own for
// setIndices or copyIndices to fill. It does not own the vertices.
GpuMesh sharingVertices(const GpuMesh& mesh) {
  GpuMesh gpu = boundMesh();
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
  surfaceAttributes();
  gpu.indices = boundBuffer(GL_ELEMENT_ARRAY_BUFFER);
  gpu.indexed = true;
  glBindVertexArray(0);
  return gpu;
}

// Only slot 0 reads the interleaved buffer. The source's index buffer and count are reused, and
// neither buffer is owned here.
GpuMesh positionsOf(const GpuMesh& mesh) {
  GpuMesh gpu = boundMesh();
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, surfaceStride * sizeof(float), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
  gpu.indexed = true;
  gpu.count = mesh.count;
  glBindVertexArray(0);
  return gpu;
}

// Normals and uvs must be present for every position; seeds may be empty, and then become 0.
GpuMesh uploadMesh(const MeshData& mesh) {
  GpuMesh gpu = boundMesh();
  const std::size_t n = mesh.positions.size();
  std::vector<float> data(n * surfaceStride);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &data[i * surfaceStride];
    std::memcpy(v, &mesh.positions[i].x, 3 * sizeof(float));
    std::memcpy(v + 3, &mesh.normals[i].x, 3 * sizeof(float));
    std::memcpy(v + 6, &mesh.uvs[i].x, 2 * sizeof(float));
    v[8] = mesh.seeds.empty() ? 0.0f : mesh.seeds[i];
  }
  gpu.vertices = boundBuffer(GL_ARRAY_BUFFER);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  surfaceAttributes();

  // An indexed mesh counts its indices; without indices every vertex is drawn in order, three per
  // triangle.
  if (!mesh.indices.empty()) {
    gpu.indices = boundBuffer(GL_ELEMENT_ARRAY_BUFFER);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexed = true;
    gpu.count = GLsizei(mesh.indices.size());
  } else {
    gpu.count = GLsizei(n);
  }
  // Unbinding stops later element-buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
  return gpu;
}

namespace {

// A position by the bits of its three floats: only exactly equal positions are shared.
struct PositionKey {
  // Comparing bits, not values, so 0.0 and -0.0 count as different positions.
  std::uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    // Each component's bits are multiplied by its own constant and the three are combined by XOR.
    return (std::size_t(k.x) * 0x9E3779B1u) ^ (std::size_t(k.y) * 0x85EBCA77u) ^ (std::size_t(k.z) * 0xC2B2AE3Du);
  }
};

}  // namespace

// Each distinct position is kept once, and indices point at it. Two triangles sharing an edge need
// only 4 positions instead of 6, which leaves normals, uvs and seeds out entirely.
GpuMesh uploadPositions(const MeshData& mesh) {
  std::vector<float> positions;
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.triangleCount() * 3);
  std::unordered_map<PositionKey, std::uint32_t, PositionHash> seen;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    for (const std::uint32_t v : mesh.triangle(t)) {
      const glm::vec3& p = mesh.positions[v];
      PositionKey key{};
      std::memcpy(&key, &p.x, sizeof key);
      // A new position's index is the count of positions kept so far; a repeat keeps the index
      // from its first sighting.
      const auto [at, added] = seen.try_emplace(key, std::uint32_t(positions.size() / 3));
      if (added) positions.insert(positions.end(), {p.x, p.y, p.z});
      indices.push_back(at->second);
    }
  }
  GpuMesh gpu = boundMesh();
  gpu.vertices = boundBuffer(GL_ARRAY_BUFFER);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Stride of 3 floats: this buffer holds positions only, tightly packed.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  gpu.indices = boundBuffer(GL_ELEMENT_ARRAY_BUFFER);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  gpu.indexed = true;
  gpu.count = GLsizei(indices.size());
  glBindVertexArray(0);
  return gpu;
}

}  // namespace nook::render
