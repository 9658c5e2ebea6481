/*
 * Decides at scene start whether the rating panel appears, and carries out its buttons. The state
 * lives in the preferences: start() gives missing keys a 0, hides the panel, then shows it only
 * when the device is online and the stored values allow it. awake() has to fill in storeId before
 * that, because start() reports an empty one and the store link is built from it.
 */
#include "services/rating_system.h"

#include <memory>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/device/open_url.h"
#include "platform/prefs/prefs.h"

namespace zx {

// The played values are compared with exactly 1, not counted: {1, 1, 1, 1, 2} gives false.
bool ratingPanelDue(const int played[5], int shown) {
  for (int i = 0; i < 5; ++i)
    if (played[i] != 1) return false;
  return shown == 0;
}

void RatingSystem::awake() {
  if (storeId.empty()) storeId = app().settings().storeId;
}

void RatingSystem::start() {
  Prefs& prefs = app().prefs();
  for (const char* key : kPlayedKeys)
    if (!prefs.hasKey(key)) prefs.setInt(key, 0);
  if (!prefs.hasKey(kShownKey)) prefs.setInt(kShownKey, 0);
  if (storeId.empty()) logError("Rating System: Please set up Google App ID");
  show(ratingPanel, false);
  if (InternetConnected() && CanShowRatingPanel()) {
    prefs.setInt(kShownKey, 1);
    show(ratingPanel, true);
  }
}

bool RatingSystem::CanShowRatingPanel() const {
  Prefs& prefs = app().prefs();
  int played[5];
  for (int i = 0; i < 5; ++i) played[i] = prefs.getInt(kPlayedKeys[i]);
  return ratingPanelDue(played, prefs.getInt(kShownKey));
}

bool RatingSystem::InternetConnected() const { return app().internetReachable(); }

std::string RatingSystem::GetRateURL() const { return kStoreLinkPrefix + storeId; }

void RatingSystem::CallReview() { startRoutine(review()); }

// Spread over frames: a second's wait, the id check, then the page one frame later. The panel
// stays open throughout.
Routine RatingSystem::review() {
  co_await waitSeconds(1);
  // Requesting the flow: it needs the app's store id.
  if (storeId.empty()) {
    logLine("Rating System: the review flow is not available (no store id)");
    co_return;
  }
  std::string info = GetRateURL();
  co_await nextFrame();
  // Launching it: the store's page, where the player writes the review.
  std::string error;
  if (!openUrl(app(), info, &error)) logLine("Rating System: the review flow failed: " + error);
  info.clear();
}

void RatingSystem::RateToGooglePlay() {
  openUrl(app(), GetRateURL());
  // The panel closes whether or not the page could be opened.
  show(ratingPanel, false);
}

void RatingSystem::LaterButton() { show(ratingPanel, false); }

}  // namespace zx
