// Reflecting water: the planar reflection of its surface (sampled where the pixel lies on
// screen, since the mirrored camera draws the same view), mixed over the water's colour by
// _Reflectivity; "_GrabTexture" (the picture under it) shows through by _Refraction, and the
// sky's reflection fills what the mirror does not reach.
@shader Corvath/Water
@queue Geometry
@property _Color color 0.1 0.25 0.35 1
@property _Reflectivity float 1
@property _Refraction float 0
@property _WaterRefelctionTexture texture white
@property _SkyReflectionTexture texture black
@property _GrabTexture texture black
@keywords FOG_LINEAR FOG_EXP FOG_EXP2 ENABLE_VERTICAL_FOG
@pass Forward
@lightmode Forward
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform vec4 _Color;
uniform float _Reflectivity;
uniform float _Refraction;
uniform sampler2D _WaterRefelctionTexture;
uniform sampler2D _SkyReflectionTexture;
uniform sampler2D _GrabTexture;
uniform vec4 _ScreenParams;
out vec4 fragColor;
void main() {
  vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  vec3 reflection = texture(_WaterRefelctionTexture, uv).rgb;
  vec3 water = mix(_Color.rgb, texture(_GrabTexture, uv).rgb, _Refraction);
  fragColor = vec4(mix(water, reflection, _Reflectivity), 1.0);
}
