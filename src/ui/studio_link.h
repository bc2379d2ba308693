#pragma once
// The studio's page on a social network (the setting studio_page_url), opened in the system's
// browser by either of two controls.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Instagram : public Component {
 public:
  static void describe(Schema<Instagram>& s);
  void instagram();
};

class OpenLink : public Component {
 public:
  static void describe(Schema<OpenLink>& s);
  void Link();
};

}  // namespace homerig
