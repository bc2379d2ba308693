/*
 * Lets a script make bodies touch, fix the coming random draws and check live bodies against
 * numbers. The commands that change something go to the runtime or the random source, while the
 * expectations read the open screen's bodies through bodies_of and so fail when no screen is open.
 */
#include "app/script_bodies.h"

#include <sstream>

namespace homerig {

namespace {

// `expect body` compares positions, velocities and angles of a simulation, never bit for bit.
constexpr double kBodySlack = 0.01;

LiveBodies& bodies_of(ScriptContext& s) {
  LiveScreen* screen = s.session().runtime().screen();
  if (!screen) fail_script("no screen is open");
  return screen->bodies();
}

// Six significant digits keep the messages short: 0.30000000000000004 is written as 0.3.
std::string number(double v) {
  std::ostringstream os;
  os.precision(6);
  os << v;
  return os.str();
}

}  // namespace

void contact_bodies(ScriptContext& s, const CommandLine& c) {
  if (auto e = s.session().runtime().contact(c.words[1], c.words[2])) fail_script(*e);
  s.present();
}

void script_random(ScriptContext& s, const CommandLine& c) {
  std::vector<double> values;
  for (std::size_t k = 1; k < c.words.size(); ++k) values.push_back(parse_number(c.words[k], "V"));
  s.platform().rng.script(values);
}

void expect_body(ScriptContext& s, const CommandLine& c) {
  const std::vector<std::string>& w = c.words;
  // The line is `expect body ID QUANTITY` and one or two numbers, so six words at most.
  if (w.size() > 6) fail_script("needs VALUE or LOW HIGH after " + w[3]);
  ScreenObject& o = s.object(w[2]);
  const auto state = bodies_of(s).state(&o);
  if (!state) fail_script("\"" + w[2] + "\" is not a live body");
  double got = 0;
  if (w[3] == "x")
    got = state->position.x;
  else if (w[3] == "y")
    got = state->position.y;
  else if (w[3] == "vx")
    got = state->velocity.x;
  else if (w[3] == "vy")
    got = state->velocity.y;
  else if (w[3] == "angle")
    got = state->angle;
  else
    fail_script("the quantity must be x, y, vx, vy or angle, not \"" + w[3] + "\"");
  // A single VALUE is a range with equal ends: 2 accepts about 1.99 to 2.01, and `1 3` about 0.99
  // to 3.01.
  const double low = parse_number(w[4], w.size() == 6 ? "LOW" : "VALUE");
  const double high = w.size() == 6 ? parse_number(w[5], "HIGH") : low;
  if (got < low - kBodySlack || got > high + kBodySlack) fail_script("found " + number(got));
}

void expect_copies(ScriptContext& s, const CommandLine& c) {
  const int want = parse_int32(c.words[3], "N");
  const auto live = bodies_of(s).copies_of(c.words[2]);
  // No value means there is no such template, which is told apart from a template with 0 copies.
  if (!live) fail_script("no template \"" + c.words[2] + "\" on the open screen");
  if (*live != want) fail_script("found " + std::to_string(*live) + " live copies");
}

// A draw that did not fit leaves its failure in the random source; this fetches it and fails the
// script.
void check_random_draws(ScriptContext& s) {
  if (auto failure = s.platform().rng.take_failure()) fail_script(*failure);
}

}  // namespace homerig
