/*
 * Keeps a component's flows in the order they were started until they are pruned, and sends
 * requests whose outcome may come after the component is gone.
 */
#include "engine/component.h"

#include <algorithm>

#include "platform/services.h"

namespace homerig {

void Component::start(Flow flow) {
  flows_.push_back(std::move(flow));
  // Resume through the stored copy: the flow may start another flow, which grows flows_.
  const std::size_t index = flows_.size() - 1;
  flows_[index].resume();
}

void Component::prune_flows() {
  std::erase_if(flows_, [](const Flow& f) { return f.done(); });
}

void Component::log(std::string_view line) const {
  if (ctx_.log) ctx_.log->line(line);
}

char Component::decimal() const { return ctx_.locale ? ctx_.locale->decimal_separator() : '.'; }

// The callback holds the store pointer and never `this`, so a closed screen does no harm. The life
// token guards that pointer: once it has expired, the reply is dropped.
void Component::post_for_session(const ServerRequest& request,
                                 std::function<void(PrefStore&, const Reply&)> outcome) {
  PrefStore* st = ctx_.store;
  ctx_.server->send(
      request, [st, life = ctx_.server->life(), outcome = std::move(outcome)](const Reply& reply) {
        if (!life.expired()) outcome(*st, reply);
      });
}

}  // namespace homerig
