#pragma once

// The OpenGL 3.3 core implementation of the GPU device and context (GL headers stay in the
// .cpp files of this folder).

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "Platform/Gpu.hpp"

namespace orb::platform {

class GlDevice;

// A texture or renderbuffer name and how to attach it, or one of the window's own buffers.
class GlTexture final : public GpuTexture {
public:
    ~GlTexture() override;
    GlDevice* owner = nullptr;
    unsigned name = 0;
    bool renderbuffer = false;
    bool depthStencil = false;
    // The window's back buffer (or its depth-stencil buffer): bound as framebuffer 0, drawn
    // into and read from directly; no name of its own.
    bool window = false;
};

class GlDevice final : public GpuDevice, public GpuContext {
public:
    // The window (an SDL_Window*) and its GL context (an SDL_GLContext).
    GlDevice(void* window, void* context);
    ~GlDevice() override;

    // Makes the context current on the calling thread when it is not.
    void makeCurrent();
    void releaseCurrent();
    // The window (an SDL_Window*) looked up by its id, null once it has been destroyed: at
    // shutdown the window goes before the graphics objects, so the pointer given at creation
    // is never handed to SDL again.
    void* window() const;
    void* glContext() const { return m_glContext; }

    std::uint32_t checkMultisampleQualityLevels(GpuFormat format, std::uint32_t count) override;
    std::unique_ptr<GpuTexture> createTexture(const GpuTextureDesc& desc, const GpuSubresourceData* initial) override;
    std::unique_ptr<GpuBuffer> createBuffer(GpuBufferKind kind, std::size_t byteSize) override;
    std::unique_ptr<GpuBlendState> createBlendState(const GpuBlendDesc& desc) override;
    std::unique_ptr<GpuRasterizerState> createRasterizerState(const GpuRasterizerDesc& desc) override;
    std::unique_ptr<GpuDepthStencilState> createDepthStencilState(const GpuDepthStencilDesc& desc) override;
    std::unique_ptr<GpuSamplerState> createSamplerState(const GpuSamplerDesc& desc) override;
    std::unique_ptr<GpuShader> createShader(GpuShaderStage stage, const std::vector<std::uint8_t>& code) override;
    std::unique_ptr<GpuInputLayout> createInputLayout(const std::vector<GpuInputElement>& elements,
                                                      std::uint32_t stride,
                                                      const std::vector<std::uint8_t>& vertexShaderCode) override;
    // The driver's largest point size; 0 with ORB_GL_NO_POINT_SPRITES=1 in the environment
    // (everything then goes out as triangles, for comparison).
    float maxPointSize() override;

    void setRenderTargets(GpuTexture* const colors[3], GpuTexture* depthStencil) override;
    void setViewport(float x, float y, float width, float height, float minDepth, float maxDepth) override;
    void clearRenderTarget(GpuTexture& target, const float rgba[4]) override;
    void clearDepthStencil(GpuTexture& target, float depth, std::uint8_t stencil) override;
    void setShaderResources(GpuShaderStage stage, std::uint32_t slot, GpuTexture* texture) override;
    void setBlendState(GpuBlendState* state) override;
    void setRasterizerState(GpuRasterizerState* state) override;
    void setDepthStencilState(GpuDepthStencilState* state, std::uint8_t stencilRef) override;
    void setSampler(GpuShaderStage stage, std::uint32_t slot, GpuSamplerState* state) override;
    void setInputLayout(GpuInputLayout* layout) override;
    void setVertexBuffer(GpuBuffer* buffer, std::uint32_t stride, std::uint32_t offset) override;
    void setIndexBuffer(GpuBuffer* buffer) override;
    void setTriangleListTopology() override {}
    void setShader(GpuShaderStage stage, GpuShader* shader) override;
    void setConstantBuffer(GpuShaderStage stage, std::uint32_t slot, GpuBuffer* buffer) override;
    void* map(GpuBuffer& buffer, GpuMap mode, std::size_t byteOffset, std::size_t byteCount) override;
    void unmap(GpuBuffer& buffer) override;
    void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override;
    void drawPoints(std::uint32_t count, std::uint32_t firstVertex) override;
    void updateTexture(GpuTexture& texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const void* data, std::uint32_t rowPitch) override;
    bool readPixels(GpuTexture& target, std::vector<std::uint8_t>& rgba) override;
    void setShaderPairFailureHandler(ShaderPairFailure handler) override { m_pairFailure = std::move(handler); }

