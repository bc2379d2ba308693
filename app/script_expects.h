#pragma once
// The handlers of the `expect` rows of the command table (app/script_commands.cpp). Each fails the
// script, saying what it found, when its expectation does not hold.

#include "app/script_context.h"
#include "app/script_text.h"

namespace homerig {

void expect_store(ScriptContext& s, const CommandLine& c);
void expect_text(ScriptContext& s, const CommandLine& c);
void expect_read(ScriptContext& s, const CommandLine& c);
void expect_translated(ScriptContext& s, const CommandLine& c);
void expect_shown(ScriptContext& s, const CommandLine& c);
void expect_hidden(ScriptContext& s, const CommandLine& c);
void expect_enabled(ScriptContext& s, const CommandLine& c);
void expect_disabled(ScriptContext& s, const CommandLine& c);
void expect_screen(ScriptContext& s, const CommandLine& c);
void expect_sent(ScriptContext& s, const CommandLine& c);
void expect_played(ScriptContext& s, const CommandLine& c);
void expect_log(ScriptContext& s, const CommandLine& c);
void expect_sound(ScriptContext& s, const CommandLine& c);
void expect_opened(ScriptContext& s, const CommandLine& c);
void expect_animator(ScriptContext& s, const CommandLine& c);

}  // namespace homerig
