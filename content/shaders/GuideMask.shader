// The tutorial spotlight: a full-screen UI image darkened everywhere but a hole. The hole is a
// capsule from (_Center_X, _Center_Y) to (_Center_XR, _Center_YR), in fractions of the image,
// of half _Radius measured in fractions of the image's height; its edge is soft.
@shader UI/GuideMask
@queue Transparent
@property _MainTex texture white
@property _Color color 0 0 0 0.7
@property _Radius float 2
@property _Center_X float 0.5
@property _Center_Y float 0.5
@property _Center_XR float 0.5
@property _Center_YR float 0.5
@property _Aspect float 1.7778
@property _ClipRect vector -32767 -32767 32767 32767
@property _Stencil int 0
@property _StencilComp int 8
@property _StencilOp int 0
@property _StencilReadMask int 255
@property _StencilWriteMask int 255
@keywords UI_CLIP_RECT UI_HIDDEN
@pass Default
@lightmode RAZDefaultUnlit
@blend SrcAlpha OneMinusSrcAlpha
@cull Off
@zwrite Off
@ztest Always
@stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp] readmask [_StencilReadMask] writemask [_StencilWriteMask]
@vertex
out vec2 uv;
out vec4 tint;
out vec2 canvasPos;
void main() {
  uv = kesto_UV0;
  tint = kesto_Color;
  canvasPos = kesto_Position.xy;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec4 tint;
in vec2 canvasPos;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Radius;
uniform float _Center_X;
uniform float _Center_Y;
uniform float _Center_XR;
uniform float _Center_YR;
uniform float _Aspect;
uniform vec4 _ClipRect;
out vec4 fragColor;
void main() {
  // Distances in fractions of the height: a width fraction is _Aspect of them.
  vec2 scale = vec2(_Aspect, 1.0);
  vec2 p = uv * scale;
  vec2 a = vec2(_Center_X, _Center_Y) * scale;
  vec2 b = vec2(_Center_XR, _Center_YR) * scale;
  vec2 ab = b - a;
  float t = dot(ab, ab) > 0.0 ? clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0) : 0.0;
  float d = length(p - (a + ab * t));
  float r = _Radius * 0.5;
  float outside = smoothstep(r - 0.01, r + 0.01, d);
  vec4 c = texture(_MainTex, uv) * tint * _Color;
  c.a *= outside;
#ifdef UI_CLIP_RECT
  vec2 inside = step(_ClipRect.xy, canvasPos) * step(canvasPos, _ClipRect.zw);
  c.a *= inside.x * inside.y;
#endif
  if (c.a <= 0.001) discard;
#ifdef UI_HIDDEN
  c = vec4(0.0);
#endif
  fragColor = c;
}
