/*
 * Turns one JSON command line into calls on a running app and packs the outcome into one JSON
 * answer line. `handle` parses the line, makes the app current and passes the object to
 * `Impl::run`, which picks the action by its `cmd` field. Pointer and key commands put input in a
 * queue and then run a frame, because queued input has no effect until a frame reads it. Errors
 * travel as exceptions up to `handle`, which turns them into an answer with `ok` false.
 */
#include "platform/automation/automation.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace zx {

using nlohmann::json;

namespace {

// A command that can't be carried out as sent. `handle` passes its text on unchanged, while other
// exceptions get the prefix "command failed: ".
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const json& field(const json& cmd, const char* name) {
  auto it = cmd.find(name);
  if (it == cmd.end()) throw CommandError(std::string("missing field: ") + name);
  return *it;
}

std::string stringField(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  if (!v.is_string()) throw CommandError(std::string("field ") + name + " must be a string");
  return v.get<std::string>();
}

double numberField(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  if (!v.is_number()) throw CommandError(std::string("field ") + name + " must be a number");
  double d = v.get<double>();
  // NaN would slip through the callers' range checks, since both `<` and `>` are false for it.
  if (!std::isfinite(d)) throw CommandError(std::string("field ") + name + " must be finite");
  return d;
}

std::string hexColor(Color c) {
  char buf[16];
  // Two hex digits per channel, alpha last: 255, 0, 128, 255 gives #ff0080ff.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return buf;
}

// Each line carries its sequence number, so a client can tell how far it has read and ask from
// there next time. With no lines the answer is an empty array, not null.
json linesSince(const SequencedLog& log, uint64_t since) {
  json lines = json::array();
  for (auto& l : log.since(since)) lines.push_back({{"seq", l.seq}, {"text", l.text}});
  return lines;
}

// The object a command names: the first active one so named; for reading commands also an inactive one.
GameObject* target(App& app, const std::string& name, bool allowInactive) {
  if (GameObject* o = app.world().findActive(name)) return o;
  if (allowInactive) {
    // Reached only when no active object has the name, so an active object wins over an inactive
    // namesake.
    auto all = app.world().findAll(name);
    if (!all.empty()) return all.front();
  }
  throw CommandError((allowInactive ? "no object named " : "no active object named ") + name);
}

// The pointer a raw pointer command moves: `pointer` (0, the primary one, when absent), for several
// fingers at once.
int pointerId(const json& cmd) {
  if (!cmd.contains("pointer")) return 0;
  double id = numberField(cmd, "pointer");
  // The floor test refuses fractions: 1.5 has floor 1 and is rejected, where the cast below would
  // quietly make it finger 1.
  if (id < 0 || id > 9 || id != std::floor(id)) throw CommandError("pointer must be a whole number from 0 to 9");
  return int(id);
}

}  // namespace

// Holds the app by reference, so the app must outlive the Automation object.
struct Automation::Impl {
  App& app;
  bool quit = false;
  // Made by the first screenshot that needs it and kept for later ones while the screen size stays
  // the same.
  std::unique_ptr<Renderer> offscreen;

  explicit Impl(App& a) : app(a) {}

  Vec2 toScreen(Vec2 ref) const { return app.ui().mapping().toScreen(ref); }

