// The default sky: a gradient from the ground colour below the horizon through the horizon
// colour to the sky colour overhead, at the far plane behind everything.
@shader Corvath/Skybox
@queue Background
@property _SkyColor color 0.25 0.45 0.8 1
@property _HorizonColor color 0.75 0.82 0.9 1
@property _GroundColor color 0.32 0.3 0.28 1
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
in vec3 dir;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
out vec4 fragColor;
void main() {
  float y = normalize(dir).y;
  vec3 c = y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(y, 0.6))
                    : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-y, 0.4));
  fragColor = vec4(c, 1.0);
}
