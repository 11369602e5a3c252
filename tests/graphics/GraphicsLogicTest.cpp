// The 2D batch, textures, handle tables and state caches driven over a recording GPU stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/HandleTable.hpp"
#include "Graphics/PipelineStates.hpp"
#include "Graphics/RenderTargets.hpp"
#include "graphics/FakeGpu.hpp"

namespace orb {
namespace {

using test::FakeGpu;

// An opaque white tint, which leaves texture colours unchanged where it is multiplied in.
const Color White(255, 255, 255, 255);

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR); // engine/assets/circle.png
        ASSERT_TRUE(textures.init(&gpu, &gpu));
        InstallGraphicsSubsystems(nullptr, nullptr, &textures, &sprite);
        ASSERT_TRUE(sprite.init(&gpu, &gpu));
    }
    void TearDown() override { InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr); }

    // Keeps just the draw commands, in order. Their argument is the number of indices, six for
    // each quad.
    std::vector<SpriteCommand> drawCommands() const {
        std::vector<SpriteCommand> out;
        for (const auto& c : sprite.commands()) {
            if (c.type == SpriteCommandType::Draw)
                out.push_back(c);
        }
        return out;
    }
    // Same rectangle, texture and colour at each call, so two calls in a row differ in nothing
    // that could split a draw.
    void drawQuad(const Texture& t) {
        sprite.drawTexturedRect(t, FloatRect{0, 0, 10, 10}, FloatRect{0, 0, 1, 1}, White);
    }

    FakeGpu gpu;
    CD3D11Texture textures;
    CD3D11Sprite sprite;
};

// A fresh batch opens with seven commands: the upload and then each state once, with two samplers.
// After draw() the list is the same again, so each frame sets its states from scratch and relies
// on nothing from the last.
TEST_F(BatchTest, FrameStartsWithUploadAndEveryStateOnce) {
    const std::vector<SpriteCommand> expected = {{SpriteCommandType::Upload, 0},      {SpriteCommandType::Transform, 0},
                                                 {SpriteCommandType::Blend, 0},       {SpriteCommandType::Sampler, 0},
                                                 {SpriteCommandType::Sampler, 1},     {SpriteCommandType::Stencil, 0},
                                                 {SpriteCommandType::StencilValue, 0}};
    EXPECT_EQ(sprite.commands(), expected);
    sprite.draw(); // nothing drawn: the states replay, no draw call
    EXPECT_TRUE(gpu.draws.empty());
    EXPECT_EQ(sprite.commands(), expected);
}

// Two quads of six indices give one draw of 12, as no state changes between them.
TEST_F(BatchTest, TwoIdenticalQuadsExtendOneDraw) {
    Texture canvas(Image(128, 128, White));
    drawQuad(canvas);
    drawQuad(canvas);
    const auto draws = drawCommands();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].argument, 12u);
}

// Shapes use shader mode 1 and the picture mode 2, so the runs cannot merge. The third run does
// not join the first either, since that would change the order of drawing.
TEST_F(BatchTest, RectTextureRectMakesThreeRuns) {
    Texture canvas(Image(4, 4, White));
    // Skips the state commands that open the batch, so only what these three calls add is
    // compared.
    const std::size_t start = sprite.commands().size();
    sprite.drawRect(FloatRect{0, 0, 5, 5}, White);
    drawQuad(canvas);
    sprite.drawRect(FloatRect{0, 0, 5, 5}, White);
    std::vector<SpriteCommand> recorded(sprite.commands().begin() + static_cast<long>(start), sprite.commands().end());
    const std::vector<SpriteCommand> expected = {{SpriteCommandType::ShaderMode, 1}, {SpriteCommandType::Draw, 6},
                                                 {SpriteCommandType::Texture, 0},    {SpriteCommandType::ShaderMode, 2},
                                                 {SpriteCommandType::Draw, 6},       {SpriteCommandType::ShaderMode, 1},
                                                 {SpriteCommandType::Draw, 6}};
    EXPECT_EQ(recorded, expected);
}

