/*
 * Records 2D primitives as vertices, indices and a command list, then replays the list on the GPU.
 * Drawing calls reserve room in the open batch, copy their geometry there, and lengthen the
 * current run or append a draw command. State setters append a command and queue its value, so
 * commands and queues have to be filled in step. draw() closes the open batch and walks the
 * commands in order, copying batches into ring buffers and popping the queues. init() comes before
 * drawing; after a replay or a discard the list restarts with the current state.
 */
#include "Graphics/CD3D11Sprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Graphics/GpuDescriptions.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Graphics/IOrbelShader.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Graphics/KeptDrawing.hpp"
#include "Graphics/PointSprites.hpp"

namespace orb {
namespace {

// Two triangles over corners given as top left, top right, bottom left, bottom right. Callers of
// addQuad must keep this zigzag order; corners listed around the edge would fold the quad over
// itself.
constexpr std::uint16_t QuadPattern[6] = {0, 1, 2, 2, 1, 3};
// The shader mode of square sprites drawn as points.
constexpr std::uint32_t PointMode = 6;
constexpr double Pi = std::numbers::pi;

// Coordinates are worked out in double and narrowed to float only here, as the last step.
Vertex2D MakeVertex(double x, double y, Color color, float u = 0.0f, float v = 0.0f) {
    return Vertex2D{static_cast<float>(x), static_cast<float>(y), u, v, color};
}

// Segments of a frame, pie or arc for its radius.
std::uint32_t SegmentCount(double radius) {
    // Small radii get fixed coarse counts, and above 8 the count follows the radius: 8 gives 11,
    // 20 gives 22 (4.5 + 18, cut to a whole number), and the cap of 255 applies from about 1054.
    // The lowest result is 4, which keeps the count - 1 divisor in drawArc above zero.
    if (radius <= 1.0) {
        return 4;
    }
    if (radius <= 6.0) {
        return 7;
    }
    if (radius <= 8.0) {
        return 11;
    }
    return static_cast<std::uint32_t>(std::min(0.225 * radius + 18.0, 255.0));
}

// The same slope and cap as SegmentCount but without its coarse steps, so filled ellipses have at
// least 18 rim vertices. drawEllipse passes an absolute value, which keeps the result from falling
// below that.
std::uint32_t RoundSegmentCount(double radius) {
    return static_cast<std::uint32_t>(std::min(0.225 * radius + 18.0, 255.0));
}

// Mode 5 shares its vertex shader with mode 2 and differs from it only in the pixel shader. Mode 0
// has no shader name, so resolvePipeline starts its lookup at 1. A new mode needs a case here and
// in PixelShaderOfMode.
const wchar_t* VertexShaderOfMode(std::uint32_t mode) {
    switch (mode) {
    case 1: return L"Shape";
    case 2: return L"Sprite";
    case 3: return L"ShapeStencil";
    case 4: return L"SpriteStencil";
    case 5: return L"Sprite";
    case PointMode: return L"SpritePoint";
    default: return nullptr;
    }
}

const wchar_t* PixelShaderOfMode(std::uint32_t mode) {
    switch (mode) {
    case 1: return L"Shape";
    case 2: return L"Sprite";
    case 3: return L"ShapeStencil";
    case 4: return L"SpriteStencil";
    case 5: return L"Font";
    case PointMode: return L"SpritePoint";
    default: return nullptr;
    }
}

} // namespace

// The open batch has its full size from the start: reserve hands out pointers into this storage
// and never grows it.
CD3D11Sprite::CD3D11Sprite() : m_vertices(MaxBatchVertices), m_indices(MaxBatchIndices) {
    m_samplers.fill(SamplerState{D3D11_FILTER_MIN_MAG_MIP_POINT, static_cast<D3D11_TEXTURE_ADDRESS_MODE>(0), 0});
}

CD3D11Sprite::~CD3D11Sprite() = default;

// Returns false when the circle texture, the device, the context or one of the buffers is missing.
// The circle is loaded before the device is checked, so a call without a device still leaves it
// loaded.
bool CD3D11Sprite::init(platform::GpuDevice* device, platform::GpuContext* context) {
    m_device = device;
    m_context = context;
    // Forgetting the resolved shaders and layouts makes the next resolvePipeline look them up
    // again, even if the subsystems are the same objects as before.
    m_pipeline = ResolvedPipeline{};
    m_circle = Texture(Image(std::wstring(L"engine/assets/circle.png")), true);
    if (m_circle.isEmpty()) {
        GraphicsLog(LogFail, L"円テクスチャが見つかりませんでした。");
        return false;
    }
    if (!device || !context) {
        return false;
    }
    // A value below 1 turns point drawing off in drawsAsPoint, and sprites are then drawn as
    // triangles.
    m_maxPointSide = device->maxPointSize();
    m_vertexBuffer = device->createBuffer(platform::GpuBufferKind::Vertex, VertexRingSize * sizeof(Vertex2D));
    m_indexBuffer = device->createBuffer(platform::GpuBufferKind::Index, IndexRingSize * sizeof(std::uint16_t));
    if (!m_vertexBuffer || !m_indexBuffer ||
        !m_transformBuffer.create(*device, *context, 16, platform::GpuShaderStage::Vertex, 0)) {
        return false;
    }
    // Comes last so that the list starts with an Upload and the current state before anything is
    // drawn.
    resetCommandList();
    return true;
}

void CD3D11Sprite::resetForRecording() { resetCommandList(); }

// State changes alone do not count: without vertices there is nothing to see.
bool CD3D11Sprite::hasPendingDraws() const { return !m_closedBatches.empty() || m_vertexCount > 0; }

// ---- recording of state changes -------------------------------------------------------------

void CD3D11Sprite::recordShaderMode(std::uint32_t mode) {
    // There is no queue for modes, as the number travels in the command. resetCommandList sets the
    // mode back to 0, so the first primitive of a frame records its mode again even when the last
    // frame ended with the same one.
    if (mode == m_shaderMode) {
        return;
    }
    m_shaderMode = mode;
    m_commands.push_back({SpriteCommandType::ShaderMode, mode});
    closeRun();
}

void CD3D11Sprite::recordTransform(const Transform2D& transform, bool force) {
    // An equal value is skipped only when this list already holds one. An empty queue means the
    // list has not set the value yet, and replay would then depend on whatever was set on the
    // device before. The other record functions follow the same rule.
    if (!force && transform == m_transform && !m_transformQueue.empty()) {
        return;
    }
    m_transform = transform;
    m_transformQueue.push_back(transform);
    m_commands.push_back({SpriteCommandType::Transform, 0});
    // A change ends the run, so primitives drawn before it and after it stay in separate draw
    // commands.
    closeRun();
}

void CD3D11Sprite::recordBlend(const BlendState& state, bool force) {
    if (!force && state == m_blend && !m_blendQueue.empty()) {
        return;
    }
    m_blend = state;
    m_blendQueue.push_back(state);
    m_commands.push_back({SpriteCommandType::Blend, 0});
    closeRun();
}

void CD3D11Sprite::recordSampler(std::uint32_t slot, const SamplerState& state, bool force) {
    // There are two sampler slots, 0 and 1; a request for a higher one is ignored.
    if (slot > 1) {
        return;
    }
    if (!force && state == m_samplers[slot] && !m_samplerQueues[slot].empty()) {
        return;
    }
    m_samplers[slot] = state;
    m_samplerQueues[slot].push_back(state);
    m_commands.push_back({SpriteCommandType::Sampler, slot});
    closeRun();
}

void CD3D11Sprite::recordStencil(const StencilState& state, bool force) {
    if (!force && state == m_stencil && !m_stencilQueue.empty()) {
        return;
    }
    m_stencil = state;
    // Kept apart from the state because modeFor and drawsAsPoint ask for it with each primitive.
    // It is set only when the stencil is enabled as well.
    m_stencilShader = state.enabled && state.stencilShader;
    m_stencilQueue.push_back(state);
    m_commands.push_back({SpriteCommandType::Stencil, 0});
    closeRun();
}

void CD3D11Sprite::recordStencilValue(std::uint8_t value, bool force) {
    // The value sits in the command and has no queue whose emptiness could tell that it is missing
    // from the list, so a flag does that job.
    if (!force && value == m_stencilValue && m_stencilValueRecorded) {
        return;
    }
    m_stencilValue = value;
    m_stencilValueRecorded = true;
    m_commands.push_back({SpriteCommandType::StencilValue, value});
    closeRun();
}

void CD3D11Sprite::recordTexture(std::uint32_t slot, const Texture& texture) {
    // Textures are compared by id. The copy pushed to the queue stays there until replay pops it
    // or the list is reset.
    if (texture.id() == m_textures[slot].id() && !m_textureQueues[slot].empty()) {
        return;
    }
    m_textures[slot] = texture;
    m_textureQueues[slot].push_back(texture);
    m_commands.push_back({SpriteCommandType::Texture, slot});
    closeRun();
}

// Starts an empty list that sets up the whole state by itself. The queues are cleared before the
// record calls below, because those calls skip an unchanged value when its queue still has an
// entry. Textures are not recorded here: the first textured primitive finds its queue empty and
// records its own.
void CD3D11Sprite::resetCommandList() {
    ++m_epoch;
    m_commands.clear();
    m_transformQueue.clear();
    m_blendQueue.clear();
    for (auto& queue : m_samplerQueues) {
        queue.clear();
    }
    m_stencilQueue.clear();
    for (auto& queue : m_textureQueues) {
        queue.clear();
    }
    m_runOpen = false;
    m_runType = DrawType::None;
    // Cleared only for a moment: recordStencil below finds its queue empty and works the flag out
    // again from the kept stencil state.
    m_stencilShader = false;
    m_stencilValueRecorded = false;
    // Each batch needs one Upload ahead of its draws. This one is for the first batch, and
    // closeBatch(true) adds one for each batch that follows.
    m_commands.push_back({SpriteCommandType::Upload, 0});
    recordTransform(m_transform, false);
    recordShaderMode(0);
    recordBlend(m_blend, false);
    recordSampler(0, m_samplers[0], false);
    recordSampler(1, m_samplers[1], false);
    recordStencil(m_stencil, false);
    recordStencilValue(m_stencilValue, false);
}

// The comparison with the current transform happens after narrowing, so doubles that differ only
// beyond float precision count as no change and do not split a run.
void CD3D11Sprite::setTransform(double scaleX, double scaleY, double translateX, double translateY) {
    // The transform is kept in 32-bit floats, as the constant buffer holds it.
    recordTransform(Transform2D{static_cast<float>(scaleX), static_cast<float>(scaleY), static_cast<float>(translateX),
                                static_cast<float>(translateY)},
                    false);
}

Transform2D CD3D11Sprite::getTransform() const { return m_transform; }

void CD3D11Sprite::setBlendState(const BlendState& state) { recordBlend(state, false); }

BlendState CD3D11Sprite::getBlendState() const { return m_blend; }

void CD3D11Sprite::setSamplerState(std::uint32_t slot, const SamplerState& state) { recordSampler(slot, state, false); }

// A slot above 1 reads slot 1 here, whereas recordSampler ignores such a slot.
SamplerState CD3D11Sprite::getSamplerState(std::uint32_t slot) const { return m_samplers[slot > 1 ? 1 : slot]; }

void CD3D11Sprite::setStencilState(const StencilState& state) { recordStencil(state, false); }

StencilState CD3D11Sprite::getStencilState() const { return m_stencil; }

void CD3D11Sprite::setStencilValue(std::uint8_t value) { recordStencilValue(value, false); }

std::uint8_t CD3D11Sprite::getStencilValue() const { return m_stencilValue; }

// Holds one level: a second save replaces the first. The stencil value and the textures are not
// part of it.
void CD3D11Sprite::saveState() { m_saved = SavedState{m_transform, m_blend, m_samplers, m_stencil}; }

void CD3D11Sprite::restoreState() {
    if (!m_saved) {
        return;
    }
    m_transform = m_saved->transform;
    m_blend = m_saved->blend;
    m_samplers = m_saved->samplers;
    m_stencil = m_saved->stencil;
    // The flag is derived from the stencil state and has to follow it, or modeFor would go on
    // picking shaders for the state before the restore.
    m_stencilShader = m_stencil.enabled && m_stencil.stencilShader;
    // A save can be restored once; a further call without a new save does nothing.
    m_saved.reset();
}

// ---- batches ------------------------------------------------------------------------------------

void CD3D11Sprite::closeBatch(bool full) {
    // Moves the open batch into the slot after the last closed one and opens an empty batch. The
    // slots keep their storage from frame to frame, so the swap hands back an older vector of full
    // size, and only a newly added slot causes an allocation.
    ++m_epoch;
    const std::size_t slot = m_closedBatches.size();
    if (slot == m_vertexBatches.size()) {
        m_vertexBatches.emplace_back();
        m_indexBatches.emplace_back();
    }
    m_vertexBatches[slot].swap(m_vertices);
    m_indexBatches[slot].swap(m_indices);
    m_closedBatches.push_back({m_vertexCount, m_indexCount});
    // A new slot swaps in an empty vector, which has to reach full size before reserve points into
    // it.
    if (m_vertices.size() < MaxBatchVertices) {
        m_vertices.resize(MaxBatchVertices);
    }
    if (m_indices.size() < MaxBatchIndices) {
        m_indices.resize(MaxBatchIndices);
    }
    m_vertexCount = 0;
    m_indexCount = 0;
    // When a batch overflows, more draws follow and must read the next batch, so an Upload goes
    // between them: Upload, Draw, Upload, Draw for two batches. Ending the run stops the next
    // primitive from being added to a Draw of the batch before. draw() passes false, as nothing
    // follows its last batch.
    if (full) {
        m_commands.push_back({SpriteCommandType::Upload, 0});
        closeRun();
    }
}

// With the stencil shader on, text and sprites share mode 4. Points have no stencil variant, and
// drawsAsPoint turns them down in that case.
std::uint32_t CD3D11Sprite::modeFor(DrawType type) const {
    switch (type) {
    case DrawType::Shape: return m_stencilShader ? 3 : 1;
    case DrawType::Sprite: return m_stencilShader ? 4 : 2;
    case DrawType::Text: return m_stencilShader ? 4 : 5;
    case DrawType::SpritePoint: return PointMode;
    default: return 0;
    }
}

DrawType CD3D11Sprite::textureDrawType(const Texture& texture) {
    // A texture keeps its format for life, and the kept copies keep their ids from being reused.
    if (!texture.isEmpty()) {
        // A short list of recently seen textures spares a format lookup for each primitive. When
        // it is full, the entries are replaced in turn, oldest first.
        for (const TypedTexture& known : m_typedTextures) {
            if (known.texture.id() == texture.id()) {
                return known.type;
            }
        }
    }
    IOrbelTexture* textures = TextureSubsystem();
    // An alpha-only texture is treated as text and gets the font pixel shader; other formats are
    // drawn as sprites.
    const bool text = textures && textures->getFormat(texture.id()) == DXGI_FORMAT_A8_UNORM;
    TypedTexture& slot = m_typedTextures[m_nextTypedTexture];
    m_nextTypedTexture = (m_nextTypedTexture + 1) % m_typedTextures.size();
    slot = TypedTexture{texture, text ? DrawType::Text : DrawType::Sprite};
    return slot.type;
}

Vertex2D* CD3D11Sprite::reserve(std::uint32_t v, std::uint32_t i, std::uint16_t*& indicesOut, std::uint32_t& baseOut) {
    // Hands out room for one primitive in the open batch, closing that batch first if either the
    // vertices or the indices would not fit. The test subtracts from the maximum, so v and i must
    // not exceed it: an unsigned result would wrap and let the primitive through. drawMesh checks
    // this for its callers.
    if (m_vertexCount > MaxBatchVertices - v || m_indexCount > MaxBatchIndices - i) {
        closeBatch(true);
    }
    // The counts move on at once, so the caller has to fill all it asked for. baseOut is the batch
    // position of the first vertex, to be added to indices that count from 0.
    indicesOut = m_indices.data() + m_indexCount;
    baseOut = m_vertexCount;
    Vertex2D* out = m_vertices.data() + m_vertexCount;
    m_vertexCount += v;
    m_indexCount += i;
    return out;
}

void CD3D11Sprite::finishPrimitive(std::uint32_t indexCount, DrawType type, const Texture* texture) {
    // Called after reserve, so that an Upload from a full batch comes before this primitive's
    // commands. The texture is recorded before the run is tested, because a new texture ends the
    // run.
    if (texture) {
        recordTexture(0, *texture);
    }
    if (type != m_runType) {
        closeRun();
        m_runType = type;
    }
    // A run grows by raising the index count of its last command: three quads with the same
    // texture and state become one Draw of 18 indices rather than three of 6. This works because
    // their indices lie one after another in the batch.
    if (m_runOpen && !m_commands.empty() && m_commands.back().type == SpriteCommandType::Draw) {
        m_commands.back().argument += indexCount;
        return;
    }
    recordShaderMode(modeFor(type));
    m_commands.push_back({SpriteCommandType::Draw, indexCount});
    // Set after recordShaderMode, which ends the run when the mode changes.
    m_runOpen = true;
}

void CD3D11Sprite::addRoundShape(const Vertex2D* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                                 std::uint32_t indexCount) {
    drawMesh(nullptr, vertices, vertexCount, indices, indexCount, std::nullopt, std::nullopt);
}

bool CD3D11Sprite::drawsAsPoint(const Texture& texture, const FloatRect& rect, const FloatRect& uv) {
    // Decides whether a sprite can be one point instead of two triangles. The cheap tests come
    // first, and a failed test sends the sprite to the quad path in drawTexturedRect. Point
    // sprites have no stencil shader, hence the second condition.
    if (m_maxPointSide < 1.0f || m_stencilShader) {
        return false;
    }
    IOrbelGraphics* graphics = GraphicsSubsystem();
    IOrbelTexture* textures = TextureSubsystem();
    if (!graphics || !textures) {
        return false;
    }
    // An engine folder without the point shaders draws every sprite as triangles.
    resolvePipeline(graphics, ShaderSubsystem());
    if (!m_pipeline.pointLayout || !m_pipeline.vertexShaders[PointMode] || !m_pipeline.pixelShaders[PointMode]) {
        return false;
    }
    // The side depends on the transform and the render target size at the time of recording. A
    // result of 0 means the rectangle cannot be drawn as a point.
    const float side = PointSide(
        rect, PointPlacement{m_maxPointSide, m_transform, graphics->getRenderTargetSize(), graphics->mainHasPixelPerUnit()});
    if (side == 0.0f) {
        return false;
    }
    // Nearest texels only: a filter that blends texels would weigh them by the two ways' slightly
    // different coordinates.
    const platform::GpuSamplerDesc sampler = GpuSamplerDescOf(m_samplers[0]);
    if (!sampler.valid || sampler.minLinear || sampler.magLinear || sampler.mipLinear || sampler.maxAnisotropy != 0) {
        return false;
    }
    return TexelsFitSquare(uv, textures->getSize(texture.id()), side);
}

// The point counterpart of addQuad: it takes vertex records but no indices, so a batch made of
// points alone has an index count of 0.
void CD3D11Sprite::addPoint(const Texture& texture, const FloatRect& rect, const FloatRect& uv, Color color) {
    std::uint16_t* noIndices = nullptr;
    std::uint32_t first = 0;
    Vertex2D* out = reserve(PointSpriteVertices, 0, noIndices, first);
    WritePointSprite(out, rect, uv, color);
    recordTexture(0, texture);
    if (m_runType != DrawType::SpritePoint) {
        closeRun();
        m_runType = DrawType::SpritePoint;
    }
    // A run's points lie one after another in the batch: anything else recorded in between
    // closes the run, as does a full batch.
    if (m_runOpen && !m_commands.empty() && m_commands.back().type == SpriteCommandType::Points) {
        // The argument packs the run's first vertex and its number of points, and adding 1 raises
        // the number. Three points from vertex 8 start as PointRun(8, 1) and end with a count of
        // 3, covering vertices 8 to 13 at two records a point.
        m_commands.back().argument += 1;
        return;
    }
    recordShaderMode(modeFor(DrawType::SpritePoint));
    m_commands.push_back({SpriteCommandType::Points, PointRun(first, 1)});
    m_runOpen = true;
}

void CD3D11Sprite::addQuad(const Vertex2D (&corners)[4], DrawType type, const Texture* texture) {
    std::uint16_t* indices = nullptr;
    std::uint32_t base = 0;
    Vertex2D* out = reserve(4, 6, indices, base);
    std::memcpy(out, corners, sizeof(corners));
    for (int k = 0; k < 6; ++k) {
        // The pattern is shifted to the quad's place in the batch: with base 8 the indices are 8,
        // 9, 10, 10, 9, 11.
        indices[k] = static_cast<std::uint16_t>(QuadPattern[k] + base);
    }
    finishPrimitive(6, type, texture);
}

// ---- primitives -----------------------------------------------------------------------------

void CD3D11Sprite::drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) {
    const Vertex2D vertices[3] = {MakeVertex(p0.x, p0.y, c0), MakeVertex(p1.x, p1.y, c1), MakeVertex(p2.x, p2.y, c2)};
    const std::uint16_t indices[3] = {0, 1, 2};
    drawMesh(nullptr, vertices, 3, indices, 3, std::nullopt, std::nullopt);
}

