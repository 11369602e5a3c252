/*
 * Carries out the engine's graphics device interface with OpenGL on an SDL window. The create
 * methods turn engine descriptions into objects that own GL names and hand them back in their
 * destructors, so the device has to outlive them. Some set methods change GL at once, while those
 * for shaders, input layout and vertex and index buffers only record what was asked, and
 * prepareDraw applies it when a draw comes. Framebuffers are cached by their attachments and
 * linked programs by their shader pair. GL calls act on the thread's current context, which
 * makeCurrent selects.
 */
#include "Platform/Gl/GlDevice.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace orb::platform {
namespace {

// One row of GL's naming for an engine format: the sized storage format, then the layout and
// component type of pixels handed over from memory. The byte count is for one pixel and turns row
// pitches into pixel counts.
struct FormatInfo {
    GLenum internal;
    GLenum format;
    GLenum type;
    std::uint32_t bytes;
};

// Returns false for a format not listed and then leaves info untouched, so callers have to test
// the result before reading it. A new format needs a row here before createTexture will accept it.
bool FormatOf(GpuFormat format, FormatInfo& info) {
    switch (format) {
    case GpuFormat::Rgba8: info = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4}; return true;
    case GpuFormat::Alpha8: info = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1}; return true;
    case GpuFormat::R32Float: info = {GL_R32F, GL_RED, GL_FLOAT, 4}; return true;
    case GpuFormat::Rgb10A2: info = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4}; return true;
    case GpuFormat::Rgba16Float: info = {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8}; return true;
    case GpuFormat::Depth24Stencil8:
        info = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4};
        return true;
    default: return false;
    }
}

// The tables below follow the order of the port's enumerations.
GLenum BlendFactor(GpuBlendFactor factor) {
    static const GLenum table[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_CONSTANT_COLOR,
                                   GL_ONE_MINUS_CONSTANT_COLOR};
    // Checks that the last enumerator lands on the last entry, so adding a factor without a table
    // row stops the build. It compares only the length: two swapped rows would still compile.
    static_assert(std::size(table) == static_cast<std::size_t>(GpuBlendFactor::InverseConstant) + 1);
    return table[static_cast<std::size_t>(factor)];
}

