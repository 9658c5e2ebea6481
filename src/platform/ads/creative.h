#pragma once
// What an advert shows: a creative is a small description (headline, text, call to action, colours, the
// names of pictures of the app's picture library, and for a rewarded video its shots) that the
// advertising layer draws by code. The ad service sends it as JSON; parsing is a pure function so both
// ends and the tests share it.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace zx::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };
constexpr int kAdFormatCount = 3;
// "banner", "interstitial", "rewarded".
const char* formatName(AdFormat f);
std::optional<AdFormat> parseFormat(std::string_view name);

// How a picture moves during a shot of a rewarded video.
enum class Motion { Float, Spin, Pulse, Swing, Rise };
std::optional<Motion> parseMotion(std::string_view name);

// One shot of a rewarded video: a caption over a picture that moves.
struct CreativeShot {
  std::string caption;
  std::string picture;
  Motion motion = Motion::Float;
};

struct Creative {
  std::string id;
  std::string headline;  // bold, one line
  std::string body;      // one or two lines
  std::string cta;       // the call-to-action button
  std::string picture;   // the hero picture (a name of the picture library)
  std::string clickUrl;  // opened when the player taps the call to action (web or store link)
  Color accent = Color::hex(0xFF4F9A);
  Color backgroundTop = Color::hex(0x3B1478);
  Color backgroundBottom = Color::hex(0x1B3FA6);
  std::vector<CreativeShot> shots;  // rewarded video; at least one once parsed for that format
  double durationSeconds = 15;      // rewarded video: length until the reward
  double skipAfterSeconds = 5;      // rewarded video: the skip button appears after this long
  double closeAfterSeconds = 5;     // interstitial: the close button appears after this long
};

// What the player earns for a rewarded video watched to the end.
struct Reward {
  std::string type = "coins";
  int amount = 0;
};

// Reads a creative for the given format; nullopt with the reason in `error` when a required member is
// missing or has the wrong type, a colour is not "#rrggbb", or a duration is out of range.
std::optional<Creative> parseCreative(const nlohmann::json& j, AdFormat format, std::string* error = nullptr);
nlohmann::json creativeToJson(const Creative& c);

}  // namespace zx::ads
