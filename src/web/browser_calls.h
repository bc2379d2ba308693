#pragma once
// The functions of homerig_web.js that the browser host calls. Texts handed back as char* were
// allocated with malloc by the JavaScript side and are the caller's to free.

#include <cstdint>

extern "C" {
// The store as read before main() ran: its rows, then the install secret.
int homerig_store_rows();
char* homerig_store_key(int row);
int homerig_store_kind(int row);  // 0 int, 1 float, 2 text
double homerig_store_number(int row);
char* homerig_store_text(int row);
void homerig_store_forget();
char* homerig_store_secret();
// One batch: begin, put each write, commit (one IndexedDB transaction).
void homerig_store_begin();
void homerig_store_put(const char* key, int kind, double number, const char* text);
void homerig_store_commit();
char* homerig_store_error();  // nullptr while healthy
int homerig_store_pending();  // transactions not yet complete

void homerig_fetch(int id, const char* method, const char* url, const char* body,
                   const char* headers_json);
void homerig_open_tab(const char* url);
char* homerig_language();
double homerig_now_seconds();
void homerig_keyboard(int wanted, int numeric);
void homerig_page_setup();
void homerig_started();
// A game that cannot start: the message goes to the page (index.html shows it).
void homerig_game_error(const char* message);
// Marks on the page's performance timeline: the first screen drawn.
void homerig_first_draw();
// Lets the page's audio run (1) or rest (0); it runs only once a gesture has allowed sound.
void homerig_audio_running(int running);
}

extern "C" {
// The page's origin ("https://host:port"): the server the game talks to is the one it came from.
char* homerig_page_origin();
// The settings of the site (index.html), as the JSON text of a config file.
char* homerig_settings_json();
}
