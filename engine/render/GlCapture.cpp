/*
 * Records one frame's clears and draws by querying the current GL context just before each call,
 * turning GL names into indices into the lists of a shared export. Clear and DrawElements both
 * start from Begin, which snapshots target and fixed-function state; DrawArrays goes through
 * DrawElements and then corrects the command it left. The index helpers append an entry when a
 * name is first met and return the known index afterwards, except buffers, which are read again
 * each time. Queries need the context current, and bindings the draw depends on are put back after
 * being borrowed. Finish closes the export.
 */
#include "engine/render/GlCapture.h"

#include <cstring>

namespace engine::gl {

namespace {

GLint Get(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

}  // namespace

// Requires a non-null export, whose earlier contents are discarded here. The source map is held by
// reference, so it must outlive the capture; programs added to it later are still found.
Capture::Capture(std::shared_ptr<DrawListExport> into, const std::map<GLuint, std::pair<std::string, std::string>>& sources)
    : out_(std::move(into)), sources_(sources) {
    *out_ = DrawListExport{};
}

// Indexes a texture by GL name. The first read stands for the whole capture, so pixels are fetched
// once however many draws use them.
int Capture::TextureIndex(GLuint texture) {
    if (auto it = textures_.find(texture); it != textures_.end()) return it->second;
    DrawListExport::Texture t;
    // Queries go through the 2D binding of the active unit, so that binding is saved and restored;
    // otherwise the coming draw would sample the wrong texture.
    GLint prev = Get(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0, h = 0, fmt = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt);
    t.width = w;
    t.height = h;
    t.internalFormat = static_cast<uint32_t>(fmt);
    // The order gives each slot of params its meaning. TargetIndex fills the same field for
    // attachments and must keep the same order.
    const GLenum params[7] = {GL_TEXTURE_MIN_FILTER,   GL_TEXTURE_MAG_FILTER,   GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                              GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC, GL_TEXTURE_MAX_LEVEL};
    for (int i = 0; i < 7; ++i) glGetTexParameteriv(GL_TEXTURE_2D, params[i], &t.params[i]);
    // A level that was never defined reports width 0, so a nonzero width at level 1 shows that a
    // mip chain exists. Only level 0 has its pixels copied.
    GLint w1 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &w1);
    t.mipmapped = w1 > 0;
    // Targets' attachments were registered by TargetIndex; anything else is
    // an uploaded picture.
    if (w > 0 && h > 0) {
        // Widened to size_t before multiplying so that large textures do not overflow int. A 256
        // by 256 texture takes 262144 bytes.
        t.rgba.resize(static_cast<size_t>(w) * h * 4);
        // Rows must have no padding to fit the size above. With an alignment of 8, rows 3 texels
        // wide would start 16 bytes apart instead of 12, and the read would run past the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
    out_->textures.push_back(std::move(t));
    return textures_[texture] = static_cast<int>(out_->textures.size() - 1);
}

// Describes a framebuffer object and registers its texture attachments. The attachments are read
// through GL_DRAW_FRAMEBUFFER, so fbo must be the one bound there, as it is when Begin calls. -1
// stands for the default framebuffer.
int Capture::TargetIndex(GLuint fbo) {
    if (fbo == 0) return -1;
    if (auto it = targets_.find(fbo); it != targets_.end()) return it->second;
    DrawListExport::Target t;
    // The attachment's name is asked for only if something is attached; otherwise it stays 0.
    auto attachment = [&](GLenum which, GLint& type, GLint& name) {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, which, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        name = 0;
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, which, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    };
    // The slot is claimed before the attachments are read because asTexture stores this index in
    // each texture and writes the size back into the target.
    const int index = static_cast<int>(out_->targets.size());
    out_->targets.push_back(t);
    targets_[fbo] = index;
    GLint ct = GL_NONE, cn = 0, dt = GL_NONE, dn = 0;
    attachment(GL_COLOR_ATTACHMENT0, ct, cn);
    attachment(GL_DEPTH_ATTACHMENT, dt, dn);
    // Registers an attachment without its pixels, since the recorded commands produce them.
    // Entering the name in textures_ makes a later TextureIndex call return this entry instead of
    // reading the image back.
    auto asTexture = [&](GLuint name) {
        DrawListExport::Texture tex;
        GLint prev = Get(GL_TEXTURE_BINDING_2D);
        glBindTexture(GL_TEXTURE_2D, name);
        GLint w = 0, h = 0, fmt = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt);
        const GLenum params[7] = {GL_TEXTURE_MIN_FILTER,   GL_TEXTURE_MAG_FILTER,   GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                                  GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC, GL_TEXTURE_MAX_LEVEL};
        for (int i = 0; i < 7; ++i) glGetTexParameteriv(GL_TEXTURE_2D, params[i], &tex.params[i]);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
        tex.width = w;
        tex.height = h;
        tex.internalFormat = static_cast<uint32_t>(fmt);
        tex.target = index;
        out_->targets[index].width = w;
        out_->targets[index].height = h;
        out_->textures.push_back(tex);
        return textures_[name] = static_cast<int>(out_->textures.size() - 1);
    };
    if (ct == GL_TEXTURE) {
        const int ti = asTexture(static_cast<GLuint>(cn));
        out_->targets[index].colorTexture = ti;
        out_->targets[index].colorAttached = true;
    }
    if (dt == GL_TEXTURE) {
        out_->targets[index].depthTexture = asTexture(static_cast<GLuint>(dn));
    } else if (dt == GL_RENDERBUFFER) {
        out_->targets[index].depthRenderbuffer = true;
        // A colour texture has already given the target its size; only without one does the
        // renderbuffer supply it.
        if (out_->targets[index].width == 0) {
            GLint w = 0, h = 0;
            glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(dn));
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
            out_->targets[index].width = w;
            out_->targets[index].height = h;
        }
    }
    return index;
}