// The colours go clockwise from the top left, while the corners go in zigzag order, so c3 stands
// before c2 in the list.
void CD3D11Sprite::drawRect(const FloatRect& r, Color c0, Color c1, Color c2, Color c3) {
    const Vertex2D corners[4] = {MakeVertex(r.left, r.top, c0), MakeVertex(r.right, r.top, c1),
                                 MakeVertex(r.left, r.bottom, c3), MakeVertex(r.right, r.bottom, c2)};
    addQuad(corners, DrawType::Shape, nullptr);
}

void CD3D11Sprite::drawRect(const FloatRect& rect, Color color) { drawRect(rect, color, color, color, color); }

// r is the inner edge and the frame grows outwards by t. Even vertices are on the outer edge and
// odd ones on the inner edge; the four index groups of six draw the left, top, right and bottom
// sides.
void CD3D11Sprite::drawRectFrame(const FloatRect& r, float t, Color color) {
    const Vertex2D vertices[8] = {MakeVertex(r.left - t, r.top - t, color),     MakeVertex(r.left, r.top, color),
                                  MakeVertex(r.left - t, r.bottom + t, color),  MakeVertex(r.left, r.bottom, color),
                                  MakeVertex(r.right + t, r.top - t, color),    MakeVertex(r.right, r.top, color),
                                  MakeVertex(r.right + t, r.bottom + t, color), MakeVertex(r.right, r.bottom, color)};
    static constexpr std::uint16_t indices[24] = {0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4,
                                                  5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
    drawMesh(nullptr, vertices, 8, indices, 24, std::nullopt, std::nullopt);
}

void CD3D11Sprite::drawCircle(const Vec2& c, double r, Color color) {
    // Up to radius 32 the circle is a textured quad of two triangles; above that it becomes a
    // polygon, whose rim count follows the radius. The quad counts as a sprite, so it takes
    // texture slot 0 and can share a run with other quads of the same texture.
    if (r <= 32.0) {
        const Vertex2D corners[4] = {
            MakeVertex(c.x - r, c.y - r, color, 0.0f, 0.0f), MakeVertex(c.x + r, c.y - r, color, 1.0f, 0.0f),
            MakeVertex(c.x - r, c.y + r, color, 0.0f, 1.0f), MakeVertex(c.x + r, c.y + r, color, 1.0f, 1.0f)};
        addQuad(corners, DrawType::Sprite, &m_circle);
        return;
    }
    drawEllipse(c, r, r, color);
}

// A fan of triangles around vertex 0, the centre, with n rim vertices. A radius of 50 gives n =
// 29, so 30 vertices and 87 indices.
void CD3D11Sprite::drawEllipse(const Vec2& c, double rx, double ry, Color color) {
    const std::uint32_t n = RoundSegmentCount(std::max(std::abs(rx), std::abs(ry)));
    // These vectors are scratch space shared by the round shapes. drawMesh copies them into the
    // batch before it returns, so the next shape may overwrite them.
    std::vector<Vertex2D>& vertices = m_shapeVertices;
    std::vector<std::uint16_t>& indices = m_shapeIndices;
    vertices.resize(n + 1);
    indices.resize(3 * n);
    const double cx = c.x - 0.5;
    const double cy = c.y - 0.5;
    // Entry j holds the angle 2π (j - 1) / n.
    const double* circle = unitCircle(n);
    vertices[0] = MakeVertex(cx, cy, color);
    // The sine is subtracted because y grows downwards on screen. The last triangle goes back to
    // rim vertex 1 to close the shape; with n = 29 it is 29, 0, 1.
    for (std::uint32_t j = 1; j <= n; ++j) {
        vertices[j] = MakeVertex(cx + rx * circle[2 * j], cy - ry * circle[2 * j + 1], color);
        indices[3 * (j - 1) + 0] = static_cast<std::uint16_t>(j);
        indices[3 * (j - 1) + 1] = 0;
        indices[3 * (j - 1) + 2] = static_cast<std::uint16_t>(j == n ? 1 : j + 1);
    }
    addRoundShape(vertices.data(), n + 1, indices.data(), 3 * n);
}

namespace {

// s pairs of rim vertices (inner, outer) around a centre, joined pair to pair in a closed ring;
// `circle` holds cos and sin of the rim's s angles, from the one before the first.
void BuildRing(double cx, double cy, double innerX, double innerY, double outerX, double outerY, std::uint32_t s,
               const double* circle, Color color, std::vector<Vertex2D>& vertices,
               std::vector<std::uint16_t>& indices) {
    vertices.resize(2 * s);
    indices.resize(6 * s);
    for (std::uint32_t j = 0; j < s; ++j) {
        const double co = circle[2 * j];
        const double si = circle[2 * j + 1];
        vertices[2 * j] = MakeVertex(cx + innerX * co, cy - innerY * si, color);
        vertices[2 * j + 1] = MakeVertex(cx + outerX * co, cy - outerY * si, color);
        const std::uint16_t a = static_cast<std::uint16_t>(2 * j);
        // The modulo joins the last pair to the first. With s = 4, the last pair has a = 6 and b =
        // 0, which gives the triangles 6, 0, 7 and 7, 0, 1.
        const std::uint16_t b = static_cast<std::uint16_t>(2 * ((j + 1) % s));
        const std::uint16_t pattern[6] = {a,
                                          b,
                                          static_cast<std::uint16_t>(a + 1),
                                          static_cast<std::uint16_t>(a + 1),
                                          b,
                                          static_cast<std::uint16_t>(b + 1)};
        std::copy(pattern, pattern + 6, indices.begin() + 6 * j);
    }
}

} // namespace

// Returns s + 1 pairs of cosine and sine, worked out once for each s and kept. For s = 4 the
// angles are -90, 0, 90 and 180 degrees and then 270. Rings use entries 0 to s - 1 and ellipses 1
// to s; both make one full turn. s must not be 0, as it divides the angle.
const double* CD3D11Sprite::unitCircle(std::uint32_t s) {
    if (m_unitCircles.size() <= s) {
        m_unitCircles.resize(s + 1);
    }
    std::vector<double>& table = m_unitCircles[s];
    if (table.empty()) {
        // The angles of the rim's vertices, 2π k / s for k = -1 .. s - 1, worked out as the
        // shapes always have, so that a shape drawn from the table is the shape drawn before.
        table.resize(2 * (s + 1));
        for (std::uint32_t j = 0; j <= s; ++j) {
            const double theta = 2.0 * Pi * (static_cast<double>(j) - 1.0) / s;
            table[2 * j] = std::cos(theta);
            table[2 * j + 1] = std::sin(theta);
        }
    }
    return table.data();
}

// The given radius is the inner rim and the thickness is added outside it. The segment count
// follows the outer rim, where the edges are longest.
void CD3D11Sprite::drawCircleFrame(const Vec2& c, double innerRadius, double thickness, Color color) {
    const double outer = innerRadius + thickness;
    const std::uint32_t s = SegmentCount(outer);
    BuildRing(c.x - 0.5, c.y - 0.5, innerRadius, innerRadius, outer, outer, s, unitCircle(s), color,
              m_shapeVertices, m_shapeIndices);
    addRoundShape(m_shapeVertices.data(), static_cast<std::uint32_t>(m_shapeVertices.size()), m_shapeIndices.data(),
                  static_cast<std::uint32_t>(m_shapeIndices.size()));
}

// The thickness is added to both radii: 20 by 10 with thickness 2 has an outer rim of 22 by 12 and
// 22 segments.
void CD3D11Sprite::drawEllipseFrame(const Vec2& c, double rx, double ry, double thickness, Color color) {
    const double outerX = rx + thickness;
    const double outerY = ry + thickness;
    const std::uint32_t s = SegmentCount(std::max(outerX, outerY));
    BuildRing(c.x - 0.5, c.y - 0.5, rx, ry, outerX, outerY, s, unitCircle(s), color, m_shapeVertices,
              m_shapeIndices);
    addRoundShape(m_shapeVertices.data(), static_cast<std::uint32_t>(m_shapeVertices.size()), m_shapeIndices.data(),
                  static_cast<std::uint32_t>(m_shapeIndices.size()));
}

void CD3D11Sprite::drawPie(const Vec2& c, double radius, double startAngle, double angle, Color color) {
    // More than one turn in either direction is cut to a full turn, so the fan cannot overlap
    // itself.
    angle = std::clamp(angle, -2.0 * Pi, 2.0 * Pi);
    if (angle == 0.0) {
        return;
    }
    const std::uint32_t s = SegmentCount(radius);
    // The number of rim points grows with the angle up to half a turn and stays at s beyond it. At
    // radius 100, s is 40 and a quarter turn gets 20 points, so 19 triangles. The minimum of 3
    // keeps the divisor count - 1 above zero.
    const std::uint32_t count =
        std::max<std::uint32_t>(3, static_cast<std::uint32_t>(s * std::min(std::abs(angle) / Pi, 1.0)));
    const double cx = c.x - 0.5;
    const double cy = c.y - 0.5;
    std::vector<Vertex2D> vertices(count + 1);
    std::vector<std::uint16_t> indices;
    vertices[0] = MakeVertex(cx, cy, color);
    for (std::uint32_t i = 1; i <= count; ++i) {
        // Angle 0 points straight up and positive angles go clockwise on screen. The points run
        // from the end of the pie back to its start: i = 1 is at startAngle + angle and i = count
        // at startAngle.
        const double a = Pi / 2.0 - (startAngle + angle) + (i - 1) * angle / (count - 1);
        vertices[i] = MakeVertex(cx + radius * std::cos(a), cy - radius * std::sin(a), color);
    }
    for (std::uint32_t i = 1; i < count; ++i) {
        indices.insert(indices.end(), {0, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1)});
    }
    addRoundShape(vertices.data(), count + 1, indices.data(), static_cast<std::uint32_t>(indices.size()));
}