  json run(const json& cmd) {
    // An array or a bare number is valid JSON too, so the shape is checked before fields are
    // looked up.
    if (!cmd.is_object()) throw CommandError("a command is a JSON object");
    std::string name = stringField(cmd, "cmd");
    if (name == "scene") return {{"scene", app.scenes().activeScene()}};
    if (name == "advance") {
      double seconds = numberField(cmd, "seconds");
      // The limit is seven days; at 1/60 s per frame that is 36,288,000 frames, which still fits
      // an int.
      if (seconds < 0 || seconds > 86400 * 7) throw CommandError("seconds must be between 0 and 604800");
      int frames = app.advance(seconds);
      return {{"time", app.time().unscaledTime()}, {"frames", frames}};
    }
    if (name == "frames") {
      double count = numberField(cmd, "count");
      if (count < 0 || count > 10'000'000 || count != std::floor(count))
        throw CommandError("count must be a whole number from 0 to 10000000");
      app.runFrames(int(count));
      return {{"time", app.time().unscaledTime()}, {"frames", int(count)}};
    }
    if (name == "tap") return tap(stringField(cmd, "target"));
    if (name == "press" || name == "move" || name == "release") {
      // x and y are in the UI's reference coordinates; `toScreen` maps them to the screen position
      // the input queue takes.
      Vec2 ref{float(numberField(cmd, "x")), float(numberField(cmd, "y"))};
      PointerAction a = name == "press" ? PointerAction::Down : name == "move" ? PointerAction::Move : PointerAction::Up;
      app.input().queuePointer(a, toScreen(ref), pointerId(cmd));
      // Each pointer command gets a frame of its own, so a drag is sent as a press, some moves and
      // a release, and the UI sees them one by one.
      app.runFrames(1);
      return json::object();
    }
    if (name == "key") return key(stringField(cmd, "key"), cmd.contains("action") ? stringField(cmd, "action") : "tap");
    if (name == "type") return type(stringField(cmd, "target"), stringField(cmd, "text"));
    if (name == "get") return describe(*target(app, stringField(cmd, "target"), true));
    // Unlike `get`, finding nothing is no error here: the answer holds an empty array.
    if (name == "find") {
      json objects = json::array();
      for (GameObject* o : app.world().findAll(stringField(cmd, "name")))
        objects.push_back({{"path", o->path()}, {"active", o->activeInHierarchy()}});
      return {{"objects", objects}};
    }
    if (name == "pref") return pref(stringField(cmd, "key"));
    if (name == "setpref") return setpref(cmd);
    if (name == "log" || name == "sounds" || name == "events") {
      uint64_t since = 0;
      if (cmd.contains("since")) {
        double s = numberField(cmd, "since");
        if (s < 0) throw CommandError("since must be 0 or more");
        // The cast drops a fraction, so 2.7 reads as 2.
        since = uint64_t(s);
      }
      const SequencedLog& log = name == "log" ? app.debugLog() : name == "sounds" ? app.soundLog() : app.eventLog();
      return {{"lines", linesSince(log, since)}};
    }
    if (name == "screenshot") return screenshot(stringField(cmd, "path"));
    if (name == "quit") {
      quit = true;
      app.quit();
      return json::object();
    }
    throw CommandError("unknown command: " + name);
  }

  // Presses and releases at the centre of the named object's rectangle, with one frame for each.
  // The press goes through normal hit testing, so an object covering the target takes it; the
  // answer names what was hit, and a test should compare that with its target.
  json tap(const std::string& name) {
    GameObject* o = target(app, name, false);
    Vec2 centre = ui::rectOf(*o).center();
    Vec2 screen = toScreen(centre);
    app.input().queuePointer(PointerAction::Down, screen);
    app.runFrames(1);
    GameObject* hit = app.ui().lastPressTarget();
    // Prefers the control at that point to the raw hit, which may be just a part of it such as a
    // label. When the press hit nothing, no control is looked up and `hit` is null.
    GameObject* control = hit ? app.ui().controlAt(centre) : nullptr;
    GameObject* took = control ? control : hit;
    // Name and path are read before the release, because the handlers it triggers may destroy the
    // object or load another scene.
    json answer = {{"hit", took ? json(took->name()) : json(nullptr)}};
    if (took) answer["hitPath"] = took->path();
    app.input().queuePointer(PointerAction::Up, screen);
    app.runFrames(1);
    return answer;
  }

  // A tap passes through both branches below, so the key is down for one whole frame before it
  // goes up. Both arguments are checked first, so a bad command runs no frame.
  json key(const std::string& keyText, const std::string& action) {
    Key k = keyFromName(keyText);
    if (k == Key::Unknown) throw CommandError("unknown key: " + keyText);
    if (action != "down" && action != "up" && action != "tap") throw CommandError("action must be down, up or tap");
    if (action == "down" || action == "tap") {
      app.input().queueKey(k, true);
      app.runFrames(1);
    }
    if (action == "up" || action == "tap") {
      app.input().queueKey(k, false);
      app.runFrames(1);
    }
    return json::object();
  }

  json type(const std::string& name, const std::string& text) {
    GameObject* o = target(app, name, false);
    auto* field = o->getComponent<ui::InputField>();
    if (!field) throw CommandError(name + " is not an input field");
    field->setTextAsTyped(text);
    // Reads the text back from the field instead of echoing the request. No frame is run here.
    return {{"text", field->text}};
  }

  json describe(GameObject& o) {
    json out = {{"name", o.name()}, {"path", o.path()}, {"active", o.activeInHierarchy()}};
    ui::Text* label = o.getComponent<ui::Text>();
    // A button usually keeps its caption in a child, so without a Text of its own the object
    // reports one found below it.
    if (!label) label = o.getComponentInChildren<ui::Text>(true);
    // The input field's own text wins over a label, which may be a different string.
    if (auto* field = o.getComponent<ui::InputField>())
      out["text"] = field->text;
    else if (label)
      out["text"] = label->text;
    if (auto* s = o.getComponent<ui::Selectable>()) out["interactable"] = s->isInteractable();
    // An Image decides the colour when the object has both. The colour of a child's label is not
    // reported, only that of a Text on the object itself.
    if (auto* img = o.getComponent<ui::Image>()) {
      out["sprite"] = img->sprite.empty() ? json(nullptr) : json(img->sprite);
      out["color"] = hexColor(img->color);
      out["fill"] = img->fill.amount;
    } else if (auto* t = o.getComponent<ui::Text>()) {
      out["color"] = hexColor(t->color);
    }
    return out;
  }