// -1 means no sampler object is bound, in which case GL uses the filter and wrap settings of the
// texture itself.
int Capture::SamplerIndex(GLuint sampler) {
    if (sampler == 0) return -1;
    if (auto it = samplers_.find(sampler); it != samplers_.end()) return it->second;
    DrawListExport::Sampler s;
    const GLenum params[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i) glGetSamplerParameteriv(sampler, params[i], &s.params[i]);
    out_->samplers.push_back(s);
    return samplers_[sampler] = static_cast<int>(out_->samplers.size() - 1);
}

// Returns a snapshot of the buffer's present contents, reusing the previous one if the bytes are
// equal. Only the latest snapshot of each name is compared: contents A, B, A give three entries,
// while several attributes sharing one unchanged buffer give one.
int Capture::BufferIndex(GLuint buffer) {
    if (buffer == 0) return -1;
    // The copy-read target is borrowed because binding there leaves the array buffer and the
    // vertex array's element buffer alone.
    GLint prev = Get(GL_COPY_READ_BUFFER_BINDING);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint size = 0, usage = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_USAGE, &usage);
    DrawListExport::Buffer b;
    b.bytes.resize(static_cast<size_t>(std::max(0, size)));
    if (size > 0) glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, b.bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(prev));
    b.streamed = usage == GL_STREAM_DRAW;
    if (auto it = lastBuffer_.find(buffer); it != lastBuffer_.end()) {
        const auto& last = out_->buffers[it->second].bytes;
        if (last.size() == b.bytes.size() && std::memcmp(last.data(), b.bytes.data(), last.size()) == 0) return it->second;
    }
    out_->buffers.push_back(std::move(b));
    return lastBuffer_[buffer] = static_cast<int>(out_->buffers.size() - 1);
}

int Capture::ProgramIndex(GLuint program) {
    if (program == 0) return -1;
    if (auto it = programs_.find(program); it != programs_.end()) return it->second;
    DrawListExport::Program p;
    // A program absent from the source map still gets an index, with no source text assigned.
    if (auto s = sources_.find(program); s != sources_.end()) {
        p.vertex = s->second.first;
        p.fragment = s->second.second;
    }
    out_->programs.push_back(std::move(p));
    return programs_[program] = static_cast<int>(out_->programs.size() - 1);
}

// Builds the part common to clears and draws. State matters for clears too, as GL applies the
// scissor and the write masks to them. The target is resolved first, so its attachments are
// registered before DrawElements looks at bound textures.
DrawListExport::Command Capture::Begin(bool clear) {
    DrawListExport::Command c;
    c.clear = clear;
    c.target = TargetIndex(static_cast<GLuint>(Get(GL_DRAW_FRAMEBUFFER_BINDING)));
    DrawListExport::State& s = c.state;
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.scissor = glIsEnabled(GL_SCISSOR_TEST);
    s.polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    s.depthMask = mask;
    GLboolean cm[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, cm);
    for (int i = 0; i < 4; ++i) s.colorMask[i] = cm[i];
    // Source RGB, destination RGB, source alpha, destination alpha: the argument order of
    // glBlendFuncSeparate.
    s.blendFunc = {Get(GL_BLEND_SRC_RGB), Get(GL_BLEND_DST_RGB), Get(GL_BLEND_SRC_ALPHA), Get(GL_BLEND_DST_ALPHA)};
    s.depthFunc = Get(GL_DEPTH_FUNC);
    s.cullFace = Get(GL_CULL_FACE_MODE);
    s.frontFace = Get(GL_FRONT_FACE);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offsetUnits);
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox.data());
    return c;
}

void Capture::Clear(GLbitfield mask) {
    DrawListExport::Command c = Begin(true);
    c.clearMask = mask;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c.clearColor.data());
    out_->commands.push_back(std::move(c));
}