GLenum BlendOp(GpuBlendOp op) {
    static const GLenum table[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    static_assert(std::size(table) == static_cast<std::size_t>(GpuBlendOp::Max) + 1);
    return table[static_cast<std::size_t>(op)];
}

GLenum Comparison(GpuComparison func) {
    static const GLenum table[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    static_assert(std::size(table) == static_cast<std::size_t>(GpuComparison::Always) + 1);
    return table[static_cast<std::size_t>(func)];
}

// Decrement is index 7 and so picks GL_DECR_WRAP, which goes from 0 to 255; the variant that stops
// at 0 is GL_DECR at index 4.
GLenum StencilOp(GpuStencilOp op) {
    static const GLenum table[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                   GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    static_assert(std::size(table) == static_cast<std::size_t>(GpuStencilOp::Decrement) + 1);
    return table[static_cast<std::size_t>(op)];
}

GLenum AddressMode(GpuAddress mode) {
    static const GLenum table[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER,
                                   GL_MIRROR_CLAMP_TO_EDGE};
    static_assert(std::size(table) == static_cast<std::size_t>(GpuAddress::MirrorOnce) + 1);
    return table[static_cast<std::size_t>(mode)];
}

// Attribute locations the engine's shaders declare for each semantic.
GLuint LocationOf(const std::string& semantic) {
    if (semantic == "POSITION")
        return 0;
    if (semantic == "TEXCOORD")
        return 1;
    if (semantic == "COLOR")
        return 2;
    // Any semantic not matched above also ends up here, so a layout with a further semantic would
    // share location 3 with the normal.
    return 3; // NORMAL
}

// Uploads bind their texture on unit 15, away from the units that draws sample from, so creating
// or updating a texture between two draws does not disturb the bound shader resources.
constexpr GLenum ScratchUnit = GL_TEXTURE0 + 15;
// Pixel slots start at unit 0 and vertex slots at unit 4. Pixel slot 4 would therefore be the same
// unit as vertex slot 0, so pixel slots have to stay within 0 to 3.
constexpr GLuint VertexTextureUnitBase = 4;
// Uniform binding points are shared by both stages in GL. Vertex slots take 0 to 7 and pixel slots
// start at 8, so slot 1 of each stage can hold a different buffer.
constexpr GLuint PixelUniformBindingBase = 8;

} // namespace

// Owns one GL buffer name. The destructor goes through the plain device pointer to select the
// right context first, because a name means something only within its own context.
class GlBuffer final : public GpuBuffer {
public:
    ~GlBuffer() override {
        if (device) {
            device->makeCurrent();
            glDeleteBuffers(1, &name);
        }
    }
    GlDevice* device = nullptr;
    GLuint name = 0;
};

class GlBlendState final : public GpuBlendState {
public:
    bool enabled = false;
    GLenum src = GL_ONE, dst = GL_ZERO, op = GL_FUNC_ADD;
};

// Keeps the description as it came; setRasterizerState translates it each time the state is set.
class GlRasterizerState final : public GpuRasterizerState {
public:
    GpuRasterizerDesc desc;
};

// Holds values already translated to GL's constants, so that setting the state needs no lookups.
// The front and back faces share one stencil setting.
class GlDepthStencilState final : public GpuDepthStencilState {
public:
    bool depthTest = false;
    bool depthWrite = false;
    GLenum depthFunc = GL_LEQUAL;
    bool stencil = false;
    GLenum stencilFunc = GL_ALWAYS;
    GLenum passOp = GL_KEEP;
    GLuint readMask = 0xFF, writeMask = 0xFF;
};

class GlSampler final : public GpuSamplerState {
public:
    ~GlSampler() override {
        if (device) {
            device->makeCurrent();
            glDeleteSamplers(1, &name);
        }
    }
    GlDevice* device = nullptr;
    GLuint name = 0;
};

// Owns one compiled shader. Programs in the device's cache keep it attached, so GL holds back the
// real deletion, and the name, until those programs are gone.
class GlShader final : public GpuShader {
public:
    ~GlShader() override {
        if (device) {
            device->makeCurrent();
            glDeleteShader(name);
        }
    }
    GlDevice* device = nullptr;
    GLuint name = 0;
};

// A vertex array object together with a record of what was last stored in it. The bound fields
// mirror the buffer names, stride and offset inside the vertex array, and prepareDraw compares
// them to skip repeated setup. Code that changes the vertex array elsewhere must update them too;
// zero means that nothing has been attached yet.
class GlInputLayout final : public GpuInputLayout {
public:
    ~GlInputLayout() override {
        if (device) {
            device->makeCurrent();
            glDeleteVertexArrays(1, &vao);
        }
    }
    GlDevice* device = nullptr;
    GLuint vao = 0;
    std::vector<GpuInputElement> elements;
    GLuint boundVertexBuffer = 0;
    std::uint32_t boundStride = 0;
    std::uint32_t boundOffset = 0;
    GLuint boundIndexBuffer = 0;
};

// Drops the cached framebuffers before the GL name is deleted. They are keyed by this object's
// address, so a later texture allocated at the same address would otherwise be given a framebuffer
// that belongs to the old one. A texture without an owner has nothing to release.
GlTexture::~GlTexture() {
    if (!owner) {
        return;
    }
    owner->makeCurrent();
    owner->forgetTexture(this);
    if (window) {
        return; // the window's buffers go with the window
    }
    if (renderbuffer) {
        glDeleteRenderbuffers(1, &name);
    } else {
        glDeleteTextures(1, &name);
    }
}

// Takes over a context that was created elsewhere and sets the state that the other methods rely
// on. The window is remembered by id, not by pointer.
GlDevice::GlDevice(void* window, void* context)
    : m_windowId(SDL_GetWindowID(static_cast<SDL_Window*>(window))), m_glContext(context) {
    makeCurrent();
    // Rows are taken as tightly packed bytes. With GL's default alignment of 4, a one-byte format
    // 5 pixels wide would be read as 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_MULTISAMPLE);
    glFrontFace(GL_CW);
    // Points take their size from the vertex shader.
    glEnable(GL_PROGRAM_POINT_SIZE);
}

// Frees what the device made for itself. Textures, buffers and the other created objects call back
// into the device from their destructors, so they have to be gone before this runs. A failed
// program is cached as 0, which glDeleteProgram ignores.
GlDevice::~GlDevice() {
    makeCurrent();
    for (auto& [key, fbo] : m_framebuffers) {
        glDeleteFramebuffers(1, &fbo);
    }
    for (auto& [key, program] : m_programs) {
        glDeleteProgram(program);
    }
    releaseResolveFramebuffer();
}

// Gives null once the window with this id no longer exists, so callers have to expect null.
void* GlDevice::window() const { return m_windowId != 0 ? SDL_GetWindowFromID(m_windowId) : nullptr; }

// Puts this device's context on the calling thread and costs one comparison when it is there
// already. A context can be current on only one thread at a time, so a thread that hands the
// device over has to call releaseCurrent first.
void GlDevice::makeCurrent() {
    if (SDL_GL_GetCurrentContext() == m_glContext) {
        return;
    }
    // At shutdown the window is destroyed before the graphics objects: the window is looked up
    // by its id rather than trusted by pointer. Without it nothing becomes current, the GL
    // deletions that follow do nothing, and the objects go with the context.
    if (auto* window = static_cast<SDL_Window*>(this->window())) {
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(m_glContext));
    }
}

// Detaches the context so that another thread can take it. The flush hands queued commands to the
// driver first, so they do not sit waiting until the next thread issues something. Does nothing
// when another context, or none, is current here.
void GlDevice::releaseCurrent() {
    if (SDL_GL_GetCurrentContext() == m_glContext) {
        glFlush();
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
}

// Blocks until GL has completed all commands issued so far, unlike glFlush, which only sends them
// on.
void GlDevice::finish() {
    makeCurrent();
    glFinish();
}

// Answers with 1 for a usable sample count and 0 for an unusable one; there are no finer quality
// levels. With a maximum of 8 samples, 4 gives 1, 16 gives 0 for being too large, and 6 gives 0
// because 6 & 5 is 4 and so it is not a power of two. One sample works for each known format
// without asking the driver.
std::uint32_t GlDevice::checkMultisampleQualityLevels(GpuFormat format, std::uint32_t count) {
    makeCurrent();
    FormatInfo info;
    if (!FormatOf(format, info) || count == 0) {
        return 0;
    }
    if (count == 1) {
        return 1;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const bool powerOfTwo = (count & (count - 1)) == 0;
    return powerOfTwo && static_cast<GLint>(count) <= maxSamples ? 1 : 0;
}

// Creates either a renderbuffer or a sampled texture, and returns null for an unknown format, an
// empty size or a GL error. When initial is given, it must hold one entry for each level; an entry
// with null data leaves that level's contents undefined.
std::unique_ptr<GpuTexture> GlDevice::createTexture(const GpuTextureDesc& desc, const GpuSubresourceData* initial) {
    makeCurrent();
    FormatInfo info;
    if (!FormatOf(desc.format, info) || desc.width < 1 || desc.height < 1 || desc.levels < 1) {
        return nullptr;
    }
    auto texture = std::make_unique<GlTexture>();
    // The owner is set before any GL name exists, so that the failing return at the end frees the
    // name through the destructor.
    texture->owner = this;
    texture->width = desc.width;
    texture->height = desc.height;
    texture->format = desc.format;
    texture->levels = desc.levels;
    texture->samples = desc.samples;
    texture->depthStencil = desc.format == GpuFormat::Depth24Stencil8;
    // Empties the error queue, so that the check at the end sees only errors raised by this
    // creation, such as running out of memory.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (texture->depthStencil || desc.samples > 1) {
        // Depth-stencil buffers and multisampled colour buffers are only drawn into.
        texture->renderbuffer = true;
        glGenRenderbuffers(1, &texture->name);
        glBindRenderbuffer(GL_RENDERBUFFER, texture->name);
        // A sample count of 0 gives plain single-sampled storage, so one call serves both kinds.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc.samples > 1 ? static_cast<GLsizei>(desc.samples) : 0,
                                         info.internal, desc.width, desc.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    } else {
        glGenTextures(1, &texture->name);
        glActiveTexture(ScratchUnit);
        glBindTexture(GL_TEXTURE_2D, texture->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL counts a mipmapped texture as incomplete when levels up to the maximum are missing.
        // Limiting the maximum to the levels supplied avoids that: 4 levels give a maximum of 3.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.levels) - 1);
        // Without a sampler object the texture samples linearly and clamps, as an unset sampler does.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, desc.levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The single channel is stored as red, but shaders are to see it as alpha: a stored value
        // of 0.5 reads back as (0, 0, 0, 0.5).
        if (desc.format == GpuFormat::Alpha8) {
            const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        std::int32_t w = desc.width;
        std::int32_t h = desc.height;
        for (std::uint32_t level = 0; level < desc.levels; ++level) {
            const void* data = initial ? initial[level].data : nullptr;
            if (data) {
                // GL wants the row length in pixels, not bytes: a pitch of 1024 bytes at 4 bytes
                // per pixel gives 256. The division drops a remainder, so the pitch has to be a
                // multiple of the pixel size.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(initial[level].rowPitch / info.bytes));
            }
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(info.internal), w, h, 0,
                         info.format, info.type, data);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            // Each level halves both sides, rounding down and stopping at 1, as GL requires: 5 x 2
            // is followed by 2 x 1 and then 1 x 1.
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    return texture;
}

// Describes one of the window's own buffers without making a GL object for it. The window flag
// makes framebufferFor answer 0 and keeps the destructor from deleting anything. The size is the
// one the caller states, which can differ from the window's drawable size.
std::unique_ptr<GpuTexture> GlDevice::createWindowBuffer(GpuFormat format, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) {
        return nullptr;
    }
    auto texture = std::make_unique<GlTexture>();
    texture->owner = this;
    texture->window = true;
    texture->width = width;
    texture->height = height;
    texture->format = format;
    texture->depthStencil = format == GpuFormat::Depth24Stencil8;
    return texture;
}

// The kind is ignored, since a GL buffer can be bound for any use. The storage starts out
// undefined and is filled through map and unmap.
std::unique_ptr<GpuBuffer> GlDevice::createBuffer(GpuBufferKind, std::size_t byteSize) {
    makeCurrent();
    auto buffer = std::make_unique<GlBuffer>();
    buffer->device = this;
    buffer->byteSize = byteSize;
    glGenBuffers(1, &buffer->name);
    // The copy-write binding point is used because it takes no part in drawing. Binding through
    // GL_ELEMENT_ARRAY_BUFFER would change the vertex array bound at that moment and put it out of
    // step with its layout's record.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(byteSize), nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (buffer->name == 0 || glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    return buffer;
}

// Translates the description once, up front. An invalid description gives null, and setBlendState
// treats a null state as blending off.
std::unique_ptr<GpuBlendState> GlDevice::createBlendState(const GpuBlendDesc& desc) {
    if (!desc.valid) {
        return nullptr;
    }
    auto state = std::make_unique<GlBlendState>();
    state->enabled = desc.enabled;
    state->src = BlendFactor(desc.source);
    state->dst = BlendFactor(desc.dest);
    state->op = BlendOp(desc.op);
    return state;
}

std::unique_ptr<GpuRasterizerState> GlDevice::createRasterizerState(const GpuRasterizerDesc& desc) {
    auto state = std::make_unique<GlRasterizerState>();
    state->desc = desc;
    return state;
}

// Here too an invalid description gives null, and setDepthStencilState reads null as the default
// state, not as depth testing off.
std::unique_ptr<GpuDepthStencilState> GlDevice::createDepthStencilState(const GpuDepthStencilDesc& desc) {
    if (!desc.valid) {
        return nullptr;
    }
    auto state = std::make_unique<GlDepthStencilState>();
    state->depthTest = desc.depthTest;
    state->depthWrite = desc.depthWrite;
    state->stencil = desc.stencilTest;
    state->readMask = desc.readMask;
    state->writeMask = desc.writeMask;
    state->depthFunc = Comparison(desc.depthFunc);
    state->stencilFunc = Comparison(desc.stencilFunc);
    state->passOp = StencilOp(desc.stencilPass);
    return state;
}

std::unique_ptr<GpuSamplerState> GlDevice::createSamplerState(const GpuSamplerDesc& desc) {
    makeCurrent();
    if (!desc.valid) {
        return nullptr;
    }
    const GLenum address = AddressMode(desc.address);
    // The minifying filter joins two choices: how texels within one level are sampled and how two
    // levels are mixed. Linear within a level and nearest between levels gives
    // GL_LINEAR_MIPMAP_NEAREST.
    const GLenum minFilter = desc.minLinear ? (desc.mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                            : (desc.mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    auto sampler = std::make_unique<GlSampler>();
    sampler->device = this;
    glGenSamplers(1, &sampler->name);
    glSamplerParameteri(sampler->name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler->name, GL_TEXTURE_MAG_FILTER, desc.magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_S, static_cast<GLint>(address));
    glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_T, static_cast<GLint>(address));
    glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_R, static_cast<GLint>(address));
    glSamplerParameterf(sampler->name, GL_TEXTURE_LOD_BIAS, desc.lodBias);
    glSamplerParameterf(sampler->name, GL_TEXTURE_MIN_LOD, desc.minLod);
    glSamplerParameterf(sampler->name, GL_TEXTURE_MAX_LOD, desc.maxLod);
    glSamplerParameterfv(sampler->name, GL_TEXTURE_BORDER_COLOR, desc.border);
    // Zero leaves GL's own default in place, because values below 1 are not accepted for this
    // parameter.
    if (desc.maxAnisotropy > 0) {
        constexpr GLenum MaxAnisotropy = 0x84FE;
        glSamplerParameterf(sampler->name, MaxAnisotropy, static_cast<float>(desc.maxAnisotropy));
    }
    // A parameter the driver does not know does not make the sampler fail. The errors are drained
    // so that a later glGetError check, such as the one in createBuffer, does not take them for
    // its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    return sampler;
}

// Compiles GLSL source text held as bytes. Null means empty code or a failed compile, and the GL
// name is already deleted in that case. Mismatches between the two stages show up later, when
// programFor links the pair.
std::unique_ptr<GpuShader> GlDevice::createShader(GpuShaderStage stage, const std::vector<std::uint8_t>& code) {
    makeCurrent();
    if (code.empty()) {
        return nullptr;
    }
    const GLuint name = glCreateShader(stage == GpuShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const auto* source = reinterpret_cast<const GLchar*>(code.data());
    const auto length = static_cast<GLint>(code.size());
    // The explicit length means the bytes need no terminating zero.
    glShaderSource(name, 1, &source, &length);
    glCompileShader(name);
    GLint compiled = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        glDeleteShader(name);
        return nullptr;
    }
    auto shader = std::make_unique<GlShader>();
    shader->device = this;
    shader->name = name;
    return shader;
}

// The shader code is only tested for being empty: attribute locations come from the fixed mapping
// in LocationOf, so nothing has to be looked up in the shader. The vertex array stays blank until
// prepareDraw first fills it, because the buffer and stride are not known yet.
std::unique_ptr<GpuInputLayout> GlDevice::createInputLayout(const std::vector<GpuInputElement>& elements, std::uint32_t,
                                                            const std::vector<std::uint8_t>& code) {
    makeCurrent();
    if (code.empty() || elements.empty()) {
        return nullptr;
    }
    auto layout = std::make_unique<GlInputLayout>();
    layout->device = this;
    layout->elements = elements;
    glGenVertexArrays(1, &layout->vao);
    if (layout->vao == 0) {
        return nullptr;
    }
    return layout;
}

// ---- framebuffers ----------------------------------------------------------------------------------

unsigned GlDevice::framebufferFor(const FramebufferKey& key) {
    // The window's buffers are framebuffer 0; they are bound only with each other.
    for (const GlTexture* t : {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)}) {
        if (t != nullptr && t->window) {
            return 0;
        }
    }
    // The key is the four texture addresses in their slots, so the same texture in another slot is
    // a separate framebuffer. forgetTexture keeps stale addresses out of this map.
    const auto it = m_framebuffers.find(key);
    if (it != m_framebuffers.end()) {
        return it->second;
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    // A newly made framebuffer stays bound for drawing and reading when this returns, whereas a
    // cached one is returned without any change of binding.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GlTexture* colors[3] = {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    GLenum drawBuffers[3] = {GL_NONE, GL_NONE, GL_NONE};
    // Empty slots keep GL_NONE, so a shader output for a slot without a texture is discarded while
    // the later slots keep their numbers.
    for (int i = 0; i < 3; ++i) {
        if (!colors[i]) {
            continue;
        }
        if (colors[i]->renderbuffer) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, colors[i]->name);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, colors[i]->name, 0);
        }
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
    }
    glDrawBuffers(3, drawBuffers);
    // With only a depth buffer there is no colour image to read, and GL versions that check the
    // read buffer would call the framebuffer incomplete if it still named one.
    glReadBuffer(colors[0] ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    // Attached as a renderbuffer without asking, since createTexture makes every depth-stencil
    // format that way. The one call attaches both depth and stencil.
    if (const GlTexture* depth = std::get<3>(key)) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->name);
    }
    m_framebuffers.emplace(key, fbo);
    return fbo;
}

