// Instanced scene meshes drawn by the pipeline's own batches: the main light, the probe light
// each instance carries (constant and linear bands in kesto_InstanceData0..2), and under
// LIGHTMAP_ON the lightmap at each instance's own scale and offset from the constant buffer
// InstancingPerDraw. _CullMode flips the culled side for mirrored batches.
@shader Corvath/InstancedLit
@queue Geometry
@property _Color color 1 1 1 1
@property _MainTex texture white
@property _CullMode int 2
@keywords LIGHTMAP_ON FOG_LINEAR FOG_EXP FOG_EXP2 ENABLE_VERTICAL_FOG
@common
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
uniform vec4 _WorldSpaceCameraPos;
uniform vec4 kesto_FogColor;
uniform vec4 kesto_FogParams;
uniform vec4 _VerticalFogColor;
uniform vec4 _VerticalFogParam;
vec3 Fog(vec3 color, vec3 p) {
  float d = length(p - _WorldSpaceCameraPos.xyz);
#if defined(FOG_LINEAR)
  float f = clamp(d * kesto_FogParams.z + kesto_FogParams.w, 0.0, 1.0);
#elif defined(FOG_EXP)
  float f = clamp(exp2(-d * kesto_FogParams.y), 0.0, 1.0);
#elif defined(FOG_EXP2)
  float x = d * kesto_FogParams.x;
  float f = clamp(exp2(-x * x), 0.0, 1.0);
#else
  float f = 1.0;
#endif
  color = mix(kesto_FogColor.rgb, color, f);
#ifdef ENABLE_VERTICAL_FOG
  float span = _VerticalFogParam.y - _VerticalFogParam.z;
  float h = span != 0.0 ? clamp((_VerticalFogParam.y - p.y) / span, 0.0, 1.0) : 1.0;
  color = mix(color, _VerticalFogColor.rgb, h * clamp(_VerticalFogParam.x, 0.0, 1.0));
#endif
  return color;
}
@pass Forward
@lightmode Forward
@cull [_CullMode]
@vertex
#ifdef LIGHTMAP_ON
layout(std140) uniform InstancingPerDraw { vec4 lightmapST[1023]; };
#endif
out vec2 uv;
out vec2 lightmapUV;
out vec3 positionWS;
out vec3 normalWS;
out vec3 probe;
void main() {
  uv = kesto_UV0;
#ifdef LIGHTMAP_ON
  vec4 st = lightmapST[gl_InstanceID];
  lightmapUV = kesto_UV1 * st.xy + st.zw;
#else
  lightmapUV = vec2(0.0);
#endif
  vec4 w = kesto_ObjectToWorld * vec4(kesto_Position, 1.0);
  positionWS = w.xyz;
  vec3 n = normalize(transpose(inverse(mat3(kesto_ObjectToWorld))) * kesto_Normal);
  normalWS = n;
#ifdef INSTANCING_ON
  vec4 b = vec4(1.0, n.y, n.z, n.x);
  probe = max(vec3(dot(kesto_InstanceData0, b), dot(kesto_InstanceData1, b),
                   dot(kesto_InstanceData2, b)), vec3(0.0));
#else
  probe = kesto_ShadeSH(n);
#endif
  gl_Position = kesto_MatrixVP * w;
}
@fragment
uniform sampler2D kesto_Lightmap;
in vec2 uv;
in vec2 lightmapUV;
in vec3 positionWS;
in vec3 normalWS;
in vec3 probe;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(_MainTex, uv) * _Color;
  vec3 n = normalize(normalWS);
#ifdef LIGHTMAP_ON
  vec3 light = texture(kesto_Lightmap, lightmapUV).rgb;
#else
  vec3 light = probe + _MainLightColor.rgb * max(dot(n, _MainLightDirection.xyz), 0.0);
#endif
  fragColor = vec4(Fog(albedo.rgb * light, positionWS), albedo.a);
}
