/*
 * Replays one captured frame in two stages. Open turns the capture's programs, buffers, textures,
 * samplers and targets into GL objects held in vectors with the same indices, so a command's index
 * finds its object directly. It also works out one vertex array, the uniform locations and a list
 * of uniform uploads for each drawing command. Frame then walks the commands in order and issues
 * only what differs from the command before, relying on the uniform values Open left in the
 * programs. Open must have returned true before Frame is called, and the destructor takes the
 * objects, context and window down.
 */
#pragma once
// A captured engine frame (engine/render/DrawListExport.h) drawn again with
// bare OpenGL calls: every object made once up front, then per frame only
// the streamed buffers' uploads, state changes where a command differs from
// the last, uniforms whose values changed, the clears and draw calls, the
// swap and a glFinish. It is the cost of the same GPU work without the
// engine's scene walk, culling, sorting and bookkeeping.
#include "engine/render/DrawListExport.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench_replay {

class DrawListReplay {
public:
    // Opens its own window of the capture's size; false (and `error`) when
    // no GL 3.3 window opens or a program does not link.
    bool Open(const engine::DrawListExport& frame, std::string& error) {
        // Only the pointer is kept, and layouts_ later points into its commands as well. The
        // capture must therefore outlive this object and keep its commands and buffers unchanged.
        frame_ = &frame;
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        // SDL reads these attributes when it creates the window and context, so they have to be
        // set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window_ = SDL_CreateWindow("bare", 0, 0, frame.width, frame.height, SDL_WINDOW_OPENGL);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) {
            error = std::string("no OpenGL window: ") + SDL_GetError();
            return false;
        }
        // Turns off waiting for the display's refresh, which would otherwise hide the cost of a
        // frame behind the wait.
        SDL_GL_SetSwapInterval(0);
        for (const auto& p : frame.programs) {
            Program prog;
            prog.id = Link(p.vertex, p.fragment, error);
            if (!prog.id) return false;
            programs_.push_back(std::move(prog));
        }
        for (const auto& b : frame.buffers) {
            GLuint id = 0;
            glGenBuffers(1, &id);
            // Index buffers are filled through GL_ARRAY_BUFFER too. The element array binding
            // belongs to a vertex array, and none is bound yet; the target used for filling does
            // not limit later use.
            glBindBuffer(GL_ARRAY_BUFFER, id);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.bytes.size()), b.bytes.data(),
                         b.streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW);
            buffers_.push_back(id);
        }
        // Textures come before targets because the framebuffers below attach them by index.
        for (const auto& t : frame.textures) textures_.push_back(MakeTexture(t));
        for (const auto& s : frame.samplers) {
            GLuint id = 0;
            glGenSamplers(1, &id);
            const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
            for (int i = 0; i < 4; ++i) glSamplerParameteri(id, names[i], s.params[i]);
            samplers_.push_back(id);
        }
        for (const auto& t : frame.targets) {
            GLuint fbo = 0;
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            if (t.colorTexture >= 0)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[t.colorTexture], 0);
            if (t.depthTexture >= 0)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures_[t.depthTexture], 0);
            if (t.depthRenderbuffer) {
                GLuint rb = 0;
                glGenRenderbuffers(1, &rb);
                glBindRenderbuffer(GL_RENDERBUFFER, rb);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
                renderbuffers_.push_back(rb);
            }
            // A new framebuffer draws to color attachment 0 by default. With nothing attached
            // there, a depth-only target would be incomplete in GL 3.3 unless both the draw and
            // read buffers are set to none.
            if (!t.colorAttached) {
                glDrawBuffer(GL_NONE);
                glReadBuffer(GL_NONE);
            }
            fbos_.push_back(fbo);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // One vertex array per distinct attribute set.
        for (const auto& c : frame.commands) {
            // One entry is pushed for each command, clears included, so that Frame can use the
            // command's index. Zero stays for a clear, which needs no vertex array.
            vaoOf_.push_back(0);
            if (c.clear) continue;
            // Commands whose attributes and index buffer match share an array. If commands 0 and 2
            // match and 1 differs, two arrays are made and command 2 gets the first one.
            for (size_t k = 0; k < layouts_.size(); ++k)
                if (SameLayout(*layouts_[k].first, c)) vaoOf_.back() = layouts_[k].second;
            if (vaoOf_.back()) continue;
            GLuint vao = 0;
            glGenVertexArrays(1, &vao);
            glBindVertexArray(vao);
            for (GLuint a = 0; a < 8; ++a) {
                const auto& at = c.attribs[a];
                if (!at.enabled) continue;
                // glVertexAttribPointer records the buffer bound at the time of the call, so the
                // bind has to precede it; the offset is then counted in bytes from that buffer's
                // start.
                glBindBuffer(GL_ARRAY_BUFFER, at.buffer >= 0 ? buffers_[at.buffer] : 0);
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, at.size, at.type, at.normalized, at.stride, reinterpret_cast<const void*>(at.offset));
                glVertexAttribDivisor(a, at.divisor);
            }
            // The index buffer binding is stored in the vertex array, so it is made while the
            // array is bound. Frame then never binds index buffers itself.
            if (c.elementBuffer >= 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[c.elementBuffer]);
            glBindVertexArray(0);
            layouts_.push_back({&c, vao});
            vaoOf_.back() = vao;
        }
        // Uniform locations per command, looked up once.
        for (const auto& c : frame.commands) {
            // Added before the skip, so that locations_ stays in step with the command list.
            locations_.emplace_back();
            if (c.clear || c.program < 0) continue;
            for (const auto& u : c.uniforms) {
                std::vector<GLint> locs;
                for (int e = 0; e < u.count; ++e) {
                    std::string at = u.name;
                    // A uniform with count 1 is looked up by its plain name; one with count 3 is
                    // looked up as name[0], name[1] and name[2]. GL answers -1 for a name that is
                    // not active in the program, and the loops below pass over those.
                    if (u.count > 1) at += "[" + std::to_string(e) + "]";
                    locs.push_back(glGetUniformLocation(programs_[c.program].id, at.c_str()));
                }
                locations_.back().push_back(std::move(locs));
            }
        }
        // Which uniforms each command must send: those whose value differs
        // from the program's last, as it stands in the steady state (the
        // second of two passes over the frame).
        std::vector<std::map<GLint, std::vector<uint8_t>>> last(programs_.size());
        // The plan is thrown away and rebuilt on the second pass, but the remembered values carry
        // over. Take one uniform used by two commands of a program: with values 1 and 2, the
        // second pass starts from 2 and plans both uploads. With 5 in both, the first pass plans
        // one upload and the second plans none.
        for (int pass = 0; pass < 2; ++pass) {
            sets_.assign(frame.commands.size(), {});
            for (size_t i = 0; i < frame.commands.size(); ++i) {
                const auto& c = frame.commands[i];
                if (c.clear || c.program < 0) continue;
                for (size_t u = 0; u < c.uniforms.size(); ++u)
                    for (int e = 0; e < c.uniforms[u].count && e < static_cast<int>(locations_[i][u].size()); ++e) {
                        const GLint loc = locations_[i][u][e];
                        if (loc < 0) continue;
                        const auto& un = c.uniforms[u];
                        // The component count of one array element. A vec4 array of 3 holds 12
                        // floats, so per is 4, element 2 starts at float 8, and 16 bytes are
                        // compared.
                        const size_t per = un.f.empty() ? un.i.size() / std::max(1, un.count) : un.f.size() / std::max(1, un.count);
                        const uint8_t* data = un.f.empty() ? reinterpret_cast<const uint8_t*>(un.i.data() + e * per)
                                                           : reinterpret_cast<const uint8_t*>(un.f.data() + e * per);
                        auto& was = last[c.program][loc];
                        // The size check makes a location's first use count as changed, since its
                        // stored value is still empty. The comparison is by bytes, so 0.0 and -0.0
                        // count as different.
                        if (was.size() == per * 4 && std::memcmp(was.data(), data, per * 4) == 0) continue;
                        was.assign(data, data + per * 4);
                        sets_[i].push_back({static_cast<uint32_t>(u), e, loc, static_cast<uint32_t>(per)});
                    }
            }
        }
        // Each program then holds what it holds at the end of a frame, which
        // is where the plan above starts from.
        for (size_t i = 0; i < frame.commands.size(); ++i) {
            const auto& c = frame.commands[i];
            if (c.clear || c.program < 0) continue;
            glUseProgram(programs_[c.program].id);
            for (size_t u = 0; u < c.uniforms.size(); ++u) {
                const auto& un = c.uniforms[u];
                // Computed even when the element loop below runs zero times, so the max keeps a
                // count of 0 from dividing by zero.
                const uint32_t per = static_cast<uint32_t>(un.f.empty() ? un.i.size() / std::max(1, un.count)
                                                                        : un.f.size() / std::max(1, un.count));
                for (int e = 0; e < un.count && e < static_cast<int>(locations_[i][u].size()); ++e)
                    if (locations_[i][u][e] >= 0) SetUniform(un, {static_cast<uint32_t>(u), e, locations_[i][u][e], per});
            }
        }
        glUseProgram(0);
        // On a GL error the comma expression stores the message and yields false.
        return glGetError() == GL_NO_ERROR || (error = "GL error while setting up", false);
    }

    // Order matters here: GL objects are deleted while their context still exists, then the
    // context goes, then its window. SDL counts subsystem starts, so the last call gives back the
    // one taken in Open.
    ~DrawListReplay() {
        if (!context_) return;
        for (auto& p : programs_) glDeleteProgram(p.id);
        glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        glDeleteFramebuffers(static_cast<GLsizei>(fbos_.size()), fbos_.data());
        glDeleteRenderbuffers(static_cast<GLsizei>(renderbuffers_.size()), renderbuffers_.data());
        for (auto& [c, vao] : layouts_) glDeleteVertexArrays(1, &vao);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // One frame: every command, the swap, glFinish. `pixels`: the frame's
    // RGBA rows (bottom to top) read before the swap.
    void Frame(std::vector<uint8_t>* pixels = nullptr) {
        const engine::DrawListExport& f = *frame_;
        for (size_t b = 0; b < f.buffers.size(); ++b)
            if (f.buffers[b].streamed) {
                glBindBuffer(GL_ARRAY_BUFFER, buffers_[b]);
                // Passing null first gives the buffer a fresh store, so the driver need not wait
                // for earlier draws that still read the old one. Binding to GL_ARRAY_BUFFER leaves
                // the vertex arrays' recorded bindings alone.
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.buffers[b].bytes.size()), nullptr, GL_STREAM_DRAW);
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(f.buffers[b].bytes.size()), f.buffers[b].bytes.data());
            }
        // What is bound is treated as unknown at the start of each frame. A negative index means
        // the window's framebuffer, or no texture or sampler, so the trackers start at -2 to
        // differ from -1 as well as from real indices.
        int target = -2;
        bool haveState = false;
        engine::DrawListExport::State cur;
        int program = -1;
        GLuint vao = ~0u;
        int tex[5] = {-2, -2, -2, -2, -2}, smp[5] = {-2, -2, -2, -2, -2};
        for (size_t i = 0; i < f.commands.size(); ++i) {
            const auto& c = f.commands[i];
            if (c.target != target) {
                glBindFramebuffer(GL_FRAMEBUFFER, c.target >= 0 ? fbos_[c.target] : 0);
                target = c.target;
            }
            // State is applied before the clear branch because glClear obeys the scissor box, the
            // color mask and the depth mask.
            ApplyState(c.state, haveState ? &cur : nullptr);
            cur = c.state;
            haveState = true;
            if (c.clear) {
                glClearColor(c.clearColor[0], c.clearColor[1], c.clearColor[2], c.clearColor[3]);
                glClear(c.clearMask);
                continue;
            }
            if (c.program < 0) continue;
            const Program& p = programs_[c.program];
            if (c.program != program) {
                glUseProgram(p.id);
                program = c.program;
            }
            // glUniform calls write to the program in use, so this has to follow glUseProgram.
            for (const Set& set : sets_[i]) SetUniform(c.uniforms[set.uniform], set);
            for (int unit = 0; unit < 5; ++unit) {
                if (c.textures[unit] != tex[unit]) {
                    // glBindTexture acts on the active unit, so the unit is selected first;
                    // glBindSampler takes the unit as an argument.
                    glActiveTexture(GL_TEXTURE0 + unit);
                    glBindTexture(GL_TEXTURE_2D, c.textures[unit] >= 0 ? textures_[c.textures[unit]] : 0);
                    tex[unit] = c.textures[unit];
                }
                if (c.samplers[unit] != smp[unit]) {
                    glBindSampler(unit, c.samplers[unit] >= 0 ? samplers_[c.samplers[unit]] : 0);
                    smp[unit] = c.samplers[unit];
                }
            }
            if (vaoOf_[i] != vao) {
                glBindVertexArray(vaoOf_[i]);
                vao = vaoOf_[i];
            }
            // A disabled attribute reads a constant that belongs to the context, not to the vertex
            // array. SameLayout ignores it, so it is sent for each draw.
            for (GLuint a = 0; a < 8; ++a)
                if (!c.attribs[a].enabled) glVertexAttrib4fv(a, c.attribs[a].current.data());
            // For indexed commands zero instances stands for a plain draw; handed to
            // glDrawElementsInstanced, zero would draw nothing.
            if (!c.indexed) glDrawArrays(c.mode, c.first, c.count);
            else if (c.instances == 0)
                glDrawElements(c.mode, c.count, c.indexType, reinterpret_cast<const void*>(c.indexOffset));
            else
                glDrawElementsInstanced(c.mode, c.count, c.indexType, reinterpret_cast<const void*>(c.indexOffset), c.instances);
        }
        glBindVertexArray(0);
        // Read before the swap, because the back buffer's contents are undefined afterwards.
        if (pixels) *pixels = ReadBack(frame_->width, frame_->height);
        SDL_GL_SwapWindow(window_);
        // Blocks until the GPU has finished, so the time spent in Frame covers the drawing and not
        // just the queuing of commands.
        glFinish();
    }

    // RGBA rows bottom to top of the current context's back buffer.
    static std::vector<uint8_t> ReadBack(int width, int height) {
        std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Rows are packed without padding to match the size of px. At width 3 a row is 12 bytes,
        // which an alignment of 8 would stretch to 16.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

private:
    struct Program {
        GLuint id = 0;
    };

    // Returns 0 on failure, with the compiler's log in error, cut to fit the 1024-byte buffer.
    static GLuint Compile(GLenum type, const std::string& src, std::string& error) {
        GLuint s = glCreateShader(type);
        const char* p = src.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buf[1024];
            glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
            error = buf;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }
    static GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        // The fragment shader is not compiled after a vertex failure, so error keeps the vertex
        // shader's log.
        GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
        if (!v || !f) return 0;
        GLuint p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        // An attached shader is only marked for deletion here and goes away together with the
        // program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) error = "a captured program does not link";
        return ok ? p : 0;
    }

    GLuint MakeTexture(const engine::DrawListExport::Texture& t) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        const bool depth = t.internalFormat == GL_DEPTH_COMPONENT24 || t.internalFormat == GL_DEPTH_COMPONENT ||
                           t.internalFormat == GL_DEPTH_COMPONENT32F || t.internalFormat == GL_DEPTH_COMPONENT16;
        // Depth textures get storage but no pixels. Color textures are stored as RGBA8 whatever
        // their captured format, and an empty rgba leaves their contents undefined until something
        // draws into them.
        if (depth)
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(t.internalFormat), t.width, t.height, 0, GL_DEPTH_COMPONENT,
                         GL_FLOAT, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.rgba.empty() ? nullptr : t.rgba.data());
        const GLenum names[7] = {GL_TEXTURE_MIN_FILTER,   GL_TEXTURE_MAG_FILTER,   GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                                 GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC, GL_TEXTURE_MAX_LEVEL};
        // The order of names has to match the order of the captured params.
        for (int i = 0; i < 7; ++i) glTexParameteri(GL_TEXTURE_2D, names[i], t.params[i]);
        // Comes after the upload and the parameters, since the levels are built from level 0 and
        // stop at GL_TEXTURE_MAX_LEVEL.
        if (t.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        return id;
    }

    // Compares just what a vertex array records. For an attribute disabled in both commands the
    // remaining fields do not matter.
    static bool SameLayout(const engine::DrawListExport::Command& a, const engine::DrawListExport::Command& b) {
        if (a.elementBuffer != b.elementBuffer) return false;
        for (int i = 0; i < 8; ++i) {
            const auto &x = a.attribs[i], &y = b.attribs[i];
            if (x.enabled != y.enabled) return false;
            if (x.enabled && (x.buffer != y.buffer || x.size != y.size || x.type != y.type || x.normalized != y.normalized ||
                              x.stride != y.stride || x.offset != y.offset || x.divisor != y.divisor))
                return false;
        }
        return true;
    }

    static void Toggle(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }
    // Issues a GL call for each setting that differs from was; a null was means the current state
    // is unknown, and everything is set.
    static void ApplyState(const engine::DrawListExport::State& s, const engine::DrawListExport::State* was) {
        if (was && *was == s) return;
        if (!was || was->blend != s.blend) Toggle(GL_BLEND, s.blend);
        if (!was || was->blendFunc != s.blendFunc) glBlendFuncSeparate(s.blendFunc[0], s.blendFunc[1], s.blendFunc[2], s.blendFunc[3]);
        if (!was || was->depthTest != s.depthTest) Toggle(GL_DEPTH_TEST, s.depthTest);
        if (!was || was->depthFunc != s.depthFunc) glDepthFunc(s.depthFunc);
        if (!was || was->depthMask != s.depthMask) glDepthMask(s.depthMask);
        if (!was || was->cull != s.cull) Toggle(GL_CULL_FACE, s.cull);
        if (!was || was->cullFace != s.cullFace) glCullFace(s.cullFace);
        if (!was || was->frontFace != s.frontFace) glFrontFace(s.frontFace);
        if (!was || was->scissor != s.scissor) Toggle(GL_SCISSOR_TEST, s.scissor);
        if (!was || was->scissorBox != s.scissorBox) glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
        if (!was || was->viewport != s.viewport) glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
        if (!was || was->polygonOffset != s.polygonOffset) Toggle(GL_POLYGON_OFFSET_FILL, s.polygonOffset);
        if (!was || was->offsetFactor != s.offsetFactor || was->offsetUnits != s.offsetUnits)
            glPolygonOffset(s.offsetFactor, s.offsetUnits);
        if (!was || was->colorMask != s.colorMask) glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    }

    // One planned upload: which uniform of the command, which array element of it, and where it
    // goes in the program.
    struct Set {
        uint32_t uniform;
        int element;
        GLint location;
        uint32_t per;  // components
    };
    // Sends one element to the program in use. The type decides whether the float or the integer
    // pointer is read; matrices go untransposed, so they must be column-major.
    static void SetUniform(const engine::DrawListExport::Uniform& u, const Set& set) {
        const float* fv = u.f.data() + set.element * set.per;
        const GLint* iv = u.i.data() + set.element * set.per;
        const GLint loc = set.location;
        switch (u.type) {
            case GL_FLOAT: glUniform1fv(loc, 1, fv); break;
            case GL_FLOAT_VEC2: glUniform2fv(loc, 1, fv); break;
            case GL_FLOAT_VEC3: glUniform3fv(loc, 1, fv); break;
            case GL_FLOAT_VEC4: glUniform4fv(loc, 1, fv); break;
            case GL_FLOAT_MAT3: glUniformMatrix3fv(loc, 1, GL_FALSE, fv); break;
            case GL_FLOAT_MAT4: glUniformMatrix4fv(loc, 1, GL_FALSE, fv); break;
            case GL_INT_VEC2: glUniform2iv(loc, 1, iv); break;
            case GL_INT_VEC3: glUniform3iv(loc, 1, iv); break;
            case GL_INT_VEC4: glUniform4iv(loc, 1, iv); break;
            // Single integers end up here, as do samplers, whose value is a texture unit number.
            default: glUniform1iv(loc, 1, iv); break;
        }
    }

    const engine::DrawListExport* frame_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<Program> programs_;
    std::vector<GLuint> buffers_, textures_, samplers_, fbos_, renderbuffers_;
    // Each distinct layout, represented by the first command that used it, with its vertex array.
    std::vector<std::pair<const engine::DrawListExport::Command*, GLuint>> layouts_;
    std::vector<GLuint> vaoOf_;
    // Indexed by command, then uniform, then array element.
    std::vector<std::vector<std::vector<GLint>>> locations_;
    std::vector<std::vector<Set>> sets_;  // per command
};

}  // namespace bench_replay
