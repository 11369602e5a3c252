// The shader list files and code files, read by the shader subsystem into an engine object
// whose logger records: encodings of the lists, the lists shipped in engine/shaders/, and the
// failures that stop start-up or are reported when a shader is first bound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/ShaderFiles.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "graphics/FakeGpu.hpp"
#include "runtime/TestEngine.hpp"

namespace orb {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Writes small list and code files into a folder of its own for each test and checks what is read
// back from them. The list tests call ReadShaderList directly. The others point a CShaderD3D11 at
// the folder, start it on a fake GPU, and judge it by its return values, the GPU's counters and
// the failures recorded by the engine object's logger. Files, folder and preload setting must be
// in place before init, which reads the lists and checks the code files they name.
class TempFolder {
public:
    TempFolder() {
        // The process id and test name keep test processes running at the same time out of each
        // other's folders.
        m_path = fs::temp_directory_path() /
            ("orb_shader_files_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended early may have left a folder of the same
        // name; its files must not leak into this test.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    void write(const std::string& name, const Bytes& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the caller reads it. Binary mode keeps CRLF pairs and zero bytes as given, and an
        // existing file of that name is replaced.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }
    // The folder as the shader subsystem takes it: with a trailing separator.
    std::wstring folder() const { return m_path.wstring() + L"/"; }

private:
    fs::path m_path;
};

// UTF-16 bytes of ASCII text, with a byte-order mark.
Bytes Utf16(const std::string& text, bool bigEndian) {
    Bytes out = bigEndian ? Bytes("\xFE\xFF", 2) : Bytes("\xFF\xFE", 2);
    for (char c : text) {
        // Each ASCII character gains a zero high byte: 'A' becomes 00 41 in big-endian order and
        // 41 00 in little-endian order.
        out += bigEndian ? Bytes{'\0', c} : Bytes{c, '\0'};
    }
    return out;
}

TEST(ShaderListFile, ReadsEachEncodingAndLineEnd) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::wstring> lines;
    };
    // A final line end closes the last line and does not add an empty one, while an empty line in
    // the middle is kept, so "A\n\nB\n" gives three entries. The bytes E5 BD B1 are the UTF-8 form
    // of U+5F71.
    const Case cases[] = {
        {"LF", "Shape\nSprite\n", {L"Shape", L"Sprite"}},
        {"CRLF, no final line end", "Shape\r\nSprite", {L"Shape", L"Sprite"}},
        {"UTF-8 with BOM", "\xEF\xBB\xBFShape\nFont\n", {L"Shape", L"Font"}},
        {"UTF-16 LE", Utf16("Shape\r\nFont\r\n", false), {L"Shape", L"Font"}},
        {"UTF-16 BE", Utf16("Shape\r\nFont\r\n", true), {L"Shape", L"Font"}},
        {"blank lines kept", "A\n\nB\n", {L"A", L"", L"B"}},
        {"non-ASCII name", "\xE5\xBD\xB1\n", {L"\u5F71"}},
        {"empty file", "", {}},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.write("LIST", c.bytes);
        // Starts with an entry in it to show that the reader replaces the contents. The empty file
        // depends on this: it must succeed and leave no lines.
        std::vector<std::wstring> lines{L"left over"};
        ASSERT_TRUE(ReadShaderList((temp.path() / "LIST").wstring(), lines));
        EXPECT_EQ(lines, c.lines);
    }
    std::vector<std::wstring> lines;
    // A missing file returns false, which is how a caller tells it from an empty list.
    EXPECT_FALSE(ReadShaderList((temp.path() / "MISSING").wstring(), lines));
}

// The lists shipped with the engine name every code file beside them, each code file is
// listed, and the sprite batch's and input layouts' shaders are there.
TEST(ShaderListFile, ShippedListsMatchTheCodeFiles) {
    const fs::path dir = fs::path(ORB_SOURCE_DIR) / "engine/shaders/d3d11";
    struct Stage {
        const char* list;
        const char* extension;
        std::set<std::wstring> required;
    };
    const Stage stages[] = {
        {"VS.ORBEL", ".vs", {L"Shape", L"Sprite", L"ShapeStencil", L"SpriteStencil", L"MeshForward", L"ScreenQuad"}},
        {"PS.ORBEL", ".ps", {L"Shape", L"Sprite", L"ShapeStencil", L"SpriteStencil", L"Font"}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.list);
        std::vector<std::wstring> lines;
        ASSERT_TRUE(ReadShaderList((dir / stage.list).wstring(), lines));
        // Sets ignore order and repeats, so a name listed twice passes here; blank lines are
        // dropped because they name no file.
        std::set<std::wstring> listed;
        for (const std::wstring& name : lines) {
            if (!name.empty()) {
                listed.insert(name);
            }
        }
        std::set<std::wstring> files;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == stage.extension) {
                // A code file of size 0 would make init fail.
                EXPECT_GT(fs::file_size(entry.path()), 0u) << entry.path();
                files.insert(entry.path().stem().wstring());
            }
        }
        // Equality checks both directions: a listed name without a file fails, and so does a file
        // that no list names.
        EXPECT_EQ(listed, files);
        for (const std::wstring& name : stage.required) {
            EXPECT_EQ(listed.count(name), 1u) << WideToNarrow(name);
        }
    }
}

