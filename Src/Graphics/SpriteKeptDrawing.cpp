// The 2D batch's kept stretch of drawing: recorded once, appended again in later frames while the
// batch is in the state it was in when the stretch began, so that drawing that repeats (the GUI's
// panels) costs a copy instead of being built primitive by primitive.
#include <algorithm>

#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Graphics/KeptDrawing.hpp"

namespace orb {

namespace {

// Replaces out with the entries queued since start; a queue that did not grow gives an empty list.
template <typename Entry, typename Queue>
void CopyFrom(const Queue& queue, std::size_t start, std::vector<Entry>& out) {
    out.assign(queue.begin() + static_cast<std::ptrdiff_t>(start), queue.end());
}

template <typename Entry, typename Queue>
void Append(Queue& queue, const std::vector<Entry>& entries) {
    queue.insert(queue.end(), entries.begin(), entries.end());
}

} // namespace

// The snapshot taken at both ends of a stretch: drawKeptAgain compares the current one with the
// entry and restores the exit. Batch state that affects what a drawing call records has to be
// captured here, or a stretch could be appended to a batch it does not fit.
CD3D11Sprite::BatchState CD3D11Sprite::batchState() const {
    BatchState state;
    state.transform = m_transform;
    state.blend = m_blend;
    state.samplers = m_samplers;
    state.stencil = m_stencil;
    state.stencilValue = m_stencilValue;
    state.stencilValueRecorded = m_stencilValueRecorded;
    state.stencilShader = m_stencilShader;
    state.shaderMode = m_shaderMode;
    // A texture's first use in a frame is recorded whatever was bound before.
    state.textureIds = {m_textureQueues[0].empty() ? 0u : m_textures[0].id(),
                        m_textureQueues[1].empty() ? 0u : m_textures[1].id()};
    state.queuesUsed = {!m_transformQueue.empty(),  !m_blendQueue.empty(),      !m_samplerQueues[0].empty(),
                        !m_samplerQueues[1].empty(), !m_stencilQueue.empty(),   !m_textureQueues[0].empty(),
                        !m_textureQueues[1].empty()};
    state.runOpen = m_runOpen;
    state.runType = m_runType;
    state.lastIsDraw = !m_commands.empty() && m_commands.back().type == SpriteCommandType::Draw;
    if (const IOrbelGraphics* graphics = GraphicsSubsystem()) {
        state.targetSize = graphics->getRenderTargetSize();
        state.pixelPerUnit = graphics->mainHasPixelPerUnit();
    }
    return state;
}

// Only notes where the batch stands; drawing goes on into the batch as usual and endKeptDrawing
// copies what came after these marks. A second call starts the stretch anew.
void CD3D11Sprite::beginKeptDrawing() {
    if (!m_kept) {
        m_kept = std::make_unique<KeptDrawing>();
    }
    KeptDrawing& kept = *m_kept;
    // Cleared first, so that an early return in endKeptDrawing leaves nothing to replay.
    kept.valid = false;
    kept.recording = true;
    kept.epoch = m_epoch;
    kept.entry = batchState();
    kept.commandStart = m_commands.size();
    kept.vertexStart = m_vertexCount;
    kept.indexStart = m_indexCount;
    // Drawing inside the stretch may extend this last Draw command instead of adding one; the old
    // argument lets endKeptDrawing measure that growth.
    kept.lastDrawArgument = kept.entry.lastIsDraw ? m_commands.back().argument : 0;
    kept.queueStarts = {m_transformQueue.size(),   m_blendQueue.size(),   m_samplerQueues[0].size(),
                        m_samplerQueues[1].size(), m_stencilQueue.size(), m_textureQueues[0].size(),
                        m_textureQueues[1].size()};
}

void CD3D11Sprite::endKeptDrawing() {
    if (!m_kept || !m_kept->recording) {
        return;
    }
    KeptDrawing& kept = *m_kept;
    // Cleared before the checks below, so a rejected stretch is still closed and a second call
    // does nothing.
    kept.recording = false;
    // A stretch that filled a batch, or outlived the frame it began in, is not kept; nor one with
    // points (their commands hold places in the batch).
    if (kept.epoch != m_epoch || m_commands.size() < kept.commandStart || m_vertexCount < kept.vertexStart ||
        m_indexCount < kept.indexStart) {
        return;
    }
    const auto first = m_commands.begin() + static_cast<std::ptrdiff_t>(kept.commandStart);
    if (std::any_of(first, m_commands.end(),
                    [](const SpriteCommand& c) { return c.type == SpriteCommandType::Points; })) {
        return;
    }
    kept.commands.assign(first, m_commands.end());
    // An open Draw whose argument went from 6 to 18 during the stretch gives 12. The command
    // before commandStart exists because lastIsDraw is set only when the command list is not
    // empty.
    kept.addedToOpenDraw =
        kept.entry.lastIsDraw ? m_commands[kept.commandStart - 1].argument - kept.lastDrawArgument : 0;
    kept.vertices.assign(m_vertices.begin() + kept.vertexStart, m_vertices.begin() + m_vertexCount);
    kept.indices.assign(m_indices.begin() + kept.indexStart, m_indices.begin() + m_indexCount);
    // Indices are stored relative to the stretch's first vertex, so that it can land anywhere in a
    // later batch: with vertexStart 100, index 103 is kept as 3, and becomes 43 when replayed at
    // vertex 40.
    for (std::uint16_t& index : kept.indices) {
        index = static_cast<std::uint16_t>(index - kept.vertexStart);
    }
    // The numbers follow the order in which beginKeptDrawing fills queueStarts; change both
    // together.
    CopyFrom(m_transformQueue, kept.queueStarts[0], kept.transforms);
    CopyFrom(m_blendQueue, kept.queueStarts[1], kept.blends);
    CopyFrom(m_samplerQueues[0], kept.queueStarts[2], kept.samplers[0]);
    CopyFrom(m_samplerQueues[1], kept.queueStarts[3], kept.samplers[1]);
    CopyFrom(m_stencilQueue, kept.queueStarts[4], kept.stencils);
    CopyFrom(m_textureQueues[0], kept.queueStarts[5], kept.textures[0]);
    CopyFrom(m_textureQueues[1], kept.queueStarts[6], kept.textures[1]);
    kept.exit = batchState();
    // batchState() does not capture m_saved, so it is carried separately and takes no part in the
    // entry comparison.
    kept.exitSaved = m_saved;
    kept.valid = true;
}

// On false the batch is untouched, so the caller can still draw the stretch in the ordinary way.
bool CD3D11Sprite::drawKeptAgain() {
    if (!m_kept || !m_kept->valid || m_kept->recording) {
        return false;
    }
    const KeptDrawing& kept = *m_kept;
    const auto vertexCount = static_cast<std::uint32_t>(kept.vertices.size());
    const auto indexCount = static_cast<std::uint32_t>(kept.indices.size());
    // The stretch is appended whole or not at all, so there must be room for all its vertices and
    // indices. These cheap tests come before the snapshot is built and compared.
    if (m_vertexCount > MaxBatchVertices - vertexCount || m_indexCount > MaxBatchIndices - indexCount ||
        !(batchState() == kept.entry)) {
        return false;
    }
    // Must precede the insertion below, while back() is still the open command. It is a Draw: the
    // growth is nonzero only if the entry state ended in one, and the current state has just
    // matched that entry.
    if (kept.addedToOpenDraw != 0) {
        m_commands.back().argument += kept.addedToOpenDraw;
    }
    m_commands.insert(m_commands.end(), kept.commands.begin(), kept.commands.end());
    std::copy(kept.vertices.begin(), kept.vertices.end(), m_vertices.begin() + m_vertexCount);
    // Taken before m_vertexCount advances, since the stored indices count from the first appended
    // vertex.
    const auto base = static_cast<std::uint16_t>(m_vertexCount);
    std::transform(kept.indices.begin(), kept.indices.end(), m_indices.begin() + m_indexCount,
                   [base](std::uint16_t index) { return static_cast<std::uint16_t>(index + base); });
    m_vertexCount += vertexCount;
    m_indexCount += indexCount;
    Append(m_transformQueue, kept.transforms);
    Append(m_blendQueue, kept.blends);
    Append(m_samplerQueues[0], kept.samplers[0]);
    Append(m_samplerQueues[1], kept.samplers[1]);
    Append(m_stencilQueue, kept.stencils);
    Append(m_textureQueues[0], kept.textures[0]);
    Append(m_textureQueues[1], kept.textures[1]);

    // Leaves the members as the original drawing left them. Without this, later calls would record
    // their changes against the state from before the stretch.
    const BatchState& exit = kept.exit;
    m_transform = exit.transform;
    m_blend = exit.blend;
    m_samplers = exit.samplers;
    m_stencil = exit.stencil;
    m_stencilValue = exit.stencilValue;
    m_stencilValueRecorded = exit.stencilValueRecorded;
    m_stencilShader = exit.stencilShader;
    m_shaderMode = exit.shaderMode;
    // The snapshot holds only texture ids, so the texture itself comes from the last queued entry;
    // an empty list means the stretch queued none and the current one stays.
    m_textures[0] = kept.textures[0].empty() ? m_textures[0] : kept.textures[0].back();
    m_textures[1] = kept.textures[1].empty() ? m_textures[1] : kept.textures[1].back();
    m_runOpen = exit.runOpen;
    m_runType = exit.runType;
    m_saved = kept.exitSaved;
    return true;
}

// Also abandons a stretch being recorded: endKeptDrawing then finds no record and returns.
void CD3D11Sprite::forgetKeptDrawing() { m_kept.reset(); }

} // namespace orb
