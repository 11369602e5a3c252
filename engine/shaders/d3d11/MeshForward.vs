#version 330 core
// Forward-lit meshes: world-view-projection transform and the normal in world space.
layout(std140) uniform CB0 {
    mat4 WorldViewProjection;
    mat4 World;
};
layout(location = 0) in vec3 POSITION;
layout(location = 3) in vec3 NORMAL;
layout(location = 1) in vec2 TEXCOORD;
out vec3 vNormal;
out vec2 vTexCoord;
void main() {
    gl_Position = WorldViewProjection * vec4(POSITION, 1.0);
    vNormal = mat3(World) * NORMAL;
    vTexCoord = TEXCOORD;
}