void CD3D11Sprite::drawArc(const Vec2& c, double innerRadius, double startAngle, double angle, double thickness,
                           Color color) {
    angle = std::clamp(angle, -2.0 * Pi, 2.0 * Pi);
    const double outer = innerRadius + thickness;
    // Unlike drawPie, the count does not shrink with the angle, so a short arc has as many points
    // as a full one.
    const std::uint32_t count = SegmentCount(outer);
    const double cx = c.x - 0.5;
    const double cy = c.y - 0.5;
    std::vector<Vertex2D> vertices(2 * count);
    std::vector<std::uint16_t> indices;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const double a = Pi / 2.0 - (startAngle + angle) + (i - 1) * angle / (count - 1);
        vertices[2 * (i - 1)] = MakeVertex(cx + innerRadius * std::cos(a), cy - innerRadius * std::sin(a), color);
        vertices[2 * (i - 1) + 1] = MakeVertex(cx + outer * std::cos(a), cy - outer * std::sin(a), color);
    }
    // The strip is open: count pairs make count - 1 quads, and the last pair is not joined to the
    // first. The angles are those of drawPie.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const auto a = static_cast<std::uint16_t>(2 * i);
        indices.insert(indices.end(),
                       {a, static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1),
                        static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                        static_cast<std::uint16_t>(a + 3)});
    }
    addRoundShape(vertices.data(), 2 * count, indices.data(), static_cast<std::uint32_t>(indices.size()));
}

