#pragma once
// Notices to the service manager that started the server: systemd's notification protocol
// (sd_notify(3)), so a unit of Type=notify counts the server as started only once it listens. A
// notice is one datagram of "NAME=VALUE" lines sent to the unix socket that $NOTIFY_SOCKET names
// (a leading '@' names an abstract socket). Without the variable nothing is sent.

#include <optional>
#include <string>
#include <string_view>

namespace homerig {

// Sends `state` ("READY=1", "STOPPING=1", "STATUS=..."). An error text when $NOTIFY_SOCKET is set
// but the notice could not be sent; the server goes on either way.
std::optional<std::string> notify_service_manager(std::string_view state);

}  // namespace homerig
