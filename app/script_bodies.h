#pragma once
// The handlers of the command table's rows for bodies and random draws (app/script_commands.cpp):
// `contact`, `random`, `expect body`, `expect copies`.

#include "app/script_context.h"
#include "app/script_text.h"

namespace homerig {

void contact_bodies(ScriptContext& s, const CommandLine& c);
void script_random(ScriptContext& s, const CommandLine& c);
void expect_body(ScriptContext& s, const CommandLine& c);
void expect_copies(ScriptContext& s, const CommandLine& c);

// Fails the script when a scripted random value did not fit the draw that took it. The runner
// calls it after every command, since draws happen inside frames and steps.
void check_random_draws(ScriptContext& s);

}  // namespace homerig
