// The gradient sky: _MainTex holds the sky's colours from the horizon down below (v = 0) to the
// zenith (v = 1), stretched by _Stretch toward the horizon and scaled by _Exposure; a sun glow
// along the main light, a moon disc, a star space and a second gradient blended in.
@shader Corvath/GradientSky
@queue Background
@property _MainTex texture white
@property _Stretch float 16
@property _Exposure float 1
@property _SunColor color 0.51 0.32 0.03 1
@property _SunOffset float 0
@property _MoonTex texture white
@property _MoonDirSize vector 0 0 1 2
@property _MoonAlpha float 0
@property _SpaceAlpha float 0
@property _BlendTex texture white
@property _BlendFactor float 0
@keywords SUN_ON SUN_OFF MOON_ON MOON_OFF SPACE_ON SPACE_OFF BLEND_ON
@pass Sky
@cull Off
@zwrite Off
@ztest LEqual
@vertex
out vec3 dir;
void main() {
  dir = kesto_Position;
  vec4 p = kesto_ObjectToClip(kesto_Position);
  gl_Position = p.xyww;
}
@fragment
uniform sampler2D _MainTex;
uniform sampler2D _BlendTex;
uniform sampler2D _MoonTex;
uniform float _Stretch;
uniform float _Exposure;
uniform vec4 _SunColor;
uniform float _SunOffset;
uniform vec4 _MoonDirSize;
uniform float _MoonAlpha;
uniform mat4 _SpaceTrans;
uniform float _SpaceAlpha;
uniform float _BlendFactor;
uniform vec4 _MainLightDirection;
in vec3 dir;
out vec4 fragColor;
void main() {
  vec3 d = normalize(dir);
  // Heights near the horizon take more of the gradient: 1 - (1 - y)^stretch.
  float v = clamp(d.y, 0.0, 1.0);
  float t = 1.0 - pow(1.0 - v, max(_Stretch, 1.0) * 0.125);
  vec3 c = texture(_MainTex, vec2(0.5, t)).rgb;
#ifdef BLEND_ON
  c = mix(c, texture(_BlendTex, vec2(0.5, t)).rgb, _BlendFactor);
#endif
#ifdef SUN_ON
  float sun = max(dot(d, normalize(_MainLightDirection.xyz + vec3(0.0, _SunOffset, 0.0))), 0.0);
  c += _SunColor.rgb * pow(sun, 64.0);
#endif
#ifdef MOON_ON
  vec3 m = normalize(_MoonDirSize.xyz);
  vec3 side = normalize(cross(abs(m.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), m));
  vec3 up = cross(m, side);
  vec2 muv = vec2(dot(d, side), dot(d, up)) * _MoonDirSize.w * 4.0 + 0.5;
  if (dot(d, m) > 0.0 && all(greaterThanEqual(muv, vec2(0.0))) && all(lessThanEqual(muv, vec2(1.0)))) {
    vec4 moon = texture(_MoonTex, muv);
    c = mix(c, moon.rgb, moon.a * _MoonAlpha);
  }
#endif
#ifdef SPACE_ON
  vec3 s = (_SpaceTrans * vec4(d, 0.0)).xyz;
  float star = step(0.998, fract(sin(dot(floor(s * 200.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453));
  c += vec3(star) * _SpaceAlpha * (1.0 - v);
#endif
  fragColor = vec4(c * _Exposure, 1.0);
}
