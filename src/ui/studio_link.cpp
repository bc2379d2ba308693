/*
 * Gives two controls, each bound under its own operation name, one shared action that reads the
 * page's address from the settings each time it is invoked.
 */
#include "ui/studio_link.h"

#include "engine/context.h"
#include "engine/settings.h"
#include "platform/services.h"

namespace homerig {

namespace {

void open_studio_page(const Context& ctx) {
  ctx.browser->open(ctx.settings->get(SettingId::StudioPageUrl));
}

}  // namespace

void Instagram::describe(Schema<Instagram>& s) { s.op("instagram", &Instagram::instagram); }

void Instagram::instagram() { open_studio_page(ctx()); }

void OpenLink::describe(Schema<OpenLink>& s) { s.op("Link", &OpenLink::Link); }

void OpenLink::Link() { open_studio_page(ctx()); }

}  // namespace homerig