// What a frame recorded, to compare two frames to the byte.
struct Recorded {
    std::vector<SpriteCommand> commands;
    // Held as raw bytes, so the comparison is bit for bit and no tolerance for floats can hide a
    // difference.
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint16_t> indices;
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

// Makes copies, because draw() empties the recording. Vertices and indices are those of the
// current batch only, so this suits frames that do not fill one.
Recorded RecordedBy(const CD3D11Sprite& sprite) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sprite.currentVertices());
    return Recorded{sprite.commands(),
                    std::vector<std::uint8_t>(bytes, bytes + sprite.currentVertexCount() * sizeof(Vertex2D)),
                    std::vector<std::uint16_t>(sprite.currentIndices(),
                                               sprite.currentIndices() + sprite.currentIndexCount())};
}

// A panel's drawing, as the GUI paints it: states of its own, shapes, rings, text and a picture.
void PaintPanel(CD3D11Sprite& sprite, const Texture& atlas, const Texture& picture) {
    // Saved here and restored at the end, so the panel's states do not leak into the program's
    // drawing that follows.
    sprite.saveState();
    sprite.setTransform(1.0, 1.0, 0.0, 0.0);
    sprite.setBlendState(BlendState{true, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD});
    sprite.setSamplerState(0, SamplerState{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, 0});
    sprite.drawRect(FloatRect{0, 0, 200, 300}, Color(50, 50, 50, 255));
    sprite.drawRectFrame(FloatRect{1, 1, 199, 299}, 1.0f, Color(90, 90, 90, 255));
    sprite.drawCircleFrame(Vec2{20, 20}, 6.0, 1.5, White);
    sprite.drawCircle(Vec2{20, 20}, 3.0, White);
    for (int glyph = 0; glyph < 5; ++glyph) {
        // The glyphs stand 8 apart and are 7 wide, each taking a tenth of the atlas: glyph 2
        // covers x from 56 to 63 and u from 0.2 to 0.3.
        sprite.drawTexturedRect(atlas, FloatRect{40.0f + 8 * glyph, 12, 47.0f + 8 * glyph, 26},
                                FloatRect{0.1f * glyph, 0, 0.1f * glyph + 0.1f, 0.5f}, White);
    }
    // Leaving the atlas for the picture forces a change of texture and shader mode inside the kept
    // stretch.
    sprite.drawTexturedRect(picture, FloatRect{10, 40, 28, 58}, FloatRect{0, 0, 1, 1}, White);
    sprite.restoreState();
}

// The program's drawing before and after the panel's; `shapeFirst` leaves a shape run open, in the
// panel's states, that the panel's first rectangle joins.
void ProgramBefore(CD3D11Sprite& sprite, const Texture& picture, bool shapeFirst) {
    if (shapeFirst) {
        // In the panel's states: its first rectangle continues this draw.
        sprite.setBlendState(BlendState{true, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD});
        sprite.setSamplerState(0, SamplerState{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, 0});
        sprite.drawRect(FloatRect{300, 300, 310, 310}, Color(0, 120, 0, 255));
    } else {
        // Here the run left open is a textured one, so the panel's first rectangle has to begin a
        // draw of its own.
        sprite.drawTexturedRect(picture, FloatRect{300, 300, 310, 310}, FloatRect{0, 0, 1, 1}, White);
    }
}

void ProgramAfter(CD3D11Sprite& sprite, const Texture& picture) {
    // The panel ended with this same picture, so where the states agree this quad can join its
    // last run. That tests the end of a kept stretch as well as its beginning.
    sprite.drawTexturedRect(picture, FloatRect{400, 10, 420, 30}, FloatRect{0, 0, 1, 1}, White);
    sprite.drawRect(FloatRect{400, 40, 410, 50}, Color(200, 0, 0, 255));
}

