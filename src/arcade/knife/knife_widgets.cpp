// The knife game's screens, in the app's look: the play screen (stage, knife icons, coins or the boss
// banner), the title and game-over screen with the failed throw's picture, the revive offer with its
// countdown ring, the settings buttons that slide over the service buttons, the cover of the fades, and
// the panel of a playing video advert.
#include "arcade/knife/knife_widgets.h"

#include "arcade/knife/game_manager_ks.h"
#include "arcade/knife/ui_manager_ks.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "shell/screen_components.h"

namespace zx::knife {

using namespace ui;

namespace {

// Returns the same pointer it was given, so it can wrap a label() call inside one expression.
Text* shadowed(Text* t) {
  t->shadowColor = theme::kTextShadow;
  return t;
}

// Builds what is seen during a throw and leaves a Ref to each part in ui, which is how
// UIManager_KS reaches them afterwards. The stage label and the boss banner share the strip at the
// top and are both left active here.
void playScreen(GameObject* screen, UIManager_KS* ui) {
  GameObject* play = node(screen, "gameplayUI");
  ui->gameplayUI = Ref<GameObject>(play);
  Text* stage = shadowed(label(play, "stageTxt", "STAGE 1", 76, theme::kTextOnDark, true));
  anchorAt(&stage->gameObject(), {0.5f, 0}, {700, 100}, {0, 190});
  ui->stageTxt = Ref<Text>(stage);

  Image* boss = image(play, "bossFightUI", theme::kRed);
  boss->gradientBottom = theme::kRedDark;
  boss->cornerRadius = theme::kPillRadius;
  boss->shadowColor = theme::kCardShadow;
  // The banner is for show only, so it must not catch the taps that throw a knife.
  boss->raycastTarget = false;
  anchorAt(&boss->gameObject(), {0.5f, 0}, {560, 120}, {0, 200});
  Text* bossTitle = label(&boss->gameObject(), "BossTitle", "BOSS FIGHT", 34, Color(255, 255, 255, 210), true);
  place(&bossTitle->gameObject(), {0, 10, 560, 40});
  Text* bossName = label(&boss->gameObject(), "bossNameTxt", "", 54, theme::kTextOnDark, true);
  place(&bossName->gameObject(), {20, 46, 520, 66});
  ui->bossFightUI = Ref<GameObject>(&boss->gameObject());
  ui->bossNameTxt = Ref<Text>(bossName);

  GameObject* icons = node(play, "knifeCountUI");
  // Anchored and pivoted at the bottom-left corner, 90 in from the side and 60 up (y runs
  // downward, so up is negative). The holder is 90 wide and starts with no height.
  icons->transform().rect = {{0, 1}, {0, 1}, {0, 1}, {90, -60}, {90, 0}};
  ui->knifeCountUI = Ref<GameObject>(icons);
}

// Works on its own copy, so the style passed in keeps its size. It serves DAILY REWARD, the
// longest caption among the pills.
ButtonStyle smaller(ButtonStyle s) {
  s.fontSize = 46;
  return s;
}

// The rectangle is not a plain position and size: x and y are offsets from the parent's top
// centre, so an x of 0 means centred, not flush left.
Button* pill(GameObject* parent, const std::string& name, const std::string& caption, const ButtonStyle& style,
             const std::string& icon, RectF at) {
  Button* b = button(parent, name, caption, style, icon);
  anchorAt(&b->gameObject(), {0.5f, 0}, {at.w, at.h}, {at.x, at.y});
  return b;
}

void serviceButtons(GameObject* over, UIManager_KS* ui) {
  // The row at the bottom: knives, settings and home; the settings row slides over it.
  GameObject* services = node(over, "servicesBtns");
  // Starts in the same pose that servicesBtns_Show ends in, so the row is in view without a clip
  // having run.
  services->transform().rect = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {900, 200}};
  auto* servicesAnim = services->addComponent<ClipPlayer>();
  // Hiding moves the row from -120 to 200. It is 200 high and hangs from its bottom edge, so at
  // 200 its top just meets the parent's bottom edge and nothing of it is left in view.
  servicesAnim->clips = {{"servicesBtns_Show", {{0, -120}, 1}}, {"servicesBtns_Hide", {{0, 200}, 0}}};
  ui->servicesAnim = Ref<ClipPlayer>(servicesAnim);
  // The handlers hold ui as a bare pointer; it is a component of the canvas root that all these
  // buttons hang under.
  Button* knives = onClick(iconButton(services, "CharacterBtn", "knife_glyph"), [ui] {
    ui->PlayButtonSound();
    ui->CharacterBtn();
  });
  // Three buttons of 150 at 120, 375 and 630 fill the 900 wide row with gaps of 105 and margins of
  // 120. The settings row uses the same columns, so its buttons land where these were.
  place(&knives->gameObject(), {120, 30, 150, 150});
  Button* settings = onClick(iconButton(services, "SettingBtn", "glyph_settings"), [ui] {
    ui->PlayButtonSound();
    ui->SettingBtn();
  });
  place(&settings->gameObject(), {375, 30, 150, 150});
  Button* home = onClick(iconButton(services, "ClickOnHome", "glyph_home"), [ui] {
    ui->PlayButtonSound();
    ui->ClickOnHome();
  });
  place(&home->gameObject(), {630, 30, 150, 150});

