// The small-quad frame of the graphics benchmark (100 000 tiles of 4 x 4 pixels from one
// 32 x 32 atlas, mixed tints) drawn with plain OpenGL on one context in two ways: as indexed
// triangles (two a tile, as the 2D batch submits them) and as points (one a tile, its size set
// by the vertex shader, the atlas read through gl_PointCoord). Frames of both are drawn in turn
// so that a changing load on the machine falls on both alike; the mean time of each and the
// ratio are printed. Run under a display:
//   scripts/with-display.sh build/bench/graphics_point_sprite_bench

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "FramesInTurns.hpp"
#include "SeededSequence.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Two ways of drawing one tile list are timed against each other through a single Stage, which is
// built on first use and owns the window, the context and the vertex arrays. Each frame method
// turns the same tiles into its own vertex layout, uploads them whole and draws them in flushed
// chunks, then waits for the GPU. The benchmark first draws one unshown frame each way and counts
// the pixels that differ, then runs a few untimed frames, and only then takes the times. The two
// paths share the texture, the blending and the transform, so a change to one of these must suit
// both shaders.
constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;
constexpr int TextureSize = 32;
constexpr int TileSize = 4;
// Tiles along one side of the atlas: 32 / 4 = 8, so columns and rows run from 0 to 7.
constexpr int AtlasTiles = TextureSize / TileSize;
constexpr std::size_t Tiles = 100000;
// Tiles handed to the driver in one draw, followed by a flush: one full sprite batch's worth.
constexpr std::size_t TilesPerDraw = 4096;

// x and y are the top left corner in window pixels; tileX and tileY are a column and a row of the
// atlas, not texels.
struct Tile {
    float x;
    float y;
    std::uint8_t rgba[4];
    int tileX;
    int tileY;
};

// The same places, tints and tiles as the graphics benchmark's small-quad frame.
std::vector<Tile> MakeTiles() {
    std::vector<Tile> out;
    out.reserve(Tiles);
    Lcg random{67890};
    for (std::size_t i = 0; i < Tiles; ++i) {
        // The four draws per tile are taken in this order, and one more or one fewer would change
        // the tiles that follow. The remainder keeps x within 0..635, so a tile 4 wide ends inside
        // the 640 pixels, and on whole pixels.
        const float x = static_cast<float>(random.next() % (WindowWidth - TileSize));
        const float y = static_cast<float>(random.next() % (WindowHeight - TileSize));
        const std::uint32_t c = random.next();
        const std::uint32_t tile = random.next();
        // The mask 159 keeps bits 0 to 4 and bit 7, so a channel is 96..127 or 224..255 and the
        // sum cannot overflow a byte. The row comes from bits 8 and up of the draw, the column
        // from its lowest bits.
        out.push_back({x,
                       y,
                       {static_cast<std::uint8_t>(96 + (c & 159)), static_cast<std::uint8_t>(96 + ((c >> 8) & 159)),
                        static_cast<std::uint8_t>(96 + ((c >> 16) & 159)), 255},
                       static_cast<int>(tile % AtlasTiles),
                       static_cast<int>((tile >> 8) % AtlasTiles)});
    }
    return out;
}

// Builds tightly packed RGBA rows. The top left texel of a tile is opaque white and the rest is a
// colour of its column and row, so a shifted or flipped tile shows up in the pixel comparison.
std::vector<std::uint8_t> AtlasPixels() {
    std::vector<std::uint8_t> pixels(TextureSize * TextureSize * 4);
    for (int y = 0; y < TextureSize; ++y) {
        for (int x = 0; x < TextureSize; ++x) {
            const int tx = x / TileSize;
            const int ty = y / TileSize;
            const bool corner = x % TileSize == 0 && y % TileSize == 0;
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * TextureSize + x) * 4)];
            if (corner) {
                p[0] = p[1] = p[2] = p[3] = 255;
            } else {
                // With tx and ty at most 7 the values stay within a byte: red and green reach 222,
                // blue falls to 130. Alpha 230 lets the tiles beneath show through.
                p[0] = static_cast<std::uint8_t>(40 + tx * 26);
                p[1] = static_cast<std::uint8_t>(40 + ty * 26);
                p[2] = static_cast<std::uint8_t>(200 - tx * 10);
                p[3] = 230;
            }
        }
    }
    return pixels;
}

