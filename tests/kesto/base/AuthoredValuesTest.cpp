/*
 * Feeds small hand-built JSON-like values to the field codecs and checks the engine values, or the
 * error texts, that come out. A test builds a Json, Read wraps it in a FakeReader and lets CodecOf
 * fill a fresh value, and nested elements reach the codec through further short-lived readers.
 * ReadError takes the same path but turns a ContentException into its text, so refusals can be
 * checked by their message. The last test skips the reader and checks copying and field kinds
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "kesto/base/Exceptions.h"
#include "kesto/base/color/Color.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/base/maths/Rotation.h"

using namespace KestoEngine;

namespace {

// Ends in a ContentException, the one type ReadError catches; noreturn lets value-returning
// overrides finish with this call.
[[noreturn]] void Throw(const std::string& what) { throw ContentException(what); }

// A tiny stand-in for an authored JSON value.
struct Json {
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;
  // The order of the alternatives matters: FakeReader compares index() with 0 for null, 2 for
  // text, 3 for an array and 4 for an object.
  std::variant<std::nullptr_t, double, std::string, Array, Object> v;

  // Implicit, so a brace list such as {1.0, "x"} can mix numbers and text; arrays and objects have
  // to go through Arr and Obj.
  Json(double d) : v(d) {}
  Json(const char* s) : v(std::string(s)) {}
  static Json Arr(Array a) { return Json(std::move(a)); }
  static Json Obj(Object o) { return Json(std::move(o)); }

 private:
  explicit Json(Array a) : v(std::move(a)) {}
  explicit Json(Object o) : v(std::move(o)) {}
};

class FakeReader : public FieldReader {
 public:
  explicit FakeReader(const Json& j) : j_(j) {}
  bool IsNull() const override { return j_.v.index() == 0; }
  bool ReadBool() override { Throw("no bools here"); }
  double ReadNumber() override {
    if (auto* d = std::get_if<double>(&j_.v)) return *d;
    Throw("expected a number");
  }
  std::string ReadString() override {
    if (auto* s = std::get_if<std::string>(&j_.v)) return *s;
    Throw("expected a string");
  }
  // std::get throws std::bad_variant_access on another kind, which ReadError doesn't catch, so a
  // codec has to ask IsArray first.
  size_t ArraySize() override { return std::get<Json::Array>(j_.v).size(); }
  void ForEachElement(const std::function<void(size_t, FieldReader&)>& each) override {
    auto& a = std::get<Json::Array>(j_.v);
    for (size_t i = 0; i < a.size(); ++i) {
      FakeReader r(a[i]);
      each(i, r);
    }
  }
  void ForEachMember(const std::function<void(std::string_view, FieldReader&)>& each) override {
    for (auto& [k, value] : std::get<Json::Object>(j_.v)) {
      FakeReader r(value);
      each(k, r);
    }
  }
  bool IsArray() const override { return j_.v.index() == 3; }
  bool IsObject() const override { return j_.v.index() == 4; }
  bool IsString() const override { return j_.v.index() == 2; }
  Object* ReadObjectRef(const TypeInfo&) override { Throw("no references here"); }
  Ref<Object> ReadAssetRef(const TypeInfo&) override { Throw("no references here"); }
  [[noreturn]] void Fail(const std::string& what) override { Throw(what); }

 private:
  // Not owned: the Json must outlive the reader. Temporaries passed to Read last until the full
  // expression ends, which is long enough.
  const Json& j_;
};

template <class V>
V Read(const Json& j) {
  V value{};
  FakeReader r(j);
  CodecOf<V>().Read(&value, r);
  return value;
}

template <class V>
std::string ReadError(const Json& j) {
  try {
    Read<V>(j);
  } catch (const ContentException& e) {
    return e.what();
  }
  return "no error";
}

using A = Json::Array;

}  // namespace

TEST(AuthoredValues, VectorsAreArraysOfTheirLength) {
  EXPECT_EQ(Read<Vector2>(Json::Arr({1.0, 2.0})), Vector2(1, 2));
  EXPECT_EQ(Read<Vector3>(Json::Arr({1.0, 2.0, 3.0})), Vector3(1, 2, 3));
  EXPECT_EQ(Read<Vector4>(Json::Arr({1.0, 2.0, 3.0, 4.0})), Vector4(1, 2, 3, 4));
  EXPECT_NE(ReadError<Vector3>(Json::Arr({1.0, 2.0})).find("Vector3"), std::string::npos);
  EXPECT_NE(ReadError<Vector3>(Json(1.0)), "no error");
  EXPECT_NE(ReadError<Vector2>(Json::Arr({1.0, "x"})), "no error");
  EXPECT_EQ(CodecOf<Vector3>().TypeName(), "Vector3");
  EXPECT_EQ(CodecOf<std::vector<Vector2>>().TypeName(), "array of Vector2");
}

TEST(AuthoredValues, RotationsAreEulerDegrees) {
  // A quarter turn about y takes Forward onto +x.
  Rotation r = Read<Rotation>(Json::Arr({0.0, 90.0, 0.0}));
  Vector3 f = r * Axis::Forward;
  EXPECT_NEAR(f.x, 1.0f, 1e-6f);
  EXPECT_NEAR(f.z, 0.0f, 1e-6f);
  Vector3 e = Read<Rotation>(Json::Arr({30.0, 45.0, 60.0})).EulerAngles();
  EXPECT_NEAR(e.x, 30.0f, 1e-3f);
  EXPECT_NEAR(e.z, 60.0f, 1e-3f);
  // Four numbers, the shape of a quaternion, are refused.
  EXPECT_NE(ReadError<Rotation>(Json::Arr({0.0, 0.0, 0.0, 1.0})), "no error");
}

TEST(AuthoredValues, ColoursAreHexOrArrays) {
  EXPECT_EQ(Read<Color>(Json("#FF0000")), Color(1, 0, 0, 1));
  // 80 in hex is 128, so alpha is 128/255; without alpha digits it is 1.
  EXPECT_EQ(Read<Color>(Json("#00000080")), Color(0, 0, 0, 128 / 255.0f));
  EXPECT_EQ(Read<Color>(Json::Arr({0.25, 0.5, 1.0, 0.0})), Color(0.25f, 0.5f, 1.0f, 0.0f));
  EXPECT_EQ(Read<Color>(Json::Arr({0.25, 0.5, 1.0})), Color(0.25f, 0.5f, 1.0f, 1.0f));
  EXPECT_NE(ReadError<Color>(Json("red")).find("\"red\""), std::string::npos);
  EXPECT_NE(ReadError<Color>(Json::Arr({1.0, 1.0})), "no error");
}

TEST(AuthoredValues, CurvesAreKeysAndWrapModes) {
  Curve c = Read<Curve>(Json::Obj({
      {"keys", Json::Arr({Json::Arr({2.0, 10.0, 5.0, 5.0}), Json::Arr({0.0, 0.0, 5.0, 5.0})})},
      {"postWrap", "PingPong"},
  }));
  EXPECT_EQ(c.KeyCount(), 2u);
  EXPECT_EQ(c.StartTime(), 0.0f);  // sorted
  EXPECT_EQ(c.preWrap, CurveWrap::Clamp);
  EXPECT_EQ(c.postWrap, CurveWrap::PingPong);
  // Time 3 lies 1 past the end at 2, so PingPong turns back to time 1, where the slope of 5 gives
  // 5.
  EXPECT_EQ(c.Evaluate(3.0f), 5.0f);
  // A key of two numbers is a time and a value without slopes; three numbers, below, are refused.
  Curve flat = Read<Curve>(Json::Obj({{"keys", Json::Arr({Json::Arr({0.0, 1.0})})}}));
  EXPECT_EQ(flat.Evaluate(7.0f), 1.0f);

  EXPECT_NE(ReadError<Curve>(Json::Obj({{"keys", Json::Arr({Json::Arr({0.0, 1.0, 2.0})})}})),
            "no error");
  // Finding Loop in the message shows that it names a valid mode.
  EXPECT_NE(ReadError<Curve>(Json::Obj({{"preWrap", "Sideways"}})).find("Loop"), std::string::npos);
  EXPECT_NE(ReadError<Curve>(Json::Obj({{"wrap", "Loop"}})).find("unknown curve member 'wrap'"),
            std::string::npos);
  EXPECT_NE(ReadError<Curve>(Json::Arr({})), "no error");
}

TEST(AuthoredValues, CopiesAreDeep) {
  Curve a = Curve::Linear(0, 0, 1, 1);
  Curve b;
  struct NoMap : CloneMap {
    Object* Map(Object* o) const override { return o; }
  } map;
  CodecOf<Curve>().Copy(&b, &a, map);
  // Changing the source after the copy would show up in b if the two shared their keys.
  a.AddKey({5, 5, 0, 0});
  EXPECT_EQ(b.KeyCount(), 2u);
  EXPECT_EQ(CodecOf<Curve>().Kind(), FieldKind::Curve);
  EXPECT_EQ(CodecOf<Color>().Kind(), FieldKind::Color);
}
