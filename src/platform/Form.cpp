/*
 * Keeps a window's controls and menu items in lists, identified by name and index, and finds them
 * by walking those lists. The public look-ups note a name this form never created in a
 * process-wide list, while creation and removal search without noting anything. ctl and menu
 * replace a missing entry with a scratch object, so callers can write to the result unchecked.
 * Scroll bar changes and mouse events run the handler registered under the control's name before
 * returning.
 */
#include "platform/Form.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plat {

// A window of 800 x 553 pixels gives 12000 x 8295 twips, so both factors are 1.
void Surface::measure(int widthPx, int heightPx) {
  LargeurEcranTwips = static_cast<int64_t>(std::llround(widthPx * kTwipsPerPixel));
  HauteurEcranTwips = static_cast<int64_t>(std::llround(heightPx * kTwipsPerPixel));
  FacteurLargeur = static_cast<float>(LargeurEcranTwips) / kLogicalWidth;
  FacteurEchelle = static_cast<float>(HauteurEcranTwips) / kLogicalHeight;
}

std::string withoutAccessKeys(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // A "&" that ends the caption has nothing after it to mark and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&": the second one is shown
    out += caption[i];
  }
  return out;
}

namespace {
std::vector<std::string>& inconnus() {
  static std::vector<std::string> noms;
  return noms;
}
}  // namespace

const std::vector<std::string>& Form::unknownNames() { return inconnus(); }

void Form::lookedUpUnknown(const std::string& name) const {
  // Names stay in names_ after an unload, so a missing index of a known name is not noted. An
  // unknown name is added again at each miss.
  if (names_.count(name) == 0) inconnus().push_back(name);
}

Control* Form::chercher(const std::string& name, int index) {
  for (auto& c : controls_)
    if (c.index == index && c.name == name) return &c;
  return nullptr;
}

MenuItem* Form::chercherMenu(const std::string& name, int index) {
  for (auto& m : menus_)
    if (m.index == index && m.name == name) return &m;
  return nullptr;
}

Control& Form::add(std::string name, Kind kind, int index, std::string parent) {
  names_.insert(name);
  // A control that already exists comes back unchanged; the kind and parent given are ignored.
  if (Control* c = chercher(name, index)) return *c;
  Control c;
  c.name = std::move(name);
  c.kind = kind;
  c.index = index;
  c.parent = std::move(parent);
  controls_.push_back(std::move(c));
  return controls_.back();
}

Control& Form::load(const std::string& name, int index) {
  names_.insert(name);
  if (Control* c = chercher(name, index)) return *c;
  const Control* base = chercher(name, 0);
  // The copy takes everything from member 0, including its items and drawing. Without a member 0,
  // the new one starts from the defaults.
  Control c = base ? *base : Control{};
  c.name = name;
  c.index = index;
  c.visible = false;
  controls_.push_back(std::move(c));
  return controls_.back();
}

void Form::unload(const std::string& name, int index) {
  if (index == 0) return;  // member 0 belongs to the form
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [&](const Control& c) { return c.name == name && c.index == index; });
  if (it != controls_.end()) controls_.erase(it);
}

Control* Form::find(const std::string& name, int index) {
  // The cast only removes the const added on this line, so both overloads share one search.
  return const_cast<Control*>(static_cast<const Form*>(this)->find(name, index));
}

const Control* Form::find(const std::string& name, int index) const {
  for (const auto& c : controls_)
    if (c.index == index && c.name == name) return &c;
  lookedUpUnknown(name);
  return nullptr;
}

Control& Form::ctl(const std::string& name, int index) {
  if (Control* c = find(name, index)) return *c;
  // Reset at each miss, so nothing written after an earlier miss shows up here. All misses share
  // this one object, so a reference kept from before sees the reset too.
  scratch_ = Control{};
  return scratch_;
}

MenuItem& Form::addMenu(std::string name, std::string parent, std::string caption, int index) {
  names_.insert(name);
  if (MenuItem* m = chercherMenu(name, index)) return *m;
  // A further member of a menu array comes right after the last member
  // there is, as a loaded menu item does: in the same menu, at its place.
  auto place = menus_.end();
  // The last match decides. With File, Recent(0), Recent(1), Quit, adding Recent(2) leaves place
  // on Quit, and the insertion goes before it. A new name leaves place at the end.
  for (auto it = menus_.begin(); it != menus_.end(); ++it)
    if (it->name == name) place = std::next(it);
  MenuItem m;
  m.name = std::move(name);
  m.parent = std::move(parent);
  m.caption = std::move(caption);
  m.index = index;
  // Tests m.caption because the parameter has already been moved from.
  m.separator = m.caption == "-";
  return *menus_.insert(place, std::move(m));
}

MenuItem* Form::findMenu(const std::string& name, int index) {
  for (auto& m : menus_)
    if (m.index == index && m.name == name) return &m;
  lookedUpUnknown(name);
  return nullptr;
}

MenuItem& Form::menu(const std::string& name, int index) {
  if (MenuItem* m = findMenu(name, index)) return *m;
  scratchMenu_ = MenuItem{};
  return scratchMenu_;
}

void Form::unloadMenu(const std::string& name, int index) {
  if (index == 0) return;
  auto it = std::find_if(menus_.begin(), menus_.end(),
                         [&](const MenuItem& m) { return m.name == name && m.index == index; });
  if (it != menus_.end()) menus_.erase(it);
}

// Events of scroll bars and picture boxes
void Form::setScrollValue(const std::string& name, int value, int index) {
  Control* c = find(name, index);
  if (!c) return;
  // The range may run backwards, while std::clamp needs its lower bound first: with scrollMin 100
  // and scrollMax 0, a value of 120 becomes 100.
  const int lo = std::min(c->scrollMin, c->scrollMax), hi = std::max(c->scrollMin, c->scrollMax);
  value = std::clamp(value, lo, hi);
  // A handler that sets the same value again stops here instead of raising the event without end.
  if (value == c->scrollValue) return;
  // Stored before the event, so the handler reads the new value from the control.
  c->scrollValue = value;
  raiseChange(name, index);
}

void Form::raiseChange(const std::string& name, int index) {
  // A copy: the handler may replace itself.
  auto it = changeEvents.find(name);
  // An entry can hold an empty function, and calling one would throw.
  if (it == changeEvents.end() || !it->second) return;
  auto handler = it->second;
  handler(index);
}

void Form::raiseMouse(std::map<std::string, std::function<void(int, const MouseEvent&)>>& events,
                      const std::string& name, int index, const MouseEvent& m) {
  auto it = events.find(name);
  if (it == events.end() || !it->second) return;
  // Copied as in raiseChange: assigning to the map entry during the call would otherwise destroy
  // the function that is running.
  auto handler = it->second;
  handler(index, m);
}

}  // namespace plat