void CD3D11Sprite::drawLine(const Vec2& p0, const Vec2& p1, double thickness, Color c0, Color c1) {
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        return; // no direction: nothing to draw
    }
    // The normal of the line, scaled to half the thickness, moves both ends to either side. From
    // (10, 20) to (30, 20) with thickness 4 it is (0, 2), and after the half-pixel shift the quad
    // covers x 9.5 to 29.5 and y 18.5 to 22.5.
    const double nx = -dy / length * thickness / 2.0;
    const double ny = dx / length * thickness / 2.0;
    const Vertex2D corners[4] = {
        MakeVertex(p0.x - nx - 0.5, p0.y - ny + 0.5, c0), MakeVertex(p0.x + nx - 0.5, p0.y + ny + 0.5, c0),
        MakeVertex(p1.x - nx - 0.5, p1.y - ny + 0.5, c1), MakeVertex(p1.x + nx - 0.5, p1.y + ny + 0.5, c1)};
    addQuad(corners, DrawType::Shape, nullptr);
}

void CD3D11Sprite::drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color c0, Color c1,
                            Color c2, Color c3) {
    // The points come in order around the edge, so p3 is placed before p2 to give the zigzag order
    // that addQuad expects. The colours move with their points.
    const Vertex2D corners[4] = {MakeVertex(p0.x, p0.y, c0), MakeVertex(p1.x, p1.y, c1), MakeVertex(p3.x, p3.y, c3),
                                 MakeVertex(p2.x, p2.y, c2)};
    addQuad(corners, DrawType::Shape, nullptr);
}