// Removes each trace of a texture that is about to be destroyed; the destructor of GlTexture
// depends on it. Erasing returns the next entry, so the iterator is advanced by hand only when
// nothing was removed.
void GlDevice::forgetTexture(const GlTexture* texture) {
    for (auto it = m_framebuffers.begin(); it != m_framebuffers.end();) {
        const auto& k = it->first;
        if (std::get<0>(k) == texture || std::get<1>(k) == texture || std::get<2>(k) == texture ||
            std::get<3>(k) == texture) {
            glDeleteFramebuffers(1, &it->second);
            it = m_framebuffers.erase(it);
        } else {
            ++it;
        }
    }
    const auto& c = m_currentTargets;
    if (std::get<0>(c) == texture || std::get<1>(c) == texture || std::get<2>(c) == texture ||
        std::get<3>(c) == texture) {
        // All four slots are cleared even if only one held the texture. Otherwise
        // bindCurrentFramebuffer would later read through the dead pointer. The engine has to set
        // its targets again before drawing to them.
        m_currentTargets = FramebufferKey{};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Goes back to the targets chosen by setRenderTargets. Clears, pixel reads and window copies bind
// framebuffers of their own and call this at the end.
void GlDevice::bindCurrentFramebuffer() {
    const auto& k = m_currentTargets;
    const bool any = std::get<0>(k) || std::get<1>(k) || std::get<2>(k) || std::get<3>(k);
    glBindFramebuffer(GL_FRAMEBUFFER, any ? framebufferFor(k) : 0);
}

// Sets the draw targets and everything that hangs on them. The viewport is applied again because
// its GL position depends on the height of the target, and the depth and stencil tests only when a
// window target gains or loses its depth buffer.
void GlDevice::setRenderTargets(GpuTexture* const colors[3], GpuTexture* depthStencil) {
    makeCurrent();
    m_currentTargets = FramebufferKey{static_cast<GlTexture*>(colors[0]), static_cast<GlTexture*>(colors[1]),
                                      static_cast<GlTexture*>(colors[2]), static_cast<GlTexture*>(depthStencil)};
    m_targetHeight = colors[0] ? colors[0]->height : (depthStencil ? depthStencil->height : 0);
    const auto* first = static_cast<GlTexture*>(colors[0] ? colors[0] : depthStencil);
    if (first != nullptr && first->window) {
        // Drawn from the window's top-left corner, as it is shown, while the window has
        // another size than the buffer says (a resize not yet followed).
        if (const std::int32_t height = windowDrawableHeight(); height > 0) {
            m_targetHeight = height;
        }
    }
    const bool windowWithoutDepth = first != nullptr && first->window && depthStencil == nullptr;
    bindCurrentFramebuffer();
    applyViewport();
    if (windowWithoutDepth != m_windowWithoutDepth) {
        m_windowWithoutDepth = windowWithoutDepth;
        applyDepthStencilTests();
    }
}

// Height in pixels, which on a high-density display can exceed the window's size in screen units.
// Returns 0 when the window is gone.
std::int32_t GlDevice::windowDrawableHeight() const {
    auto* window = static_cast<SDL_Window*>(this->window());
    if (window == nullptr) {
        return 0;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return height;
}

// Stores the engine's values unconverted, so that setRenderTargets can work out the GL rectangle
// again when the target height changes.
void GlDevice::setViewport(float x, float y, float width, float height, float minDepth, float maxDepth) {
    makeCurrent();
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    m_viewport[4] = minDepth;
    m_viewport[5] = maxDepth;
    applyViewport();
}

// Turns the stored viewport into GL's rectangle. With a target 600 high, y 100 and height 200, the
// lower edge is 300 from the top, so GL's y is 600 - 300 = 300. Fractions are cut off by the
// casts.
std::array<GLint, 4> GlDevice::glViewportRect() const {
    // The engine measures y from the top; GL from the bottom of the bound target.
    const float glY = static_cast<float>(m_targetHeight) - (m_viewport[1] + m_viewport[3]);
    return {static_cast<GLint>(m_viewport[0]), static_cast<GLint>(glY), static_cast<GLsizei>(m_viewport[2]),
            static_cast<GLsizei>(m_viewport[3])};
}

void GlDevice::applyViewport() {
    const std::array<GLint, 4> rect = glViewportRect();
    glViewport(rect[0], rect[1], rect[2], rect[3]);
    glDepthRange(m_viewport[4], m_viewport[5]);
}

// Clears any colour target, whether or not it is bound for drawing, by way of a framebuffer that
// holds only that target.
void GlDevice::clearRenderTarget(GpuTexture& target, const float rgba[4]) {
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER,
                      framebufferFor(FramebufferKey{static_cast<GlTexture*>(&target), nullptr, nullptr, nullptr}));
    // GL's clears obey the colour mask, so all channels are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearBufferfv(GL_COLOR, 0, rgba);
    bindCurrentFramebuffer();
}

void GlDevice::clearDepthStencil(GpuTexture& target, float depth, std::uint8_t stencil) {
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER,
                      framebufferFor(FramebufferKey{nullptr, nullptr, nullptr, static_cast<GlTexture*>(&target)}));
    // Depth and stencil clears obey the write masks. They are opened here, and the call to
    // setDepthStencilState below puts back the masks of the engine's state.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_SCISSOR_TEST);
    glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil);
    setDepthStencilState(m_depthState, m_stencilRef);
    bindCurrentFramebuffer();
}

