#pragma once
// The knife game's own advertising layer (namespace Quillmoor): a banner shown after a short delay, an
// interstitial every so many game states of a kind (every third game over by default), and the rewarded
// video that either continues the stage or pays a few knife coins. Two networks can serve it: the video-ad
// SDK (VideoAdController, network 0) and a second one whose operations do nothing in this app
// (BannerAdController, network 1).
//
// The layer knows the knife game only through KnifeGameHooks, which the knife scene fills in; it hears of
// the game's states (by their number: Prepare 0 … FinishState 4) through onGameStateChanged. It survives
// the knife scene's reloads, so its countdowns carry on from stage to stage.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace zx::Quillmoor {

enum class BannerAdType { None = 0, VideoAd = 1, BannerAd = 2 };
enum class InterstitialAdType { VideoAd = 0, BannerAd = 1 };
enum class RewardedAdType { VideoAd = 0, BannerAd = 1 };

struct ShowAdConfig {
  int GameStateForShowingAd = 3;  // GameOver
  int GameStateCountForShowingAd = 3;
  float ShowingAdDelay = 0.2f;
  std::vector<InterstitialAdType> ListInterstitialAdType;
};

// What the layer calls in the knife game.
struct KnifeGameHooks {
  std::function<void()> continueGame;                      // GameManager_KS.SetContinueGame
  std::function<void(int coins, float delay)> rewardCoins;  // GameManager_KS.CreateCoinsForReward
  std::function<void()> gameOver;                          // GameManager_KS.GameOver
  std::function<bool()> wantsContinue;                     // UIManager_KS.IsWatchAdToContinue
};

class VideoAdController : public Component {
 public:
  static VideoAdController* Instance();
  std::string gameId = "knife-game";
  std::string bannerPlacement = "knife_banner", interstitialPlacement = "knife_interstitial",
              rewardedPlacement = "knife_rewarded";
  bool testMode = true;
  // Shown while a video plays (its fill follows the video).
  Ref<GameObject> videoOverlay;
  std::function<void(float)> onProgress;

  void ShowBanner(float delay);
  void HideBanner(bool destroyBanner);
  bool IsInterstitialReady() const;
  void ShowInterstitial(float delay);
  bool IsRewardedVideoReady() const;
  void ShowRewardedVideo(float delay);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine bannerRoutine(float delay);
  Routine interstitialRoutine(float delay);
  Routine rewardedRoutine(float delay);
};

class BannerAdController : public Component {
 public:
  static BannerAdController* Instance();
  void LoadAndShowBanner(float delay);
  void HideBanner() {}
  void RequestInterstitial() {}
  bool IsInterstitialReady() const { return false; }
  void ShowInterstitial(float delay);
  void RequestRewardedVideo() {}
  bool IsRewardedVideoReady() const { return false; }
  void ShowRewardedVideo(float delay);
  void awake() override;
  void onDestroy() override;

 private:
  Routine wait(float delay, bool realTime);
};

class AdManager : public Component {
 public:
  static AdManager* Instance();

  BannerAdType bannerAdType = BannerAdType::VideoAd;
  float showingBannerAdDelay = 0.5f;
  std::vector<ShowAdConfig> listShowInterstitialAdConfig;
  float showingRewardedVideoAdDelay = 0.2f;
  std::vector<RewardedAdType> listRewardedAdType;
  int minRewardedCoins = 40, maxRewardedCoins = 80;
  float rewardDelay = 0.2f;
  std::vector<int> listShowAdCount;
  RewardedAdType readyAdType = RewardedAdType::VideoAd;
  bool isCalledback = false;
  bool isRewarded = false;

  // Filled in by each knife scene (the game it reports to).
  KnifeGameHooks hooks;

  bool IsRewardedVideoAdReady();
  void ShowRewardedVideoAd();
  void OnRewardedVideoClosed(bool isFinishedVideo);
  void onGameStateChanged(int state);
  int interstitialsShown() const { return interstitials_; }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool started_ = false;
  int interstitials_ = 0;
};

}  // namespace zx::Quillmoor