void CD3D11Sprite::drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color) {
    drawQuad(p0, p1, p2, p3, color, color, color, color);
}

void CD3D11Sprite::drawLineString(const Vec2* points, std::uint32_t count, double thickness, Color color,
                                  std::uint32_t options) {
    if (!points || count < 2) {
        return;
    }
    // Closing needs at least three points, as with two the closing segment would cover the first
    // one again. Four points make three segments when open and four when closed.
    const bool closed = (options & LineStringClosed) != 0 && count > 2;
    const std::uint32_t segments = closed ? count : count - 1;
    const double half = thickness / 2.0;
    // Each segment is a quad; each corner between two segments is filled with two triangles
    // from the corner point to both segments' edges (a bevel join).
    auto normalOf = [&](std::uint32_t s) {
        const Vec2& a = points[s];
        const Vec2& b = points[(s + 1) % count];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Two equal neighbouring points have no direction and get a zero normal instead of a
        // division by zero.
        return length == 0.0 ? Vec2{0.0, 0.0} : Vec2{-dy / length * half, dx / length * half};
    };
    for (std::uint32_t s = 0; s < segments; ++s) {
        const Vec2& a = points[s];
        const Vec2& b = points[(s + 1) % count];
        const Vec2 n = normalOf(s);
        // A segment of no length draws neither its quad nor the join after it. The join before it
        // gets a zero normal for m, so its triangles have no area.
        if (n.x == 0.0 && n.y == 0.0) {
            continue;
        }
        const Vertex2D quad[4] = {MakeVertex(a.x - n.x, a.y - n.y, color), MakeVertex(a.x + n.x, a.y + n.y, color),
                                  MakeVertex(b.x - n.x, b.y - n.y, color), MakeVertex(b.x + n.x, b.y + n.y, color)};
        addQuad(quad, DrawType::Shape, nullptr);
        // An open line has no join after its last segment, while a closed one also joins the last
        // segment to the first.
        const bool hasNext = closed || s + 1 < segments;
        if (hasNext) {
            const Vec2 m = normalOf((s + 1) % count);
            const Vertex2D join[5] = {MakeVertex(b.x, b.y, color), MakeVertex(b.x + n.x, b.y + n.y, color),
                                      MakeVertex(b.x + m.x, b.y + m.y, color), MakeVertex(b.x - n.x, b.y - n.y, color),
                                      MakeVertex(b.x - m.x, b.y - m.y, color)};
            // One triangle lies on each side of the corner point. The one on the outside of the
            // bend fills the gap, whichever way the line turns, so the direction need not be
            // tested.
            static constexpr std::uint16_t joinIndices[6] = {0, 1, 2, 0, 3, 4};
            drawMesh(nullptr, join, 5, joinIndices, 6, std::nullopt, std::nullopt);
        }
    }
}

