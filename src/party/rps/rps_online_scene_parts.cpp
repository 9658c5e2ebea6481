/*
 * Builds the widgets of the online rock-paper-scissors screens and ties them to the game
 * controller. The builders create objects under the parent they are given, place them, and then
 * store a Ref in the controller's own fields, in a small look component, or in both. The
 * controller later writes texts, sprites and the bar's length through its fields, while the look
 * components read the controller or those same widgets and add colour, motion and visibility.
 * Objects that are shown on demand are switched off here, once they are filled and wired.
 */
#include "party/rps/rps_online_scene_parts.h"

#include "party/rps/rps_art.h"
#include "party/rps/rps_online_game.h"
#include "party/rps/rps_online_view.h"
#include "party/rps/rps_view.h"
#include "party/rps/rps_widgets.h"
#include "platform/ui/motion.h"

namespace zx {

using namespace ui;

// Everything inside scales from the pill's size. For a 188 by 90 pill the star is 52.2 wide and
// starts at 14.4, the label starts at 66.6 and is 108.8 wide, which leaves 12.6 free on the right.
Text* scorePill(GameObject* parent, const std::string& labelName, RectF where, float fontSize) {
  Image* pill = pillShape(parent, labelName + "Pill", theme::kShade);
  place(&pill->gameObject(), where);
  float star = where.h * 0.58f;
  Image* starPic = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
  place(&starPic->gameObject(), {where.h * 0.16f, (where.h - star) / 2, star, star});
  Text* score = label(&pill->gameObject(), labelName, "0", fontSize, theme::kGold, true);
  place(&score->gameObject(), {where.h * 0.16f + star, 0, where.w - where.h * 0.3f - star, where.h});
  score->wrap = false;
  return score;
}

// The caption, the number and the total are three labels, so the controller rewrites only the
// number in TurnText; the "/ 5" is fixed text.
void buildTurnClock(GameObject* screen, RpsOnlineGame* game, float top) {
  Text* turnCaption = label(screen, "TurnCaption", "TURN", 30, Color(255, 255, 255, 190), true);
  place(&turnCaption->gameObject(), {44, top + 8, 100, 56});
  turnCaption->halign = HAlign::Left;
  Text* turn = label(screen, "TurnText", "0", theme::kHeadingSize, theme::kTextOnDark, true);
  place(&turn->gameObject(), {140, top, 60, 70});
  turn->shadowColor = theme::kTextShadow;
  game->TurnText = Ref<Text>(turn);
  Text* ofTurns = label(screen, "TurnOf", "/ 5", 34, Color(255, 255, 255, 170), true);
  place(&ofTurns->gameObject(), {200, top + 8, 90, 56});
  ofTurns->halign = HAlign::Left;
  // The number has to come first in this text: TurnClockLook parses the leading figure to decide
  // when to hurry the player.
  Text* time = label(screen, "TimeText", "20.0 SECONDS", theme::kBodySize, theme::kGold, true);
  placeCentred(&time->gameObject(), {600, top + 2, 440, 66});
  time->halign = HAlign::Right;
  time->shadowColor = theme::kTextShadow;
  game->TimeText = Ref<Text>(time);
  Image* track = pillShape(screen, "TimerTrack", theme::kShade);
  track->outlineColor = Color(255, 255, 255, 60);
  track->outlineWidth = 3;
  place(&track->gameObject(), {40, top + 76, 1000, 32});
  Image* fill = pillShape(&track->gameObject(), "TimerFillImage", theme::kGreen);
  fill->gradientBottom = theme::kGreenDark;
  // The controller sets the right anchor: the bar fills from the left as the turn's time runs out.
  auto& fl = fill->gameObject().transform().rect;
  // With no extra size the fill is exactly its anchored span, so anchorMax.x alone is the share of
  // time used: 0 is an empty bar, 0.5 covers 500 of the track's 1000 units.
  fl.anchorMin = {0, 0};
  fl.anchorMax = {0, 1};
  fl.sizeDelta = {0, 0};
  game->TimerFillImage = Ref<Image>(fill);
  // The clock's look shares the bar and the label with the controller: it reads the bar's length
  // and the label's text, and writes only colours and scale.
  auto* clock = track->gameObject().addComponent<TurnClockLook>();
  clock->fill = Ref<Image>(fill);
  clock->time = Ref<Text>(time);
}

void buildOpponentStatus(GameObject* arena, RpsOnlineGame* game, int index, Vec2 anchor, float handRotation) {
  // The first tag keeps the plain name and later ones count from 2, so index 1 becomes
  // "OpponentStatus2".
  Image* tag = pillShape(arena, index == 0 ? "OpponentStatus" : "OpponentStatus" + std::to_string(index + 1),
                         theme::kPurple);
  tag->gradientBottom = theme::kPurpleDark;
  tag->shadowColor = theme::kSoftShadow;
  tag->shadowBlur = 14;
  anchorAt(&tag->gameObject(), anchor, {300, 76});
  Text* tagText = label(&tag->gameObject(), "Text", "", 34, theme::kTextOnDark, true);
  place(&tagText->gameObject(), {34, 0, 240, 76});
  tagText->halign = HAlign::Left;
  tagText->wrap = false;
  // The component sits on the arena, not on the tag, because it hides the tag itself and must
  // still be there to show it again. An arena with two opponents carries two of these, told apart
  // by `opponent`.
  auto* status = arena->addComponent<OpponentStatus>();
  status->game = Ref<RpsOnlineGame>(game);
  status->opponent = index;
  status->restingRotation = handRotation;
  status->tag = Ref<Image>(tag);
  status->text = Ref<Text>(tagText);
}

void buildPickPrompt(GameObject* arena, RpsOnlineGame* game) {
  Text* prompt = label(arena, "PickPrompt", "Pick a hand!", theme::kTitleSize, theme::kTextOnDark, true);
  anchorAt(&prompt->gameObject(), {0.5f, 0.79f}, {900, 120});
  prompt->shadowColor = theme::kTextShadow;
  // Starts hidden; PickPrompt, placed on the arena so that it is not switched off with the label,
  // shows it while a pick is awaited.
  prompt->gameObject().setActive(false);
  auto* pickPrompt = arena->addComponent<PickPrompt>();
  pickPrompt->game = Ref<RpsOnlineGame>(game);
  pickPrompt->prompt = Ref<GameObject>(&prompt->gameObject());
}

// The panel is returned and not stored in the controller here, so the caller decides which field
// receives it.
GameObject* buildTurnResult(GameObject* arena, RpsOnlineGame* game, const std::string& name) {
  Image* panel = card(arena, name);
  GameObject* p = &panel->gameObject();
  anchorAt(p, {0.5f, 0.5f}, {820, 240});
  p->addComponent<Appear>();
  // The ribbon is built before the other children to keep the result text the panel's first child;
  // adding anything ahead of it would break that order.
  auto [band, resultText] = resultRibbon(p, {20, 20, 780, 140}, theme::kPurple);
  band->gradientBottom = theme::kPurpleDark;
  Text* line = label(p, "ResultLine", "", theme::kSmallSize, theme::kTextMuted, true);
  place(&line->gameObject(), {20, 166, 780, 60});
  Image* resultBadge = picture(p, "ResultBadge", "result_draw");
  // The negative offset hangs the badge over the panel's top left corner, with 100 of its 170
  // units inside across and 110 down.
  place(&resultBadge->gameObject(), {-70, -60, 170, 170});
  resultBadge->gameObject().addComponent<Bob>()->amplitude = 5;
  // This look paints itself in onEnable, so the controller's result and hands must be set before
  // the panel is activated.
  auto* look = p->addComponent<TurnResultLook>();
  look->game = Ref<RpsOnlineGame>(game);
  look->band = Ref<Image>(band);
  look->badge = Ref<Image>(resultBadge);
  look->line = Ref<Text>(line);
  p->setActive(false);
  return p;
}

void buildLocalHand(GameObject* arena, RpsOnlineGame* game, float size) {
  Image* local = picture(arena, "localSelectionImage", "hand_rock");
  // The same spot as the "Pick a hand!" prompt, so the thrown hand takes the place of the words.
  anchorAt(&local->gameObject(), {0.5f, 0.79f}, {size, size});
  local->gameObject().addComponent<HandEntrance>()->from = {0, 220};
  game->localSelectionImage = Ref<Image>(local);
}

void buildPlayerStrip(GameObject* screen, RpsOnlineGame* game) {
  Strip mine = playerStrip(screen, "PlayerStrip", 1345, "YourAvatar", "avatar_guest", "MyPlayerNameText", "", "YOU");
  game->MyPlayerNameText = Ref<Text>(mine.name);
  game->MyPlayerScoreText = Ref<Text>(scorePill(mine.object, "MyPlayerScoreText", {818, 30, 188, 90}));
  // The turn markers end at 808, ten units before the score pill begins at 818.
  game->LocalPlayer_Rounds = Ref<GameObject>(roundIndicator(mine.object, "LocalPlayer_Rounds", {552, 51, 256, 48}));
}

void buildHandButtons(GameObject* screen, RpsOnlineGame* game) {
  GameObject* group = node(screen, "ButtonCanvasGroup");
  game->ButtonCanvasGroup = Ref<CanvasGroup>(group->addComponent<CanvasGroup>());
  // The order rock, paper, scissors is relied on below, where each button is matched to its
  // handler and its image field.
  auto [rock, paper, scissors] = handButtons(group, {"OnClickRock", "OnClickPaper", "OnClickScissors"});
  // The handlers keep a plain pointer to the controller, so it has to outlive the buttons.
  rock->onClick.subscribe([game] { game->OnClickRock(); });
  paper->onClick.subscribe([game] { game->OnClickPaper(); });
  scissors->onClick.subscribe([game] { game->OnClickScissors(); });
  game->Rock_Button_Image = Ref<Image>(rock->gameObject().getComponent<Image>());
  game->Paper_Button_Image = Ref<Image>(paper->gameObject().getComponent<Image>());
  game->Scissor_Button_Image = Ref<Image>(scissors->gameObject().getComponent<Image>());
  game->Pink_button_Sprite = kRpsTilePink;
  game->purple_button_Sprite = kRpsTilePurple;
  for (Button* b : {rock, paper, scissors}) {
    Image* mark = pillShape(&b->gameObject(), "Picked", theme::kGreen);
    mark->gradientBottom = theme::kGreenDark;
    mark->outlineColor = theme::kCard;
    mark->outlineWidth = 6;
    // The tick's disc overhangs the button by 8 units on the right and 18 above.
    place(&mark->gameObject(), {kHandButtonWidth - 88, -18, 96, 96});
    Image* tick = picture(&mark->gameObject(), "Icon", "glyph_check");
    stretch(&tick->gameObject(), 22, 22, 22, 22);
    mark->gameObject().setActive(false);
    auto* picked = b->gameObject().addComponent<PickedMark>();
    picked->face = Ref<Image>(b->gameObject().getComponent<Image>());
    // The same picture name as the controller's Pink_button_Sprite, so the tick follows the face
    // the controller sets and needs no call of its own.
    picked->chosenSprite = kRpsTilePink;
    picked->mark = Ref<GameObject>(&mark->gameObject());
  }
}

}  // namespace zx