// The locations are fixed here because the attribute pointers set up in Stage refer to them by
// number.
const char* const TriangleVertexShader = R"(#version 330 core
uniform vec4 Transform;
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 2) in vec4 COLOR;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    gl_Position = vec4(POSITION * Transform.xy + Transform.zw, 0.0, 1.0);
    vTexCoord = TEXCOORD;
    vColor = COLOR;
})";

const char* const TrianglePixelShader = R"(#version 330 core
uniform sampler2D Texture0;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 FragColor;
void main() {
    FragColor = texture(Texture0, vTexCoord) * vColor;
})";

// A point has a single vertex, so its outputs are flat: origin, span and tint hold for the whole
// point, and only gl_PointCoord varies across it.
const char* const PointVertexShader = R"(#version 330 core
uniform vec4 Transform;
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 2) in vec4 COLOR;
layout(location = 3) in vec3 EXTENT;
flat out vec2 vOrigin;
flat out vec2 vSpan;
flat out vec4 vColor;
void main() {
    gl_Position = vec4(POSITION * Transform.xy + Transform.zw, 0.0, 1.0);
    gl_PointSize = EXTENT.z;
    vOrigin = TEXCOORD;
    vSpan = EXTENT.xy;
    vColor = COLOR;
})";

// gl_PointCoord runs from 0 to 1 with its origin at the upper left by default, as the atlas rows
// do here. In a 4-pixel point the first pixel centre is 0.125; times the span 0.125 that is 1/64,
// the middle of the first texel.
const char* const PointPixelShader = R"(#version 330 core
uniform sampler2D Texture0;
flat in vec2 vOrigin;
flat in vec2 vSpan;
flat in vec4 vColor;
out vec4 FragColor;
void main() {
    FragColor = texture(Texture0, vOrigin + gl_PointCoord * vSpan) * vColor;
})";

// 20 bytes with the tint at offset 16; the attribute pointers repeat these offsets as plain
// numbers, so a changed field must be changed there too. A tile takes four of these, 80 bytes.
struct QuadVertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
};

// 32 bytes, one per tile. The first 20 match QuadVertex, and du, dv and size follow at offset 20
// as the single attribute EXTENT.
struct PointVertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
    float du, dv, size;
};

// The log buffer starts zeroed, so what is printed is a terminated string even if the driver
// writes nothing into it.
GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
    }
    return shader;
}

// The program is made current before its uniforms are set, because glUniform calls act on the
// current program.
GLuint Link(const char* vertex, const char* pixel) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, pixel));
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "Texture0"), 0);
    // Maps pixels to clip space with y pointing down: x 0 gives -1 and 640 gives 1, y 0 gives 1
    // and 480 gives -1.
    const float transform[4] = {2.0f / WindowWidth, -2.0f / WindowHeight, -1.0f, 1.0f};
    glUniform4fv(glGetUniformLocation(program, "Transform"), 1, transform);
    return program;
}

class Stage {
public:
    // The first call runs the constructor; a failed start is not tried again, later calls return
    // the same unready object.
    static Stage& Get() {
        static Stage stage;
        return stage;
    }
    // Must be true before a frame is drawn or read, since the vertex arrays and GL objects exist
    // only after a full start.
    bool ready() const { return m_ready; }

