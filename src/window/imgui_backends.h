#pragma once
// The Dear ImGui SDL platform and SDL-renderer backends under either of their release names.
// Newer releases renamed the files and functions (..._SDL2 / ..._SDLRenderer2); the aliases below
// give the rest of the window platform one spelling.

#include <imgui.h>

#if __has_include(<imgui_impl_sdl2.h>)
#include <imgui_impl_sdl2.h>
#else
#include <imgui_impl_sdl.h>
#endif

#if __has_include(<imgui_impl_sdlrenderer2.h>)
#include <imgui_impl_sdlrenderer2.h>
#define HOMERIG_IMGUI_RENDERER(name) ImGui_ImplSDLRenderer2_##name
#else
#include <imgui_impl_sdlrenderer.h>
#define HOMERIG_IMGUI_RENDERER(name) ImGui_ImplSDLRenderer_##name
#endif