// ---- states ---------------------------------------------------------------------------------------

void GlDevice::setShaderResources(GpuShaderStage stage, std::uint32_t slot, GpuTexture* texture) {
    makeCurrent();
    const GLuint unit = (stage == GpuShaderStage::Vertex ? VertexTextureUnitBase : 0) + slot;
    glActiveTexture(GL_TEXTURE0 + unit);
    auto* gl = static_cast<GlTexture*>(texture);
    // A renderbuffer cannot be sampled, so the unit is emptied instead, just as for a null
    // texture.
    glBindTexture(GL_TEXTURE_2D, gl && !gl->renderbuffer ? gl->name : 0);
}

void GlDevice::setBlendState(GpuBlendState* state) {
    makeCurrent();
    auto* blend = static_cast<GlBlendState*>(state);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!blend || !blend->enabled) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Only colour is blended. For alpha the factors one and zero write the source's alpha as it
    // is, whatever the state says.
    glBlendFuncSeparate(blend->src, blend->dst, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(blend->op, GL_FUNC_ADD);
    // The blend constant is black with zero alpha, so a constant-colour factor counts as 0 and its
    // inverse as 1.
    glBlendColor(0, 0, 0, 0);
}

// A null state means solid fill with back faces culled and the description's defaults for the
// rest.
void GlDevice::setRasterizerState(GpuRasterizerState* state) {
    makeCurrent();
    const GpuRasterizerDesc desc =
        state ? static_cast<GlRasterizerState*>(state)->desc : GpuRasterizerDesc{GpuFill::Solid, GpuCull::Back};
    glPolygonMode(GL_FRONT_AND_BACK, desc.fill == GpuFill::Wireframe ? GL_LINE : GL_FILL);
    if (desc.cull == GpuCull::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glFrontFace(desc.frontCounterClockwise ? GL_CCW : GL_CW);
    // GL words this the other way round: clamping depth takes the place of clipping, so depth clip
    // on means clamp off.
    if (desc.depthClip) {
        glDisable(GL_DEPTH_CLAMP);
    } else {
        glEnable(GL_DEPTH_CLAMP);
    }
    if (desc.scissor) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Applies the state and keeps both arguments. The pointer is used again by clearDepthStencil and
// by setRenderTargets, so the state object has to stay alive for as long as it is set.
void GlDevice::setDepthStencilState(GpuDepthStencilState* state, std::uint8_t stencilRef) {
    makeCurrent();
    m_depthState = static_cast<GlDepthStencilState*>(state);
    m_stencilRef = stencilRef;
    applyDepthStencilTests();
    if (!m_depthState) {
        // The default: depth test on with writes, stencil off.
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        return;
    }
    glDepthMask(m_depthState->depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(m_depthState->depthFunc);
    glStencilFunc(m_depthState->stencilFunc, stencilRef, m_depthState->readMask);
    // Only a pixel that passes both the stencil and the depth test changes the stencil buffer; on
    // either failure the old value is kept.
    glStencilOp(GL_KEEP, GL_KEEP, m_depthState->passOp);
    glStencilMask(m_depthState->writeMask);
}

// Combines the engine's state with whether the window is bound without a depth buffer, so it has
// to run whenever one of the two changes. Switching GL_DEPTH_TEST off also stops depth writes, so
// the write mask can stay as it is.
void GlDevice::applyDepthStencilTests() {
    // A target without a depth-stencil buffer passes both tests; the window always has one,
    // so with none of the engine's bound beside its back buffer the tests are turned off.
    const bool depthTest = !m_depthState || m_depthState->depthTest;
    const bool stencilTest = m_depthState && m_depthState->stencil;
    if (depthTest && !m_windowWithoutDepth) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (stencilTest && !m_windowWithoutDepth) {
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void GlDevice::setSampler(GpuShaderStage stage, std::uint32_t slot, GpuSamplerState* state) {
    makeCurrent();
    const GLuint unit = (stage == GpuShaderStage::Vertex ? VertexTextureUnitBase : 0) + slot;
    // A bound sampler object overrides the filters and wrapping stored in the texture. Binding 0
    // brings back those that createTexture gave it.
    glBindSampler(unit, state ? static_cast<GlSampler*>(state)->name : 0);
}

void GlDevice::setInputLayout(GpuInputLayout* layout) { m_layout = static_cast<GlInputLayout*>(layout); }

// Only records the values, with no GL call; prepareDraw writes them into the layout's vertex
// array. The buffer's size is kept as well, since drawIndexed works out the number of reachable
// vertices from it.
void GlDevice::setVertexBuffer(GpuBuffer* buffer, std::uint32_t stride, std::uint32_t offset) {
    m_vertexBuffer = buffer ? static_cast<GlBuffer*>(buffer)->name : 0;
    m_vertexBufferBytes = buffer ? static_cast<GlBuffer*>(buffer)->byteSize : 0;
    m_vertexStride = stride;
    m_vertexOffset = offset;
}

void GlDevice::setIndexBuffer(GpuBuffer* buffer) { m_indexBuffer = buffer ? static_cast<GlBuffer*>(buffer)->name : 0; }

// Keeps the GL name for drawing and the engine object for the failure report in programFor.
// Linking waits for the first draw, when both stages are known.
void GlDevice::setShader(GpuShaderStage stage, GpuShader* shader) {
    const GLuint name = shader ? static_cast<GlShader*>(shader)->name : 0;
    (stage == GpuShaderStage::Vertex ? m_vertexShader : m_pixelShader) = name;
    (stage == GpuShaderStage::Vertex ? m_vertexObject : m_pixelObject) = shader;
}

void GlDevice::setConstantBuffer(GpuShaderStage stage, std::uint32_t slot, GpuBuffer* buffer) {
    makeCurrent();
    // Pixel slot 2 goes to binding 10 and vertex slot 2 to binding 2, matching the block bindings
    // that programFor sets.
    const GLuint binding = (stage == GpuShaderStage::Pixel ? PixelUniformBindingBase : 0) + slot;
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffer ? static_cast<GlBuffer*>(buffer)->name : 0);
}

// Gives write-only access to part of a buffer, or null for an empty range or one that runs past
// the end. The buffer has to be unmapped before a draw uses it.
void* GlDevice::map(GpuBuffer& buffer, GpuMap mode, std::size_t byteOffset, std::size_t byteCount) {
    makeCurrent();
    auto& gl = static_cast<GlBuffer&>(buffer);
    if (byteOffset + byteCount > gl.byteSize || byteCount == 0) {
        return nullptr;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, gl.name);
    // Discarding drops the old contents of the entire buffer, so the driver can supply fresh
    // memory while earlier draws still read the old. The other mode does not wait for the GPU at
    // all: the caller must write only to bytes that no pending draw reads.
    const GLbitfield access = GL_MAP_WRITE_BIT |
        (mode == GpuMap::WriteDiscard ? GL_MAP_INVALIDATE_BUFFER_BIT
                                      : GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    return glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(byteOffset), static_cast<GLsizeiptr>(byteCount),
                            access);
}

void GlDevice::unmap(GpuBuffer& buffer) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, static_cast<GlBuffer&>(buffer).name);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// Returns the linked program for a shader pair, or 0 if the pair does not link. It links on first
// use, so the first draw with a new pair takes longer. The shaders stay attached to a linked
// program, which keeps GL from giving their names to other shaders and so keeps the key
// unambiguous.
unsigned GlDevice::programFor(unsigned vertexShader, unsigned pixelShader) {
    const auto key = std::make_pair(vertexShader, pixelShader);
    const auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        return it->second;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, pixelShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The failed pair is cached like a linked one, so it is reported once.
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string reason(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        if (length > 0) {
            glGetProgramInfoLog(program, length, nullptr, reason.data());
        }
        // The reported length includes the terminating zero, so the text is cut at the first one.
        reason.resize(std::char_traits<char>::length(reason.c_str()));
        glDeleteProgram(program);
        program = 0;
        // The callback receives the engine's shader objects last passed to setShader, which are
        // the pair being linked when prepareDraw calls here.
        if (m_pairFailure) {
            m_pairFailure(m_vertexObject, m_pixelObject, reason);
        }
    } else {
        // Constant-buffer blocks "CBn" (vertex) and "PSCBn" (pixel); samplers "Texturen" (pixel)
        // and "VSTexturen" (vertex) take the binding points of their slots.
        GLint blocks = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint b = 0; b < blocks; ++b) {
            char name[64] = {};
            glGetActiveUniformBlockName(program, static_cast<GLuint>(b), sizeof(name), nullptr, name);
            const std::string n(name);
            // A search from position 0 works as a test for the prefix. "PSCB1" goes to binding 8 +
            // 1 = 9 and "CB1" to binding 1. A number has to follow the prefix, since std::stoi
            // throws when there are no digits.
            if (n.rfind("PSCB", 0) == 0) {
                glUniformBlockBinding(program, static_cast<GLuint>(b),
                                      PixelUniformBindingBase + std::stoi(n.substr(4)));
            } else if (n.rfind("CB", 0) == 0) {
                glUniformBlockBinding(program, static_cast<GLuint>(b), static_cast<GLuint>(std::stoi(n.substr(2))));
            }
        }
        // glUniform1i writes to the program in use, so the new one is selected first. It stays
        // selected, which is why it is also recorded as the bound program below.
        glUseProgram(program);
        // The location is -1 for a program without this uniform; drawPoints checks for that.
        m_viewportUniforms[program] = glGetUniformLocation(program, "Viewport");
        for (int slot = 0; slot < 4; ++slot) {
            const std::string ps = "Texture" + std::to_string(slot);
            const std::string vs = "VSTexture" + std::to_string(slot);
            // GL gives -1 for a sampler that the shaders do not declare or do not use, and such
            // slots are skipped. "Texture2" reads from unit 2 and "VSTexture2" from unit 6.
            const GLint psLocation = glGetUniformLocation(program, ps.c_str());
            const GLint vsLocation = glGetUniformLocation(program, vs.c_str());
            if (psLocation >= 0)
                glUniform1i(psLocation, slot);
            if (vsLocation >= 0)
                glUniform1i(vsLocation, static_cast<GLint>(VertexTextureUnitBase) + slot);
        }
        m_boundProgram = program;
    }
    m_programs.emplace(key, program);
    return program;
}

// Brings GL in line with the recorded shaders, layout and buffers, and returns false when the draw
// has to be dropped. All five must be set, for point draws too, although those read no indices.
bool GlDevice::prepareDraw() {
    if (!m_vertexShader || !m_pixelShader || !m_layout || !m_vertexBuffer || !m_indexBuffer) {
        return false;
    }
    const GLuint program = programFor(m_vertexShader, m_pixelShader);
    if (!program) {
        return false;
    }
    if (program != m_boundProgram) {
        glUseProgram(program);
        m_boundProgram = program;
    }
    // Must come before the buffer bindings below, because the attribute pointers and the index
    // buffer are stored in whichever vertex array is bound.
    glBindVertexArray(m_layout->vao);
    GlInputLayout& layout = *m_layout;
    // The vertex array remembers its pointers between draws, so they are set again only when
    // buffer, stride or offset differ from the last time this layout was used.
    if (layout.boundVertexBuffer != m_vertexBuffer || layout.boundStride != m_vertexStride ||
        layout.boundOffset != m_vertexOffset) {
        // glVertexAttribPointer takes its buffer from this binding at the moment of the call, so
        // the bind has to come before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        for (const GpuInputElement& element : layout.elements) {
            const GLuint location = LocationOf(element.semantic);
            glEnableVertexAttribArray(location);
            const auto offset =
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(element.offset + m_vertexOffset));
            switch (element.format) {
            case GpuElementFormat::Float2:
                glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(m_vertexStride), offset);
                break;
            case GpuElementFormat::Float3:
                glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(m_vertexStride), offset);
                break;
            case GpuElementFormat::UByte4Norm:
                // Normalised: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
                glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(m_vertexStride),
                                      offset);
                break;
            }
        }
        layout.boundVertexBuffer = m_vertexBuffer;
        layout.boundStride = m_vertexStride;
        layout.boundOffset = m_vertexOffset;
    }
    // Checked apart from the vertex buffer, so that changing only the indices leaves the attribute
    // pointers alone.
    if (layout.boundIndexBuffer != m_indexBuffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        layout.boundIndexBuffer = m_indexBuffer;
    }
    return true;
}