// One panel is drawn three ways: plainly, while being kept, and from the kept copy. The replayed
// frame must match the painted one in commands, vertices and indices, whichever kind of run is
// open when the panel begins.
TEST_F(BatchTest, KeptDrawingAppendsWhatDrawingItAgainWouldRecord) {
    const Texture atlas = Texture::FromId(textures.createDynamic(64, 64, DXGI_FORMAT_A8_UNORM));
    const Texture picture(Image(4, 4, White));
    for (const bool shapeFirst : {true, false}) {
        SCOPED_TRACE(shapeFirst ? "a shape run open before the panel" : "a sprite run open before the panel");
        // A frame drawn before, so that the two compared begin alike.
        sprite.discardRecorded();
        ProgramBefore(sprite, picture, shapeFirst);
        PaintPanel(sprite, atlas, picture);
        ProgramAfter(sprite, picture);
        sprite.draw();

        ProgramBefore(sprite, picture, shapeFirst);
        // Begun after the program's own drawing, so that only the panel is kept; what came before
        // is drawn afresh in each frame.
        sprite.beginKeptDrawing();
        PaintPanel(sprite, atlas, picture);
        sprite.endKeptDrawing();
        ProgramAfter(sprite, picture);
        // Taken before draw(), which would empty the recording.
        const Recorded painted = RecordedBy(sprite);
        sprite.draw();

        // The next frame: the program's drawing, and the panel taken from the kept drawing.
        ProgramBefore(sprite, picture, shapeFirst);
        ASSERT_TRUE(sprite.drawKeptAgain());
        ProgramAfter(sprite, picture);
        const Recorded again = RecordedBy(sprite);
        // The three parts are compared separately so that a failure names the one that differs.
        // EXPECT_TRUE avoids printing whole buffers.
        EXPECT_TRUE(again.commands == painted.commands);
        EXPECT_TRUE(again.vertices == painted.vertices);
        EXPECT_TRUE(again.indices == painted.indices);
        // Asked before draw(), while this frame is still recorded and the painted one is the last
        // that was drawn.
        EXPECT_TRUE(sprite.repeatsLastFrame());
        sprite.draw();

        // And again, with the panel's drawing followed by a transform of the program's own.
        ProgramBefore(sprite, picture, shapeFirst);
        // The kept drawing is not used up by one replay or by the draw() after it.
        ASSERT_TRUE(sprite.drawKeptAgain());
        ProgramAfter(sprite, picture);
        EXPECT_TRUE(sprite.repeatsLastFrame());
    }
}