  GameObject* settingsRow = node(over, "settingBtns");
  // The mirror image of the services row: it begins in its hidden pose and slides up to the place
  // the other one leaves.
  settingsRow->transform().rect = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 200}, {900, 200}};
  auto* settingAnim = settingsRow->addComponent<ClipPlayer>();
  settingAnim->clips = {{"settingBtns_Show", {{0, -120}, 1}}, {"settingBtns_Hide", {{0, 200}, 0}}};
  ui->settingAnim = Ref<ClipPlayer>(settingAnim);
  // One line of the table below. The pointer to member lets a single loop fill four different Refs
  // of UIManager_KS, and sound picks both the switch to flip and the column.
  struct Switch {
    const char* name;
    const char* glyph;
    Color disc;
    Ref<GameObject> UIManager_KS::*field;
    bool sound;
  };
  const Switch switches[] = {
      {"soundOnBtn", "glyph_sound_on", Color(47, 211, 122, 200), &UIManager_KS::soundOnBtn, true},
      {"soundOffBtn", "glyph_sound_off", Color(255, 90, 95, 200), &UIManager_KS::soundOffBtn, true},
      {"musicOnBtn", "glyph_music", Color(47, 211, 122, 200), &UIManager_KS::musicOnBtn, false},
      {"musicOffBtn", "glyph_music", Color(255, 90, 95, 200), &UIManager_KS::musicOffBtn, false},
  };
  for (const auto& s : switches) {
    // Copied out of the table because the handler runs long after the local array is gone.
    bool sound = s.sound;
    Button* b = onClick(iconButton(settingsRow, s.name, s.glyph, s.disc), [ui, sound] {
      // The click is asked for before the switch flips, so it is played under the old setting.
      ui->PlayButtonSound();
      if (sound) ui->ToggleSound();
      else ui->ToggleMusic();
    });
    // The on and off button of a pair lie on exactly the same spot and call the same toggle, so
    // just one of the two should be active at a time.
    place(&b->gameObject(), {sound ? 120.0f : 375.0f, 30, 150, 150});
    ui->*s.field = Ref<GameObject>(&b->gameObject());
  }
  Button* back = onClick(iconButton(settingsRow, "BackBtn", "glyph_back"), [ui] {
    ui->PlayButtonSound();
    ui->BackBtn();
  });
  place(&back->gameObject(), {630, 30, 150, 150});
  // Switched off last, once its children exist; something has to activate the row before its show
  // clip can be seen.
  settingsRow->setActive(false);
}

