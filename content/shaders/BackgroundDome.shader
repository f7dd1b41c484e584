// The background dome: its texture at _MainTex_ST, around the eye and behind everything.
@shader Corvath/BackgroundDome
@queue Background
@property _MainTex texture white
@property _MainTex_ST vector 1 1 0 0
@pass Dome
@cull Off
@zwrite Off
@ztest LEqual
@vertex
uniform vec4 _MainTex_ST;
out vec2 uv;
void main() {
  uv = kesto_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  // The dome follows the eye: only the view's rotation moves it.
  vec4 p = kesto_MatrixP * vec4(mat3(kesto_MatrixV) * kesto_Position, 1.0);
  gl_Position = p.xyww;
}
@fragment
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, uv).rgb, 1.0); }