// A kept drawing holds finished commands, so it fits only where the batch is in the state it was
// kept in. Each case changes one thing in between, and a refusal must leave the recording
// untouched so that the caller can paint normally.
TEST_F(BatchTest, KeptDrawingIsRefusedWhereItWouldRecordSomethingElse) {
    const Texture atlas = Texture::FromId(textures.createDynamic(64, 64, DXGI_FORMAT_A8_UNORM));
    const Texture picture(Image(4, 4, White));
    const Texture other(Image(4, 4, Color(1, 2, 3, 255)));
    // Keeps the panel behind an open sprite run and then drops that frame, so each case starts
    // from an empty batch.
    const auto keep = [&] {
        sprite.discardRecorded();
        ProgramBefore(sprite, picture, false);
        sprite.beginKeptDrawing();
        PaintPanel(sprite, atlas, picture);
        sprite.endKeptDrawing();
        sprite.discardRecorded();
    };
    struct Case {
        const char* what;
        // Runs between ProgramBefore() and the replay, and makes the one difference that has to be
        // noticed.
        std::function<void()> before;
    };
    const Case cases[] = {
        {"another blend state", [&] {
             sprite.setBlendState(BlendState{true, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD});
         }},
        {"another texture bound", [&] {
             sprite.drawTexturedRect(other, FloatRect{0, 0, 4, 4}, FloatRect{0, 0, 1, 1}, White);
         }},
        {"another transform", [&] { sprite.setTransform(2.0, 2.0, 0.0, 0.0); }},
        {"a shape run open instead of a sprite run", [&] { ProgramBefore(sprite, picture, true); }},
        {"no room left in the batch", [&] {
             // 16 384 / 4 - 1 = 4095 quads, and the one from ProgramBefore() makes 4096: the batch
             // is exactly full but not yet closed. Texture and states still match, so only the
             // lack of room can cause the refusal.
             for (std::uint32_t i = 0; i < CD3D11Sprite::MaxBatchVertices / 4 - 1; ++i) {
                 sprite.drawTexturedRect(picture, FloatRect{0, 0, 4, 4}, FloatRect{0, 0, 1, 1}, White);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keep();
        ProgramBefore(sprite, picture, false);
        c.before();
        // Taken after the change, so the comparison below covers only what the refused call might
        // have added.
        const Recorded before = RecordedBy(sprite);
        EXPECT_FALSE(sprite.drawKeptAgain());
        EXPECT_TRUE(RecordedBy(sprite) == before);
    }
    // A stretch that filled a batch is not kept.
    sprite.discardRecorded();
    sprite.beginKeptDrawing();
    // 4097 quads are one more than a batch holds, so the stretch runs over into a second batch.
    for (std::uint32_t i = 0; i < CD3D11Sprite::MaxBatchVertices / 4 + 1; ++i) {
        sprite.drawRect(FloatRect{0, 0, 4, 4}, White);
    }
    sprite.endKeptDrawing();
    sprite.discardRecorded();
    EXPECT_FALSE(sprite.drawKeptAgain());
    // Nor one begun in a frame that was dropped before it ended.
    sprite.beginKeptDrawing();
    sprite.drawRect(FloatRect{0, 0, 4, 4}, White);
    sprite.discardRecorded();
    sprite.drawRect(FloatRect{0, 0, 4, 4}, White);
    // The beginning of this stretch went with the dropped frame. Ending it now must not keep the
    // rectangle drawn since.
    sprite.endKeptDrawing();
    EXPECT_FALSE(sprite.drawKeptAgain());
}

// An alpha-only atlas takes shader mode 5 and a colour picture mode 2. Five quads give four mode
// commands, because the second picture in a row needs no change.
TEST_F(BatchTest, TextAndPictureTexturesAlternatingTakeTheirOwnShaders) {
    const Texture atlas = Texture::FromId(textures.createDynamic(16, 16, DXGI_FORMAT_A8_UNORM));
    const Texture picture(Image(4, 4, White));
    for (const Texture* t : {&atlas, &picture, &picture, &atlas, &picture}) {
        drawQuad(*t);
    }
    std::vector<std::uint32_t> modes;
    for (const auto& c : sprite.commands()) {
        if (c.type == SpriteCommandType::ShaderMode)
            modes.push_back(c.argument);
    }
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{5, 2, 5, 2}));
}

// Shows how a batch that overflows is closed and a new one begun without the caller noticing, and
// where both end up in the buffers.
TEST_F(BatchTest, FullBatchClosesWithUploadAndBothDraw) {
    // 4097 quads: the 4097th no longer fits in a batch of 16 384 vertices.
    for (int i = 0; i < 4097; ++i) {
        sprite.drawRect(FloatRect{0, 0, 1, 1}, White);
    }
    EXPECT_EQ(sprite.closedBatchCount(), 1u);
    EXPECT_EQ(sprite.currentVertexCount(), 4u);
    const auto draws = drawCommands();
    // 4096 quads use 16 384 vertices and 24 576 indices. The last quad starts the new batch with 4
    // vertices and 6 indices.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].argument, 4096u * 6);
    EXPECT_EQ(draws[1].argument, 6u);
    sprite.draw();
    ASSERT_EQ(gpu.draws.size(), 2u);
    EXPECT_EQ(gpu.draws[0].baseVertex, 0);
    EXPECT_EQ(gpu.draws[0].indexCount, 4096u * 6);
    // The second batch lies straight behind the first in both buffers. Its base vertex moves by 16
    // 384, so the 16-bit indices need not count past their own batch.
    EXPECT_EQ(gpu.draws[1].baseVertex, 16384);
    EXPECT_EQ(gpu.draws[1].startIndex, 4096u * 6);
}

// The 20 vertices no longer fit behind position 32760, so the vertex buffer is discarded and
// written from the start instead of wrapping in the middle of a batch.
TEST_F(BatchTest, FullVertexRingIsDiscarded) {
    sprite.setRingPositionsForTesting(32760, 0);
    for (int i = 0; i < 5; ++i) {
        sprite.drawRect(FloatRect{0, 0, 1, 1}, White); // 20 vertices
    }
    sprite.draw();
    ASSERT_EQ(gpu.maps.size(), 3u); // indices, vertices, then the transform constants
    const auto& vertexMap = gpu.maps[1];
    EXPECT_EQ(vertexMap.mode, platform::GpuMap::WriteDiscard);
    EXPECT_EQ(vertexMap.offset, 0u);
    // Five rectangles of four vertices, counted from the new start at 0.
    EXPECT_EQ(sprite.vertexRingPosition(), 20u);
    // The two rings move independently: 30 indices fit behind position 0, so the index buffer is
    // appended to, not discarded.
    EXPECT_EQ(gpu.maps[0].mode, platform::GpuMap::WriteNoOverwrite);
    ASSERT_EQ(gpu.draws.size(), 1u);
    EXPECT_EQ(gpu.draws[0].baseVertex, 0);
}

// restoreState() brings the earlier blend state back without adding a command at that moment.
TEST_F(BatchTest, SaveAndRestoreRecordNothing) {
    const BlendState saved = sprite.getBlendState();
    sprite.saveState();
    sprite.setBlendState(BlendState{true, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD});
    // Counted after the setter, so that only restoreState() is measured.
    const std::size_t before = sprite.commands().size();
    sprite.restoreState();
    EXPECT_EQ(sprite.commands().size(), before);
    EXPECT_EQ(sprite.getBlendState(), saved);
}

// When the buffers cannot be mapped the frame is lost as a whole, not kept for a retry, and the
// batch opens again with an upload.
TEST_F(BatchTest, FailedMapDropsTheFrameAndStartsAfresh) {
    sprite.drawRect(FloatRect{0, 0, 1, 1}, White);
    gpu.failMaps = true;
    sprite.draw();
    EXPECT_TRUE(gpu.draws.empty());
    EXPECT_FALSE(sprite.hasPendingDraws());
    EXPECT_EQ(sprite.commands().front().type, SpriteCommandType::Upload);
    gpu.failMaps = false;
    sprite.drawRect(FloatRect{0, 0, 1, 1}, White);
    sprite.draw();
    ASSERT_EQ(gpu.draws.size(), 1u);
    // Six indices are the new rectangle alone; the one from the failed frame was not carried over.
    EXPECT_EQ(gpu.draws[0].indexCount, 6u);
}

// Radius 32 is the last drawn as one textured quad. Above it the circle is made of triangles: 25
// segments take 26 vertices, one more than the segments, and 75 indices, three for each.
TEST_F(BatchTest, CircleUsesTextureUpTo32ThenSegments) {
    sprite.drawCircle(Vec2{50, 50}, 32, White);
    EXPECT_EQ(sprite.currentVertexCount(), 4u);
    sprite.drawCircle(Vec2{50, 50}, 33, White); // 0.225 * 33 + 18 = 25.4: 25 segments
    EXPECT_EQ(sprite.currentVertexCount(), 4u + 26u);
    EXPECT_EQ(sprite.currentIndexCount(), 6u + 75u);
}

// The line becomes a quad whose corners lie half the width to either side of its end points. Width
// 4 gives a normal of length 2.
TEST_F(BatchTest, LineVerticesFollowTheNormal) {
    sprite.drawLine(Vec2{10, 10}, Vec2{20, 10}, 4, Color(1, 2, 3, 4), Color(5, 6, 7, 8));
    const Vertex2D* v = sprite.currentVertices();
    // Normal (0, 2): p0 - n = (10, 8), shifted by (-0.5, +0.5).
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[0].y, 8.5f);
    // v[1] is p0 + n, so y is 10 + 2 + 0.5 = 12.5. v[3] belongs to the far end, so x is 20 - 0.5 =
    // 19.5 and the colour is the second one.
    EXPECT_FLOAT_EQ(v[1].y, 12.5f);
    EXPECT_FLOAT_EQ(v[3].x, 19.5f);
    EXPECT_EQ(v[3].color, Color(5, 6, 7, 8));
}

