#pragma once
// Internal to engine/render: fills a DrawListExport from the live GL state.
// The backend calls Clear/Draw right before each glClear and glDraw* of a
// captured frame; everything else (program, uniforms, textures, vertex
// arrays, state, framebuffer) is read back from the context there, so the
// export holds what GL was really asked to draw.
#include "engine/render/DrawListExport.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine::gl {

class Capture {
public:
    // `sources`: the GLSL of each linked program, by program name.
    Capture(std::shared_ptr<DrawListExport> into, const std::map<GLuint, std::pair<std::string, std::string>>& sources);
    void Clear(GLbitfield mask);
    void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances);
    void DrawArrays(GLenum mode, GLint first, GLsizei count);
    // Ends the frame: marks the export complete.
    void Finish(int width, int height);

private:
    DrawListExport::Command Begin(bool clear);
    int TargetIndex(GLuint fbo);
    int TextureIndex(GLuint texture);
    int SamplerIndex(GLuint sampler);
    int BufferIndex(GLuint buffer);
    int ProgramIndex(GLuint program);

    std::shared_ptr<DrawListExport> out_;
    const std::map<GLuint, std::pair<std::string, std::string>>& sources_;
    std::map<GLuint, int> targets_, textures_, samplers_, programs_;
    // Buffers change within a frame (instances, overlay): the last content
    // read of each name, by index.
    std::map<GLuint, int> lastBuffer_;
};

}  // namespace engine::gl
