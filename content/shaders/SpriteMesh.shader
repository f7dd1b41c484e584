// Sprites drawn as meshes outside the UI: the sprite's texture, tinted, blended over what is
// behind, in the transparent queue; each renderer gives its own texture in its property block.
@shader UI/SpriteMesh
@queue Transparent
@property _Color color 1 1 1 1
@property _MainTex texture white
@common
uniform vec4 _Color;
uniform sampler2D _MainTex;
@pass SpriteMesh
@lightmode RAZDefaultUnlit
@blend SrcAlpha OneMinusSrcAlpha
@zwrite Off
@cull Off
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv) * _Color; }