// 16 385 vertices are one more than a batch holds, so the mesh is refused whole rather than split.
// The vertex count decides, although the three indices use only the first three vertices.
TEST_F(BatchTest, OversizedMeshDrawsNothing) {
    std::vector<Vertex2D> vertices(16385);
    const std::uint16_t indices[3] = {0, 1, 2};
    sprite.drawMesh(nullptr, vertices.data(), 16385, indices, 3, std::nullopt, std::nullopt);
    EXPECT_EQ(sprite.currentVertexCount(), 0u);
}

// ---- textures -----------------------------------------------------------------------------------

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(textures.init(&gpu, &gpu)); }
    FakeGpu gpu;
    CD3D11Texture textures;
};

// A released id stays dead: after 1 is released the next texture gets 3, so an old handle cannot
// end up meaning a new texture. The size of a released id reads as empty, while id 0 always has
// the null texture behind it.
TEST_F(TextureTest, IdsCountUpAndAreNotReused) {
    EXPECT_EQ(textures.createFromImage(Image(2, 2, White), false), 1u);
    EXPECT_EQ(textures.createFromImage(Image(2, 2, White), false), 2u);
    textures.release(1);
    EXPECT_EQ(textures.createFromImage(Image(2, 2, White), false), 3u);
    EXPECT_EQ(textures.getSize(1), Size{});
    EXPECT_EQ(textures.getSize(0), (Size{16, 16})); // the null texture
}