// Builds the title screen and the game-over screen as one tree under gameOverUI. Both sets of
// parts are created together, and the Refs stored in ui let UIManager_KS choose which of them to
// show.
void gameOverScreen(GameObject* screen, UIManager_KS* ui) {
  GameObject* over = node(screen, "gameOverUI");
  ui->gameOverUI = Ref<GameObject>(over);
  Image* dim = image(over, "Dim", Color(14, 6, 34, 120));
  // Darkens the stage behind without swallowing taps.
  dim->raycastTarget = false;
  stretch(&dim->gameObject());

  // The title screen: the game's name under a big knife.
  GameObject* title = node(over, "gameNameTxt");
  Image* bigKnife = knifePicture(title, "TitleKnife", "knife_classic");
  bigKnife->raycastTarget = false;
  anchorAt(&bigKnife->gameObject(), {0.5f, 0}, {120, 470}, {0, 520});
  bigKnife->rotation = 30;
  Text* name = shadowed(label(title, "Title", "KNIFE HIT", 150, theme::kTextOnDark, true));
  anchorAt(&name->gameObject(), {0.5f, 0}, {1000, 190}, {0, 840});
  Text* tag = label(title, "Tagline", "Tap to throw. Hit the wood, never a knife.", 44, Color(255, 255, 255, 200));
  anchorAt(&tag->gameObject(), {0.5f, 0}, {960, 70}, {0, 960});
  // The label that names the screen for automation is the title's own text.
  auto* titleText = title->addComponent<Text>();
  // Empty, so it draws nothing itself; the visible words are the child labels. Because this Text
  // sits on the container, the object behind gameNameTxt also holds the big knife, the name and
  // the tagline.
  titleText->text = "";
  ui->gameNameTxt = Ref<Text>(titleText);

  // The game-over screen: where the run ended, and the picture of the throw that ended it.
  Text* overTitle = shadowed(label(over, "GameOverTitle", "GAME OVER", 110, theme::kTextOnDark, true));
  anchorAt(&overTitle->gameObject(), {0.5f, 0}, {1000, 140}, {0, 190});
  ui->gameOverTitle = Ref<GameObject>(&overTitle->gameObject());
  Text* best = shadowed(label(over, "bestTxt", "", 50, theme::kGold, true));
  anchorAt(&best->gameObject(), {0.5f, 0}, {800, 70}, {0, 300});
  ui->bestTxt = Ref<Text>(best);
  // The picture of the throw that ended the run, in a white frame.
  Image* shot = image(over, "shareImage", Color(255, 255, 255));
  shot->raycastTarget = false;
  shot->shadowColor = theme::kCardShadow;
  // Close to the 9:16 shape of an upright phone screen: 400 * 16 / 9 is 711.1.
  anchorAt(&shot->gameObject(), {0.5f, 0}, {400, 711}, {0, 740});
  // Only the outline shows, as the fill is fully transparent. The negative margins push it 10 past
  // the picture on each side, so it overlaps the picture's edge and hides the square corners.
  Image* frame = image(&shot->gameObject(), "Frame", Color(0, 0, 0, 0));
  frame->outlineColor = theme::kCard;
  frame->outlineWidth = 14;
  frame->cornerRadius = 28;
  frame->raycastTarget = false;
  stretch(&frame->gameObject(), -10, -10, -10, -10);
  ui->shareImage = Ref<Image>(shot);

  // PLAY and RESTART overlap (1260 and 1210 down, both at least 150 high), so they belong to
  // different screens and must not be active together. onClick() hands the button back, which lets
  // the Ref be taken in the same expression.
  ui->playBtn = Ref<GameObject>(&onClick(pill(over, "playBtn", "PLAY", ButtonStyle::green(), "glyph_play", {0, 1260, 560, 170}),
                                         [ui] {
                                           ui->PlayButtonSound();
                                           ui->PlayBtn();
                                         })->gameObject());
  ui->restartBtn = Ref<GameObject>(
      &onClick(pill(over, "restartBtn", "RESTART", ButtonStyle::green(), "glyph_refresh", {0, 1210, 560, 150}), [ui] {
        ui->PlayButtonSound();
        ui->RestartBtn(0);
      })->gameObject());
  ui->dailyRewardBtn = Ref<GameObject>(
      &onClick(pill(over, "dailyRewardBtn", "DAILY REWARD", smaller(ButtonStyle::gold()), "glyph_gift", {0, 1390, 620, 130}), [ui] {
        ui->PlayButtonSound();
        ui->DailyRewardBtn();
      })->gameObject());
  ui->freeCoinsBtn = Ref<GameObject>(
      &onClick(pill(over, "freeCoinsBtn", "FREE COINS", ButtonStyle::purple(), "glyph_play", {0, 1540, 560, 120}), [ui] {
        ui->PlayButtonSound();
        ui->FreeCoinsBtn();
      })->gameObject());
  // Built under the same parent, so both button rows come and go with gameOverUI.
  serviceButtons(over, ui);
}

// Builds the offer on a scrim whose object is what reviveUI refers to, so activating that one
// object shows the whole offer.
void reviveScreen(GameObject* screen, UIManager_KS* ui) {
  Image* dim = scrim(screen, "reviveUI");
  ui->reviveUI = Ref<GameObject>(&dim->gameObject());
  Image* panel = card(&dim->gameObject(), "RevivePanel");
  anchorAt(&panel->gameObject(), {0.5f, 0.5f}, {820, 900}, {0, 0});
  Text* title = label(&panel->gameObject(), "ReviveTitle", "CONTINUE?", 80, theme::kTextDark, true);
  place(&title->gameObject(), {0, 50, 820, 110});
  // Same picture, size and place as the pink ring that follows, so the pale track appears wherever
  // the countdown has emptied the ring.
  Image* track = picture(&panel->gameObject(), "ReviveTrack", "knife_ring", Color(42, 20, 88, 40));
  track->raycastTarget = false;
  anchorAt(&track->gameObject(), {0.5f, 0}, {340, 340}, {0, 370});
  Image* ring = picture(&panel->gameObject(), "reviveCoverImg", "knife_ring", theme::kPink);
  ring->raycastTarget = false;
  // Starts whole, with an amount of 1; the countdown reaches it through reviveCoverImg.
  ring->fill = {FillMethod::Radial360, 1, 2, true};
  anchorAt(&ring->gameObject(), {0.5f, 0}, {340, 340}, {0, 370});
  ui->reviveCoverImg = Ref<Image>(ring);
  Image* knife = knifePicture(&panel->gameObject(), "ReviveKnife", "knife_classic");
  knife->raycastTarget = false;
  // Shares its anchor and offset with the ring, and at 230 tall it fits inside the 340 circle.
  anchorAt(&knife->gameObject(), {0.5f, 0}, {60, 230}, {0, 370});
  knife->rotation = 25;
  Button* revive = onClick(button(&panel->gameObject(), "ReviveBtn", "WATCH VIDEO", ButtonStyle::green(), "glyph_play"), [ui] {
    ui->PlayButtonSound();
    ui->ReviveBtn();
  });
  place(&revive->gameObject(), {110, 610, 600, 140});
  Button* skip = onClick(button(&panel->gameObject(), "SkipBtn", "NO THANKS", ButtonStyle::grey()), [ui] {
    ui->PlayButtonSound();
    ui->SkipBtn();
  });
  place(&skip->gameObject(), {210, 770, 400, 100});
  dim->gameObject().setActive(false);
}

