#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "Graphics/ConstantBuffer.hpp"
#include "Graphics/DrawnFrameMemory.hpp"
#include "Graphics/IOrbelSprite.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

class IOrbelGraphics;
class IOrbelShader;
struct D3D11Shader;

class IOrbelGraphics;
class IOrbelShader;
class IOrbelTexture;

enum class SpriteCommandType : std::uint32_t {
    Upload = 0,
    Draw = 1,
    Transform = 2,
    ShaderMode = 3,
    Blend = 4,
    Sampler = 5,
    Stencil = 6,
    StencilValue = 7,
    Texture = 8,
    // A run of square sprites drawn as points (see PointSprites.hpp): the argument holds the run's
    // first vertex record in the batch and the number of points (PointRun).
    Points = 9,
};

struct SpriteCommand {
    SpriteCommandType type;
    std::uint32_t argument;
    friend bool operator==(const SpriteCommand&, const SpriteCommand&) = default;
};

enum class DrawType : std::uint32_t { None = 0, Shape = 1, Sprite = 2, Text = 3, SpritePoint = 4 };

class CD3D11Sprite final : public IOrbelSprite {
public:
    static constexpr std::uint32_t MaxBatchVertices = 16384;
    static constexpr std::uint32_t MaxBatchIndices = 131072;
    static constexpr std::uint32_t VertexRingSize = 32768;
    static constexpr std::uint32_t IndexRingSize = 131072;

    CD3D11Sprite();
    ~CD3D11Sprite() override;

    bool init(platform::GpuDevice* device, platform::GpuContext* context) override;
    bool hasPendingDraws() const override;
    void draw() override;
    bool repeatsLastFrame() const override;
    void discardRecorded() override { discardFrame(); }
    void setTransform(double scaleX, double scaleY, double translateX, double translateY) override;
    Transform2D getTransform() const override;
    void setBlendState(const BlendState& state) override;
    BlendState getBlendState() const override;
    void setSamplerState(std::uint32_t slot, const SamplerState& state) override;
    SamplerState getSamplerState(std::uint32_t slot) const override;
    void setStencilState(const StencilState& state) override;
    StencilState getStencilState() const override;
    void setStencilValue(std::uint8_t value) override;
    std::uint8_t getStencilValue() const override;
    void saveState() override;
    void restoreState() override;
    void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) override;
    void drawRect(const FloatRect& rect, Color c0, Color c1, Color c2, Color c3) override;
    void drawRect(const FloatRect& rect, Color color) override;
    void drawRectFrame(const FloatRect& inner, float thickness, Color color) override;
    void drawCircle(const Vec2& center, double radius, Color color) override;
    void drawCircleFrame(const Vec2& center, double innerRadius, double thickness, Color color) override;
    void drawPie(const Vec2& center, double radius, double startAngle, double angle, Color color) override;
    void drawArc(const Vec2& center, double innerRadius, double startAngle, double angle, double thickness,
                 Color color) override;
    void drawEllipse(const Vec2& center, double radiusX, double radiusY, Color color) override;
    void drawEllipseFrame(const Vec2& center, double radiusX, double radiusY, double thickness, Color color) override;
    void drawLine(const Vec2& p0, const Vec2& p1, double thickness, Color c0, Color c1) override;
    void drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color c0, Color c1, Color c2,
                  Color c3) override;
    void drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color) override;
    void drawLineString(const Vec2* points, std::uint32_t count, double thickness, Color color,
                        std::uint32_t options) override;
    void drawTexturedRect(const Texture& texture, const FloatRect& rect, const FloatRect& uv, Color color) override;
    void drawTexturedQuad(const Texture& texture, const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3,
                          const FloatRect& uv, Color color) override;
    void drawMesh(const Texture* texture, const Vertex2D* vertices, std::uint32_t vertexCount,
                  const std::uint16_t* indices, std::uint32_t indexCount, const std::optional<Vec2>& offset,
                  const std::optional<Color>& color) override;

    void beginKeptDrawing() override;
    void endKeptDrawing() override;
    bool drawKeptAgain() override;
    void forgetKeptDrawing() override;

    // Starts recording without GPU objects (what init does besides creating them).
    void resetForRecording();

    // Inspection, for tests and benchmarks.
    const std::vector<SpriteCommand>& commands() const { return m_commands; }
    std::uint32_t currentVertexCount() const { return m_vertexCount; }
    std::uint32_t currentIndexCount() const { return m_indexCount; }
    std::size_t closedBatchCount() const { return m_closedBatches.size(); }
    std::uint32_t vertexRingPosition() const { return m_vertexRingPos; }
    std::uint32_t indexRingPosition() const { return m_indexRingPos; }
    void setRingPositionsForTesting(std::uint32_t vertex, std::uint32_t index) {
        m_vertexRingPos = vertex;
        m_indexRingPos = index;
    }
    const Vertex2D* currentVertices() const { return m_vertices.data(); }
    const std::uint16_t* currentIndices() const { return m_indices.data(); }
    std::uint32_t shaderMode() const { return m_shaderMode; }

