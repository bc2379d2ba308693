#pragma once
// The script commands of the simulated ad networks: the answers (`ad ...`) and the record of the
// game's calls (`expect ad ...`). docs/scripts.md describes both.

#include "app/script_context.h"
#include "app/script_text.h"

namespace homerig {

void ad_first_interstitial(ScriptContext& s, const CommandLine& c);
void ad_first_rewarded(ScriptContext& s, const CommandLine& c);
void ad_second(ScriptContext& s, const CommandLine& c);
void expect_ad(ScriptContext& s, const CommandLine& c);

}  // namespace homerig