void CD3D11Sprite::drawTexturedRect(const Texture& texture, const FloatRect& r, const FloatRect& uv, Color color) {
    const DrawType type = textureDrawType(texture);
    // Only the Sprite type may become a point; text keeps its quad and the font shader.
    if (type == DrawType::Sprite && drawsAsPoint(texture, r, uv)) {
        addPoint(texture, r, uv, color);
        return;
    }
    const Vertex2D corners[4] = {
        Vertex2D{r.left, r.top, uv.left, uv.top, color}, Vertex2D{r.right, r.top, uv.right, uv.top, color},
        Vertex2D{r.left, r.bottom, uv.left, uv.bottom, color}, Vertex2D{r.right, r.bottom, uv.right, uv.bottom, color}};
    addQuad(corners, type, &texture);
}

void CD3D11Sprite::drawTexturedQuad(const Texture& texture, const Vec2& p0, const Vec2& p1, const Vec2& p2,
                                    const Vec2& p3, const FloatRect& uv, Color color) {
    // The four points are free, so the shape need not be an upright square, and no point is tried
    // here.
    const Vertex2D corners[4] = {
        MakeVertex(p0.x, p0.y, color, uv.left, uv.top), MakeVertex(p1.x, p1.y, color, uv.right, uv.top),
        MakeVertex(p3.x, p3.y, color, uv.left, uv.bottom), MakeVertex(p2.x, p2.y, color, uv.right, uv.bottom)};
    addQuad(corners, textureDrawType(texture), &texture);
}