private:
    struct SavedState {
        Transform2D transform;
        BlendState blend;
        std::array<SamplerState, 2> samplers;
        StencilState stencil;
    };

    // Room for v vertices and i indices, closing the batch when it is full; returns where the
    // primitive's vertices go and the first vertex number its indices are relative to.
    Vertex2D* reserve(std::uint32_t v, std::uint32_t i, std::uint16_t*& indicesOut, std::uint32_t& baseOut);
    void finishPrimitive(std::uint32_t indexCount, DrawType type, const Texture* texture);
    void closeBatch(bool full);
    void closeRun() { m_runOpen = false; }
    void recordShaderMode(std::uint32_t mode);
    void recordTexture(std::uint32_t slot, const Texture& texture);
    void recordTransform(const Transform2D& transform, bool force);
    void recordBlend(const BlendState& state, bool force);
    void recordSampler(std::uint32_t slot, const SamplerState& state, bool force);
    void recordStencil(const StencilState& state, bool force);
    void recordStencilValue(std::uint8_t value, bool force);
    void resetCommandList();
    void discardFrame();
    bool upload(std::size_t batch, std::int32_t& baseVertex, std::uint32_t& startIndex);
    void applyTransform(const Transform2D& transform);
    std::uint32_t modeFor(DrawType type) const;
    DrawType textureDrawType(const Texture& texture);
    void addRoundShape(const Vertex2D* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                       std::uint32_t indexCount);
    void addQuad(const Vertex2D (&corners)[4], DrawType type, const Texture* texture);
    // Whether the textured rectangle goes out as a point: a square sprite of whole pixels, point
    // sampled, that a point draws exactly as two triangles would.
    bool drawsAsPoint(const Texture& texture, const FloatRect& rect, const FloatRect& uv);
    void addPoint(const Texture& texture, const FloatRect& rect, const FloatRect& uv, Color color);

    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    // The device's largest point in pixels; 0 (no device, or one that draws no points): every
    // sprite goes out as two triangles.
    float m_maxPointSide = 0.0f;

    std::unique_ptr<platform::GpuBuffer> m_vertexBuffer;
    std::unique_ptr<platform::GpuBuffer> m_indexBuffer;
    ConstantBuffer m_transformBuffer;

    // The pipeline objects a replay sets, resolved by name once per graphics/shader pair
    // instead of at every command.
    struct ResolvedPipeline {
        IOrbelGraphics* graphics = nullptr;
        IOrbelShader* shaders = nullptr;
        platform::GpuInputLayout* layout = nullptr;
        platform::GpuInputLayout* pointLayout = nullptr;
        std::array<D3D11Shader*, 7> vertexShaders{};
        std::array<D3D11Shader*, 7> pixelShaders{};
    };
    ResolvedPipeline m_pipeline;
    void resolvePipeline(IOrbelGraphics* graphics, IOrbelShader* shaders);
    Texture m_circle;

    std::vector<Vertex2D> m_vertices;
    std::vector<std::uint16_t> m_indices;
    std::uint32_t m_vertexCount = 0;
    std::uint32_t m_indexCount = 0;
    // Storage of closed batches, kept from frame to frame: closing a batch swaps the filled
    // arrays into it instead of copying them, and the next batch is written into free storage.
    struct ClosedBatch {
        std::uint32_t vertexCount;
        std::uint32_t indexCount;
    };
    std::vector<std::vector<Vertex2D>> m_vertexBatches;
    std::vector<std::vector<std::uint16_t>> m_indexBatches;
    std::vector<ClosedBatch> m_closedBatches;
    void clearBatches();
    std::uint32_t m_vertexRingPos = 0;
    std::uint32_t m_indexRingPos = 0;

    Transform2D m_transform;
    std::uint32_t m_shaderMode = 0;
    BlendState m_blend;
    std::array<SamplerState, 2> m_samplers;
    StencilState m_stencil;
    std::uint8_t m_stencilValue = 0;
    bool m_stencilValueRecorded = false;
    std::array<Texture, 2> m_textures;
    // The last textures whose draw type was looked up, and their types (a frame draws a few
    // textures in turn: a picture, a font's atlas, a background).
    struct TypedTexture {
        Texture texture;
        DrawType type = DrawType::Sprite;
    };
    std::array<TypedTexture, 4> m_typedTextures;
    std::size_t m_nextTypedTexture = 0;
    bool m_stencilShader = false;

    std::vector<SpriteCommand> m_commands;
    std::deque<Transform2D> m_transformQueue;
    std::deque<BlendState> m_blendQueue;
    std::array<std::deque<SamplerState>, 2> m_samplerQueues;
    std::deque<StencilState> m_stencilQueue;
    std::array<std::deque<Texture>, 2> m_textureQueues;

    bool m_runOpen = false;
    DrawType m_runType = DrawType::None;

    std::optional<SavedState> m_saved;

    // The state that decides how drawing is recorded (see KeptDrawing.hpp).
    struct BatchState;
    struct KeptDrawing;
    BatchState batchState() const;
    std::unique_ptr<KeptDrawing> m_kept;
    // Counts the frames begun and the batches closed: a kept stretch lies within one of each.
    std::uint64_t m_epoch = 0;
    SpriteRecording recording() const;
    DrawnFrameMemory m_drawn;
    std::vector<Vec2> m_scratchPoints;
    // Rings and outlines are built here, the storage kept from shape to shape.
    std::vector<Vertex2D> m_shapeVertices;
    std::vector<std::uint16_t> m_shapeIndices;
    // cos and sin of a rim of s vertices (index s), made on first use.
    std::vector<std::vector<double>> m_unitCircles;
    const double* unitCircle(std::uint32_t s);
};

} // namespace orb