// Starting just below the top, the counter gives 0xFFFFFFFF and then wraps. It passes over 0 and
// 1, which are in use, and settles on 2, so no live entry is overwritten.
TEST(HandleTableTest, AfterWrapIdsInUseAndZeroAreSkipped) {
    HandleTable<int> table(L"Test");
    table.set(0, std::make_shared<int>(0));
    table.setCounterForTesting(0xFFFFFFFEu, false);
    EXPECT_EQ(table.add(std::make_shared<int>(1)), 0xFFFFFFFFu);
    table.set(1, std::make_shared<int>(2));
    EXPECT_EQ(table.add(std::make_shared<int>(3)), 2u); // 0 and 1 are taken
    EXPECT_TRUE(table.wrapped());
    EXPECT_EQ(table.find(42), nullptr);
    // The entries are 0, 1, 2 and 0xFFFFFFFF.
    EXPECT_EQ(table.size(), 4u);
}

// The count follows the shorter side, halved until it reaches 1: 128x64 gives 7 (64, 32, 16, 8, 4,
// 2, 1), 3x3 gives 2, and 1x256 gives 1 however long the other side is.
TEST(MipLevelTest, Table) {
    struct Case {
        std::int32_t w, h;
        std::uint32_t levels;
    };
    for (const Case& c : {Case{128, 64, 7}, Case{1, 256, 1}, Case{256, 1, 1}, Case{256, 256, 9}, Case{3, 3, 2}}) {
        EXPECT_EQ(CD3D11Texture::MipLevelCount(c.w, c.h, true), c.levels) << c.w << "x" << c.h;
        // Without mipmaps there is one level whatever the size.
        EXPECT_EQ(CD3D11Texture::MipLevelCount(c.w, c.h, false), 1u);
    }
}

// Sides from 1 to 8192 are accepted, both ends included. Failure is reported as id 0, which is
// also the null texture's id, and an empty image fails in the same way.
TEST_F(TextureTest, DynamicSizeLimits) {
    EXPECT_EQ(textures.createDynamic(0, 10, DXGI_FORMAT_R8G8B8A8_UNORM), 0u);
    EXPECT_EQ(textures.createDynamic(8193, 10, DXGI_FORMAT_R8G8B8A8_UNORM), 0u);
    EXPECT_NE(textures.createDynamic(8192, 1, DXGI_FORMAT_R8G8B8A8_UNORM), 0u);
    EXPECT_EQ(textures.createDynamicFromImage(Image()), 0u);
}

// Refilling needs a texture that was created as dynamic and an image of exactly its size; the call
// returns false otherwise.
TEST_F(TextureTest, RefillRules) {
    const auto immutable = textures.createFromImage(Image(128, 128, White), false);
    const auto dynamic = textures.createDynamicFromImage(Image(128, 128, White));
    EXPECT_FALSE(textures.fill(immutable, Image(128, 128, White), true));
    EXPECT_FALSE(textures.fill(dynamic, Image(64, 64, White), true));
    EXPECT_TRUE(textures.fill(dynamic, Image(128, 128, White), true));
    const auto atlas = textures.createDynamic(16, 16, DXGI_FORMAT_A8_UNORM);
    // An alpha-only atlas has no colour channels to fill, so a colour is refused.
    EXPECT_FALSE(textures.fill(atlas, Color(1, 2, 3, 4), true));
}

// A rectangle that starts off the top left is shifted, not cut: {-5, -5, 10, 10} becomes {0, 0,
// 10, 10} and keeps its full size instead of shrinking to 5x5.
TEST_F(TextureTest, RectangleFillIsMovedInsideAndNeverNegative) {
    const auto id = textures.createDynamicFromImage(Image(32, 32, White));
    const Color red(255, 0, 0, 255);
    gpu.updates.clear();
    EXPECT_TRUE(textures.fill(id, red, true, Rect{-5, -5, 10, 10}));
    ASSERT_EQ(gpu.updates.size(), 1u);
    EXPECT_EQ(gpu.updates[0], (Rect{0, 0, 10, 10}));
    const auto record = textures.find(id);
    EXPECT_EQ(record->staging[(9 * 32 + 9) * 4], 255);
    // Byte (10 * 32 + 10) * 4 + 1 = 1321 is the green of pixel (10, 10), the first one diagonally
    // past the rectangle. Red would have set it to 0.
    EXPECT_EQ(record->staging[(10 * 32 + 10) * 4 + 1], 255); // outside: still white
    // Starting beyond the texture: nothing is written and the call succeeds.
    gpu.updates.clear();
    // 40 lies past the width of 32, and the next call starts at y = 32, just past the last row.
    // Both count as nothing to do, not as errors.
    EXPECT_TRUE(textures.fill(id, red, true, Rect{40, 0, 10, 10}));
    EXPECT_TRUE(textures.fill(id, Image(32, 32, White), true, Rect{0, 32, 4, 4}));
    EXPECT_TRUE(gpu.updates.empty());
}

