// The afterimages of an actor: a baked copy of its pose in "_Color", brighter at the rim, whose
// "_Alpha" the ghost trail lowers over time. Drawn with the transparent objects, writing no depth.
@shader Corvath/ActorGhost
@queue Transparent
@property _Color color 0.4 0.7 1 1
@property _Alpha float 1
@property _RimFresnel float 2
@pass Forward
@lightmode Forward
@blend SrcAlpha OneMinusSrcAlpha
@zwrite Off
@cull Back
@vertex
out vec3 positionWS;
out vec3 normalWS;
void main() {
  positionWS = (kesto_ObjectToWorld * vec4(kesto_Position, 1.0)).xyz;
  normalWS = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec3 positionWS;
in vec3 normalWS;
uniform vec4 _Color;
uniform float _Alpha;
uniform float _RimFresnel;
uniform vec4 _WorldSpaceCameraPos;
out vec4 fragColor;
void main() {
  vec3 v = normalize(_WorldSpaceCameraPos.xyz - positionWS);
  float rim = pow(1.0 - max(dot(normalize(normalWS), v), 0.0), _RimFresnel);
  fragColor = vec4(_Color.rgb * (0.6 + 0.8 * rim), _Color.a * _Alpha * (0.5 + 0.5 * rim));
}