// Draws triangles from 16-bit indices, so the start index is doubled to get a byte offset: index
// 300 begins at byte 600. A draw that is empty or cannot be prepared is skipped silently.
void GlDevice::drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) {
    makeCurrent();
    if (indexCount == 0 || !prepareDraw()) {
        return;
    }
    // The vertices an index can reach lie in the bound buffer: giving that range spares the
    // driver a pass over the indices to find it.
    const std::int64_t vertices = m_vertexStride > 0 && m_vertexBufferBytes > m_vertexOffset
        ? static_cast<std::int64_t>((m_vertexBufferBytes - m_vertexOffset) / m_vertexStride) : 0;
    // The range counts index values before baseVertex is added. A buffer of 64000 bytes with a
    // stride of 32 and no offset holds 2000 vertices; with a baseVertex of 500 the highest index
    // is 1499. A 16-bit index cannot go beyond 0xFFFF, hence the cap.
    const std::int64_t last = std::min<std::int64_t>(vertices - 1 - baseVertex, 0xFFFF);
    // A negative baseVertex, a zero stride or a base past the end of the buffer gives no usable
    // range, so the plain call is made without one.
    if (baseVertex >= 0 && last >= 0) {
        glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(last), static_cast<GLsizei>(indexCount),
                                      GL_UNSIGNED_SHORT,
                                      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2),
                                      baseVertex);
    } else {
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2), baseVertex);
    }
    flushAfter(indexCount);
}

