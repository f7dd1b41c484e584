// Clears depth where it draws and leaves colour alone: the top of a UI window's sorting band,
// so that the window's 3D models hide nothing drawn after the window.
@shader UI/ClearZDepth
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _ClipRect vector -32767 -32767 32767 32767
@keywords UI_CLIP_RECT
@pass Default
@lightmode RAZDefaultUnlit
@blend Off
@cull Off
@zwrite On
@ztest Always
@colormask 0
@vertex
out vec2 canvasPos;
void main() {
  canvasPos = kesto_Position.xy;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 canvasPos;
uniform vec4 _ClipRect;
out vec4 fragColor;
void main() {
#ifdef UI_CLIP_RECT
  if (any(lessThan(canvasPos, _ClipRect.xy)) || any(greaterThan(canvasPos, _ClipRect.zw))) discard;
#endif
  gl_FragDepth = 1.0;
  fragColor = vec4(0.0);
}