  json pref(const std::string& key) {
    Prefs& p = app.prefs();
    PrefType t = p.typeOf(key);
    // Stays null when the type is none of the three below, so the client can tell that from a
    // stored 0 or empty string.
    json value = nullptr;
    if (t == PrefType::Int) value = p.getInt(key);
    else if (t == PrefType::Float) value = p.getFloat(key);
    else if (t == PrefType::String) value = p.getString(key);
    return {{"type", prefTypeName(t)}, {"value", value}};
  }

  json setpref(const json& cmd) {
    std::string key = stringField(cmd, "key");
    std::string t = stringField(cmd, "type");
    // Required for every type, `none` included, although deleting a key doesn't use it.
    const json& v = field(cmd, "value");
    Prefs& p = app.prefs();
    bool saved = false;
    if (t == "int") {
      // Tests how the number is written, not its value: 3 passes, but 3.0 is a float to the parser
      // and is refused.
      if (!v.is_number_integer()) throw CommandError("value must be a whole number for type int");
      auto n = v.get<int64_t>();
      // Refuses 2147483648, for example, which the narrowing cast below would change.
      if (n < INT32_MIN || n > INT32_MAX) throw CommandError("value is out of the 32-bit range");
      saved = p.setInt(key, int32_t(n));
    } else if (t == "float") {
      if (!v.is_number()) throw CommandError("value must be a number for type float");
      saved = p.setFloat(key, v.get<float>());
    } else if (t == "string") {
      if (!v.is_string()) throw CommandError("value must be a string for type string");
      saved = p.setString(key, v.get<std::string>());
    } else if (t == "none") {
      saved = p.deleteKey(key);
    } else {
      throw CommandError("type must be int, float, string or none");
    }
    // The app holds the change either way; the answer says whether it is safe on the disk.
    if (!saved)
      throw CommandError("the change is held in memory but did not reach the disk: " + p.saveProblem() +
                         " (it is written once the disk takes it)");
    return json::object();
  }

  json screenshot(const std::string& path) {
    // A C path ends at the first NUL: the file written would not be the one asked for.
    if (path.find('\0') != std::string::npos) throw CommandError("path must not contain a NUL byte");
    Renderer* r = app.renderer();
    // The app's own renderer serves only if its size matches the screen; otherwise the picture
    // would have the wrong dimensions.
    bool own = !r || r->width() != app.screenWidth() || r->height() != app.screenHeight();
    if (own) {
      if (!offscreen || offscreen->width() != app.screenWidth() || offscreen->height() != app.screenHeight())
        offscreen = makeOffscreenRenderer(app.screenWidth(), app.screenHeight());
      if (!offscreen) throw CommandError("no renderer is available for screenshots");
      r = offscreen.get();
    }
    r->setKeepLastFrame(true);  // a window reads its frame back only when asked to
    // Draws the present state without running a frame, so a screenshot moves no game time.
    app.ui().draw(*r);
    std::string error;
    bool saved = r->savePng(path, &error);
    // Switched off before the result is checked, so a failed save doesn't leave frame read-back
    // on.
    r->setKeepLastFrame(false);
    if (!saved) throw CommandError("screenshot failed: " + error);
    return {{"path", path}, {"width", r->width()}, {"height", r->height()}};
  }
};

Automation::Automation(App& app) : impl_(std::make_unique<Impl>(app)) {}
// Defined here because unique_ptr can delete Impl only where its type is complete.
Automation::~Automation() = default;

bool Automation::finished() const { return impl_->quit || impl_->app.quitRequested(); }

// The steps are parse, make the app current, run, then merge the result's fields after `ok`.
std::string Automation::handle(const std::string& line) {
  json answer;
  try {
    if (line.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
      throw CommandError("empty command line: send one JSON object per line");
    json cmd;
    try {
      cmd = json::parse(line);
    } catch (const json::parse_error& e) {
      // Rethrown as a CommandError so that the client reads "malformed command" and not the
      // general failure prefix.
      throw CommandError(std::string("malformed command: ") + e.what());
    }
    // Commands run between frames, when no app need be current; the scope lets game code they call
    // find this one, and ends on exceptions too.
    CurrentAppScope scope(impl_->app);
    json result = impl_->run(cmd);
    answer = json{{"ok", true}};
    for (auto& [k, v] : result.items()) answer[k] = v;
  } catch (const CommandError& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
  }
  // An indent of -1 keeps the answer on one line, as the protocol needs. Invalid UTF-8, say from
  // an object's name, is replaced; the default handler would throw, and this call is outside the
  // try.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace zx