// Draws each vertex as one point, with its size set by the vertex shader. The vertices are taken
// in order, starting at firstVertex.
void GlDevice::drawPoints(std::uint32_t count, std::uint32_t firstVertex) {
    makeCurrent();
    if (count == 0 || !prepareDraw()) {
        return;
    }
    // A point's shader places its square on the target's pixels itself (the point coordinate is
    // measured at different places in the pixel by different drivers): it is given the viewport.
    const auto location = m_viewportUniforms.find(m_boundProgram);
    // The uniform is set on every point draw, because both the viewport and the target height can
    // change while the program stays bound. Programs that do not use it are skipped.
    if (location != m_viewportUniforms.end() && location->second >= 0) {
        const std::array<GLint, 4> rect = glViewportRect();
        glUniform4f(location->second, static_cast<GLfloat>(rect[0]), static_cast<GLfloat>(rect[1]),
                    static_cast<GLfloat>(rect[2]), static_cast<GLfloat>(rect[3]));
    }
    glDrawArrays(GL_POINTS, static_cast<GLint>(firstVertex), static_cast<GLsizei>(count));
    // A point stands for a quad of two triangles; a full batch of points (two vertex records
    // each) is half as many quads as a full batch of quads.
    flushAfter(count * 3);
}

// Adds up the work since the last flush and flushes at the mark. After 20000 indices, another 5000
// make 25000, which flushes and starts again from 0. Points come in as 3 each, so 8192 of them
// reach the mark exactly.
void GlDevice::flushAfter(std::uint32_t indices) {
    // A software rasterizer starts on queued draws only when it is handed them; in a large frame
    // its threads then fill pixels while this thread still submits the rest, instead of all of it
    // waiting for the swap. A GPU driver takes the flush as an early submit. Small frames (most)
    // never reach the mark: one full sprite batch.
    constexpr std::uint32_t FlushAfterIndices = 24576;
    m_indicesSinceFlush += indices;
    if (m_indicesSinceFlush >= FlushAfterIndices) {
        m_indicesSinceFlush = 0;
        glFlush();
    }
}

