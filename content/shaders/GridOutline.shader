// The cell borders of an editing grid, as lines in their vertex colour, drawn over the cells.
@shader Corvath/Editor/GridOutline
@queue Transparent
@pass GridOutline
@cull Off
@zwrite Off
@ztest Always
@vertex
out vec4 tint;
void main() {
  tint = kesto_Color;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec4 tint;
out vec4 fragColor;
void main() { fragColor = tint; }
