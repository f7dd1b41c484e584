// The snapshot blur: nine taps of a Gaussian along _Offsets (in texture coordinates), one pass
// a direction.
@shader Hidden/Corvath/Blur
@pass Blur
@cull Off
@zwrite Off
@ztest Always
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
uniform sampler2D _MainTex;
uniform vec4 _Offsets;
in vec2 uv;
out vec4 fragColor;
void main() {
  const float w[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec4 c = texture(_MainTex, uv) * w[0];
  for (int i = 1; i < 5; ++i) {
    vec2 o = _Offsets.xy * float(i);
    c += (texture(_MainTex, uv + o) + texture(_MainTex, uv - o)) * w[i];
  }
  fragColor = c;
}