    // Clears, fills the buffers from the tiles, draws them in chunks and shows the frame.
    void trianglesFrame() {
        begin();
        std::size_t v = 0;
        for (const Tile& t : m_tiles) {
            // Column 3 gives u0 = 12 / 32 = 0.375 and u1 = 0.5.
            const float u0 = static_cast<float>(t.tileX * TileSize) / TextureSize;
            const float v0 = static_cast<float>(t.tileY * TileSize) / TextureSize;
            const float u1 = u0 + static_cast<float>(TileSize) / TextureSize;
            const float v1 = v0 + static_cast<float>(TileSize) / TextureSize;
            const float l = t.x, r = t.x + TileSize, top = t.y, b = t.y + TileSize;
            // The corners go top left, top right, bottom left, bottom right; the index pattern
            // relies on this order.
            m_quads[v++] = {l, top, u0, v0, {t.rgba[0], t.rgba[1], t.rgba[2], t.rgba[3]}};
            m_quads[v++] = {r, top, u1, v0, {t.rgba[0], t.rgba[1], t.rgba[2], t.rgba[3]}};
            m_quads[v++] = {l, b, u0, v1, {t.rgba[0], t.rgba[1], t.rgba[2], t.rgba[3]}};
            m_quads[v++] = {r, b, u1, v1, {t.rgba[0], t.rgba[1], t.rgba[2], t.rgba[3]}};
        }
        glUseProgram(m_triangleProgram);
        glBindVertexArray(m_triangleVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_triangleBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v * sizeof(QuadVertex)), m_quads.data(),
                     GL_STREAM_DRAW);
        // 100000 tiles make 25 draws: 24 full ones and a last one of 1696 tiles.
        for (std::size_t first = 0; first < Tiles; first += TilesPerDraw) {
            const std::size_t count = std::min(TilesPerDraw, Tiles - first);
            // The 16-bit indices start at 0 for each chunk, and the base vertex moves them to its
            // tiles: the second chunk starts at vertex 16384. The null pointer is an offset into
            // the index buffer held by the vertex array.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr,
                                     static_cast<GLint>(first * 4));
            glFlush();
        }
        end();
    }

    // Takes the same steps as trianglesFrame with one vertex per tile, so no indices are needed
    // and a chunk is just a range of vertices.
    void pointsFrame() {
        begin();
        std::size_t v = 0;
        for (const Tile& t : m_tiles) {
            const float u0 = static_cast<float>(t.tileX * TileSize) / TextureSize;
            const float v0 = static_cast<float>(t.tileY * TileSize) / TextureSize;
            const float span = static_cast<float>(TileSize) / TextureSize;
            // GL centres a point on its position while a tile stores its corner: a tile at x 10
            // gets its point at 12 and covers 10 to 14.
            const float half = TileSize / 2.0f;
            m_points[v++] = {t.x + half, t.y + half, u0, v0, {t.rgba[0], t.rgba[1], t.rgba[2], t.rgba[3]}, span, span,
                             static_cast<float>(TileSize)};
        }
        glUseProgram(m_pointProgram);
        glBindVertexArray(m_pointVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_pointBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v * sizeof(PointVertex)), m_points.data(),
                     GL_STREAM_DRAW);
        for (std::size_t first = 0; first < Tiles; first += TilesPerDraw) {
            const std::size_t count = std::min(TilesPerDraw, Tiles - first);
            glDrawArrays(GL_POINTS, static_cast<GLint>(first), static_cast<GLsizei>(count));
            glFlush();
        }
        end();
    }

    // The pixels of the frame last drawn, before it is shown.
    std::vector<std::uint8_t> readBack() {
        std::vector<std::uint8_t> pixels(WindowWidth * WindowHeight * 4);
        // Reads the back buffer, whose content is undefined after a swap, so show must be false
        // for the frame being read. Rows come bottom first, which does not matter when two such
        // results are compared.
        glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // When false, end() leaves the frame in the back buffer for readBack.
    bool show = true;

private:
    void begin() {
        SDL_GL_MakeCurrent(m_window, m_context);
        glClearColor(11 / 255.0f, 22 / 255.0f, 33 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void end() {
        if (show) {
            SDL_GL_SwapWindow(m_window);
        }
        // Waits for the GPU, so that the work of one frame is not charged to the next, which is
        // drawn the other way.
        glFinish();
    }

    // Each early return leaves m_ready false; it is set only on the last line, once both paths are
    // set up.
    Stage() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        // SDL reads these attributes when it creates the window and the context, so they come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        m_window = SDL_CreateWindow("Points and triangles", 0, 0, WindowWidth, WindowHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context) {
            std::fprintf(stderr, "no GL 3.3 context: %s\n", SDL_GetError());
            return;
        }
        // With a swap interval the times would show the display's refresh and not the drawing.
        SDL_GL_SetSwapInterval(0);
        GLfloat range[2] = {};
        glGetFloatv(GL_POINT_SIZE_RANGE, range);
        std::fprintf(stderr, "renderer %s, point sizes %g..%g\n", glGetString(GL_RENDERER), range[0], range[1]);
        m_tiles = MakeTiles();
        // Sized once, since the frame methods write by index and never grow the arrays.
        m_quads.resize(Tiles * 4);
        m_points.resize(Tiles);

        GLuint texture = 0;
        glGenTextures(1, &texture);
        // Stays bound to unit 0, which both programs sample; the frames do not bind it again.
        glBindTexture(GL_TEXTURE_2D, texture);
        const std::vector<std::uint8_t> atlas = AtlasPixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
        // The default minifying filter needs mipmaps, and without them this one-level texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glEnable(GL_BLEND);
        // Tiles overlap about five deep on average, so blending makes the result depend on draw
        // order; both paths keep the order of m_tiles.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Without this the gl_PointSize written by the shader is ignored.
        glEnable(GL_PROGRAM_POINT_SIZE);

        m_triangleProgram = Link(TriangleVertexShader, TrianglePixelShader);
        m_pointProgram = Link(PointVertexShader, PointPixelShader);

        glGenVertexArrays(1, &m_triangleVao);
        glBindVertexArray(m_triangleVao);
        glGenBuffers(1, &m_triangleBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_triangleBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
        // One chunk's indices, reached with a base vertex per chunk.
        std::vector<std::uint16_t> indices;
        for (std::size_t q = 0; q < TilesPerDraw; ++q) {
            // The largest index is 4095 * 4 + 3 = 16383, which fits 16 bits; a chunk of more than
            // 16384 tiles would not.
            const auto b = static_cast<std::uint16_t>(q * 4);
            // Two triangles sharing the edge from top right to bottom left; tile 1 gives 4 5 6 and
            // 6 5 7.
            for (int k : {0, 1, 2, 2, 1, 3}) {
                indices.push_back(static_cast<std::uint16_t>(b + k));
            }
        }
        GLuint indexBuffer = 0;
        glGenBuffers(1, &indexBuffer);
        // The vertex array records this binding, so it has to happen while m_triangleVao is still
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);

        glGenVertexArrays(1, &m_pointVao);
        glBindVertexArray(m_pointVao);
        glGenBuffers(1, &m_pointBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_pointBuffer);
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
        }
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PointVertex), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PointVertex), reinterpret_cast<void*>(8));
        // GL_TRUE scales the tint bytes to 0..1, so 255 leaves the texture's channel as it is.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PointVertex), reinterpret_cast<void*>(16));
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(PointVertex), reinterpret_cast<void*>(20));
        m_ready = true;
    }

    bool m_ready = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::vector<Tile> m_tiles;
    // Rewritten in full by each frame of its kind; only m_tiles stays as first made.
    std::vector<QuadVertex> m_quads;
    std::vector<PointVertex> m_points;
    GLuint m_triangleProgram = 0, m_pointProgram = 0;
    GLuint m_triangleVao = 0, m_pointVao = 0;
    GLuint m_triangleBuffer = 0, m_pointBuffer = 0;
};