void CD3D11Sprite::drawMesh(const Texture* texture, const Vertex2D* vertices, std::uint32_t vertexCount,
                            const std::uint16_t* indices, std::uint32_t indexCount, const std::optional<Vec2>& offset,
                            const std::optional<Color>& color) {
    // A mesh cannot be split over two batches, so one larger than a batch is dropped whole, as is
    // an empty one. The limits also uphold what reserve requires.
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0 || vertexCount > MaxBatchVertices ||
        indexCount > MaxBatchIndices) {
        return;
    }
    std::uint16_t* outIndices = nullptr;
    std::uint32_t base = 0;
    Vertex2D* out = reserve(vertexCount, indexCount, outIndices, base);
    std::memcpy(out, vertices, sizeof(Vertex2D) * vertexCount);
    // Both options change the copy in the batch, not the caller's vertices. The colour replaces
    // the colour of each vertex rather than tinting it.
    if (offset || color) {
        for (std::uint32_t k = 0; k < vertexCount; ++k) {
            if (offset) {
                out[k].x += static_cast<float>(offset->x);
                out[k].y += static_cast<float>(offset->y);
            }
            if (color) {
                out[k].color = *color;
            }
        }
    }
    for (std::uint32_t k = 0; k < indexCount; ++k) {
        // The mesh's indices count from its own first vertex and are moved to its place in the
        // batch.
        outIndices[k] = static_cast<std::uint16_t>(indices[k] + base);
    }
    finishPrimitive(indexCount, texture ? textureDrawType(*texture) : DrawType::Shape, texture);
}

// ---- replay ---------------------------------------------------------------------------------------

void CD3D11Sprite::applyTransform(const Transform2D& t) {
    // Builds the scale and offset that take pixels to clip space, flipping y. At 800 by 600
    // without scaling or translation, (0, 0) goes to (-1, 1) and (400, 300) to (0, 0). The target
    // size is read at replay, not when the transform was recorded.
    IOrbelGraphics* graphics = GraphicsSubsystem();
    const Size size = graphics ? graphics->getRenderTargetSize() : Size{1, 1};
    // A size of zero is replaced by 1 to avoid dividing by zero.
    const double w = size.width > 0 ? size.width : 1.0;
    const double h = size.height > 0 ? size.height : 1.0;
    const float constants[4] = {static_cast<float>(2.0 * t.scaleX / w), static_cast<float>(-2.0 * t.scaleY / h),
                                static_cast<float>(2.0 * t.translateX / w - 1.0),
                                static_cast<float>(-2.0 * t.translateY / h + 1.0)};
    if (IOrbelShader* shaders = ShaderSubsystem()) {
        shaders->setConstantBuffer(m_transformBuffer);
    }
    m_transformBuffer.update(constants);
}

bool CD3D11Sprite::upload(std::size_t batch, std::int32_t& baseVertex, std::uint32_t& startIndex) {
    // Copies one closed batch into the ring buffers and reports where it landed. A missing or
    // empty batch is a success and leaves both outputs unchanged, so the Upload of a frame without
    // drawings does no harm. False means that a buffer could not be mapped.
    if (batch >= m_closedBatches.size()) {
        return true;
    }
    const auto [vertexCount, indexCount] = m_closedBatches[batch];
    if (vertexCount == 0) {
        return true;
    }
    const Vertex2D* vertices = m_vertexBatches[batch].data();
    const std::uint16_t* indices = m_indexBatches[batch].data();
    platform::GpuMap mode = platform::GpuMap::WriteNoOverwrite;
    // A batch of points alone has no indices.
    if (indexCount > 0) {
        // Batches are appended behind data the GPU may still be reading. When one does not fit in
        // the rest of the ring, writing restarts at 0 with a discard, which in Direct3D terms
        // leaves the old contents to the draws already issued.
        if (m_indexRingPos + indexCount > IndexRingSize) {
            m_indexRingPos = 0;
            mode = platform::GpuMap::WriteDiscard;
        }
        void* target = m_context->map(*m_indexBuffer, mode, m_indexRingPos * sizeof(std::uint16_t),
                                      indexCount * sizeof(std::uint16_t));
        if (!target) {
            return false;
        }
        std::memcpy(target, indices, indexCount * sizeof(std::uint16_t));
        m_context->unmap(*m_indexBuffer);
        m_indexRingPos += indexCount;
    }

    // Indices and vertices wrap independently, so a discard of the index buffer must not carry
    // over to the vertex buffer.
    mode = platform::GpuMap::WriteNoOverwrite;
    if (m_vertexRingPos + vertexCount > VertexRingSize) {
        m_vertexRingPos = 0;
        mode = platform::GpuMap::WriteDiscard;
    }
    void* target =
        m_context->map(*m_vertexBuffer, mode, m_vertexRingPos * sizeof(Vertex2D), vertexCount * sizeof(Vertex2D));
    if (!target) {
        return false;
    }
    std::memcpy(target, vertices, vertexCount * sizeof(Vertex2D));
    m_context->unmap(*m_vertexBuffer);
    m_vertexRingPos += vertexCount;

    // The batch's indices count from its own first vertex, so the draw call adds the ring
    // position. 40 vertices written at position 1000 give a baseVertex of 1000 and leave the ring
    // at 1040.
    baseVertex = static_cast<std::int32_t>(m_vertexRingPos - vertexCount);
    startIndex = m_indexRingPos - indexCount;
    return true;
}

void CD3D11Sprite::clearBatches() {
    // The storage stays for the next frame; only the closed batches are forgotten.
    m_closedBatches.clear();
}

// Drops the recorded geometry and commands without drawing them. The state is kept, as
// resetCommandList records it again.
void CD3D11Sprite::discardFrame() {
    clearBatches();
    m_vertexCount = 0;
    m_indexCount = 0;
    resetCommandList();
}

void CD3D11Sprite::resolvePipeline(IOrbelGraphics* graphics, IOrbelShader* shaders) {
    // Looks shaders and layouts up by name only when one of the subsystems is a different object.
    // drawsAsPoint calls this for each candidate sprite, so the usual case has to be cheap.
    if (graphics == m_pipeline.graphics && shaders == m_pipeline.shaders) {
        return;
    }
    m_pipeline = ResolvedPipeline{graphics, shaders};
    if (graphics) {
        m_pipeline.layout = graphics->inputLayout(L"Sprite");
        m_pipeline.pointLayout = graphics->inputLayout(L"SpritePoint");
    }
    if (shaders) {
        // Starts at 1 because mode 0 has no shader names.
        for (std::uint32_t mode = 1; mode < m_pipeline.vertexShaders.size(); ++mode) {
            m_pipeline.vertexShaders[mode] = shaders->vertexShader(VertexShaderOfMode(mode));
            m_pipeline.pixelShaders[mode] = shaders->pixelShader(PixelShaderOfMode(mode));
        }
    }
}