// Gives the largest point size the driver draws, or 0 when points are not to be used: either the
// environment variable is exactly "1" or the smallest size is above 1. A range of 1 to 255 gives
// 255.
float GlDevice::maxPointSize() {
    const char* off = std::getenv("ORB_GL_NO_POINT_SPRITES");
    if (off != nullptr && std::string(off) == "1") {
        return 0.0f;
    }
    makeCurrent();
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    // A driver that cannot draw a point of one pixel draws none of the sizes wanted here.
    return range[0] <= 1.0f ? range[1] : 0.0f;
}

// Replaces a rectangle in level 0 and leaves smaller levels as they are. Renderbuffers, unknown
// formats and empty rectangles are ignored. The coordinates go to GL unchanged, counted from the
// first row that was uploaded.
void GlDevice::updateTexture(GpuTexture& texture, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const void* data, std::uint32_t rowPitch) {
    makeCurrent();
    auto& gl = static_cast<GlTexture&>(texture);
    FormatInfo info;
    if (gl.renderbuffer || !FormatOf(gl.format, info) || width <= 0 || height <= 0) {
        return;
    }
    glActiveTexture(ScratchUnit);
    glBindTexture(GL_TEXTURE_2D, gl.name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowPitch / info.bytes));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, info.format, info.type, data);
    // Back to 0, which means the upload's own width; a leftover value would skew the rows of the
    // next upload that does not set it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Copies a colour target into memory as 4 bytes per pixel with the top row first. It waits for the