void BM_PointsBesideTriangles(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.ready()) {
        state.SkipWithError("no display");
        return;
    }
    // Both ways must give the same picture, or the times compare different work.
    stage.show = false;
    stage.trianglesFrame();
    const std::vector<std::uint8_t> triangles = stage.readBack();
    stage.pointsFrame();
    const std::vector<std::uint8_t> points = stage.readBack();
    stage.show = true;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 4) {
        // Compares four bytes at once, so a pixel counts once however many channels differ.
        differing += std::memcmp(&triangles[i], &points[i], 4) != 0;
    }
    state.counters["differing_pixels"] = static_cast<double>(differing);
    // Untimed frames of both kinds, so that first-use costs in the driver stay out of the means.
    for (int i = 0; i < 2; ++i) {
        stage.trianglesFrame();
        stage.pointsFrame();
    }
    const auto [trianglesMs, pointsMs] =
        MeanMillisecondsInTurns(state, [&] { stage.trianglesFrame(); }, [&] { stage.pointsFrame(); });
    state.counters["triangles_ms"] = trianglesMs;
    state.counters["points_ms"] = pointsMs;
    // Above 1 the points are faster.
    state.counters["triangles_over_points"] = trianglesMs / pointsMs;
}
// Real time is used because the CPU time would leave out waiting for the GPU.
BENCHMARK(BM_PointsBesideTriangles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
