// The copy of the intermediate target to the back buffer, encoding linear colour as sRGB when
// the pipeline works in linear space.
@shader Hidden/Corvath/FinalBlit
@property _MainTex texture black
@keywords _LINEAR_TO_SRGB_CONVERSION
@pass FinalBlit
@cull Off
@ztest Always
@zwrite Off
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = vec4(kesto_Position.xy, 0.0, 1.0);
}
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
vec3 LinearToSRGB(vec3 c) {
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
  vec4 c = texture(_MainTex, uv);
#ifdef _LINEAR_TO_SRGB_CONVERSION
  c.rgb = LinearToSRGB(c.rgb);
#endif
  fragColor = vec4(c.rgb, 1.0);
}
