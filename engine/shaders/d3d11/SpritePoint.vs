#version 330 core
// Square sprites of whole pixels, one vertex each: the square's centre in pixels, mapped to clip
// space by the transform (scale, offset); the texture coordinates of its top-left and
// bottom-right corners; its side in pixels. The viewport (in the target's pixels, y up) places
// the square's top-left corner on the target's pixels for the pixel shader.
layout(std140) uniform CB0 {
    vec4 Transform;
};
uniform vec4 Viewport;
layout(location = 0) in vec2 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 2) in vec4 COLOR;
layout(location = 3) in vec3 NORMAL;
flat out vec2 vTexTopLeft;
flat out vec2 vTexBottomRight;
flat out vec4 vColor;
flat out vec2 vCorner;
flat out float vSide;
void main() {
    gl_Position = vec4(POSITION * Transform.xy + Transform.zw, 0.0, 1.0);
    gl_PointSize = NORMAL.z;
    vTexTopLeft = TEXCOORD;
    vTexBottomRight = NORMAL.xy;
    vColor = COLOR;
    vec2 centre = (gl_Position.xy * 0.5 + 0.5) * Viewport.zw + Viewport.xy;
    vCorner = centre + vec2(-0.5, 0.5) * NORMAL.z;
    vSide = NORMAL.z;
}
