// The cells of an editing grid: each cell in its vertex colour, half see-through, over the
// ground it is fitted to.
@shader Corvath/Editor/GridCell
@queue Transparent
@pass GridCell
@blend SrcAlpha OneMinusSrcAlpha
@cull Off
@zwrite Off
@vertex
out vec4 tint;
void main() {
  tint = kesto_Color;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec4 tint;
out vec4 fragColor;
void main() { fragColor = vec4(tint.rgb, tint.a * 0.5); }
