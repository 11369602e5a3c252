#version 330 core
// 2D batch vertices: pixel positions mapped to clip space by the transform (scale, offset).
layout(std140) uniform CB0 {
    vec4 Transform;
};
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 2) in vec4 COLOR;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    gl_Position = vec4(POSITION * Transform.xy + Transform.zw, 0.0, 1.0);
    vTexCoord = TEXCOORD;
    vColor = COLOR;
}