// GPU to finish drawing. On failure, which includes depth targets, rgba is left as it was.
bool GlDevice::readPixels(GpuTexture& target, std::vector<std::uint8_t>& rgba) {
    makeCurrent();
    auto& gl = static_cast<GlTexture&>(target);
    if (gl.depthStencil) {
        return false;
    }
    const GLuint source = framebufferFor(FramebufferKey{&gl, nullptr, nullptr, nullptr});
    // The window's back buffer is read from its top-left corner, where it is drawn.
    const GLint readY = gl.window ? std::max(0, windowDrawableHeight() - gl.height) : 0;
    GLuint resolveFbo = 0;
    GLuint resolveBuffer = 0;
    GLuint readFrom = source;
    // glReadPixels cannot read from a multisampled framebuffer, and a blit between equal sizes
    // averages the samples. The temporary objects are deleted right after the read.
    if (gl.samples > 1) {
        // Multisampled buffers are resolved into a single-sampled copy first.
        glGenRenderbuffers(1, &resolveBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, gl.width, gl.height);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, gl.width, gl.height, 0, 0, gl.width, gl.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFrom = resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom);
    // The window's framebuffer has no numbered attachments, so its back buffer is named instead.
    glReadBuffer(gl.window ? GL_BACK : GL_COLOR_ATTACHMENT0);
    const std::size_t rowBytes = static_cast<std::size_t>(gl.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * gl.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, readY, gl.width, gl.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const bool ok = glGetError() == GL_NO_ERROR;
    if (resolveFbo) {
        glDeleteFramebuffers(1, &resolveFbo);
        glDeleteRenderbuffers(1, &resolveBuffer);
    }
    bindCurrentFramebuffer();
    if (!ok) {
        return false;
    }
    // GL's rows run from the bottom up.
    rgba.resize(bottomUp.size());
    for (std::int32_t row = 0; row < gl.height; ++row) {
        // In an image 4 rows high, output row 0 comes from GL row 3 and output row 3 from GL row
        // 0.
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(gl.height - 1 - row) * rowBytes, rowBytes);
    }
    return true;
}

void GlDevice::blitToWindow(GlTexture& source, std::int32_t windowWidth, std::int32_t windowHeight) {
    makeCurrent();
    ++m_windowCopies;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    const GLuint sourceFbo = framebufferFor(FramebufferKey{&source, nullptr, nullptr, nullptr});
    const bool sameSize = source.width == windowWidth && source.height == windowHeight;
    if (sameSize) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFbo);
        glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    } else if (windowWidth > 0 && windowHeight > 0) {
        // The window has another size than the frame (a resize not yet followed, a full-screen
        // mode the display could not set, a high-density drawable): the frame is scaled over the
        // whole drawable. A multisampled frame cannot be scaled in one step; it is resolved first.
        GLuint readFbo = sourceFbo;
        // The samples are first averaged at the frame's own size into the kept single-sampled
        // framebuffer, and that copy is then scaled.
        if (source.samples > 1) {
            readFbo = resolveFramebuffer(source.width, source.height);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo);
            glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, source.width, source.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
        // Whole multiples keep pixel art sharp; other ratios are filtered.
        const bool wholeMultiple = windowWidth % source.width == 0 && windowHeight % source.height == 0;
        // A frame of 320 x 200 shown at 960 x 600 is an exact multiple both ways and stays
        // unfiltered. At 1000 x 600 the width leaves a remainder of 40, so it is smoothed.
        glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          wholeMultiple ? GL_NEAREST : GL_LINEAR);
    }
    // A negative value means not asked yet; the answer is kept for later frames. If the query
    // fails, 8 bits are assumed, so that alpha still gets cleared.
    if (m_windowAlphaBits < 0) {
        GLint bits = 8;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                              &bits);
        m_windowAlphaBits = glGetError() == GL_NO_ERROR ? bits : 8;
    }
    if (m_windowAlphaBits > 0) {
        // The window's alpha stays opaque so that compositors never show it translucent.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        const float opaque[4] = {0, 0, 0, 1};
        // With the mask open for alpha alone, this clear sets alpha to 1 and leaves the copied
        // colours untouched.
        glClearBufferfv(GL_COLOR, 0, opaque);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    bindCurrentFramebuffer();
}

// Keeps one single-sampled framebuffer and makes it anew only when the size changes, so scaling a
// multisampled frame does not allocate on each call. When it makes one it leaves the draw binding
// at 0, so the caller has to bind the result itself.
unsigned GlDevice::resolveFramebuffer(std::int32_t width, std::int32_t height) {
    if (m_resolve.framebuffer == 0 || m_resolve.width != width || m_resolve.height != height) {
        releaseResolveFramebuffer();
        glGenRenderbuffers(1, &m_resolve.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_resolve.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &m_resolve.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve.framebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolve.renderbuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        m_resolve.width = width;
        m_resolve.height = height;
    }
    return m_resolve.framebuffer;
}

// Also runs when nothing is held. Resetting the record brings the names back to their initial
// values, so a second call does not delete them again and the next request starts fresh.
void GlDevice::releaseResolveFramebuffer() {
    if (m_resolve.framebuffer != 0) {
        glDeleteFramebuffers(1, &m_resolve.framebuffer);
        glDeleteRenderbuffers(1, &m_resolve.renderbuffer);
    }
    m_resolve = {};
}

} // namespace orb::platform