    // The window's own back buffer (a colour format) or depth-stencil buffer (Depth24Stencil8)
    // as a target of width × height pixels: what is drawn into it needs no copy to be shown.
    std::unique_ptr<GpuTexture> createWindowBuffer(GpuFormat format, std::int32_t width, std::int32_t height);
    // Copies a colour target over the whole of the window's default framebuffer (for
    // presentation), scaled when the sizes differ.
    void blitToWindow(GlTexture& source, std::int32_t windowWidth, std::int32_t windowHeight);
    // How many frames were copied into the window (a frame drawn into the back buffer is not).
    std::uint64_t windowCopies() const { return m_windowCopies; }
    void forgetTexture(const GlTexture* texture);
    void finish();

private:
    using FramebufferKey = std::tuple<const GlTexture*, const GlTexture*, const GlTexture*, const GlTexture*>;
    unsigned framebufferFor(const FramebufferKey& key);
    // A single-sampled colour buffer of that size to resolve a multisampled frame into.
    unsigned resolveFramebuffer(std::int32_t width, std::int32_t height);
    void releaseResolveFramebuffer();
    void bindCurrentFramebuffer();
    // The window's drawable height in pixels (0 without a window): the window's buffers are
    // drawn from its top-left corner, whatever their size says, as the window shows them.
    std::int32_t windowDrawableHeight() const;
    // Depth and stencil tests as the bound depth-stencil state says, off while the window's
    // back buffer is bound without the window's depth-stencil buffer (a target without one).
    void applyDepthStencilTests();
    void applyViewport();
    // The viewport as GL takes it: x, y of its bottom-left corner in the bound target, width, height.
    std::array<int, 4> glViewportRect() const;
    bool prepareDraw();
    // Hands queued draws to the driver once a full sprite batch's worth has been queued.
    void flushAfter(std::uint32_t indices);
    unsigned programFor(unsigned vertexShader, unsigned pixelShader);

    std::uint32_t m_windowId = 0;
    void* m_glContext = nullptr;
    std::map<FramebufferKey, unsigned> m_framebuffers;
    struct {
        unsigned framebuffer = 0;
        unsigned renderbuffer = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    } m_resolve;
    FramebufferKey m_currentTargets{};
    std::int32_t m_targetHeight = 0;
    float m_viewport[6] = {0, 0, 0, 0, 0, 1};
    std::map<std::pair<unsigned, unsigned>, unsigned> m_programs;
    // Each linked program's "Viewport" uniform (-1: none), set for points.
    std::map<unsigned, int> m_viewportUniforms;
    unsigned m_vertexShader = 0;
    unsigned m_pixelShader = 0;
    unsigned m_boundProgram = 0;
    GpuShader* m_vertexObject = nullptr;
    GpuShader* m_pixelObject = nullptr;
    ShaderPairFailure m_pairFailure;
    class GlInputLayout* m_layout = nullptr;
    unsigned m_vertexBuffer = 0;
    std::size_t m_vertexBufferBytes = 0;
    std::uint32_t m_vertexStride = 0;
    std::uint32_t m_vertexOffset = 0;
    unsigned m_indexBuffer = 0;
    // Indices drawn since the driver was last handed the queued work (see drawIndexed).
    std::uint32_t m_indicesSinceFlush = 0;
    class GlDepthStencilState* m_depthState = nullptr;
    std::uint8_t m_stencilRef = 0;
    // Bits of alpha the window's own buffer has (-1 until asked): without any, nothing needs
    // to keep it opaque.
    int m_windowAlphaBits = -1;
    std::uint64_t m_windowCopies = 0;
    bool m_windowWithoutDepth = false;
};

} // namespace orb::platform
