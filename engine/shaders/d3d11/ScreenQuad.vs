#version 330 core
// Full-screen passes: positions already in clip space.
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec2 TEXCOORD;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(POSITION, 0.0, 1.0);
    vTexCoord = TEXCOORD;
}
