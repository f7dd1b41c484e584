// Lays a colour texture drawn over transparent black (premultiplied by its alpha) over the
// target.
@shader Hidden/Corvath/BlendBlit
@property _MainTex texture black
@pass BlendBlit
@cull Off
@ztest Always
@zwrite Off
@blend One OneMinusSrcAlpha
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
