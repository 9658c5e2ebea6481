// The menu scene "MainMenu 1": the hub every game starts from and returns to.
#include "shell/main_menu_scene.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_demo.h"
#include "platform/audio/audio_source.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/game_registry.h"
#include "shell/loading_bar.h"
#include "shell/main_menu.h"
#include "shell/menu_contributions.h"
#include "shell/menu_widgets.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"
#include "shell/user_name.h"

namespace zx {

namespace {

using namespace ui;

// A count in words, for the lines on the home screen's cards.
std::string countInWords(size_t n) {
  // The table covers 0 to 12, with "No" for zero. Twelve gives "Twelve", while 13 fails the size
  // check below and comes back as the digits "13", so a longer game list still gets a usable line.
  static const char* words[] = {"No", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
                                "Eleven", "Twelve"};
  return n < std::size(words) ? words[n] : std::to_string(n);
}

// The icons of the first `most` games of a list, for the home screen's cards.
template <class Games>
std::vector<std::string> iconsOf(const Games& list, size_t most) {
  std::vector<std::string> icons;
  // Takes icons in list order and stops adding at `most`. A shorter list gives fewer icons, and
  // homeCard draws just as many as it receives.
  for (auto& g : list)
    if (icons.size() < most) icons.push_back(g.icon);
  return icons;
}

// A titled panel page: a back button at the top left and a heading.
GameObject* pageWithHeader(GameObject* parent, const std::string& name, const std::string& title,
                           const std::string& backName, std::function<void()> back) {
  GameObject* page = node(parent, name);
  page->addComponent<Appear>();
  Button* b = onClick(iconButton(page, backName, "glyph_back"), std::move(back));
  place(&b->gameObject(), {40, 430, 120, 120});
  // Points the component at the page's own back button, so closing by key goes through the same
  // `back` callback as a press and the two cannot drift apart.
  page->addComponent<ClosesOnEscape>()->closeButton = Ref<Button>(b);
  Text* t = label(page, "Title", title, theme::kTitleSize, theme::kTextOnDark, true);
  place(&t->gameObject(), {180, 430, 720, 120});
  t->shadowColor = theme::kTextShadow;
  return page;
}

// Fills in menu->PlayerName and menu->CoinsText. It has to run before buildNameDialog, which finds
// the pencil button through PlayerName's parent.
void buildTopBar(GameObject* screen, MainMenu1* menu, GameObject* music) {
  GameObject* bar = node(screen, "TopBar");
  place(bar, {0, 24, 1080, 170});
  keepToTop(bar);
  // The player's card: avatar, name and the pencil that opens the name dialog.
  Image* who = pillShape(bar, "PlayerCard", Color(255, 255, 255, 40));
  place(&who->gameObject(), {30, 25, 520, 120});
  Image* avatar = picture(&who->gameObject(), "Avatar", "avatar_guest");
  place(&avatar->gameObject(), {8, 8, 104, 104});
  Text* name = label(&who->gameObject(), "PlayerName", "", theme::kBodySize, theme::kTextOnDark, true);
  // The name runs from x 126 to 416, just short of the pencil button at 420. With wrapping off,
  // this width is what limits a long name.
  place(&name->gameObject(), {126, 10, 290, 100});
  name->halign = HAlign::Left;
  name->wrap = false;  // a long name gets smaller on its one line rather than breaking in two
  name->shadowColor = theme::kTextShadow;
  menu->PlayerName = Ref<Text>(name);
  Button* edit = iconButton(&who->gameObject(), "OpenNameDialog", "glyph_edit", Color(255, 255, 255, 70));
  place(&edit->gameObject(), {420, 16, 88, 88});

  Text* coins = coinCounter(bar, "CoinCounter", "CoinsText");
  // coinCounter hands back the number's text, not the whole counter, so its parent is the object
  // to position. Placing the text itself would move the number out of its frame.
  place(coins->gameObject().parent(), {575, 35, 300, 100});
  menu->CoinsText = Ref<Text>(coins);

  Button* wheel = onClick(iconButton(bar, "ClickOnSpinner", "glyph_wheel", Color(255, 194, 61, 230)),
                          [menu] { menu->ClickOnSpinner(); });
  place(&wheel->gameObject(), {890, 30, 110, 110});
  wheel->gameObject().addComponent<RotateObject>()->speed = 12;

  // Music on/off: two buttons in one place, each showing the other when pressed.
  auto* mute = music->getComponent<MuteUnMuteBackgroundSound>();
  // Each button shows the current state and is named after what pressing it does: the "sound on"
  // picture belongs to the button that mutes.
  Button* off = iconButton(screen, "OnMuteButtonClicked", "glyph_sound_on");
  Button* on = iconButton(screen, "OnUnMuteButtonClicked", "glyph_sound_off");
  // Beside the logo: the bottom of the screen belongs to the banner.
  place(&off->gameObject(), {960, 265, 90, 90});
  place(&on->gameObject(), {960, 265, 90, 90});
  keepToTop(&off->gameObject());
  keepToTop(&on->gameObject());
  // Both buttons have the same rectangle, so exactly one may be active. The unmute button starts
  // hidden, and each handler below hides its own button before showing the other.
  on->gameObject().setActive(false);
  GameObject* offObj = &off->gameObject();
  GameObject* onObj = &on->gameObject();
  off->onClick.subscribe([mute, offObj, onObj] {
    mute->OnMuteButtonClicked();
    offObj->setActive(false);
    onObj->setActive(true);
  });
  on->onClick.subscribe([mute, offObj, onObj] {
    mute->OnUnMuteButtonClicked();
    onObj->setActive(false);
    offObj->setActive(true);
  });
}

// A button in a game's colour with card corners and no caption of its own: the cards add their own
// icons and lines.
Button* accentCard(GameObject* parent, const std::string& name, Color accent) {
  Button* b = button(parent, name, "", ButtonStyle::accent(accent));
  b->gameObject().getComponent<Image>()->cornerRadius = theme::kCardRadius;
  // The built-in caption is switched off rather than removed, so the button still has a child
  // called "Text". The cards name their own line "Caption", which keeps the two apart in lookups
  // by name.
  if (GameObject* caption = b->gameObject().require("Text")) caption->setActive(false);
  return b;
}

// A big card button of the home screen.
Button* homeCard(GameObject* parent, const std::string& name, const std::string& title, const std::string& subtitle,
                 Color accent, std::vector<std::string> icons, RectF where) {
  Button* b = accentCard(parent, name, accent);
  place(&b->gameObject(), where);
  GameObject* o = &b->gameObject();
  // Icons are 150 wide and step by 175. Five of them start at 40, 215, 390, 565 and 740, so the
  // last ends at 890, inside the 960-wide cards of the home screen. A sixth would start at 915 and
  // stick out.
  float x = 40;
  for (size_t i = 0; i < icons.size(); ++i) {
    Image* ic = picture(o, "Icon" + std::to_string(i), icons[i]);
    place(&ic->gameObject(), {x, 36, 150, 150});
    Bob* bob = ic->gameObject().addComponent<Bob>();
    // Each icon's phase is 0.18 further on than the one before it, so the row moves as a wave
    // instead of all icons rising together.
    bob->phase = float(i) * 0.18f;
    bob->amplitude = 6;
    x += 175;
  }
  Text* t = label(o, "Caption", title, theme::kTitleSize, theme::kTextOnDark, true);
  place(&t->gameObject(), {40, 205, where.w - 80, 90});
  t->halign = HAlign::Left;
  t->shadowColor = theme::kTextShadow;
  Text* s = label(o, "Subtitle", subtitle, theme::kSmallSize, Color(255, 255, 255, 225));
  place(&s->gameObject(), {40, 290, where.w - 80, 60});
  s->halign = HAlign::Left;
  return b;
}

// The numbers passed to SelectYourMood match the object names of the two cards: 1 for party games
// and 2 for arcade. The back buttons of the list pages pass 0.
void buildHome(GameObject* screen, MainMenu1* menu) {
  GameObject* home = node(screen, "homeScreen");
  home->addComponent<Appear>();
  menu->homeScreen = Ref<GameObject>(home);
  onClick(homeCard(home, "SelectYourMood(1)", "Party Games", "Against the computer, online, or with friends",
                   theme::kPink, iconsOf(games().party(), 5), {60, 450, 960, 390}),
          [menu] { menu->SelectYourMood(1); });
  onClick(homeCard(home, "SelectYourMood(2)", "Arcade", countInWords(games().arcade().size()) + " quick games to play alone",
                   theme::kPurple, iconsOf(games().arcade(), 5), {60, 880, 960, 390}),
          [menu] { menu->SelectYourMood(2); });
  // The daily wheel, as a wide banner.
  Button* daily = onClick(button(home, "OpenspinnerObj", "Daily Wheel", ButtonStyle::gold(), "glyph_gift"),
                          [menu] { menu->ClickOnSpinner(); });
  place(&daily->gameObject(), {60, 1320, 960, 150});
  Button* quick = onClick(button(home, "ClicOnQuickStart", "Quick Play", ButtonStyle::green(), "glyph_play"),
                          [menu] {
                            // Two calls in order: the quick-start action, then the same
                            // SelectYourMood(2) that the Arcade card makes.
                            menu->ClicOnQuickStart();
                            menu->SelectYourMood(2);
                          });
  place(&quick->gameObject(), {60, 1510, 960, 150});
}

// A section page of game cards (party games or arcade games) in a two-column grid, with a back button
// to the home screen.
GameObject* buildGameList(GameObject* screen, MainMenu1* menu, const std::string& name, const std::string& title,
                          const std::string& backName, float cellHeight) {
  // The home screen is switched on explicitly after SelectYourMood(0). The lambda reads
  // menu->homeScreen when pressed, not now, so it uses whatever reference the menu holds at that
  // moment.
  GameObject* page = pageWithHeader(screen, name, title, backName, [menu] {
    menu->SelectYourMood(0);
    menu->homeScreen->setActive(true);
  });
  GameObject* grid = node(page, "Games");
  // Two columns of 470 with a gap of 30 take 970 of the 1000 width. The height of 1180 is the
  // figure buildArcadeList divides among its rows, so the two must change together.
  place(grid, {40, 580, 1000, 1180});
  GridLayout* g = grid->addComponent<GridLayout>();
  g->cellSize = {470, cellHeight};
  g->spacing = {30, 30};
  g->columns = 2;
  page->setActive(false);
  // Returns the inner grid, because that is where the cards go. Callers that need the whole page,
  // to show or hide it, take grid->parent().
  return grid;
}

// One game's card: its colour, its bobbing icon, its name and an optional line under it. The icon shrinks
// when the cards are lower than usual (a list of more games than fit in three rows).
Button* gameCard(GameObject* grid, const std::string& action, const std::string& title, const std::string& icon,
                 Color accent, const std::string& subtitle, float cellHeight) {
  Button* b = accentCard(grid, action, accent);
  GameObject* o = &b->gameObject();
  // Room is kept below the icon for the caption, and for the second line when there is one. A
  // 360-high card with a subtitle gives min(200, 200) = 200; a 272-high card without one gives
  // 152. The caption then runs from 190 to 256, still inside the card.
  float iconSide = std::min(200.0f, cellHeight - (subtitle.empty() ? 120 : 160));
  Image* ic = picture(o, "Icon", icon);
  // 235 is half of the 470 cell width set in buildGameList, so the icon stays centred at any size:
  // a side of 200 starts at x 135.
  place(&ic->gameObject(), {235 - iconSide / 2, 28, iconSide, iconSide});
  ic->gameObject().addComponent<Bob>()->amplitude = 6;
  Text* t = label(o, "Caption", title, 46, theme::kTextOnDark, true);
  place(&t->gameObject(), {20, 38 + iconSide, 430, 66});
  t->shadowColor = theme::kTextShadow;
  if (!subtitle.empty()) {
    Text* s = label(o, "Players", subtitle, 30, Color(255, 255, 255, 220));
    place(&s->gameObject(), {20, 100 + iconSide, 430, 44});
  }
  return b;
}

void buildPartyList(GameObject* screen, MainMenu1* menu) {
  GameObject* grid = buildGameList(screen, menu, "multiPlayerPanel", "Party Games", "ClosemultiPlayerPanel", 360);
  // The grid's parent is the page with the header. Storing the grid itself would leave the title
  // and back button on screen when the panel is hidden.
  menu->multiPlayerPanel = Ref<GameObject>(grid->parent());
  for (const PartyGame& game : games().party()) {
    std::vector<int> offered = game.onlineCounts();
    // Three forms: no online counts gives "Against the computer", a single 2 gives "2 players
    // online", and 2, 3, 4 gives "2-4 players online". The range uses just the first and last
    // entries, so it reads correctly only when the counts are ascending and without gaps.
    std::string counts = offered.empty()       ? "Against the computer"
                         : offered.size() == 1 ? std::to_string(offered.front()) + " players online"
                                               : std::to_string(offered.front()) + "-" + std::to_string(offered.back()) +
                                                     " players online";
    // A copy of the key goes into the handler, which outlives this loop pass. Capturing the loop's
    // `key` by reference would leave it dangling.
    std::string key = game.key;
    gameCard(grid, game.menuAction, game.title, game.icon, game.accent, counts, 360)->onClick.subscribe([menu, key] {
      menu->chooseGame(key);
    });
  }
}

void buildArcadeList(GameObject* screen, MainMenu1* menu) {
  // Three rows of cards fit at full height; more games make the rows lower so all fit on the page.
  size_t rows = (games().arcade().size() + 1) / 2;
  // An odd count rounds up to a full row. Seven games make 4 rows: (1180 - 90) / 4 = 272.5,
  // floored to 272, and 4 * 272 + 90 = 1178 fits the grid. Up to six games keep the height of 340,
  // which needs 1080.
  float cellHeight = rows <= 3 ? 340 : std::floor((1180 - 30 * float(rows - 1)) / float(rows));
  GameObject* grid = buildGameList(screen, menu, "singlePlayerPanel", "Arcade", "ClosesinglePlayerPanel", cellHeight);
  menu->singlePlayerPanel = Ref<GameObject>(grid->parent());
  for (const ArcadeGame& game : games().arcade()) {
    std::string key = game.key;
    gameCard(grid, game.menuAction, game.title, game.icon, game.accent, "", cellHeight)->onClick.subscribe([menu, key] {
      menu->chooseArcade(key);
    });
  }
}

// The mode-choice screen of the party games: one panel per game, the chosen one shown.
GameObject* buildGamePlayMode(GameObject* screen, MainMenu1* menu, MenuSceneParts& parts) {
  // One scrim holds all the mode panels, and both the scrim and a panel must be active for that
  // panel to be seen. Everything is left hidden at the end of this function.
  Image* s = scrim(screen, "GamePlayMode");
  GameObject* gpm = &s->gameObject();
  menu->GamePlayMode = Ref<GameObject>(gpm);
  for (const PartyGame& game : games().party()) {
    Image* panel = card(gpm, game.objectName("PlayMode"));
    GameObject* p = &panel->gameObject();
    anchorAt(p, {0.5f, 0.5f}, {960, 1370}, {0, 30});
    p->addComponent<Appear>();
    // Kept twice under the same key: the menu's reference for showing the chosen panel, and a
    // plain pointer in `parts` so that menu contributions can add to the panel.
    menu->playModePanels[game.key] = Ref<GameObject>(p);
    parts.modePanels[game.key] = p;
    // Header band in the game's colour: rounded with the card at the top, square where the white begins
    // (its rounded lower corners lie under a strip of the card's white).
    Image* band = decor(p, "Header", game.accent);
    band->gradientBottom = lerp(game.accent, Color(0, 0, 0), 0.25f);
    band->cornerRadius = theme::kCardRadius;
    place(&band->gameObject(), {0, 0, 960, 380 + theme::kCardRadius});
    Image* sheet = decor(p, "Sheet", theme::kCard);
    place(&sheet->gameObject(), {0, 380, 960, 2 * theme::kCardRadius});
    Image* icon = picture(p, "Icon", game.icon);
    place(&icon->gameObject(), {330, 30, 300, 300});
    icon->gameObject().addComponent<Bob>();
    Text* title = label(p, "Title", game.title, theme::kTitleSize, theme::kTextDark, true);
    place(&title->gameObject(), {40, 400, 880, 100});
    Text* blurb = label(p, "Blurb", game.blurb, theme::kSmallSize, theme::kTextMuted);
    place(&blurb->gameObject(), {60, 495, 840, 110});
    // Player count for online play.
    Text* players = label(p, "PlayersLabel", "Players online", theme::kSmallSize, theme::kTextMuted, true);
    place(&players->gameObject(), {40, 615, 880, 50});
    std::vector<int> counts = game.onlineCounts();
    float w = 200, gap = 30;
    // Centres the row in the 960-wide panel. Three counts take 3 * 200 + 2 * 30 = 660 and start at
    // x 150; a single one starts at 380. Four take 890 and still fit, five would not. With no
    // counts the loop does not run and x goes unused.
    float x = (960 - (counts.size() * w + (counts.size() - 1) * gap)) / 2;
    for (int n : counts) {
      Button* c = button(p, "SelectionPlayerButton(" + std::to_string(n) + ")", std::to_string(n),
                         ButtonStyle::purple(), "glyph_user");
      place(&c->gameObject(), {x, 675, w, 110});
      // A small person beside a big number: the number is what the button chooses.
      if (GameObject* ic = c->gameObject().find("Icon")) pinToSide(ic, 0, 34, 58, 0, 0.24f, 0.76f);
      if (GameObject* t = c->gameObject().find("Text")) {
        stretch(t, 96, 6, 28, 6);
        if (auto* number = t->getComponent<Text>()) number->fontSize = 70;
      }
      c->onClick.subscribe([menu, n] { menu->SelectionPlayerButton(n); });
      auto* hl = c->gameObject().addComponent<ChoiceHighlight>();
      hl->value = n;
      // A function rather than a number, so each call reads the menu's present player count. A
      // value captured here would stay at what it was while the scene was being built.
      hl->chosen = [menu] { return menu->TotalNumberOfPlayers; };
      x += w + gap;
    }
    // The three ways to play.
    Button* vs = button(p, "OnClickVsComputer", "Play vs Computer", ButtonStyle::green(), "glyph_robot");
    place(&vs->gameObject(), {80, 810, 800, 130});
    // LoadingPanel is still unset while this panel is built, since buildLoadingScreen runs later.
    // The handler therefore looks it up through the menu when pressed. The game choice is made
    // first, before the loading screen becomes active.
    vs->onClick.subscribe([menu] {
      menu->OnClickVsComputer();
      if (menu->LoadingPanel) menu->LoadingPanel->setActive(true);
    });
    // This button and the friends button below get no handler here. They can be found by name
    // under parts.modePanels, which is how a menu contribution can attach the online behaviour;
    // renaming them would break such a lookup.
    Button* online = button(p, "OnClickPlayerWithOnline", "Play Online", ButtonStyle::purple(), "glyph_globe");
    place(&online->gameObject(), {80, 960, 800, 130});
    Button* friends = button(p, "OnClickPlayWithFriendButton", "Play with Friends", ButtonStyle::pink(), "glyph_friends");
    place(&friends->gameObject(), {80, 1110, 800, 130});
    // A match for coins against a stand-in player, as when an online search finds nobody.
    ButtonStyle small = ButtonStyle::gold();
    small.fontSize = theme::kSmallSize;
    Button* practice = button(p, "CallCoumputerGame", "Quick coin match: win 1000", small, "coin");
    place(&practice->gameObject(), {140, 1264, 680, 64});
    practice->onClick.subscribe([menu] {
      // A balance below the entry fee opens the "not enough coins" dialog and stops; a balance
      // equal to the fee is enough. Without a profile object the check is skipped and the match
      // starts. The handler itself takes no coins.
      auto* profile = PlayerFabManager::instance(menu->app());
      if (profile && profile->GetCoins() < PlayerFabManager::kEntryFee) {
        if (menu->NotenoughcoinsPanel) menu->NotenoughcoinsPanel->setActive(true);
        return;
      }
      menu->CallCoumputerGame();
    });
    Button* close = iconButton(p, "CloseGamePlayMode", "glyph_close", Color(0, 0, 0, 60));
    place(&close->gameObject(), {850, 20, 90, 90});
    // Hides the scrim but leaves the game's panel active beneath it. Whatever shows another game's
    // panel next has to switch this one off, as all panels sit in the same place.
    close->onClick.subscribe([gpm] { gpm->setActive(false); });
    p->setActive(false);
  }
  gpm->setActive(false);
  return gpm;
}

void buildNameDialog(GameObject* dialogs, MainMenu1* menu) {
  Image* c = dialog(dialogs, "NameDialog", 640, "What should we call you?");
  // The title keeps clear of the close button in the card's corner.
  if (GameObject* title = c->gameObject().find("Title")) place(title, {120, 40, 660, 90});
  // dialog() returns the card, while its parent is the object that is shown and hidden as a whole.
  // The other dialogs below follow the same pattern.
  GameObject* d = c->gameObject().parent();
  UserNameHandler* h = d->addComponent<UserNameHandler>();
  InputField* field = inputField(&c->gameObject(), "playerName", "Your name", InputField::ContentType::Standard, 16);
  place(&field->gameObject(), {60, 170, 780, 130});
  h->playerName = Ref<InputField>(field);
  Text* err = label(&c->gameObject(), "errorMsg", "Please type a name (spaces do not count).", theme::kSmallSize,
                    theme::kRed, true);
  place(&err->gameObject(), {60, 315, 780, 60});
  // Starts hidden and is handed to the handler component, which can then show it when a name is
  // rejected.
  err->gameObject().setActive(false);
  h->errorMsg = Ref<GameObject>(&err->gameObject());
  Button* ok = button(&c->gameObject(), "ClickOnRightBtn", "Save", ButtonStyle::green(), "glyph_check");
  place(&ok->gameObject(), {200, 420, 500, 140});
  ok->onClick.subscribe([h] { h->ClickOnRightBtn(); });
  Button* close = iconButton(&c->gameObject(), "CloseNameDialog", "glyph_close", theme::kGrey);
  place(&close->gameObject(), {790, 30, 80, 80});
  close->onClick.subscribe([d] { d->setActive(false); });
  d->setActive(false);
  // The pencil on the player's card opens it, with the current name to edit.
  if (auto* edit = menu->PlayerName->gameObject().parent()->require<Button>("OpenNameDialog"))
    edit->onClick.subscribe([d, field, menu] {
      // The field is refilled on every opening, so text left from an abandoned edit does not come
      // back. Setting it without notifying keeps this from counting as the player typing.
      field->setTextWithoutNotify(menu->PlayerName ? menu->PlayerName->text : "");
      d->setActive(true);
    });
}

void buildRateAndUpdate(GameObject* dialogs, MainMenu1* menu) {
  Image* rate = dialog(dialogs, "rateasObj", 700, "Enjoying Zarnimix?");
  GameObject* r = rate->gameObject().parent();
  menu->rateasObj = Ref<GameObject>(r);
  for (int i = 0; i < 5; ++i) {
    Image* star = picture(&rate->gameObject(), "Star" + std::to_string(i), "glyph_star", theme::kGold);
    // Five stars of 110 at steps of 130 run from x 140 to 770.
    place(&star->gameObject(), {140 + i * 130.0f, 160, 110, 110});
    star->gameObject().addComponent<Bob>()->phase = i * 0.12f;
  }
  Text* ask = label(&rate->gameObject(), "Message", "Tell us with five stars in the store. It helps a lot!",
                    theme::kBodySize, theme::kTextMuted);
  place(&ask->gameObject(), {60, 300, 780, 120});
  Button* now = button(&rate->gameObject(), "ClickOnRateNow", "Rate now", ButtonStyle::gold(), "glyph_star");
  place(&now->gameObject(), {60, 470, 480, 140});
  // Shares its action with the Update button of the dialog below. This dialog is therefore closed
  // here, by its own handler.
  now->onClick.subscribe([menu, r] {
    menu->ClickOnYesForUpdate();  // the store page of the app
    r->setActive(false);
  });
  Button* later = button(&rate->gameObject(), "ClickOnLaterBtn", "Later", ButtonStyle::grey());
  place(&later->gameObject(), {570, 470, 270, 140});
  later->onClick.subscribe([menu] { menu->ClickOnLaterBtn(); });
  // Closing by key is tied to "Later", so it runs ClickOnLaterBtn instead of merely hiding the
  // dialog. The update dialog does the same with "Not now".
  r->addComponent<ClosesOnEscape>()->closeButton = Ref<Button>(later);
  r->setActive(false);

  Image* upd = dialog(dialogs, "inAppUpdateObj", 620, "A new version is here!");
  GameObject* u = upd->gameObject().parent();
  menu->inAppUpdateObj = Ref<GameObject>(u);
  Image* icon = picture(&upd->gameObject(), "Icon", "glyph_refresh", theme::kPurple);
  place(&icon->gameObject(), {380, 140, 140, 140});
  Text* msg = label(&upd->gameObject(), "Message", "Update now for new games and fixes.", theme::kBodySize,
                    theme::kTextMuted);
  place(&msg->gameObject(), {60, 290, 780, 100});
  Button* yes = button(&upd->gameObject(), "ClickOnYesForUpdate", "Update", ButtonStyle::green());
  place(&yes->gameObject(), {60, 420, 480, 140});
  yes->onClick.subscribe([menu] { menu->ClickOnYesForUpdate(); });
  Button* no = button(&upd->gameObject(), "ClickOnNoUpdate", "Not now", ButtonStyle::grey());
  place(&no->gameObject(), {570, 420, 270, 140});
  no->onClick.subscribe([menu] { menu->ClickOnNoUpdate(); });
  u->addComponent<ClosesOnEscape>()->closeButton = Ref<Button>(no);
  u->setActive(false);
}

void buildNotEnoughCoins(GameObject* dialogs, MainMenu1* menu) {
  Image* c = dialog(dialogs, "NotenoughcoinsPanel", 640, "Not enough coins");
  GameObject* p = c->gameObject().parent();
  menu->NotenoughcoinsPanel = Ref<GameObject>(p);
  Image* coin = picture(&c->gameObject(), "Coin", "coin_stack");
  place(&coin->gameObject(), {360, 140, 180, 180});
  // The 500 is plain text here and in the loading screen's tip, while the check before a coin
  // match uses PlayerFabManager::kEntryFee. A change of the fee must be carried into both texts by
  // hand.
  Text* msg = label(&c->gameObject(), "Message", "An online game costs 500 coins. Spin the daily wheel to win more!",
                    theme::kBodySize, theme::kTextMuted);
  place(&msg->gameObject(), {60, 320, 780, 120});
  Button* ok = button(&c->gameObject(), "CloseNotenoughcoinsPanel", "OK", ButtonStyle::green());
  place(&ok->gameObject(), {250, 460, 400, 130});
  ok->onClick.subscribe([p] { p->setActive(false); });
  p->setActive(false);
}

GameObject* buildLoadingScreen(App& app, MainMenu1* menu, AdsDemo* ads) {
  // The order of 20 puts the loading screen above the dialogs (10) and the main canvas (0), so
  // nothing of the menu shows over it.
  GameObject* root = canvas(app.world(), "LoadingCanvas", 20);
  // The bar's component sits on the canvas root, which stays active, and not on the panel, which
  // starts switched off.
  LoadingBar1* bar = root->addComponent<LoadingBar1>();
  Image* panel = image(root, "LoadingPanel", theme::kBackdropTop);
  panel->gradientBottom = theme::kBackdropBottom;
  GameObject* p = &panel->gameObject();
  coverWindow(p);
  menu->LoadingPanel = Ref<GameObject>(p);
  bar->LoadingbarPanel = Ref<GameObject>(p);
  // Unlike the bar, this component sits on the panel itself, so it becomes active only when the
  // loading screen is shown.
  p->addComponent<LoadingOn>()->adsDemo = Ref<AdsDemo>(ads);
  Image* glow = picture(p, "Glow", "spark", Color(255, 255, 255, 90));
  place(&glow->gameObject(), {190, 380, 700, 700});
  glow->gameObject().addComponent<RotateObject>()->speed = 30;
  // The chosen game's picture.
  auto addPicture = [&](const std::string& name, const std::string& icon) {
    // All pictures share one 500 by 500 spot, centred on the 1080-wide layout (290 + 250 = 540),
    // so only one should be visible at a time. The bar receives them by game key to make that
    // choice.
    Image* pic = picture(p, name, icon);
    place(&pic->gameObject(), {290, 480, 500, 500});
    pic->gameObject().addComponent<Bob>()->amplitude = 14;
    return Ref<GameObject>(&pic->gameObject());
  };
  for (const PartyGame& game : games().party()) bar->partyPictures[game.key] = addPicture(game.objectName("PlayMode"), game.icon);
  for (const ArcadeGame& game : games().arcade()) bar->arcadePictures[game.key] = addPicture(game.loadingPicture, game.icon);
  Image* logo = picture(p, "Logo", "logo");
  logo->preserveAspect = false;
  place(&logo->gameObject(), {140, 150, 800, 240});
  Text* title = label(p, "Title", "Loading…", theme::kTitleSize, theme::kTextOnDark, true);
  place(&title->gameObject(), {90, 1080, 900, 110});
  title->shadowColor = theme::kTextShadow;
  ProgressBarParts progress = progressBar(p, 1230, 90);
  bar->ProgressBar = Ref<Image>(progress.fill);
  bar->LoadingIndicationNumberText = Ref<Text>(progress.percent);
  Text* tip = label(p, "Tip", "Tip: every party game costs 500 coins to enter. Winners take the pot!",
                    theme::kSmallSize, Color(255, 255, 255, 200));
  place(&tip->gameObject(), {120, 1460, 840, 110});
  Button* back = button(p, "ClickOnBackToHome", "Back to menu", ButtonStyle::grey(), "glyph_home");
  place(&back->gameObject(), {240, 1640, 600, 130});
  back->onClick.subscribe([menu] { menu->ClickOnBackToHome(); });
  // Hidden at first; the bar gets a reference so that it can bring the button up.
  back->gameObject().setActive(false);
  bar->ClickOnBackToHome = Ref<GameObject>(&back->gameObject());
  p->setActive(false);  // up only when the menu shows it
  return p;
}

}  // namespace

// The order of the steps matters: the top bar comes before the name dialog, which depends on it,
// and the contributions come last. Each builder stores the references that the menu controller
// needs later.
void buildMainMenuScene(App& app) {
  World& world = app.world();
  // The long-lived services come with the first scene; later copies remove themselves.
  world.create("PlayerFabManager")->addComponent<PlayerFabManager>();
  AudioManager* audio = world.create("AudioManager")->addComponent<AudioManager>();
  audio->sounds = AudioManager::defaultSounds();
  world.create("AnalyticsManager")->addComponent<AnalyticsManager>();

  GameObject* controllers = world.create("MainMenu1");
  MainMenu1* menu = controllers->addComponent<MainMenu1>();
  // Asks for the registered instance instead of using the component created above. When the player
  // returns to the menu, that new copy removes itself, and a reference to it would go dead while
  // the first one lives on.
  menu->playerFabManager = Ref<PlayerFabManager>(PlayerFabManager::instance(app));
  AdsDemo* ads = world.create("AdsDemo")->addComponent<AdsDemo>();
  menu->adsDemo = Ref<AdsDemo>(ads);
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  GameObject* music = world.create("BackgroundMusic");
  AudioSource* tune = music->addComponent<AudioSource>();
  tune->clip = "MenuMusic";
  tune->loop = true;
  tune->volume = 0.45f;
  tune->playOnAwake = true;
  music->addComponent<MuteUnMuteBackgroundSound>();

  GameObject* main = canvas(world, "Canvas", 0);
  GameObject* screen = node(main, "SafeArea");
  screen->addComponent<SafeArea>();
  Image* logo = picture(screen, "Logo", "logo");
  logo->preserveAspect = false;  // the word is wide
  place(&logo->gameObject(), {190, 205, 700, 210});
  logo->gameObject().addComponent<Bob>()->amplitude = 8;
  buildTopBar(screen, menu, music);
  buildHome(screen, menu);
  buildPartyList(screen, menu);
  buildArcadeList(screen, menu);

  MenuSceneParts parts;
  parts.menu = menu;
  parts.controllers = controllers;
  parts.screen = screen;
  // Passed by reference so that the function can fill parts.modePanels while it builds; the
  // returned scrim then completes the mode-choice part.
  parts.gamePlayMode = buildGamePlayMode(screen, menu, parts);

  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  parts.dialogs = dialogs;
  buildNameDialog(dialogs, menu);
  buildNotEnoughCoins(dialogs, menu);
  buildRateAndUpdate(dialogs, menu);
  parts.loading = buildLoadingScreen(app, menu, ads);
  // Must stay last: parts.loading is set just above, and an earlier call would hand contributions
  // null pointers. `parts` is a local variable, so a contribution may keep copies of its pointers
  // but not a reference to the struct.
  runMenuContributions(app, parts);
}

void addShellScenes(SceneRegistry& registry) {
  registry.add(scene::kMainMenu, buildMainMenuScene);
  // The tic-tac-toe home buttons ask for the menu by a shorter name.
  registry.add(scene::kMainMenuShort, buildMainMenuScene);
}

}  // namespace zx