// Describes the frame recorded so far: the closed batches in order, then the open one. The batches
// are pointers into live storage, so the result has to be used before more is drawn or a batch is
// closed.
SpriteRecording CD3D11Sprite::recording() const {
    SpriteRecording frame{m_commands, m_transformQueue, m_blendQueue, m_samplerQueues, m_stencilQueue, m_textureQueues, {}};
    frame.batches.reserve(m_closedBatches.size() + 1);
    for (std::size_t k = 0; k < m_closedBatches.size(); ++k) {
        frame.batches.push_back({m_vertexBatches[k].data(), m_closedBatches[k].vertexCount, m_indexBatches[k].data(),
                                 m_closedBatches[k].indexCount});
    }
    frame.batches.push_back({m_vertices.data(), m_vertexCount, m_indices.data(), m_indexCount});
    return frame;
}

// Compares the frame being recorded with the last one kept by draw(), so it has to be asked before
// draw() consumes the recording.
bool CD3D11Sprite::repeatsLastFrame() const { return m_drawn.matches(recording()); }

void CD3D11Sprite::draw() {
    // The recording is kept before closeBatch, since afterwards it would end with an extra empty
    // batch and no longer match the form repeatsLastFrame compares. It also has to precede the
    // replay, which empties the queues. Without a context or buffers nothing is drawn, and no
    // later frame may count as a repeat.
    if (m_context && m_vertexBuffer && m_indexBuffer) {
        m_drawn.keep(recording());
    } else {
        m_drawn.forget();
    }
    closeBatch(false);
    IOrbelGraphics* graphics = GraphicsSubsystem();
    IOrbelShader* shaders = ShaderSubsystem();
    IOrbelTexture* textures = TextureSubsystem();
    if (!m_context || !m_vertexBuffer || !m_indexBuffer) {
        discardFrame();
        return;
    }
    resolvePipeline(graphics, shaders);
    if (graphics) {
        // Depth is not among the recorded states, so it is switched off once for the whole replay.
        graphics->setDepthState(DepthState{false, 0});
        graphics->setInputLayout(m_pipeline.layout);
    }
    m_context->setVertexBuffer(m_vertexBuffer.get(), sizeof(Vertex2D), 0);
    m_context->setIndexBuffer(m_indexBuffer.get());

    // Upload commands take the batches in the order they were closed, and each one sets the two
    // positions that the draws after it read from.
    std::size_t batch = 0;
    std::int32_t baseVertex = 0;
    std::uint32_t startIndex = 0;
    // Points read the vertex buffer through a layout and binding of their own; triangles after
    // them get theirs back.
    bool pointLayoutSet = false;
    bool pointsBound = false;
    for (const SpriteCommand& command : m_commands) {
        switch (command.type) {
        case SpriteCommandType::Upload:
            if (!upload(batch++, baseVertex, startIndex)) {
                // The value queues are partly consumed: this frame cannot be replayed again.
                m_drawn.forget();
                discardFrame();
                return;
            }
            break;
        case SpriteCommandType::Draw:
            // A run of points leaves the buffer bound with a double stride and an offset, which
            // indexed triangles cannot use.
            if (pointsBound) {
                m_context->setVertexBuffer(m_vertexBuffer.get(), sizeof(Vertex2D), 0);
                pointsBound = false;
            }
            m_context->drawIndexed(command.argument, startIndex, baseVertex);
            // The Draw commands of a batch use up its indices in order: if the batch starts at
            // 600, a Draw of 18 reads from 600 and the next one from 618. Points use no indices
            // and leave the position alone.
            startIndex += command.argument;
            break;
        case SpriteCommandType::Points: {
            // Each point is two vertex records: the buffer is read from the run's first record
            // with a stride of two.
            const std::uint32_t first = static_cast<std::uint32_t>(baseVertex) + PointRunFirstVertex(command.argument);
            m_context->setVertexBuffer(m_vertexBuffer.get(), PointSpriteVertices * sizeof(Vertex2D),
                                       first * sizeof(Vertex2D));
            pointsBound = true;
            m_context->drawPoints(PointRunCount(command.argument), 0);
            break;
        }
        case SpriteCommandType::Transform:
            // Each Transform command was pushed together with one queue entry, so the front of the
            // queue belongs to this command. The other queued states work the same way.
            applyTransform(m_transformQueue.front());
            m_transformQueue.pop_front();
            break;
        case SpriteCommandType::ShaderMode:
            // Mode 0 sets no shaders; it only marks the state before the first primitive.
            if (shaders && command.argument != 0 && command.argument < m_pipeline.vertexShaders.size()) {
                shaders->setVS(m_pipeline.vertexShaders[command.argument]);
                shaders->setPS(m_pipeline.pixelShaders[command.argument]);
            }
            // The layout changes only on the way into or out of point mode, not with each change
            // of shader.
            if (graphics && (command.argument == PointMode) != pointLayoutSet) {
                pointLayoutSet = command.argument == PointMode;
                graphics->setInputLayout(pointLayoutSet ? m_pipeline.pointLayout : m_pipeline.layout);
            }
            break;
        case SpriteCommandType::Blend:
            if (graphics) {
                graphics->setBlendState(m_blendQueue.front());
            }
            // The value is popped even without a graphics object, so that the queue stays in step
            // with the commands.
            m_blendQueue.pop_front();
            break;
        case SpriteCommandType::Sampler:
            if (graphics) {
                graphics->setPSSamplerState(command.argument, m_samplerQueues[command.argument].front());
            }
            m_samplerQueues[command.argument].pop_front();
            break;
        case SpriteCommandType::Stencil:
            if (graphics) {
                graphics->setStencilState(m_stencilQueue.front());
            }
            m_stencilQueue.pop_front();
            break;
        case SpriteCommandType::StencilValue:
            if (graphics) {
                graphics->setStencilValue(static_cast<std::uint8_t>(command.argument));
            }
            break;
        case SpriteCommandType::Texture:
            if (textures) {
                textures->setPS(command.argument, m_textureQueues[command.argument].front());
            }
            m_textureQueues[command.argument].pop_front();
            break;
        }
    }
    // The vertex buffer and layout are put back for triangles, so a frame that ends in points
    // leaves the same bindings as one that does not.
    if (pointsBound) {
        m_context->setVertexBuffer(m_vertexBuffer.get(), sizeof(Vertex2D), 0);
    }
    if (graphics && pointLayoutSet) {
        graphics->setInputLayout(m_pipeline.layout);
    }
    clearBatches();
    m_vertexCount = 0;
    m_indexCount = 0;
    // The next frame starts with the state this one ended with, recorded anew at the head of its
    // list.
    resetCommandList();
}

} // namespace orb
