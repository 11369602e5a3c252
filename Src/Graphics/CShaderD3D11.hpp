#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Graphics/IOrbelShader.hpp"
#include "Platform/Gpu.hpp"

namespace orb {

// One named shader: its code, read at start-up, and its GPU object once created.
struct D3D11Shader {
    platform::GpuDevice* device = nullptr;
    std::wstring name;
    std::unique_ptr<platform::GpuShader> shader;
    std::vector<std::uint8_t> code;
    bool failed = false;
};

class CShaderD3D11 final : public IOrbelShader {
public:
    CShaderD3D11();
    ~CShaderD3D11() override;

    bool init(platform::GpuDevice* device, platform::GpuContext* context) override;
    std::vector<std::uint8_t> getVSCode(const std::wstring& name) override;
    void setVS(const std::wstring& name) override;
    void setPS(const std::wstring& name) override;
    D3D11Shader* vertexShader(const std::wstring& name) override;
    D3D11Shader* pixelShader(const std::wstring& name) override;
    void setVS(D3D11Shader* shader) override;
    void setPS(D3D11Shader* shader) override;
    void setConstantBuffer(const ConstantBuffer& buffer) override;

    // The shader folder ("engine/shaders/d3d11/" unless a test points elsewhere).
    void setFolder(std::wstring folder) { m_folder = std::move(folder); }
    // Whether shader objects are made at init; by default read from the configuration.
    void setPreloadOverride(std::optional<bool> preload) { m_preloadOverride = preload; }

    const D3D11Shader* findVS(const std::wstring& name) const;
    const D3D11Shader* findPS(const std::wstring& name) const;
    std::size_t vertexShaderCount() const { return m_vsOrder.size(); }
    std::size_t pixelShaderCount() const { return m_psOrder.size(); }

private:
    using Map = std::unordered_map<std::wstring, std::shared_ptr<D3D11Shader>>;
    bool readList(const std::wstring& path, Map& map, std::vector<std::wstring>& order);
    bool loadCode(D3D11Shader& record, platform::GpuShaderStage stage);
    platform::GpuShader* create(D3D11Shader& record, platform::GpuShaderStage stage);
    // Logs a vertex and pixel shader pair that a draw found not to work together.
    void reportPairFailure(const platform::GpuShader* vertex, const platform::GpuShader* pixel,
                           const std::string& reason) const;
    static std::wstring NameOf(const Map& map, const platform::GpuShader* object);

    platform::GpuDevice* m_device = nullptr;
    platform::GpuContext* m_context = nullptr;
    Map m_vs;
    Map m_ps;
    std::vector<std::wstring> m_vsOrder;
    std::vector<std::wstring> m_psOrder;
    // The shaders last set; nothing set yet differs from every shader and from none.
    const D3D11Shader* m_currentVS = NothingSet();
    const D3D11Shader* m_currentPS = NothingSet();
    static const D3D11Shader* NothingSet();
    std::wstring m_folder = L"engine/shaders/d3d11/";
    std::optional<bool> m_preloadOverride;
    // Held while this object lives; the context's pair-failure handler reaches it through a
    // weak reference, so a context that outlives the shaders reports nothing.
    std::shared_ptr<CShaderD3D11*> m_self;
};

} // namespace orb
