#include "render/gpu_mesh.h"

#include <cstring>
#include <vector>

namespace nook::render {

void GpuMesh::draw() const {
  if (count == 0) return;
  glBindVertexArray(vertexArray.id());
  if (indexed) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  else glDrawArrays(GL_TRIANGLES, 0, count);
}

void GpuMesh::draw(const DrawRanges& ranges) const {
  if (ranges.empty()) return;
  glBindVertexArray(vertexArray.id());
  if (!indexed) {
    glMultiDrawArrays(GL_TRIANGLES, ranges.firsts.data(), ranges.counts.data(), GLsizei(ranges.counts.size()));
    return;
  }
  std::vector<const void*> offsets(ranges.firsts.size());
  for (std::size_t i = 0; i < offsets.size(); ++i)
    offsets[i] = reinterpret_cast<const void*>(std::size_t(ranges.firsts[i]) * sizeof(std::uint32_t));
  glMultiDrawElements(GL_TRIANGLES, ranges.counts.data(), GL_UNSIGNED_INT, offsets.data(),
                      GLsizei(ranges.counts.size()));
}

GpuMesh uploadMesh(const MeshData& mesh) {
  GpuMesh gpu;
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  gpu.vertexArray = VertexArray(id);
  glBindVertexArray(id);

  // Interleaved position, normal, uv, seed: 9 floats per vertex.
  constexpr int stride = 9;
  const std::size_t n = mesh.positions.size();
  std::vector<float> data(n * stride);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &data[i * stride];
    std::memcpy(v, &mesh.positions[i].x, 3 * sizeof(float));
    std::memcpy(v + 3, &mesh.normals[i].x, 3 * sizeof(float));
    std::memcpy(v + 6, &mesh.uvs[i].x, 2 * sizeof(float));
    v[8] = mesh.seeds.empty() ? 0.0f : mesh.seeds[i];
  }
  glGenBuffers(1, &id);
  gpu.vertices = Buffer(id);
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint slot, int size, int offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride * sizeof(float),
                          reinterpret_cast<const void*>(std::size_t(offset) * sizeof(float)));
  };
  attribute(0, 3, 0);
  attribute(1, 3, 3);
  attribute(2, 2, 6);
  attribute(4, 1, 8);
  glDisableVertexAttribArray(3);
  glVertexAttrib3f(3, 0, 0, 0);

  if (!mesh.indices.empty()) {
    glGenBuffers(1, &id);
    gpu.indices = Buffer(id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexed = true;
    gpu.count = GLsizei(mesh.indices.size());
  } else {
    gpu.count = GLsizei(n);
  }
  glBindVertexArray(0);
  return gpu;
}

}  // namespace nook::render
