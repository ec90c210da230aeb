/*
 * Turns a G-buffer texture into palette colours in a single full-screen draw. The colour table is
 * held as a texture of `bases` by 4 texels and replaced whenever setColourTable is called. draw
 * binds the G-buffer to unit 0 and the table to unit 1, then feeds the public settings in as
 * uniforms.
 */
#include "render/palette_pass.h"

#include "render/shader_sources.h"

namespace nook::render {

PalettePass::PalettePass()
    : program_(linkProgram({shaders::fullscreen_vert}, {shaders::palette_pass_frag})), uniforms_(program_.id()) {
  emptyVertices_ = newVertexArray();
}

void PalettePass::setColourTable(const ColourTable& table) {
  bases_ = table.bases;
  lut_ = makeTexture2D(table.bases, 4, table.rgba.data());
}

void PalettePass::draw(GLuint gbufferTexture, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  // Depth writes are off only for this pass and switched back on at the end.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(program_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gbufferTexture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, lut_.id());
  uniforms_.set("uGbuffer", 0);
  uniforms_.set("uLut", 1);
  uniforms_.set("uResolution", glm::vec2(width, height));
  uniforms_.set("uBases", float(bases_));
  uniforms_.set("uEdge", settings.edge);
  uniforms_.set("uSoft", settings.soft);
  uniforms_.set("uDeep", settings.deep);
  uniforms_.set("uDeepBelow", settings.deepBelow);
  uniforms_.set("uFog", settings.fog);
  uniforms_.set("uFogIndex", settings.fogIndex);
  glBindVertexArray(emptyVertices_.id());
  // No attributes are bound, so the three corners of the triangle come from the vertex shader
  // alone.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Unit 0 is left active, so later texture binds do not land on the table's unit.
  glActiveTexture(GL_TEXTURE0);
  glDepthMask(GL_TRUE);
}

}  // namespace nook::render
