// A cloud layer: its texture tiled _TexTiling times and turning by _RotateSpeed, its alpha
// raised by _AlphaSaturation over _SkyColor; under LIGHT_COLOR the side toward _LightDir is
// lit by _LightColor, stepping _LightStep through the texture.
@shader Corvath/Cloud
@queue Transparent
@property _MainTex texture white
@property _TexTiling int 1
@property _AlphaSaturation float 1.5
@property _RotateSpeed float 0.5
@property _SkyColor color 1 1 1 1
@property _LightColor color 0.8 1 1 1
@property _LightStep float 0.002
@property _LightStrength float 0.4
@property _LightDir vector 0 1 0 0
@keywords LIGHT_COLOR
@pass Cloud
@lightmode RAZDefaultUnlit
@blend SrcAlpha OneMinusSrcAlpha
@zwrite Off
@cull Off
@vertex
uniform int _TexTiling;
uniform float _RotateSpeed;
uniform vec4 _Time;
out vec2 uv;
void main() {
  float a = radians(_RotateSpeed * _Time.y);
  vec2 p = mat2(cos(a), -sin(a), sin(a), cos(a)) * (kesto_UV0 - 0.5);
  uv = (p + 0.5) * float(_TexTiling);
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
uniform sampler2D _MainTex;
uniform float _AlphaSaturation;
uniform vec4 _SkyColor;
uniform vec4 _LightColor;
uniform float _LightStep;
uniform float _LightStrength;
uniform vec4 _LightDir;
in vec2 uv;
out vec4 fragColor;
void main() {
  vec4 t = texture(_MainTex, uv);
  vec3 c = _SkyColor.rgb * t.rgb;
#ifdef LIGHT_COLOR
  float ahead = texture(_MainTex, uv + normalize(_LightDir.xz + 1e-5) * _LightStep).a;
  c += _LightColor.rgb * clamp(t.a - ahead, 0.0, 1.0) * _LightStrength * 10.0;
#endif
  fragColor = vec4(c, clamp(t.a * _AlphaSaturation, 0.0, 1.0));
}