// Must run while the draw's program, vertex array and textures are bound, since only the call's
// own arguments are passed in.
void Capture::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances) {
    DrawListExport::Command c = Begin(false);
    c.indexed = true;
    c.mode = mode;
    c.count = count;
    c.indexType = type;
    // With an element buffer bound, GL takes this pointer as a byte offset into that buffer, so it
    // is kept as a number.
    c.indexOffset = reinterpret_cast<uintptr_t>(offset);
    c.instances = instances;
    // Program and every active uniform's value.
    const GLuint program = static_cast<GLuint>(Get(GL_CURRENT_PROGRAM));
    c.program = ProgramIndex(program);
    GLint n = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &n);
    for (GLint u = 0; u < n; ++u) {
        char name[256];
        GLint size = 0;
        GLenum type2 = 0;
        glGetActiveUniform(program, static_cast<GLuint>(u), sizeof name, nullptr, &size, &type2, name);
        DrawListExport::Uniform uni;
        uni.name = name;
        // GL reports an array as its first element, such as uPointPos[0]; the bare name is kept
        // and the length goes in count.
        if (auto bracket = uni.name.find('['); bracket != std::string::npos) uni.name.erase(bracket);
        uni.type = type2;
        uni.count = size;
        int comps = 1;
        bool ints = false;
        // comps is the number of scalars in one element, and ints picks the getter and the list
        // that receives them.
        switch (type2) {
            case GL_FLOAT: comps = 1; break;
            case GL_FLOAT_VEC2: comps = 2; break;
            case GL_FLOAT_VEC3: comps = 3; break;
            case GL_FLOAT_VEC4: comps = 4; break;
            case GL_FLOAT_MAT3: comps = 9; break;
            case GL_FLOAT_MAT4: comps = 16; break;
            case GL_INT_VEC2: comps = 2, ints = true; break;
            case GL_INT_VEC3: comps = 3, ints = true; break;
            case GL_INT_VEC4: comps = 4, ints = true; break;
            default: comps = 1, ints = true; break;  // int, bool, samplers
        }
        // GL returns one array element per query, so each is looked up by its own indexed name. A
        // vec4 array of size 8 ends as 32 consecutive floats.
        for (GLint e = 0; e < size; ++e) {
            std::string at = uni.name;
            if (size > 1) {
                at += '[';
                at += std::to_string(e);
                at += ']';
            }
            GLint loc = glGetUniformLocation(program, at.c_str());
            if (ints) {
                GLint v[16] = {};
                // Without a location the zeros stay and are still appended, so the values keep
                // comps entries per element.
                if (loc >= 0) glGetUniformiv(program, loc, v);
                uni.i.insert(uni.i.end(), v, v + comps);
            } else {
                GLfloat v[16] = {};
                if (loc >= 0) glGetUniformfv(program, loc, v);
                uni.f.insert(uni.f.end(), v, v + comps);
            }
        }
        c.uniforms.push_back(std::move(uni));
    }
    // Textures and samplers of units 0..4.
    const GLint activeUnit = Get(GL_ACTIVE_TEXTURE);
    for (int unit = 0; unit < 5; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLuint tex = static_cast<GLuint>(Get(GL_TEXTURE_BINDING_2D));
        c.textures[unit] = tex ? TextureIndex(tex) : -1;
        c.samplers[unit] = SamplerIndex(static_cast<GLuint>(Get(GL_SAMPLER_BINDING)));
    }
    glActiveTexture(static_cast<GLenum>(activeUnit));
    // Vertex arrays.
    for (GLuint a = 0; a < 8; ++a) {
        DrawListExport::Attrib& at = c.attribs[a];
        GLint v = 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
        at.enabled = v;
        // Read even for disabled arrays, because GL then feeds this constant to every vertex. The
        // remaining fields matter only for enabled ones.
        glGetVertexAttribfv(a, GL_CURRENT_VERTEX_ATTRIB, at.current.data());
        if (!at.enabled) continue;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &v);
        at.buffer = BufferIndex(static_cast<GLuint>(v));
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &at.size);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &v);
        at.type = static_cast<uint32_t>(v);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &v);
        at.normalized = v;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &at.stride);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &v);
        at.divisor = static_cast<uint32_t>(v);
        void* p = nullptr;
        glGetVertexAttribPointerv(a, GL_VERTEX_ATTRIB_ARRAY_POINTER, &p);
        at.offset = reinterpret_cast<uintptr_t>(p);
    }
    c.elementBuffer = c.indexed ? BufferIndex(static_cast<GLuint>(Get(GL_ELEMENT_ARRAY_BUFFER_BINDING))) : -1;
    out_->commands.push_back(std::move(c));
}

// Records an indexed draw of one instance, then rewrites it as non-indexed. This relies on
// DrawElements leaving its command at the back of the list.
void Capture::DrawArrays(GLenum mode, GLint first, GLsizei count) {
    DrawElements(mode, count, 0, nullptr, 1);
    DrawListExport::Command& c = out_->commands.back();
    c.indexed = false;
    c.indexType = 0;
    c.elementBuffer = -1;
    c.first = first;
}

void Capture::Finish(int width, int height) {
    out_->width = width;
    out_->height = height;
    out_->complete = true;
}

}  // namespace engine::gl
