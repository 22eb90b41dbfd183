// Outside JSON: texts the readers refuse with a place instead of throwing, and number reads
// that refuse what does not fit the target.

#include "platform/core/json_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine {
namespace {

// Runs a table of texts through ParseJsonText, expecting either a value or an error with a place
// and a reason, then checks the typed reads JsonFloat, JsonInt and JsonStringOr on single values.
// Nested builds balanced brackets, so its texts can fail only by depth, never by syntax.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The place is where the offending token starts: the 257th bracket is the first beyond 256, so
// depths of 257 and 20000 both report column 257.
TEST(JsonText, RefusesWhatWouldThrowOrNestTooDeepWithThePlace) {
  const struct {
    std::string text;
    const char* place;  // empty: accepted
    const char* expected;
  } cases[] = {
      {R"({"a": [1, 2.5e3, -1e-999]})", "", ""},      // an underflow is just 0
      {R"({"s": "[[[[ 1e999 ]]]] \" [["})", "", ""},  // strings are not structure
      {Nested(kMaxJsonDepth), "", ""},
      {"{\"a\":\n  1e999}", "line 2, column 3", "a number within the range of a double, not 1e999"},
      {"[-1E+400]", "line 1, column 2", "not -1E+400"},
      {Nested(kMaxJsonDepth + 1), "line 1, column 257", "nested at most 256 deep"},
      {Nested(20000), "line 1, column 257", "nested at most 256 deep"},
      {"{\"a\": }", "line 1, column 7", "valid JSON"},
      {"", "line 1, column 1", "valid JSON"},
  };
  for (const auto& c : cases) {
    // Shortened because the deepest case is 40000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    JsonTextError error;
    auto parsed = ParseJsonText(c.text, error);
    EXPECT_EQ(parsed.has_value(), *c.place == '\0') << error.place << ": " << error.expected;
    if (parsed) continue;
    EXPECT_EQ(error.place, c.place);
    // A substring match, so a row may give just the telling part of the message.
    EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.expected;
  }
}

TEST(JsonText, NumberReadsRefuseValuesOutsideTheTarget) {
  using nlohmann::json;
  float f = 7.0f;
  // Just under the largest float, about 3.4e38; the next value, 1e39, is above it.
  EXPECT_TRUE(JsonFloat(json(3.0e38), f));
  EXPECT_FALSE(JsonFloat(json(1e39), f));
  EXPECT_FALSE(JsonFloat(json(-1e300), f));
  EXPECT_FALSE(JsonFloat(json("1"), f));
  EXPECT_FLOAT_EQ(f, 3.0e38f);  // refusals leave it alone

  int i = 7;
  EXPECT_TRUE(JsonInt(json(-2147483648LL), i));
  EXPECT_EQ(i, std::numeric_limits<int>::min());
  EXPECT_FALSE(JsonInt(json(2147483648LL), i));
  // This is 2^64 - 1, which a plain narrowing to int would turn into -1.
  EXPECT_FALSE(JsonInt(json(18446744073709551615ULL), i));
  // The JSON type decides, not the value: a whole number written as floating point is refused too.
  EXPECT_FALSE(JsonInt(json(2.0), i));
  EXPECT_FALSE(JsonInt(json(true), i));

  EXPECT_EQ(JsonStringOr(json::object(), "from", "any"), "any");
  EXPECT_EQ(JsonStringOr(json{{"from", "A"}}, "from", "any"), "A");
  // The fallback covers only a missing key. A key holding another type gives nullopt, so the
  // caller can tell the two apart.
  EXPECT_EQ(JsonStringOr(json{{"from", 0}}, "from", "any"), std::nullopt);
}

}  // namespace
}  // namespace engine