// Glyph coverage runs from 0 to 16 and is stretched to 0 to 255: 16 gives 255, and 8 gives 127,
// since 8 * 255 / 16 = 127.5 is cut down.
TEST_F(TextureTest, MapFontScalesCoverage) {
    const auto id = textures.createDynamic(8, 8, DXGI_FORMAT_A8_UNORM);
    const std::uint8_t glyph[3 * 2] = {16, 8, 0, 0, 16, 8}; // 2 x 2, one padding byte per row
    // The null texture is refused as a target.
    EXPECT_TRUE(textures.MapFont(Texture::FromId(0), Rect{0, 0, 1, 1}, glyph, 0) == false);
    Texture atlas = Texture::FromId(id);
    EXPECT_TRUE(textures.MapFont(atlas, Rect{1, 1, 2, 2}, glyph, 1));
    const auto record = textures.find(id);
    // The glyph's corner was placed at (1, 1), so its first row begins at byte 1 * 8 + 1 of the
    // 8-wide atlas.
    EXPECT_EQ(record->staging[1 * 8 + 1], 255);
    EXPECT_EQ(record->staging[1 * 8 + 2], 127);
    EXPECT_EQ(record->staging[2 * 8 + 1], 0);
    // This is right only if the padding byte is skipped: the second row starts at glyph[3], so its
    // second value is 16. Read without padding it would be 0.
    EXPECT_EQ(record->staging[2 * 8 + 2], 255);
}

// Unlike a rectangle fill, a glyph is never shifted to fit, since that would put it over its
// neighbours. Anything partly outside is refused and nothing is uploaded.
TEST_F(TextureTest, MapFontRefusesRectanglesOffTheAtlas) {
    const auto id = textures.createDynamic(8, 8, DXGI_FORMAT_A8_UNORM);
    const Texture atlas = Texture::FromId(id);
    const std::uint8_t glyph[4 * 4] = {};
    gpu.updates.clear();
    // 6 + 4 = 10 exceeds the width of 8. The last rectangle is there for overflow: 0x7FFFFFF0 +
    // 0x20 does not fit in 32 signed bits, so a plain sum compared with the width could wrap to a
    // negative number and pass.
    for (const Rect& rect : {Rect{6, 0, 4, 4}, Rect{0, 6, 4, 4}, Rect{-1, 0, 2, 2}, Rect{0, -2, 2, 2}, Rect{8, 8, 1, 1},
                             Rect{0x7FFFFFF0, 0, 0x20, 1}}) {
        EXPECT_FALSE(textures.MapFont(atlas, rect, glyph, 0)) << rect.x << "," << rect.y;
    }
    EXPECT_TRUE(gpu.updates.empty());
    EXPECT_TRUE(textures.MapFont(atlas, Rect{4, 4, 4, 4}, glyph, 0)); // touching the far corner fits
}

// ---- states and targets ---------------------------------------------------------------------------

