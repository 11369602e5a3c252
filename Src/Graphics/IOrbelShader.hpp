#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

namespace platform {
class GpuDevice;
class GpuContext;
} // namespace platform
class ConstantBuffer;

// Vertex and pixel shaders by name, from the engine folder's shader lists.
struct D3D11Shader;

class IOrbelShader {
public:
    virtual ~IOrbelShader() = default;
    virtual bool init(platform::GpuDevice* device, platform::GpuContext* context) = 0;
    virtual std::vector<std::uint8_t> getVSCode(const std::wstring& name) = 0;
    virtual void setVS(const std::wstring& name) = 0;
    virtual void setPS(const std::wstring& name) = 0;
    // A shader resolved by name once, for callers that set it often (null: no such shader).
    virtual D3D11Shader* vertexShader(const std::wstring& name) = 0;
    virtual D3D11Shader* pixelShader(const std::wstring& name) = 0;
    virtual void setVS(D3D11Shader* shader) = 0;
    virtual void setPS(D3D11Shader* shader) = 0;
    virtual void setConstantBuffer(const ConstantBuffer& buffer) = 0;
};

} // namespace orb
