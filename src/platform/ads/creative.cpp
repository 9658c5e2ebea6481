/*
 * Turns advert descriptions from JSON into Creative values and back, and maps format and motion
 * names to their enums. parseCreative runs the top-level members through a Reader, which keeps
 * going after a problem but holds on to the first message, and then builds each shot with a Reader
 * of its own. Optional members that are absent leave the defaults of Creative standing.
 * creativeToJson writes the same keys, using the motion table that parsing uses, so a new key or
 * motion has to be handled in both directions.
 */
#include "platform/ads/creative.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>

namespace zx::ads {

namespace {

// The order must match AdFormat: formatName indexes this array with the enum value, and
// parseFormat casts the index it finds back to the enum.
constexpr std::array<const char*, kAdFormatCount> kFormatNames = {"banner", "interstitial", "rewarded"};

struct MotionName {
  Motion motion;
  const char* name;
};
// Serves both directions, parseMotion and creativeToJson. A Motion without an entry here can't be
// parsed and would be written as "float".
constexpr MotionName kMotions[] = {
    {Motion::Float, "float"}, {Motion::Spin, "spin"}, {Motion::Pulse, "pulse"},
    {Motion::Swing, "swing"}, {Motion::Rise, "rise"},
};

// Accepts exactly '#' and six hex digits of either case; short forms such as "#fff" give nullopt.
std::optional<Color> parseColor(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  unsigned v = 0;
  for (size_t i = 1; i < 7; ++i) {
    char c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits: "1b" gives 1, then 1 * 16 + 11 = 27. Six
    // digits need 24 bits, so the value can't overflow.
    v = v * 16 + unsigned(d);
  }
  return Color::hex(v);
}

std::string colorText(Color c) {
  // Room for '#', six digits and the terminating zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// Reads members one by one and remembers the first problem.
struct Reader {
  const nlohmann::json& j;
  std::string error;

  // Returns whether `out` may be used. An absent optional member counts as success and leaves
  // `out` as it was, which is how callers supply defaults by filling it beforehand.
  bool text(const char* key, std::string& out, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required && error.empty()) error = std::string("missing \"") + key + "\"";
      return !required;
    }
    if (!it->is_string()) {
      if (error.empty()) error = std::string("\"") + key + "\" must be a string";
      return false;
    }
    out = it->get<std::string>();
    if (required && out.empty() && error.empty()) error = std::string("\"") + key + "\" must not be empty";
    return !out.empty() || !required;
  }
  void color(const char* key, Color& out) {
    std::string s;
    if (!j.contains(key)) return;
    // A value of the wrong type has already been reported by text, so the colour message is kept
    // for strings that don't parse.
    if (!text(key, s, false)) return;
    if (auto c = parseColor(s)) out = *c;
    else if (error.empty()) error = std::string("\"") + key + "\" must be a colour like \"#ff4f9a\"";
  }
  // Both bounds are allowed. They are cut to int for the message, so pass whole numbers, or the
  // text will differ from the check.
  void seconds(const char* key, double& out, double lo, double hi) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
      if (error.empty())
        error = std::string("\"") + key + "\" must be a number of seconds from " + std::to_string(int(lo)) + " to " +
                std::to_string(int(hi));
      return;
    }
    out = it->get<double>();
  }
};

}  // namespace

const char* formatName(AdFormat f) { return kFormatNames[size_t(f)]; }

std::optional<AdFormat> parseFormat(std::string_view name) {
  for (size_t i = 0; i < kFormatNames.size(); ++i)
    if (name == kFormatNames[i]) return AdFormat(i);
  return std::nullopt;
}

std::optional<Motion> parseMotion(std::string_view name) {
  for (auto& m : kMotions)
    if (name == m.name) return m.motion;
  return std::nullopt;
}

// On failure the reason goes to `error` if the caller gave one; on success `error` is left
// untouched. Unknown members are ignored.
std::optional<Creative> parseCreative(const nlohmann::json& j, AdFormat format, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Creative> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("a creative must be a JSON object");
  Creative c;
  Reader r{j, {}};
  r.text("id", c.id, true);
  r.text("headline", c.headline, true);
  r.text("body", c.body, false);
  r.text("cta", c.cta, true);
  r.text("picture", c.picture, true);
  r.text("click_url", c.clickUrl, false);
  r.color("accent", c.accent);
  r.color("background_top", c.backgroundTop);
  r.color("background_bottom", c.backgroundBottom);
  r.seconds("duration_s", c.durationSeconds, 3, 120);
  r.seconds("skip_after_s", c.skipAfterSeconds, 0, 120);
  r.seconds("close_after_s", c.closeAfterSeconds, 0, 60);
  // Checked once after all the reads, so the message names the first problem in reading order:
  // with both "id" and "headline" missing, it names "id".
  if (!r.error.empty()) return fail(r.error);
  if (auto it = j.find("shots"); it != j.end()) {
    if (!it->is_array()) return fail("\"shots\" must be a list");
    for (auto& s : *it) {
      CreativeShot shot;
      Reader sr{s, {}};
      if (!s.is_object()) return fail("a shot must be a JSON object");
      sr.text("caption", shot.caption, true);
      // A shot without its own picture shows the creative's, which is why the top-level picture
      // has to be read before the shots.
      shot.picture = c.picture;
      sr.text("picture", shot.picture, false);
      std::string motion = "float";
      sr.text("motion", motion, false);
      if (!sr.error.empty()) return fail("shot: " + sr.error);
      auto m = parseMotion(motion);
      if (!m) return fail("shot: unknown motion \"" + motion + "\" (float, spin, pulse, swing or rise)");
      shot.motion = *m;
      c.shots.push_back(std::move(shot));
    }
  }
  if (format == AdFormat::Rewarded) {
    if (c.shots.empty()) c.shots.push_back({c.headline, c.picture, Motion::Float});
    // The skip button can't come later than the end: a duration of 3 with the default skip of 5
    // gives a skip of 3.
    if (c.skipAfterSeconds > c.durationSeconds) c.skipAfterSeconds = c.durationSeconds;
  }
  return c;
}

nlohmann::json creativeToJson(const Creative& c) {
  // Made an array explicitly so that a creative without shots writes [] and not null, which
  // parseCreative would reject as not a list.
  nlohmann::json shots = nlohmann::json::array();
  for (auto& s : c.shots) {
    const char* motion = "float";
    for (auto& m : kMotions)
      if (m.motion == s.motion) motion = m.name;
    shots.push_back({{"caption", s.caption}, {"picture", s.picture}, {"motion", motion}});
  }
  return {{"id", c.id},
          {"headline", c.headline},
          {"body", c.body},
          {"cta", c.cta},
          {"picture", c.picture},
          {"click_url", c.clickUrl},
          {"accent", colorText(c.accent)},
          {"background_top", colorText(c.backgroundTop)},
          {"background_bottom", colorText(c.backgroundBottom)},
          {"duration_s", c.durationSeconds},
          {"skip_after_s", c.skipAfterSeconds},
          {"close_after_s", c.closeAfterSeconds},
          {"shots", shots}};
}

}  // namespace zx::ads