TEST(PipelineStateTest, RedundantBindsAreSkipped) {
    FakeGpu gpu;
    BlendStateCache blend;
    blend.init(&gpu, &gpu);
    blend.set(BlendState{});
    // The same state again must be answered from the cache, which leaves the count at one bind.
    blend.set(BlendState{});
    EXPECT_EQ(gpu.blendBinds, 1);
    SamplerCache samplers;
    samplers.init(&gpu, &gpu);
    samplers.set(platform::GpuShaderStage::Pixel, 0, SamplerState{D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    // The state asks for an anisotropy of 0, and the sampler is made with 4. The translation
    // passes 0 through, so the default is filled in by the cache.
    EXPECT_EQ(gpu.lastSampler.maxAnisotropy, 4u);
    samplers.set(platform::GpuShaderStage::Pixel, 0, SamplerState{D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    EXPECT_EQ(gpu.samplerBinds, 1);
    // Slots are tracked one by one, so the same state in slot 1 needs a bind of its own, but it
    // shares the sampler object already made.
    samplers.set(platform::GpuShaderStage::Pixel, 1, SamplerState{D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    EXPECT_EQ(gpu.samplerBinds, 2);
    EXPECT_EQ(samplers.objectCount(), 1u);
    DepthStencilCache depth;
    depth.init(&gpu, &gpu);
    // 0 is the value in effect at the start, so setting it binds nothing. The change to 3 does.
    depth.setStencilValue(0);
    EXPECT_EQ(gpu.depthStencilBinds, 0);
    depth.setStencilValue(3);
    EXPECT_EQ(gpu.depthStencilBinds, 1);
}

// The percentage applies to the area, so each side shrinks by its square root: 25 percent halves
// 800x600 to 400x300. At 1 percent the factor is 0.1, which would make 20 into 2, but a side is
// not allowed below 4.
TEST(RenderTargetTest, LightAccumulationSizes) {
    EXPECT_EQ(RenderTargetManager::LightAccumulationSize(Size{800, 600}, 25), (Size{400, 300}));
    EXPECT_EQ(RenderTargetManager::LightAccumulationSize(Size{300, 20}, 1), (Size{30, 4}));
    EXPECT_EQ(RenderTargetManager::LightAccumulationSize(Size{640, 480}, 100), (Size{640, 480}));
}

// Values outside 1 to 100 are pulled to the nearest end, and the call still reports success. This
// works on a manager that has not been initialised.
TEST(RenderTargetTest, QualityIsClamped) {
    RenderTargetManager targets;
    EXPECT_TRUE(targets.setLightAccumulationQuality(0));
    EXPECT_EQ(targets.lightAccumulationPercent(), 1u);
    EXPECT_TRUE(targets.setLightAccumulationQuality(250));
    EXPECT_EQ(targets.lightAccumulationPercent(), 100u);
}

// A size is listed once however many modes offer it: 800x600 appears here at 60, 59.94 (5994 /
// 100) and 75 Hz.
TEST(DisplayModeTest, FullscreenResolutionsKeepSixtyHertzOnce) {
    const std::vector<platform::DisplayMode> modes = {
        {800, 600, 60, 1}, {800, 600, 5994, 100}, {800, 600, 75, 1}, {1024, 768, 60, 1}};
    EXPECT_EQ(CD3D11Graphics::FullscreenResolutions(modes), (std::vector<Size>{{800, 600}, {1024, 768}}));
    std::vector<platform::DisplayMode> scored = {{800, 600, 60, 1}, {800, 600, 60, 1}, {800, 600, 75, 1}};
    scored[0].scaling = platform::GpuModeScaling::Centered;
    scored[1].scaling = platform::GpuModeScaling::Stretched;
    // Two modes agree in size and rate, and the stretched one wins over the centred one. The
    // result points into the vector passed in, so it must not outlive that vector.
    EXPECT_EQ(CD3D11Graphics::ChooseDisplayMode(scored, 800, 600), &scored[1]);
    // A size that no mode has gives null, which the caller must check for.
    EXPECT_EQ(CD3D11Graphics::ChooseDisplayMode(scored, 640, 480), nullptr);
}

// The second argument is the sample count asked for, and the choice comes back through the two
// references. Four samples are granted at quality 0, and a request for one stays at one.
TEST(MultisampleTest, HardwareTakesFourWarpOne) {
    FakeGpu gpu;
    std::uint32_t count = 0, quality = 0;
    CD3D11Graphics::ChooseMultisample(gpu, 4, count, quality);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(quality, 0u);
    CD3D11Graphics::ChooseMultisample(gpu, 1, count, quality);
    EXPECT_EQ(count, 1u);
}

// The channels are weighted, not averaged: pure red gives about 0.5468, where a plain mean would
// give a third. White comes out at exactly 1.
TEST(ColorTest, FinalizedAlphaIsLuma) {
    EXPECT_NEAR(ColorF(Color(255, 0, 0, 255)).luma(), 0.5468, 1e-4);
    EXPECT_DOUBLE_EQ(ColorF(Color(255, 255, 255, 255)).luma(), 1.0);
}

} // namespace
} // namespace orb
