// The field reference `corvath api --fields` writes into docs/content.md, over every class and
// record the program links.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kesto/assets/Content.h"

namespace {

using KestoEngine::Content;

// A field added without its description (the third argument of Fields::Add) fails here.
TEST(FieldReference, EveryAuthoredFieldHasADescription) {
  const std::vector<std::string> missing = Content::UndescribedFields();
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " authored fields have no description:" << list;
}

TEST(FieldReference, APageKeepsItsTextAndGetsTheListAfterItsMarker) {
  const std::string top =
      "# Content\n\nWritten by hand.\n\n" + std::string(Content::kFieldReferenceMarker);
  const std::string page = Content::WithFieldReference(top + "\n\nthe list of an older build\n");
  EXPECT_EQ(page.substr(0, top.size()), top);
  EXPECT_EQ(page.find("older build"), std::string::npos);
  EXPECT_EQ(page.substr(top.size()), "\n\n" + Content::FieldReference());
  EXPECT_EQ(Content::WithFieldReference(page), page);  // writing it again changes nothing

  EXPECT_THROW(Content::WithFieldReference("# Content\n\nNo marker.\n"), std::runtime_error);
}

TEST(FieldReference, ListsClassesWithTheirBasesAndRecordsWithWhatHoldsThem) {
  const std::string list = Content::FieldReference();
  // A class names its base and lists the base's fields first, with their descriptions.
  const size_t button = list.find("\n### Button (Selectable)\n");
  ASSERT_NE(button, std::string::npos);
  const size_t enabled = list.find("| `enabled` | bool | a disabled component", button);
  const size_t onClick = list.find("| `onClick` |", button);
  ASSERT_NE(enabled, std::string::npos);
  EXPECT_LT(enabled, onClick);
  // A record a base class holds is listed once, held at that base, with its own fields.
  const size_t colors = list.find("\n### ColorBlock\n\nHeld by `Selectable.colors`.\n");
  ASSERT_NE(colors, std::string::npos);
  EXPECT_NE(list.find("| `pressedColor` | Color | tint while pressed |", colors),
            std::string::npos);
  EXPECT_EQ(list.find("`Button.colors`"), std::string::npos);
}

}  // namespace