// The panel a video advert plays on (the stand-in SDK's test advert).
GameObject* videoPanel(GameObject* screen, Image*& fill) {
  // Returns this scrim, the object to switch on and off, and hands the progress bar back through
  // the fill parameter.
  Image* dim = scrim(screen, "VideoAd");
  Image* panel = card(&dim->gameObject(), "VideoCard", Color::hex(0x1b1530));
  anchorAt(&panel->gameObject(), {0.5f, 0.5f}, {900, 620}, {0, 0});
  Text* t = label(&panel->gameObject(), "VideoTitle", "Advertisement", 64, theme::kTextOnDark, true);
  place(&t->gameObject(), {0, 60, 900, 100});
  Image* play = picture(&panel->gameObject(), "VideoPlay", "glyph_play", theme::kGold);
  play->raycastTarget = false;
  anchorAt(&play->gameObject(), {0.5f, 0}, {180, 180}, {0, 300});
  Image* track = image(&panel->gameObject(), "VideoTrack", Color(255, 255, 255, 50));
  track->cornerRadius = theme::kPillRadius;
  place(&track->gameObject(), {100, 480, 700, 36});
  fill = image(&track->gameObject(), "VideoProgress", theme::kGold);
  fill->cornerRadius = theme::kPillRadius;
  // Starts empty. The bar is stretched over its 700 wide track, so an amount of 0.5 would cover
  // 350 of it.
  fill->fill = {FillMethod::Horizontal, 0, 0, true};
  stretch(&fill->gameObject());
  dim->gameObject().setActive(false);
  return &dim->gameObject();
}

}  // namespace

// Declared in the header and therefore kept out of the unnamed namespace; the screens above
// already call it through that declaration.
Image* knifePicture(GameObject* parent, const char* name, const std::string& sprite) {
  Image* img = picture(parent, name, sprite);
  img->preserveAspect = false;
  return img;
}

// Creates UIManager_KS before any screen, since each builder writes its Refs into it. The order of
// the calls is also the order of the siblings: the coin counter comes before the revive offer, so
// the offer's scrim lies over it.
KnifeScreens buildKnifeScreens(App& app) {
  World& w = app.world();
  GameObject* root = canvas(w, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  auto* ui = root->addComponent<UIManager_KS>();

  playScreen(screen, ui);
  gameOverScreen(screen, ui);
  Text* coins = coinCounter(screen, "coinUI", "coinsTxt");
  // coinCounter() returns the number's Text, but the pill around it is what has to be moved and
  // hidden, hence the step up to the parent.
  GameObject* coinPill = coins->gameObject().parent();
  anchorAt(coinPill, {1, 0}, {300, 104}, {-190, 90});
  ui->coinUI = Ref<GameObject>(coinPill);
  ui->coinsTxt = Ref<Text>(coins);
  reviveScreen(screen, ui);

  // The cover of the fades: opaque when a stage reloads, cleared as play starts.
  Image* cover = image(root, "gameplayPanel", Color::hex(0x1b0d40));
  cover->raycastTarget = false;
  stretch(&cover->gameObject());
  ui->gameplayPanel = Ref<Image>(cover);
  // Starts active only if IsRestart is set when the screens are built; otherwise there is no cover
  // to clear.
  cover->gameObject().setActive(knifeStatics(app).IsRestart);

  KnifeScreens out;
  out.ui = ui;
  out.videoOverlay = videoPanel(root, out.videoFill);
  return out;
}

}  // namespace zx::knife
