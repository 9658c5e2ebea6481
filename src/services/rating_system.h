#pragma once
// The rating prompt: once the player has tried rock-paper-scissors, memory, the quiz, bingo and the
// coin wheel, the rating panel is shown once per installation ("RatingPanelShown" is stored the moment
// it shows), at a start of its scene while the device is online. It offers the store's review, the
// app's store page, "later", and the feedback form (EmailFactory).
//
// On a desktop the store's review flow is the store page opened with the system: requesting the flow
// needs a store id, launching it opens the page.
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class RatingSystem : public Component {
 public:
  static constexpr const char* kStoreLinkPrefix = "market://details?id=";
  static constexpr const char* kPlayedKeys[5] = {"PlayedRPS", "PlayedMemory", "PlayedWheel", "PlayedQuiz", "PlayedBingo"};
  static constexpr const char* kShownKey = "RatingPanelShown";

  Ref<GameObject> ratingPanel;
  std::string storeId;  // the app's package id (a setting)

  void CallReview();
  void RateToGooglePlay();
  void LaterButton();
  std::string GetRateURL() const;
  bool InternetConnected() const;
  bool CanShowRatingPanel() const;

  void awake() override;
  void start() override;

 private:
  Routine review();
};

// Whether the panel may show, from the stored values (pure, table-tested): every "Played…" key 1 and
// "RatingPanelShown" 0.
bool ratingPanelDue(const int played[5], int shown);

}  // namespace zx
