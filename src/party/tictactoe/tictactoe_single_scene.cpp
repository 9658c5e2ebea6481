// The scene "Tic tac toe Game single Player": the player's crosses against the computer's circles on a
// big board, the two players' cards above it, and the side panel that slides in from the right edge.
#include "party/tictactoe/tictactoe_module.h"
#include "party/tictactoe/tictactoe_single_scene.h"

#include <string>

#include "online/dummy_player.h"
#include "party/tictactoe/tictactoe_art.h"
#include "party/tictactoe/tictactoe_audiomanager.h"
#include "party/tictactoe/tictactoe_controller.h"
#include "party/tictactoe/tictactoe_motion.h"
#include "party/tictactoe/tictactoe_rules.h"
#include "party/tictactoe/tictactoe_scene_parts.h"
#include "party/tictactoe/tictactoe_settings.h"
#include "party/tictactoe/tictactoe_status.h"
#include "platform/audio/audio_source.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"
#include "shell/user_name.h"

namespace zx {

namespace {

using namespace ui;

// The content column is centred in the width the hidden side panel's strip leaves free.
constexpr float kColumnCentre = 498;
using tictactoe::kBoardSide;
using tictactoe::kCellSide;
// Left edge of the board, half its side to the left of the column's centre.
constexpr float kBoardX = kColumnCentre - kBoardSide / 2, kBoardY = 700;
// The panel spans y 200 to 1820; the tab that reopens it is placed from the same two numbers.
constexpr float kPanelTop = 200, kPanelHeight = 1620;
constexpr Color kPanelInk = theme::kTextDark;

// The long-lived services come with the menu; a scene started on its own brings its own.
void ensureServices(App& app) {
  // A service is created when no instance is found, so one that came with the menu is not doubled
  // and keeps its state.
  World& world = app.world();
  if (!PlayerFabManager::instance(app)) world.create("PlayerFabManager")->addComponent<PlayerFabManager>();
  if (!AudioManager::instance(app)) {
    AudioManager* audio = world.create("AudioManager")->addComponent<AudioManager>();
    // A new AudioManager is given its sound list here; one found already keeps the list it has.
    audio->sounds = AudioManager::defaultSounds();
  }
  if (!AnalyticsManager::instance(app)) world.create("AnalyticsManager")->addComponent<AnalyticsManager>();
}

// The handlers hold plain pointers to the controller and the music component, so both must exist
// before this is called and outlive the buttons.
void buildTopBar(GameObject* screen, TicTacToeController* ctl, TicTacToeAudiomanager* music) {
  tictactoe::TitleBar bar = tictactoe::titleBar(screen, [ctl] { ctl->HomeButtonclicked(); });
  Button* replay = onClick(iconButton(screen, "Replay", "glyph_refresh"), [ctl] { ctl->Replay(); });
  place(&replay->gameObject(), {780, 50, 120, 120});

  // Music on and off: two buttons in one place, each showing the other.
  Button* on = onClick(iconButton(screen, "Soundbutton", "glyph_sound_on"), [music] { music->OnclickedSoundbutton(); });
  Button* off = onClick(iconButton(screen, "mutebutton", "glyph_sound_off"), [music] { music->Onclickedmutebutton(); });
  place(&on->gameObject(), {920, 50, 120, 120});
  place(&off->gameObject(), {920, 50, 120, 120});
  // Both buttons lie on the same 120 by 120 square, so just one may be active; the scene starts
  // with the sound-on button showing.
  off->gameObject().setActive(false);
  for (GameObject* o : {&bar.home->gameObject(), &bar.icon->gameObject(), &bar.title->gameObject(),
                        &replay->gameObject(), &on->gameObject(), &off->gameObject()})
    keepToTop(o);
  music->Soundbutton = Ref<GameObject>(&on->gameObject());
  music->mutebutton = Ref<GameObject>(&off->gameObject());
}

// Fills both cards and hands their parts to the status component, which from then on rewrites
// names, pictures and outlines. The cards are 420 wide and lie 15 to either side of the column's
// centre: 63 to 483 and 513 to 933.
void buildPlayers(App& app, GameObject* screen, TicTacToeStatus* status) {
  tictactoe::PlayerCard you =
      tictactoe::playerCard(screen, "CrossesCard", {kColumnCentre - 435, 240, 420, 220}, "mark_x", "Crosses");
  // TicTacToeStatus reads name, picture and tint from the cards once, at its first pass with the
  // references set, so they have to be filled in by then.
  you.name->text = displayName(app);
  status->crossesCard = Ref<Image>(you.card);
  status->crossesAvatar = Ref<Image>(you.avatar);
  status->crossesName = Ref<Text>(you.name);

  tictactoe::PlayerCard cpuCard =
      tictactoe::playerCard(screen, "CirclesCard", {kColumnCentre + 15, 240, 420, 220}, "mark_o", "Circles");
  Image* cpu = cpuCard.card;
  Image* cpuPic = cpuCard.avatar;
  Text* cpuName = cpuCard.name;
  // The opponent's picture and name: the computer, or the dummy opponent of a stand-in online match.
  cpuPic->gameObject().setName("playerIcon");
  cpuPic->sprite = "glyph_robot";
  // The tint belongs to the picture: the status component moves name, sprite and colour together
  // when the computer changes sides.
  cpuPic->color = theme::kPurple;
  cpuName->gameObject().setName("playerName");
  cpuName->text = "Computer";
  SetDummyPlayer* dummy = cpu->gameObject().addComponent<SetDummyPlayer>();
  dummy->playerIcon = Ref<Image>(cpuPic);
  dummy->playerName = Ref<Text>(cpuName);
  status->circlesCard = Ref<Image>(cpu);
  status->circlesAvatar = Ref<Image>(cpuPic);
  status->opponentName = Ref<Text>(cpuName);

  Image* pill = pillShape(screen, "Status", theme::kShade.withAlpha(110));
  // The pill is 680 wide and starts at 498 - 340 = 158, which centres it on the same column as the
  // board.
  place(&pill->gameObject(), {kColumnCentre - 340, 520, 680, 110});
  // Empty for now; TicTacToeStatus::lateUpdate() writes the text afresh in each frame.
  Text* t = label(&pill->gameObject(), "StatusText", "", 50, theme::kTextOnDark, true);
  stretch(&t->gameObject(), 24, 0, 24, 0);
  t->shadowColor = theme::kTextShadow;
  status->label = Ref<Text>(t);
}

// A cell: a transparent button with the mark text, the depth label and the score label, in that order.
Button* cell(GameObject* board, TicTacToeController* ctl, int index) {
  // Alpha 0 hides the face, while the object still gives the button its place and size.
  Image* face = image(board, "buttons[" + std::to_string(index) + "]", Color(255, 255, 255, 0));
  // Cells run row by row: index 5 is column 5 % 3 = 2 and row 5 / 3 = 1.
  place(&face->gameObject(), {(index % 3) * kCellSide, (index / 3) * kCellSide, kCellSide, kCellSide});
  GameObject* o = &face->gameObject();
  Button* b = o->addComponent<Button>();
  b->disabledTint = Color(255, 255, 255, 255);  // an occupied cell looks like any other
  Text* mark = label(o, "Text", "", 120, theme::kTextOnDark, true);
  stretch(&mark->gameObject(), 20, 20, 20, 20);
  Text* depth = label(o, "DepthText", "", 34, theme::kGold, true);
  place(&depth->gameObject(), {10, 16, kCellSide - 20, 54});
  depth->shadowColor = theme::kTextShadow;
  depth->gameObject().setActive(false);
  Text* score = label(o, "ScoreText", "", 34, theme::kTextOnDark, true);
  // Mirrors the depth label: that one starts 16 below the cell's top, and this one ends 70 - 54 =
  // 16 above its bottom.
  place(&score->gameObject(), {10, kCellSide - 70, kCellSide - 20, 54});
  score->shadowColor = theme::kTextShadow;
  score->gameObject().setActive(false);
  // One tap has two handlers: the first passes the button itself, the second the index of its
  // cell.
  b->onClick.subscribe([ctl, b] { ctl->OnButtonClick(b); });
  b->onClick.subscribe([ctl, index] { ctl->SetCrossSprite(index); });
  return b;
}

void buildBoard(GameObject* screen, TicTacToeController* ctl) {
  GameObject* board = tictactoe::boardFrame(screen, {kBoardX, kBoardY, kBoardSide, kBoardSide});
  GameObject* cells = node(board, "Cells");
  // buttons is appended to while the picture arrays are written by index, so it has to be empty
  // here for buttons[i] to be cell i.
  for (int i = 0; i < ttt::kCells; ++i) ctl->buttons.push_back(Ref<Button>(cell(cells, ctl, i)));

  GameObject* marks = node(board, "Marks");
  for (int i = 0; i < ttt::kCells; ++i) {
    // A cell gets both a cross and a circle picture, stored under the cell's index, so a move has
    // to switch on a picture and not create one.
    for (bool cross : {true, false}) {
      std::string name = std::string(cross ? "X_Pictures[" : "O_Pictures[") + std::to_string(i) + "]";
      Image* p = tictactoe::markPicture(marks, name, cross ? "mark_x" : "mark_o", i);
      (cross ? ctl->X_Pictures : ctl->O_Pictures)[size_t(i)] = Ref<Image>(p);
    }
  }
  GameObject* lines = node(board, "Lines");
  // Eight lines: three rows, three columns and two diagonals, once for crosses and once for
  // circles. k has to mean the same line in winLine() and in the controller's arrays.
  for (int k = 0; k < 8; ++k) {
    ctl->X_WinLines[size_t(k)] =
        Ref<Image>(tictactoe::winLine(lines, "X_WinLines[" + std::to_string(k) + "]", kCrossWinLinePicture, k));
    ctl->O_WinLines[size_t(k)] =
        Ref<Image>(tictactoe::winLine(lines, "O_WinLines[" + std::to_string(k) + "]", kCircleWinLinePicture, k));
  }

  Text* hint = label(screen, "Hint", "Three in a row wins!", 40, Color(255, 255, 255, 200), true);
  place(&hint->gameObject(), {kBoardX, kBoardY + kBoardSide + 70, kBoardSide, 70});
}

// A row of the side panel: a caption on the left and a switch on the right.
Toggle* switchRow(GameObject* parent, const std::string& name, const std::string& caption, float y, bool on) {
  Text* t = label(parent, "Label", caption, 42, kPanelInk, true);
  place(&t->gameObject(), {100, y, 520, 100});
  t->halign = HAlign::Left;
  // The starting value is set before the caller subscribes, so building the panel does not run the
  // settings handlers.
  Toggle* tg = toggle(parent, name, on);
  // The row is 100 high and the switch 76, so an offset of (100 - 76) / 2 = 12 centres it.
  place(&tg->gameObject(), {640, y + 12, 150, 76});
  // The knobs span the track's height; give them the same width so they show as round knobs.
  for (const char* knob : {"On/Knob", "Off"})
    if (GameObject* k = tg->gameObject().find(knob)) k->transform().rect.sizeDelta.x = 76 - 16;
  return tg;
}

Text* sectionTitle(GameObject* parent, const std::string& text, float y) {
  Text* t = label(parent, "Section", text, theme::kSmallSize, theme::kTextMuted, true);
  place(&t->gameObject(), {100, y, 690, 56});
  t->halign = HAlign::Left;
  return t;
}

// Builds the panel in its open state and stores in settings the widgets that change later. The
// switches and the slider take their starting values from the controller, which must therefore
// hold its settings already.
void buildSidePanel(GameObject* screen, TicTacToeController* ctl, TicTacToeSettings* settings) {
  Image* panel = card(screen, "settingsPanel", theme::kCard, theme::kCardRadius);
  GameObject* p = &panel->gameObject();
  auto& l = p->transform().rect;
  // Anchor and pivot both have x = 1, so when setPanelScale() changes the width the right edge
  // stays put and the left edge moves.
  l.anchorMin = l.anchorMax = {1, 0};
  l.pivot = {1, 0};
  l.anchoredPosition = {0, kPanelTop};
  l.sizeDelta = {settings->panelWidth, kPanelHeight};
  // The mask cuts the content to the current width; the content stays 820 wide and would otherwise
  // reach past the narrowed panel.
  p->addComponent<RectMask>();
  settings->settingsPanel = Ref<GameObject>(p);

  // The content keeps its width and slides with the panel's left edge.
  GameObject* c = node(p, "Content");
  pinToSide(c, 0, 0, settings->panelWidth);

  // A soft rail along the left edge: all that shows of the panel while it is tucked away.
  Image* edge = pillShape(c, "Edge", theme::kCardTint);
  // The rail ends at 22 + 38 = 60, inside the strip of 820 * 0.1 = 82, while the other widgets
  // start at 100 or further right and are cut off.
  place(&edge->gameObject(), {22, 40, 38, kPanelHeight - 80});

  Text* title = label(c, "Title", "Game Settings", theme::kHeadingSize, kPanelInk, true);
  place(&title->gameObject(), {100, 40, 560, 100});
  title->halign = HAlign::Left;
  Button* hide = onClick(iconButton(c, "hideButton", "glyph_close", theme::kGrey), [settings] { settings->OnHideClicked(); });
  place(&hide->gameObject(), {690, 40, 100, 100});
  settings->hideButton = Ref<Button>(hide);

  // Empty until OnGameOver() writes the result; the end of the blink empties it again.
  Text* over = label(c, "gameOverText", "", 60, theme::kPink, true);
  place(&over->gameObject(), {100, 140, 690, 96});
  settings->gameOverText = Ref<Text>(over);

  // The win counters of the two sides.
  sectionTitle(c, "SCORE", 236);
  for (bool cross : {true, false}) {
    Image* box = decor(c, cross ? "CrossWins" : "CircleWins", theme::kCardTint);
    box->cornerRadius = 36;
    // The boxes take 100 to 430 and 460 to 790, the same outer edges as the rows below.
    place(&box->gameObject(), {cross ? 100.0f : 460.0f, 290, 330, 150});
    Image* m = picture(&box->gameObject(), "Mark", cross ? "mark_x" : "mark_o");
    place(&m->gameObject(), {22, 25, 100, 100});
    // The same wording as OnGameOver() writes, for scores that start at 0.
    Text* wins = label(&box->gameObject(), cross ? "p1WinsText" : "p2WinsText", "wins 0", 46, kPanelInk, true);
    place(&wins->gameObject(), {132, 25, 180, 100});
    (cross ? settings->p1WinsText : settings->p2WinsText) = Ref<Text>(wins);
  }

  sectionTitle(c, "COMPUTER PLAYS", 480);
  // Player 1 is the crosses side and player 2 the circles side throughout the panel.
  Toggle* p1 = switchRow(c, "p1AiToggle", "Crosses (X)", 540, ctl->p1Ai);
  p1->onValueChanged.subscribe([settings](bool on) { settings->OnP1AiToggled(on); });
  settings->p1AiToggle = Ref<Toggle>(p1);
  Toggle* p2 = switchRow(c, "p2AiToggle", "Circles (O)", 650, ctl->p2Ai);
  p2->onValueChanged.subscribe([settings](bool on) { settings->OnP2AiToggled(on); });
  settings->p2AiToggle = Ref<Toggle>(p2);

  // The search settings hang on one node, so switching it off hides them together. Positions in it
  // count from its top: the speed caption at y 290 is at 790 + 290 = 1080 in the panel.
  GameObject* ai = node(c, "settingsAiPanel");
  place(ai, {0, 790, settings->panelWidth, 600});
  settings->settingsAiPanel = Ref<GameObject>(ai);
  sectionTitle(ai, "COMPUTER'S BRAIN", 0);
  switchRow(ai, "OnShortcutsToggled", "Opening shortcuts", 60, ctl->useShortcuts)
      ->onValueChanged.subscribe([settings](bool on) { settings->OnShortcutsToggled(on); });
  switchRow(ai, "OnVisualizeToggled", "Show the search", 170, ctl->visualizeAI)
      ->onValueChanged.subscribe([settings](bool on) { settings->OnVisualizeToggled(on); });
  // The same formatter as in OnSpeedChanged(), so the caption keeps its form at the first drag.
  Text* speed = label(ai, "speedSliderText", TicTacToeSettings::stepDurationText(ctl->algorithmStepDuration), 40,
                      kPanelInk, true);
  place(&speed->gameObject(), {100, 290, 690, 60});
  speed->halign = HAlign::Left;
  settings->speedSliderText = Ref<Text>(speed);
  // The range is 0 to 2 seconds for a step of the search.
  Slider* slider = ui::slider(ai, "speedSlider", 0, 2, ctl->algorithmStepDuration, false);
  slider->gameObject().getComponent<Image>()->color = theme::kCardTint;
  place(&slider->gameObject(), {110, 365, 670, 56});
  slider->onValueChanged.subscribe([settings](float v) { settings->OnSpeedChanged(v); });
  settings->speedSlider = Ref<Slider>(slider);
  // OnVisualizeToggled() runs on a change of the switch, so the starting state of the caption and
  // the slider is set here by the same rule.
  speed->gameObject().setActive(ctl->visualizeAI);
  slider->gameObject().setActive(ctl->visualizeAI);
  Button* demo = onClick(button(ai, "SetDepthTestExample", "Depth demo", ButtonStyle::purple(), "glyph_info"),
                         [ctl] { ctl->SetDepthTestExample(); });
  place(&demo->gameObject(), {100, 460, 690, 120});
  // The same rule as in OnP1AiToggled() and OnP2AiToggled(), applied once for the starting state.
  ai->setActive(ctl->p1Ai || ctl->p2Ai);

  // The start button blinks by its tint, so its face is a light pill that the tint colours.
  Button* startB = onClick(button(c, "startButton", "Start", {Color(255, 255, 255), Color(205, 230, 210)}, "glyph_play"),
                           [settings] { settings->OnStartClicked(); });
  place(&startB->gameObject(), {100, 1450, 690, 140});
  // A tint of its own for the time a game runs: blink() writes normalTint and leaves this one
  // alone.
  startB->disabledTint = Color(120, 150, 130, 210);
  settings->startButton = Ref<Button>(startB);

  // The tab that brings the panel back, on the strip the hidden panel leaves at the edge.
  Button* showB = onClick(iconButton(screen, "showButton", "glyph_settings", tictactoe::kAccent),
                          [settings] { settings->OnShowClicked(); });
  // With a width of 820 this gives x = 1080 - 82 + 2 = 1000 and y = 200 + 810 - 40 = 970. The 0.1
  // has to match kHiddenScale in the settings. The button hangs on the screen and not on the
  // panel, so the panel's mask and changing width do not touch it.
  place(&showB->gameObject(), {1080 - settings->panelWidth * 0.1f + 2, kPanelTop + kPanelHeight * 0.5f - 40, 78, 78});
  // Inactive because the panel starts open; hidePanel() turns it on once the strip is reached.
  showB->gameObject().setActive(false);
  settings->showButton = Ref<Button>(showB);
}

}  // namespace

// Creates the components first and the widgets after, because the build functions take pointers to
// the components, subscribe handlers that call them and fill in their references.
// TicTacToeSettings::start() skips references that are null, so the wiring has to be done before
// it runs.
void buildTicTacToeSingleScene(App& app) {
  World& world = app.world();
  ensureServices(app);
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();

  GameObject* root = canvas(world, "canvasRaycaster", 0);
  // The group sits on the root above the widgets, so the controller holds one handle for the whole
  // screen.
  CanvasGroup* raycaster = root->addComponent<CanvasGroup>();
  GameObject* screen = node(root, "canvasRect");
  screen->addComponent<SafeArea>();

  GameObject* controllerObj = world.create("TicTacToeController");
  TicTacToeController* ctl = controllerObj->addComponent<TicTacToeController>();
  ctl->canvasRaycaster = Ref<CanvasGroup>(raycaster);

  GameObject* musicObj = world.create("TicTacToeAudiomanager");
  TicTacToeAudiomanager* music = musicObj->addComponent<TicTacToeAudiomanager>();
  AudioSource* tune = world.create("Backgroundmusic", musicObj)->addComponent<AudioSource>();
  tune->volume = 0.4f;
  tune->loop = true;
  music->Backgroundmusic = Ref<AudioSource>(tune);

  GameObject* settingsObj = world.create("TicTacToeSettings");
  TicTacToeSettings* settings = settingsObj->addComponent<TicTacToeSettings>();
  settings->ticTacToeController = Ref<TicTacToeController>(ctl);
  settings->canvasRect = Ref<GameObject>(screen);
  settings->AudioSource = Ref<AudioSource>(settingsObj->addComponent<AudioSource>());
  // Indexed by the result + 1 in OnGameOver(), so another order would play the wrong clip.
  settings->Audioclip = {"RPSDraw", "Victory", "GameOver"};

  TicTacToeStatus* status = world.create("TicTacToeStatus")->addComponent<TicTacToeStatus>();
  // The status component gets the controller here, and its label, cards and names in
  // buildPlayers().
  status->controller = Ref<TicTacToeController>(ctl);

  buildTopBar(screen, ctl, music);
  buildPlayers(app, screen, status);
  buildBoard(screen, ctl);
  buildSidePanel(screen, ctl, settings);
}


}  // namespace zx