class ShaderInit : public ::testing::Test {
protected:
    ShaderInit() {
        auto logger = std::make_unique<test::RecordingLogger>();
        // Taken before ownership moves to the engine; the pointer stays valid as long as the
        // engine keeps this logger.
        log = logger.get();
        OrbelEngineAccess::logger(engine) = std::move(logger);
        shaders.setFolder(temp.folder());
        shaders.setPreloadOverride(false);
    }
    // Returns every failure since the fixture was built, so a test that causes several must count
    // or slice them.
    std::vector<std::wstring> failures() { return log->at(LogLevel::Fail); }

    // Members are destroyed in reverse order, so the shader subsystem goes before the GPU it was
    // started on, and the engine with its logger goes last.
    OrbelEngine engine;
    test::RecordingLogger* log = nullptr;
    TempFolder temp;
    test::FakeGpu gpu;
    CShaderD3D11 shaders;
};

TEST_F(ShaderInit, MissingOrEmptyFilesFailStartUpAndNameThePath) {
    struct Case {
        const char* name;
        std::map<std::string, Bytes> files;
        std::wstring failure; // empty: none logged
    };
    const std::wstring folder = temp.folder();
    // Each case has a single fault. A missing list makes init return false without a failure
    // entry, whereas a missing or empty code file adds one entry with its full path. In the "B.ps"
    // case A.ps is present, which shows that the check goes past the first name.
    const Case cases[] = {
        {"no vertex list", {{"PS.ORBEL", "A\n"}, {"A.ps", "p"}}, L""},
        {"no pixel list", {{"VS.ORBEL", "A\n"}, {"A.vs", "v"}}, L""},
        {"vertex code missing",
         {{"VS.ORBEL", "A\n"}, {"PS.ORBEL", "A\n"}, {"A.ps", "p"}},
         L"頂点シェーダファイル: " + folder + L"A.vs がありません。"},
        {"vertex code empty",
         {{"VS.ORBEL", "A\n"}, {"PS.ORBEL", "A\n"}, {"A.vs", ""}, {"A.ps", "p"}},
         L"頂点シェーダファイル: " + folder + L"A.vs はサイズが 0 です。"},
        {"pixel code missing",
         {{"VS.ORBEL", "A\n"}, {"PS.ORBEL", "A\nB\n"}, {"A.vs", "v"}, {"A.ps", "p"}},
         L"ピクセルシェーダファイル: " + folder + L"B.ps がありません。"},
        {"pixel code empty",
         {{"VS.ORBEL", "A\n"}, {"PS.ORBEL", "A\n"}, {"A.vs", "v"}, {"A.ps", ""}},
         L"ピクセルシェーダファイル: " + folder + L"A.ps はサイズが 0 です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's files, which could otherwise supply the very file this case
        // leaves out.
        fs::remove_all(temp.path());
        fs::create_directories(temp.path());
        for (const auto& [name, bytes] : c.files) {
            temp.write(name, bytes);
        }
        // A new object for each case, so nothing kept from an earlier init can affect the result.
        CShaderD3D11 fresh;
        fresh.setFolder(folder);
        fresh.setPreloadOverride(false);
        // The log is shared by all cases, so the count taken here marks where this case's entries
        // begin.
        const std::size_t before = failures().size();
        EXPECT_FALSE(fresh.init(&gpu, &gpu));
        const std::vector<std::wstring> all = failures();
        const std::vector<std::wstring> logged(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        EXPECT_EQ(logged, c.failure.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.failure});
    }
}

TEST_F(ShaderInit, ListsKeepTheFirstOfRepeatedNamesAndSkipBlankLines) {
    // The vertex list reads as A, blank, B, A and must come down to two shaders; the UTF-16 pixel
    // list reads as A, blank, A and must come down to one.
    temp.write("VS.ORBEL", "A\n\nB\nA\r\n");
    temp.write("PS.ORBEL", Utf16("A\r\n\r\nA\r\n", false));
    temp.write("A.vs", "vertex A");
    temp.write("B.vs", "vertex B");
    temp.write("A.ps", "pixel A");
    ASSERT_TRUE(shaders.init(&gpu, &gpu));
    EXPECT_EQ(shaders.vertexShaderCount(), 2u);
    EXPECT_EQ(shaders.pixelShaderCount(), 1u);
    const std::vector<std::uint8_t> code = shaders.getVSCode(L"B");
    EXPECT_EQ(std::string(code.begin(), code.end()), "vertex B");
    // An unlisted name gives empty code and, as the last check shows, no failure entry.
    EXPECT_TRUE(shaders.getVSCode(L"C").empty());
    EXPECT_EQ(gpu.shadersCreated, 0) << "without preloading, objects are made on first bind";
    EXPECT_TRUE(failures().empty());
}

TEST_F(ShaderInit, ShaderThatDoesNotCompileIsReported) {
    temp.write("VS.ORBEL", "Good\nBad\n");
    temp.write("PS.ORBEL", "Good\n");
    temp.write("Good.vs", "good");
    temp.write("Bad.vs", "bad");
    temp.write("Good.ps", "good");
    // The fake GPU matches on the code text, not the shader name, so this refuses Bad.vs through
    // its contents.
    gpu.rejectedCode = "bad";

    // Preloading: start-up fails with the shader's name in the log.
    CShaderD3D11 preloading;
    preloading.setFolder(temp.folder());
    preloading.setPreloadOverride(true);
    EXPECT_FALSE(preloading.init(&gpu, &gpu));
    EXPECT_EQ(failures(), std::vector<std::wstring>{L"頂点シェーダ: Bad の作成に失敗しました。"});

    // Otherwise the first bind reports it and binds no shader; later binds stay quiet.
    ASSERT_TRUE(shaders.init(&gpu, &gpu));
    shaders.setVS(L"Bad");
    // Binding Good in between makes the next bind of Bad a real change, so its silence comes from
    // remembering the failure and not from skipping a repeated bind.
    shaders.setVS(L"Good");
    shaders.setVS(L"Bad");
    // One entry is from the preloading start-up above and one from the first bind; the second bind
    // of Bad adds none.
    EXPECT_EQ(failures().size(), 2u);
    EXPECT_EQ(failures().back(), L"頂点シェーダ: Bad の作成に失敗しました。");
}

// Binding a pair says nothing; the first draw that needs a pair that does not link reports it,
// naming both shaders, with the driver's reason on the same line.
TEST_F(ShaderInit, PairThatDoesNotLinkIsReportedOnceWhenDrawn) {
    temp.write("VS.ORBEL", "A\nB\n");
    temp.write("PS.ORBEL", "A\nB\n");
    temp.write("A.vs", "vertex A");
    temp.write("B.vs", "vertex B");
    temp.write("A.ps", "pixel A");
    temp.write("B.ps", "pixel B");
    // Pairs are given by code text as well: shaders A and B each work, and just vertex A with
    // pixel B is refused.
    gpu.unlinkablePairs = {{"vertex A", "pixel B"}};
    ASSERT_TRUE(shaders.init(&gpu, &gpu));

    shaders.setVS(L"A");
    shaders.setPS(L"A");
    gpu.drawIndexed(6, 0, 0);
    // From here A and B are bound together, yet the log must stay empty until the next draw.
    shaders.setPS(L"B");
    EXPECT_TRUE(failures().empty());
    gpu.drawIndexed(6, 0, 0);
    // The same refused pair again: it draws nothing and adds no second entry.
    gpu.drawIndexed(6, 0, 0);
    shaders.setVS(L"B");
    // B with B links, so the earlier failure does not block later pairs. Of the four draws, this
    // one and the first are recorded.
    gpu.drawIndexed(6, 0, 0);
    EXPECT_EQ(failures(),
              std::vector<std::wstring>{L"頂点シェーダ: A とピクセルシェーダ: B のリンクに失敗しました。 "
                                        L"error: vertex output does not match pixel input"});
    EXPECT_EQ(gpu.draws.size(), 2u) << "the pair that does not link draws nothing";
}

} // namespace
} // namespace orb
