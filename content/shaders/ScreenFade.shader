// A full-screen fade: the picture darkens toward black as "_Process" goes from 1 to 0.
@shader Corvath/ScreenFade
@property _MainTex texture black
@property _Process float 1
@pass Fade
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
uniform float _Process;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, uv);
  fragColor = vec4(c.rgb * clamp(_Process, 0.0, 1.0), c.a);
}
