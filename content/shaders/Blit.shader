// Copies "_MainTex" over the whole target.
@shader Hidden/Corvath/Blit
@property _MainTex texture black
@pass Blit
@cull Off
@ztest Always
@zwrite Off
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
