/*
 * Checks the built-in cultures, the process-wide current culture and the reading of the user's
 * locale. The locale tests steer SDL through environment variables, which a scoped helper puts
 * back afterwards. Because the current culture outlives a test, those that change it set the
 * invariant one again before they end.
 */
#include "engine/platform/culture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace engine {
namespace {

// Sets an environment variable for the object's life (SDL reads the locale from LANG and
// LANGUAGE on desktop Linux).
class ScopedEnv {
 public:
  // The old value is copied, since the pointer from getenv may not survive the setenv that
  // follows. A null `value` removes the variable.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = ::getenv(name)) _old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old)
      ::setenv(_name, _old->c_str(), 1);
    else
      ::unsetenv(_name);
  }

 private:
  // Not copied, so the name must outlive the object; the tests pass literals.
  const char* _name;
  // Empty optional means the variable did not exist, which differs from one set to an empty
  // string.
  std::optional<std::string> _old;
};

TEST(CultureTest, BuiltInCultures) {
  Culture uk = Culture::Ukrainian();
  EXPECT_EQ(uk.name, "uk-UA");
  EXPECT_EQ(uk.decimalSeparator, ",");
  EXPECT_EQ(uk.minusSign, "-");
  Culture invariant = Culture::Invariant();
  EXPECT_EQ(invariant.decimalSeparator, ".");
  EXPECT_EQ(invariant.minusSign, "-");
}

TEST(CultureTest, CurrentIsInvariantUntilSet) {
  EXPECT_EQ(Culture::Current().decimalSeparator, ".");
  Culture::SetCurrent(Culture::Ukrainian());
  EXPECT_EQ(Culture::Current().name, "uk-UA");
  EXPECT_EQ(Culture::Current().decimalSeparator, ",");
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Culture::Current().decimalSeparator, ".");
}

TEST(CultureTest, FromLocaleReadsTheUsersLocale) {
  struct Case {
    const char* lang;
    const char* name;
    const char* separator;
  };
  const Case cases[] = {
      {"uk_UA.UTF-8", "uk-UA", ","},
      {"en_US.UTF-8", "en-US", "."},
      {"de_DE.UTF-8", "de-DE", ","},
  };
  // Both could override LANG, so they are removed to let it alone decide.
  ScopedEnv noLanguage("LANGUAGE", nullptr);
  ScopedEnv noLcAll("LC_ALL", nullptr);
  for (const Case& c : cases) {
    // Scoped to one pass of the loop, so each case starts from the original LANG.
    ScopedEnv lang("LANG", c.lang);
    Culture culture = Culture::FromLocale();
    EXPECT_EQ(culture.name, c.name) << c.lang;
    EXPECT_EQ(culture.decimalSeparator, c.separator) << c.lang;
    EXPECT_EQ(culture.minusSign, "-") << c.lang;
  }
}

TEST(CultureTest, FollowingTheLocaleGivesItsCultureUntilOneIsSet) {
  ScopedEnv noLanguage("LANGUAGE", nullptr);
  ScopedEnv noLcAll("LC_ALL", nullptr);
  ScopedEnv lang("LANG", "uk_UA.UTF-8");
  Culture::FollowLocale();
  EXPECT_EQ(Culture::Current().name, "uk-UA");
  EXPECT_EQ(Culture::Current().decimalSeparator, ",");
  // Set before the locale was first read, and after: the set one holds either way.
  Culture::FollowLocale();
  // Clears the pending request, so the next Current() doesn't read the locale at all.
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Culture::Current().decimalSeparator, ".");
  Culture::FollowLocale();
  EXPECT_EQ(Culture::Current().decimalSeparator, ",");
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Culture::Current().decimalSeparator, ".");
}

TEST(CultureTest, FromLocaleWithoutALocaleIsInvariant) {
  ScopedEnv noLanguage("LANGUAGE", nullptr);
  ScopedEnv noLcAll("LC_ALL", nullptr);
  ScopedEnv noLang("LANG", nullptr);
  Culture culture = Culture::FromLocale();
  EXPECT_EQ(culture.decimalSeparator, ".");
  EXPECT_EQ(culture.minusSign, "-");
}

}  // namespace
}  // namespace engine
