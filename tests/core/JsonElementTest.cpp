/*
 * Parses short JSON texts with JsonConvert and checks the resulting element tree: path lookup,
 * editing of objects and arrays, and equality. Elements are held through Ref, while lookups and As
 * hand back raw pointers, so a test keeps its root Ref in scope as long as it uses them. Edits
 * build on one another within a test, so each expectation depends on the steps before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/json/JsonConvert.h"

using namespace Json::Analysis;
using KestoEngine::Ref;

namespace {

Ref<JsonObject> Object(const char* text) {
  // The Ref e holds the parsed root until the returned Ref has taken its own hold on the same
  // object.
  Ref<JsonElement> e = JsonConvert::AnalysisJson(text);
  return Ref<JsonObject>(e->As<JsonObject>());
}

}  // namespace

TEST(JsonObject, GetValueWalksNestedObjects) {
  auto root = Object(R"({"a":{"b":null,"c":{"d":"url"}},"n":5})");
  JsonElement* b = root->GetValue({"a", "b"});
  ASSERT_NE(b, nullptr);
  // A JSON null is an element of its own kind, so a pointer of nullptr can mean that the path was
  // not found.
  EXPECT_EQ(b->Kind(), JsonKind::Null);
  EXPECT_EQ(root->GetValue({"a", "c", "d"})->ToString(), "url");
  EXPECT_EQ(root->GetValue({"a", "c"})->Kind(), JsonKind::Object);
  EXPECT_EQ(root->GetValue({"n"})->ToString(), "5");
  // The path goes on past a number, which has no members to search.
  EXPECT_EQ(root->GetValue({"n", "x"}), nullptr);
  EXPECT_EQ(root->GetValue({"a", "missing"}), nullptr);
  EXPECT_EQ(root->GetValue({}), nullptr);
  EXPECT_EQ(root->GetValue({"A"}), nullptr);  // keys are case-sensitive
}

TEST(JsonObject, MapOperationsKeepInsertionOrder) {
  auto o = Object(R"({"z":1,"a":2,"m":3})");
  EXPECT_EQ(o->ToString(), R"({"z":1,"a":2,"m":3})");
  EXPECT_EQ((*o)["missing"], nullptr);
  // Setting an existing key replaces the value in its old place, while a new key goes to the end.
  o->Set("a", Ref<JsonElement>(new JsonBoolean(true)));
  o->Set("new", Ref<JsonElement>(new JsonNull()));
  EXPECT_EQ(o->ToString(), R"({"z":1,"a":true,"m":3,"new":null})");
  EXPECT_THROW(o->Add("z", Ref<JsonElement>(new JsonNull())), KestoEngine::ArgumentException);
  JsonObject::Member pair{"m", Ref<JsonElement>(new JsonNumber(3))};
  EXPECT_TRUE(o->Contains(pair));
  pair.second = Ref<JsonElement>(new JsonNumber(4));
  EXPECT_FALSE(o->Contains(pair));
  EXPECT_TRUE(o->Remove(pair));  // by key, whatever the value
  EXPECT_FALSE(o->ContainsKey("m"));
  EXPECT_EQ(o->ToString(), R"({"z":1,"a":true,"new":null})");
  EXPECT_EQ((*o)["new"]->Kind(), JsonKind::Null);
  Ref<JsonElement> value;
  EXPECT_TRUE(o->TryGetValue("z", value));
  EXPECT_EQ(value->ToString(), "1");
  o->Clear();
  EXPECT_EQ(o->Count(), 0);
}

TEST(JsonElement, EqualityFollowsKindAndValue) {
  auto a = JsonConvert::AnalysisJson(R"({"x":[1,true,null,{"y":2}],"z":false})");
  // The same members in another order must compare equal and hash alike.
  auto b = JsonConvert::AnalysisJson(R"({"z":false,"x":[1,true,null,{"y":2}]})");
  auto c = JsonConvert::AnalysisJson(R"({"z":false,"x":[1,true,null,{"y":3}]})");
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_FALSE(a->Equals(c.get()));
  EXPECT_FALSE(a->Equals(nullptr));

  // NaN differs from itself under ==, so a plain comparison of the values would fail here.
  JsonNumber nan(std::nan("")), nan2(std::nan("1")), one(1);
  EXPECT_TRUE(nan.Equals(&nan2));
  EXPECT_EQ(nan.GetHashCode(), nan2.GetHashCode());
  EXPECT_FALSE(one.Equals(&nan));
  JsonBoolean t(true);
  EXPECT_FALSE(one.Equals(&t));  // another kind

  // Strings have no value equality: only the same element is equal.
  JsonString s("v"), s2("v");
  EXPECT_TRUE(s.Equals(&s));
  EXPECT_FALSE(s.Equals(&s2));
  // Arrays compare element by element, so one string inside makes two separately parsed arrays
  // unequal.
  auto withStrings = JsonConvert::AnalysisJson(R"(["v"])");
  EXPECT_FALSE(withStrings->Equals(JsonConvert::AnalysisJson(R"(["v"])").get()));
}

TEST(JsonArray, ListOperationsSearchByEquality) {
  Ref<JsonElement> e = JsonConvert::AnalysisJson("[1,2,3]");
  auto* a = e->As<JsonArray>();
  ASSERT_NE(a, nullptr);
  JsonNumber two(2), nine(9);
  EXPECT_EQ(a->IndexOf(&two), 1);
  EXPECT_FALSE(a->Contains(&nine));
  // An index equal to the count appends: 3 is accepted on three elements.
  a->Insert(3, Ref<JsonElement>(new JsonNull()));
  a->Insert(0, Ref<JsonElement>(new JsonBoolean(false)));
  EXPECT_EQ(a->ToString(), "[false,1,2,3,null]");
  EXPECT_TRUE(a->Remove(&two));
  a->RemoveAt(0);
  EXPECT_EQ(a->ToString(), "[1,3,null]");
  EXPECT_THROW((*a)[3], KestoEngine::ArgumentOutOfRangeException);
  EXPECT_THROW(a->RemoveAt(-1), KestoEngine::ArgumentOutOfRangeException);
  // Three elements remain, so 3 would be the last index accepted.
  EXPECT_THROW(a->Insert(5, nullptr), KestoEngine::ArgumentOutOfRangeException);
  EXPECT_EQ(e->As<JsonObject>(), nullptr);
}
