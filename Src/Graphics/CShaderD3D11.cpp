/*
 * Loads the vertex and pixel shaders named in two list files and binds them by name or by record.
 * init reads the lists, then the bytecode of each listed shader; the GPU object is made either
 * right there, when preloading is on, or by create at the first setVS or setPS that needs it. The
 * current record of each stage is remembered so that setting it again costs no context call.
 * Shader pairs that fail to link are reported through a handler that init registers with the
 * context.
 */
#include "Graphics/CShaderD3D11.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Graphics/ConstantBuffer.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "Graphics/ShaderFiles.hpp"
#include "Orbel/Text.hpp"

namespace orb {

CShaderD3D11::CShaderD3D11() = default;

CShaderD3D11::~CShaderD3D11() = default;

bool CShaderD3D11::readList(const std::wstring& path, Map& map, std::vector<std::wstring>& order) {
    std::vector<std::wstring> lines;
    if (!ReadShaderList(path, lines)) {
        return false;
    }
    for (const std::wstring& name : lines) {
        // Blank lines and repeated names are skipped, so a name keeps its first position. The
        // order vector preserves the list's sequence, which init follows when loading.
        if (name.empty() || map.count(name) != 0) {
            continue;
        }
        auto record = std::make_shared<D3D11Shader>();
        record->name = name;
        map.emplace(name, record);
        order.push_back(name);
    }
    return true;
}

bool CShaderD3D11::loadCode(D3D11Shader& record, platform::GpuShaderStage stage) {
    const bool vertex = stage == platform::GpuShaderStage::Vertex;
    const std::wstring path = m_folder + record.name + (vertex ? L".vs" : L".ps");
    const wchar_t* kind = vertex ? L"頂点シェーダファイル: " : L"ピクセルシェーダファイル: ";
    if (!ReadShaderCode(path, record.code)) {
        GraphicsLog(LogFail, kind + path + L" がありません。");
        return false;
    }
    // A file that can be read but holds no bytes is also a failure, with its own message.
    if (record.code.empty()) {
        GraphicsLog(LogFail, kind + path + L" はサイズが 0 です。");
        return false;
    }
    record.device = m_device;
    return true;
}

platform::GpuShader* CShaderD3D11::create(D3D11Shader& record, platform::GpuShaderStage stage) {
    if (record.shader) {
        return record.shader.get();
    }
    // The failed flag means a broken shader is tried once, not again at every bind. A missing
    // device returns null without setting it, so creation can still succeed later.
    if (record.failed || !m_device) {
        return nullptr;
    }
    record.shader = m_device->createShader(stage, record.code);
    if (!record.shader) {
        record.failed = true;
        const bool vertex = stage == platform::GpuShaderStage::Vertex;
        GraphicsLogOnce(LogFail,
                        (vertex ? L"頂点シェーダ: " : L"ピクセルシェーダ: ") + record.name + L" の作成に失敗しました。",
                        vertex ? 0 : 1);
        return nullptr;
    }
    return record.shader.get();
}

// Searches the records by object address, which is acceptable for an error path. An object that no
// record owns gives "?".
std::wstring CShaderD3D11::NameOf(const Map& map, const platform::GpuShader* object) {
    for (const auto& [name, record] : map) {
        if (record->shader.get() == object) {
            return name;
        }
    }
    return L"?";
}

void CShaderD3D11::reportPairFailure(const platform::GpuShader* vertex, const platform::GpuShader* pixel,
                                     const std::string& reason) const {
    std::wstring text = L"頂点シェーダ: " + NameOf(m_vs, vertex) + L" とピクセルシェーダ: " + NameOf(m_ps, pixel) +
        L" のリンクに失敗しました。";
    // The driver's reason, on the same line.
    std::string detail = reason;
    // Line breaks become spaces first, because the trimming below does not look for them. "\tbad
    // input\n" ends up as "bad input".
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    // Also holds for a blank reason: npos erases the whole text, and in the next line npos + 1
    // wraps to 0, which is a valid position in an empty string.
    detail.erase(0, detail.find_first_not_of(" \t\r"));
    detail.erase(detail.find_last_not_of(" \t\r") + 1);
    if (!detail.empty()) {
        text += L" " + NarrowToWide(detail);
    }
    GraphicsLog(LogFail, text);
}

bool CShaderD3D11::init(platform::GpuDevice* device, platform::GpuContext* context) {
    m_device = device;
    m_context = context;
    if (m_context) {
        // A pair that does not link is found only when a draw needs it.
        m_self = std::make_shared<CShaderD3D11*>(this);
        m_context->setShaderPairFailureHandler(
            [self = std::weak_ptr<CShaderD3D11*>(m_self)](platform::GpuShader* vertex, platform::GpuShader* pixel,
                                                          const std::string& reason) {
                if (const auto alive = self.lock()) {
                    (*alive)->reportPairFailure(vertex, pixel, reason);
                }
            });
    }
    if (!readList(m_folder + L"VS.ORBEL", m_vs, m_vsOrder) || !readList(m_folder + L"PS.ORBEL", m_ps, m_psOrder)) {
        return false;
    }
    // An override, if set, wins over the configuration. Without preloading, a shader whose
    // creation fails does not make init fail; it shows up at its first bind.
    const bool preload = m_preloadOverride ? *m_preloadOverride : GraphicsConfigBool(L"D3D11.bPreloadShader", false);
    for (const std::wstring& name : m_vsOrder) {
        D3D11Shader& record = *m_vs[name];
        // Missing or empty code ends init in both modes, and the remaining shaders are then not
        // loaded.
        if (!loadCode(record, platform::GpuShaderStage::Vertex) ||
            (preload && !create(record, platform::GpuShaderStage::Vertex))) {
            return false;
        }
    }
    for (const std::wstring& name : m_psOrder) {
        D3D11Shader& record = *m_ps[name];
        if (!loadCode(record, platform::GpuShaderStage::Pixel) ||
            (preload && !create(record, platform::GpuShaderStage::Pixel))) {
            return false;
        }
    }
    if (m_context) {
        m_context->setShader(platform::GpuShaderStage::Vertex, nullptr);
        m_context->setShader(platform::GpuShaderStage::Pixel, nullptr);
    }
    return true;
}

// Returns a copy of the bytecode, empty when the name is unknown.
std::vector<std::uint8_t> CShaderD3D11::getVSCode(const std::wstring& name) {
    const auto it = m_vs.find(name);
    return it == m_vs.end() ? std::vector<std::uint8_t>{} : it->second->code;
}

// An unknown name resolves to null and so clears the stage.
void CShaderD3D11::setVS(const std::wstring& name) { setVS(vertexShader(name)); }

void CShaderD3D11::setPS(const std::wstring& name) { setPS(pixelShader(name)); }

// The pointer is owned by the map's record and stays valid only while that record exists. Keeping
// it spares the name lookup on later binds.
D3D11Shader* CShaderD3D11::vertexShader(const std::wstring& name) {
    const auto it = m_vs.find(name);
    return it == m_vs.end() ? nullptr : it->second.get();
}

D3D11Shader* CShaderD3D11::pixelShader(const std::wstring& name) {
    const auto it = m_ps.find(name);
    return it == m_ps.end() ? nullptr : it->second.get();
}

// An address that equals neither null nor a loaded record. While a current-shader member holds it,
// the next set call goes through, even one with null.
const D3D11Shader* CShaderD3D11::NothingSet() {
    static const D3D11Shader sentinel;
    return &sentinel;
}

void CShaderD3D11::setVS(D3D11Shader* shader) {
    if (shader == m_currentVS) {
        return;
    }
    // Remembered before creation and kept even if that fails. The stage then gets a null shader,
    // and repeating the call returns early.
    m_currentVS = shader;
    platform::GpuShader* object = shader == nullptr ? nullptr : create(*shader, platform::GpuShaderStage::Vertex);
    if (m_context) {
        m_context->setShader(platform::GpuShaderStage::Vertex, object);
    }
}

// Works like setVS but with its own current record, so changing one stage leaves the other alone.
void CShaderD3D11::setPS(D3D11Shader* shader) {
    if (shader == m_currentPS) {
        return;
    }
    m_currentPS = shader;
    platform::GpuShader* object = shader == nullptr ? nullptr : create(*shader, platform::GpuShaderStage::Pixel);
    if (m_context) {
        m_context->setShader(platform::GpuShaderStage::Pixel, object);
    }
}

void CShaderD3D11::setConstantBuffer(const ConstantBuffer& buffer) {
    if (m_context) {
        // The buffer itself carries its stage and slot, so the caller does not choose them here.
        m_context->setConstantBuffer(buffer.stage(), buffer.slot(), buffer.buffer());
    }
}

// A pure lookup: the record may be returned before its GPU shader has been created.
const D3D11Shader* CShaderD3D11::findVS(const std::wstring& name) const {
    const auto it = m_vs.find(name);
    return it == m_vs.end() ? nullptr : it->second.get();
}

const D3D11Shader* CShaderD3D11::findPS(const std::wstring& name) const {
    const auto it = m_ps.find(name);
    return it == m_ps.end() ? nullptr : it->second.get();
}

} // namespace orb
